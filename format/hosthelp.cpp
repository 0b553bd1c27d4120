/*
 * Serves the host through its application object: temporary files, the record limit, string
 * numbers for DOS errors and a rewritten format text. The file counter and the record limit live
 * in the host's data block, so these functions keep no state of their own and fall back to a fixed
 * answer when the block is absent.
 */
#include "hosthelp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "hostappl.h"

namespace {

enum : UINT {
    kIniFileName = 3061,
    kTempSection = 3326,
    kTempKey = 3327,
    kTempDefault = 3328,
};

// Names taken by other files are skipped, but not for ever.
const int kTempFileTries = 100;

void HostString(HINSTANCE hInstance, UINT id, char* buf, int size) {
    if (LoadString(hInstance, id, buf, size) <= 0) buf[0] = '\0';
}

// Makes the file only when the name is free; a link in its place counts as
// taken.  Answers 0 when made, else the C run time's error.
int CreateNewFile(const char* dosPath) {
    int fd = ::open(win16::HostPath(dosPath).c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

bool IsHour(char c) { return c == 'h' || c == 'H'; }

} // namespace

// Every early return leaves the buffer zeroed, so an empty string is the sign of failure.
LPSTR FAR PASCAL GetTempFile(LPSTR buffer, WORD size) {
    if (!buffer || size == 0) return buffer;
    std::memset(buffer, 0, size);
    THostApplication* app = GetHostApplication();
    if (!app || !app->pHostData) return buffer;

    char iniFile[13], section[80], key[80], defDir[255], dir[255];
    HostString(app->hInstance, kIniFileName, iniFile, sizeof iniFile);
    HostString(app->hInstance, kTempSection, section, sizeof section);
    HostString(app->hInstance, kTempKey, key, sizeof key);
    HostString(app->hInstance, kTempDefault, defDir, sizeof defDir);
    GetPrivateProfileString(section, key, defDir, dir, sizeof dir, iniFile);
    lstrcat(dir, "\\");

    THostData* data = app->pHostData;
    for (int i = 0; i < kTempFileTries; ++i) {
        // The counter moves on before the try, so a taken name is not tried again at once. It
        // wraps from 65535 to 0, and as it is printed signed, 32768 gives "~KJM-32768".
        uint16_t counter = uint16_t(data->wTempFileCount + 1);
        data->wTempFileCount = counter;
        char name[16];
        wsprintf(name, "~KJM%d", int16_t(counter));
        std::string path = std::string(dir) + name;
        // Tested before the file is made, so a path that does not fit leaves no file behind.
        // Equality fails too, as the last byte is kept for the terminator that the zero fill
        // supplies.
        if (path.size() >= size) return buffer;
        int err = CreateNewFile(path.c_str());
        // Only a taken name is worth another try; other errors end the search.
        if (err == EEXIST) continue;
        if (err == 0) std::memcpy(buffer, path.c_str(), path.size());
        return buffer;
    }
    return buffer;
}

int16_t FAR PASCAL SetRecordLimit(int32_t limit) {
    THostData* data = GetHostData();
    if (!data) return -1;
    data->lRecordLimit = limit;
    return 0;
}

int32_t FAR PASCAL GetRecordLimit() {
    THostData* data = GetHostData();
    return data ? data->lRecordLimit : 0;
}

// Answers a string's number, not its text: 21 gives 4307, and a code without a case, 0 included,
// gives 4301.
WORD FAR PASCAL MapDOSFileError(WORD code) {
    switch (code) {
    case 3:
        return 4303;
    case 4:
        return 4304;
    case 5:
        return 4305;
    case 15:
        return 4306;
    case 21:
        return 4307;
    case 31:
        return 4308;
    default:
        return 4301;
    }
}

void FAR PASCAL FixRURFormat(LPCSTR source, LPSTR target) {
    if (!target) return;
    if (!source) {
        target[0] = '\0';
        return;
    }
    const char* s = source;
    char* t = target;
    while (*s) {
        // Quoted text is copied unchanged up to the same mark that opened it, so an apostrophe
        // inside double quotes ends nothing. An unclosed quote runs to the end of the source.
        if (*s == '"' || *s == '\'') {
            char quote = *s;
            *t++ = *s++;
            while (*s && *s != quote)
                *t++ = *s++;
            if (*s) *t++ = *s++; // the closing quote
            continue;
        }
        if (IsHour(*s) && !IsHour(s[1])) *t++ = *s;
        *t++ = *s++;
    }
    *t = '\0';
}
