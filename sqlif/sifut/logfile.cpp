// The trace log.
#include <logfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "sifutmem.h"
#include "sifutres.h"

// Writes trace lines through a single shared TLogFile, made by the first GetLogFile call and
// deleted by TermLogFile. A line passes the level filter in LogString, goes to the open stream,
// and Flush then closes that stream and reopens the file for appending. Opening and closing the
// log write their own lines through the same LogString, so bActive and nLevel must be set before
// either is called. A failed open or reopen clears bActive, and lines are dropped silently until
// Activate succeeds.
SMARTHEAP_CLASS_NEW_IMPL(TLogFile)

namespace {

constexpr int kNameSize = 80;  // section, key and settings file names
constexpr int kPathSize = 256; // the log file's path
constexpr int kLineSize = 256; // the log's own lines
constexpr int kMaxIndent = 79;

TLogFile* theLog = nullptr;

// Now, as the runtime's ctime gives it without the line feed:
// "Wed Jun 15 10:30:00 1994".
void TimeStamp(char (&out)[32]) {
    static const char days[] = "SunMonTueWedThuFriSat";
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int64_t seconds = 0;
    win16::CurrentDateTime(&seconds, nullptr);
    std::time_t t = static_cast<std::time_t>(seconds); // the clock counts local time
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Names are cut from the tables three letters at a time: June has tm_mon 5, so offset 15 gives
    // "Jun", and tm_wday 3 gives offset 9, "Wed".
    std::snprintf(out, sizeof out, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days + 3 * tm.tm_wday,
                  months + 3 * tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_year + 1900);
}

} // namespace

TLogFile::TLogFile(int16_t FAR& status)
    : lpszFileName(nullptr), bActive(FALSE), nLevel(0), fpLog(nullptr) {
    char section[kNameSize] = "";
    char iniFile[kNameSize] = "";
    char key[kNameSize] = "";
    char path[kPathSize] = "";
    HINSTANCE inst = SifutInstance();
    LoadString(inst, IDS_TRACESECTION, section, kNameSize);
    LoadString(inst, IDS_TRACEINIFILE, iniFile, kNameSize);
    LoadString(inst, IDS_TRACEFILENAME, key, kNameSize);
    GetPrivateProfileString(section, key, "", path, kPathSize, iniFile);
    nLevel = static_cast<int16_t>(GetPrivateProfileInt(section, "TraceLevel", 0, iniFile));

    status = 0;
    if (path[0]) {
        lpszFileName = SifutCopyText(path);
        if (!lpszFileName) status = 1;
    }
    // bActive goes up before the file is opened, or LogString would drop the opening line. Without
    // a path the object still exists with status 0 and writes nothing until Activate names a file.
    if (status == 0 && lpszFileName && nLevel != LOG_LEVEL_OFF) {
        bActive = TRUE;
        status = OpenLogFile();
    }
}

TLogFile::~TLogFile() {
    // The name is freed last, since the closing line prints it and Flush reopens the file by it.
    CloseLogFile();
    SifutFree(lpszFileName);
}

// The log holds whole SQL texts, so it is made for its owner alone, and a
// file of an earlier run is closed to others when started again.
FILE* TLogFile::Open(const char* mode) {
    if (!lpszFileName) return nullptr;
    const bool truncate = mode[0] == 'w';
    // The mode 0600 counts only when the file is created. Truncation is asked for here because
    // fdopen never truncates, not even with "w+".
    int fd = ::open(win16::HostPath(lpszFileName).c_str(),
                    O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    // An existing file of mode 0644 becomes 0600; anything but a regular file keeps its mode.
    if (truncate && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077))
        ::fchmod(fd, st.st_mode & 0700);
    FILE* fp = ::fdopen(fd, mode);
    // Once fdopen succeeds the stream owns the descriptor, so it is closed here only on failure.
    if (!fp) ::close(fd);
    return fp;
}

int16_t TLogFile::OpenLogFile() {
    if (fpLog) CloseLogFile();
    fpLog = Open("w+");
    if (!fpLog) {
        bActive = FALSE;
        return 1;
    }
    char stamp[32], line[kLineSize];
    TimeStamp(stamp);
    std::snprintf(line, sizeof line, "Opening of LogFile '%s' with LoggingLevel '%i' on %s",
                  lpszFileName, nLevel, stamp);
    LogString(line, 0);
    return 0;
}

int16_t TLogFile::CloseLogFile() {
    char stamp[32], line[kLineSize];
    TimeStamp(stamp);
    std::snprintf(line, sizeof line, "Closing of LogFile '%s' on %s",
                  lpszFileName ? lpszFileName : "", stamp);
    // A line that is written ends in Flush, which replaces fpLog, so the stream to close is the
    // one found after this call; it is null if the reopening failed.
    LogString(line, 0);
    if (fpLog) std::fclose(fpLog);
    fpLog = nullptr;
    return 0;
}

int16_t TLogFile::IsActive(BOOL FAR& active) {
    active = bActive;
    return 0;
}

int16_t TLogFile::IsActive(BOOL FAR& active, int16_t FAR& level) {
    active = bActive;
    level = nLevel;
    return 0;
}

int16_t TLogFile::IsActive(BOOL FAR* pActive, int16_t FAR* pLevel) {
    if (pActive) *pActive = bActive;
    if (pLevel) *pLevel = nLevel;
    return 0;
}

int16_t TLogFile::Activate(int16_t level, LPCSTR lpszNewName) {
    if (!lpszFileName && !lpszNewName) return 1;
    const int16_t formerLevel = nLevel;
    auto fail = [&] {
        bActive = FALSE;
        nLevel = formerLevel;
        return static_cast<int16_t>(1);
    };
    // Switching on comes first so that the closing line can still reach the former file; the new
    // level already applies to it.
    bActive = TRUE;
    if (level != -1) nLevel = level;
    if (lpszNewName) {
        CloseLogFile();
        // Copying before freeing lets lpszNewName be the stored name itself. If the copy fails the
        // former name stays, and a later call without a name can start that file again.
        LPSTR copy = SifutCopyText(lpszNewName);
        if (!copy) return fail();
        SifutFree(lpszFileName);
        lpszFileName = copy;
        if (OpenLogFile() != 0) return fail();
    } else if (!fpLog) {
        // Tracing was off from the start, or the file was lost: start the
        // stored file afresh rather than trace into nothing.
        if (OpenLogFile() != 0) return fail();
    }
    return 0;
}

int16_t TLogFile::DeActivate() {
    // The stream stays open, so a later Activate without a name carries on in the same file
    // without truncating it.
    bActive = FALSE;
    return 0;
}

int16_t TLogFile::ChangeLoggingLevel(int16_t level) {
    // The new level already filters the line below: at 99 or a negative level it is not written.
    nLevel = level;
    char stamp[32], line[kLineSize];
    TimeStamp(stamp);
    std::snprintf(line, sizeof line, "New LoggingLevel '%i' on %s", level, stamp);
    LogString(line, 0);
    return 0;
}

int16_t TLogFile::ChangeLoggingLevel(int16_t level, int16_t FAR& newLevel) {
    ChangeLoggingLevel(level);
    newLevel = nLevel;
    return 0;
}

int16_t TLogFile::LogString(LPCSTR lpszText, int16_t level) {
    // With nLevel 2, levels 0 to 2 pass and 3 is dropped; a dropped line still answers 0.
    if (!bActive || nLevel == LOG_LEVEL_OFF || level > nLevel) return 0;
    if (!fpLog) return 0; // no file to write to
    char indent[kMaxIndent + 1];
    // Level 3 gives three blanks; levels below 1 or above 79 give none, which keeps the terminator
    // inside the buffer.
    int n = level >= 1 && level <= kMaxIndent ? level : 0;
    std::memset(indent, ' ', static_cast<size_t>(n));
    indent[n] = '\0';
    std::fprintf(fpLog, "%s%s\n", indent, lpszText ? lpszText : "");
    return Flush();
}

// Opens the stored file even when no stream was open; without a file name Open fails and tracing
// is switched off.
int16_t TLogFile::Flush() {
    if (fpLog) std::fclose(fpLog);
    fpLog = Open("a+");
    if (!fpLog) {
        bActive = FALSE;
        return 1;
    }
    return 0;
}

int16_t TLogFile::GetLogFile(TLogFile FAR* FAR* ppLog) {
    int16_t result = 0;
    if (!theLog) {
        int16_t status = 0;
        theLog = new TLogFile(status);
        // Only the creating call reports a failed open; later calls answer 0 with the same object,
        // so its state must be read through IsActive.
        result = theLog ? status : 1;
    }
    if (ppLog) *ppLog = theLog;
    return result;
}

int16_t TLogFile::TermLogFile() {
    // Pointers handed out earlier dangle after this; the next GetLogFile reads the settings again
    // and builds a new log.
    delete theLog;
    theLog = nullptr;
    return 0;
}

extern "C" int16_t FAR PASCAL _GetLogFileC(TLogFile FAR* FAR* ppLog) {
    return TLogFile::GetLogFile(ppLog);
}

extern "C" int16_t FAR PASCAL _LogString(TLogFile FAR* pLog, LPCSTR lpszText, int16_t level) {
    return pLog ? pLog->LogString(lpszText, level) : 1;
}

extern "C" int16_t FAR PASCAL _IsActive(TLogFile FAR* pLog, BOOL FAR* pActive,
                                        int16_t FAR* pLevel) {
    // Without a log the answer is 1 and neither output is written.
    return pLog ? pLog->IsActive(pActive, pLevel) : 1;
}
