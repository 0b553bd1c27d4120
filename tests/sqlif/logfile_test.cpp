/*
 * Checks TLogFile, the trace log that takes its file name and level from tabulon.ini and writes
 * the lines up to that level. The tests write the settings first, because the constructor reads
 * them, then send lines to a log and compare the file with what is expected. Opening and Closing
 * build the lines that the log adds by itself. The last test works on the one shared object behind
 * GetLogFile, which the fixture ends before and after each test.
 */
#include <logfile.h>
#include <win16test.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sqliftest.h"

namespace {

using sqliftest::Lines;
using sqliftest::TracePath;
using sqliftest::WriteTraceSettings;

const char kNow[] = "Wed Jun 15 10:30:00 1994"; // the stand-in clock after a reset

std::string Opening(const std::string& path, int level, const char* when = kNow) {
    return "Opening of LogFile '" + path + "' with LoggingLevel '" + std::to_string(level) +
           "' on " + when;
}

std::string Closing(const std::string& path, const char* when = kNow) {
    return "Closing of LogFile '" + path + "' on " + when;
}

class LogFileTest : public testing::Test {
protected:
    // The shared log outlives a test that leaves it in place, so it is ended on both sides; with
    // none there, TermLogFile just returns 0.
    void SetUp() override { TLogFile::TermLogFile(); }
    void TearDown() override { TLogFile::TermLogFile(); }
};

TEST_F(LogFileTest, WithoutSettingsThereIsNoLog) {
    // The key stands in a section other than [tabulon], so the name given there must not be picked
    // up.
    win16test::WriteFile("tabulon.ini", "[Other]\nTraceFileName=x.log\n");
    // Starting at -1 shows that the 0 checked below was written by the constructor.
    int16_t status = -1;
    TLogFile log(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log.lpszFileName, nullptr);
    EXPECT_EQ(log.nLevel, 0);
    EXPECT_FALSE(log.IsActive());
    EXPECT_EQ(log.LogString("nothing", 0), 0);
    EXPECT_EQ(log.fpLog, nullptr);
    EXPECT_EQ(log.Activate(-1, nullptr), 1); // nothing to trace to
    EXPECT_FALSE(log.IsActive());
}

// The log holds whole SQL texts: only its owner may read it, whatever the
// process's umask, and a file left by an earlier run is closed to others
// too when it is started again.
TEST_F(LogFileTest, OnlyTheOwnerCanReadTheLog) {
    auto mode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        char octal[8];
        std::snprintf(octal, sizeof octal, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        return std::string(octal);
    };
    // A umask of 022 would let a new file have mode 644, so 600 has to come from the log itself.
    // The umask belongs to the whole process and is put back at the end.
    const mode_t formerMask = ::umask(022);
    WriteTraceSettings("0");
    {
        int16_t status = -1;
        TLogFile log(status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(mode(TracePath()), "600");
        // Every line closes and opens the file again.
        std::filesystem::remove(TracePath());
        // With the name removed, the reopen after this line has to create a new file, which must
        // be as closed to others as the first.
        EXPECT_EQ(log.LogString("SELECT secret FROM payroll", 0), 0);
        EXPECT_EQ(mode(TracePath()), "600");
    }
    ::chmod(TracePath().c_str(), 0644);
    {
        int16_t status = -1;
        // The file now exists with mode 644. A mode given on opening applies just to a file being
        // created, so the log has to narrow an existing one separately.
        TLogFile log(status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(mode(TracePath()), "600");
    }
    ::umask(formerMask);
}

TEST_F(LogFileTest, LevelNinetyNineKeepsTheNameButOpensNothing) {
    WriteTraceSettings("99");
    int16_t status = -1;
    TLogFile log(status);
    // Level 99 asks for no tracing, which is not a failure: the status is 0, and the name is kept
    // for a later Activate.
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(log.lpszFileName, TracePath().c_str());
    EXPECT_EQ(log.nLevel, 99);
    EXPECT_FALSE(log.IsActive());
    EXPECT_FALSE(std::filesystem::exists(TracePath()));

    // Switched on later, the stored file is started then.
    EXPECT_EQ(log.Activate(1, nullptr), 0);
    EXPECT_TRUE(log.IsActive());
    EXPECT_EQ(log.LogString("now", 1), 0);
    EXPECT_EQ(Lines(TracePath()), (std::vector<std::string>{Opening(TracePath(), 1), " now"}));
}

TEST_F(LogFileTest, LinesUpToTheLevelIndentedByTheirLevel) {
    // Section and keys match in any case, and the quotes round the name are not part of it.
    win16test::WriteFile("tabulon.ini",
                         "[tabulon]\ntracefilename=\"" + TracePath() + "\"\ntracelevel=2\n");
    int16_t status = -1;
    TLogFile log(status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(log.IsActive());
    // Level 3 is above the limit of 2 and is dropped; -3 is below it and is written, without
    // indentation.
    for (int16_t level : {0, 1, 2, 3, -3})
        log.LogString(("level " + std::to_string(level)).c_str(), level);
    EXPECT_EQ(Lines(TracePath()), (std::vector<std::string>{Opening(TracePath(), 2), "level 0",
                                                            " level 1", "  level 2", "level -3"}));
    // This change writes a line of its own, so the checks below look at the end of the file and
    // not at the whole.
    log.ChangeLoggingLevel(90);
    log.LogString("deep", 85); // beyond 79: no indentation
    log.LogString("far", 79);
    EXPECT_EQ(Lines(TracePath()).back(), std::string(79, ' ') + "far");
    EXPECT_EQ(Lines(TracePath()).end()[-2], "deep");
}

TEST_F(LogFileTest, DosPathsInTheSettingsMapOntoTheFileSystem) {
    std::string dos = "C:" + win16test::WindowsDir() + "/Trace.Log";
    for (char& c : dos)
        if (c == '/') c = '\\';
    WriteTraceSettings("0", dos);
    int16_t status = -1;
    TLogFile log(status);
    ASSERT_EQ(status, 0);
    log.LogString("dos", 0);
    // The file is found without the drive letter and with forward slashes, while the opening line
    // repeats the name as the settings give it.
    EXPECT_EQ(Lines(win16test::WindowsDir() + "/Trace.Log"),
              (std::vector<std::string>{Opening(dos, 0), "dos"}));
}

TEST_F(LogFileTest, TimeStampIsTheRuntimesTwentyFourCharacterForm) {
    struct {
        int y, mo, d, h, mi, s;
        const char* text;
    } cases[] = {
        {2001, 3, 5, 7, 8, 9, "Mon Mar  5 07:08:09 2001"},
        {1999, 12, 31, 23, 59, 59, "Fri Dec 31 23:59:59 1999"},
    };
    WriteTraceSettings("0");
    for (auto& c : cases) {
        win16test::SetNow(c.y, c.mo, c.d, c.h, c.mi, c.s);
        int16_t status;
        TLogFile log(status);
        ASSERT_EQ(status, 0);
        // A new log starts the file again; if it appended, the second round would still find the
        // line of 2001 in front.
        EXPECT_EQ(Lines(TracePath()).front(), Opening(TracePath(), 0, c.text));
    }
}

TEST_F(LogFileTest, LevelNinetyNineStopsTheLinesUntilTheLevelChanges) {
    WriteTraceSettings("0");
    int16_t status;
    TLogFile log(status);
    int16_t level = 0;
    // The second argument receives the level now in force. Going to 99 leaves no line in the file,
    // unlike the change to 3 below.
    EXPECT_EQ(log.ChangeLoggingLevel(99, level), 0);
    EXPECT_EQ(level, 99);
    log.LogString("dropped", 0);
    EXPECT_TRUE(log.IsActive());
    EXPECT_EQ(log.ChangeLoggingLevel(3), 0);
    log.LogString("flows", 3);
    EXPECT_EQ(Lines(TracePath()), (std::vector<std::string>{
                                      Opening(TracePath(), 0),
                                      "New LoggingLevel '3' on " + std::string(kNow), "   flows"}));
}

TEST_F(LogFileTest, DeactivateKeepsTheFileAndActivateResumesIt) {
    WriteTraceSettings("4");
    int16_t status;
    TLogFile log(status);
    log.LogString("one", 0);
    // Pausing writes no closing line and resuming no second opening line, so the file ends up with
    // one opening line and the two texts sent while the log was active.
    EXPECT_EQ(log.DeActivate(), 0);
    log.LogString("skipped", 0);
    BOOL active = TRUE;
    int16_t level = 0;
    EXPECT_EQ(log.IsActive(active, level), 0);
    EXPECT_FALSE(active);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(log.Activate(-1, nullptr), 0); // keeps the level, appends to the file
    EXPECT_EQ(log.nLevel, 4);
    log.LogString("two", 0);
    EXPECT_EQ(Lines(TracePath()),
              (std::vector<std::string>{Opening(TracePath(), 4), "one", "two"}));
}

TEST_F(LogFileTest, ActivateWithANewFileClosesTheFirst) {
    WriteTraceSettings("0");
    const std::string second = win16test::WindowsDir() + "/second.log";
    // These contents must be gone at the end: a file named in Activate is started anew, where a
    // resumed one is continued.
    win16test::WriteFile(second, "old contents\n");
    {
        int16_t status;
        TLogFile log(status);
        log.LogString("first line", 0);
        // The switch also puts the closing line into the first file. The new level of 5 lets the
        // second text through, with five blanks before it.
        EXPECT_EQ(log.Activate(5, second.c_str()), 0);
        EXPECT_STREQ(log.lpszFileName, second.c_str());
        log.LogString("second line", 5);
        EXPECT_EQ(Lines(TracePath()),
                  (std::vector<std::string>{Opening(TracePath(), 0), "first line",
                                            Closing(TracePath())}));
    }
    // The object's end closes the second file too.
    EXPECT_EQ(Lines(second),
              (std::vector<std::string>{Opening(second, 5), "     second line", Closing(second)}));
}

TEST_F(LogFileTest, FilesThatCannotBeOpenedLeaveTheLogInactive) {
    const std::string missing = win16test::WindowsDir() + "/no/such/dir/trace.log";
    WriteTraceSettings("1", missing);
    int16_t status = 0;
    TLogFile log(status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(log.IsActive());
    // The name is kept although its file could not be opened.
    EXPECT_STREQ(log.lpszFileName, missing.c_str());

    // A failed switch to another file restores the level.
    EXPECT_EQ(log.Activate(7, missing.c_str()), 1);
    EXPECT_FALSE(log.IsActive());
    EXPECT_EQ(log.nLevel, 1);
}

TEST_F(LogFileTest, LosingTheFileBetweenLinesSwitchesTracingOff) {
    const std::string dir = win16test::WindowsDir() + "/logs";
    std::filesystem::create_directory(dir);
    WriteTraceSettings("0", dir + "/trace.log");
    int16_t status;
    TLogFile log(status);
    ASSERT_TRUE(log.IsActive());
    // The open file outlives its directory, so the text can still be written; it is the path that
    // can no longer be opened.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(log.LogString("gone", 0), 1); // the reopen after the line fails
    EXPECT_FALSE(log.IsActive());
    // The loss is reported once; from then on the log is merely inactive, and a line sent to it
    // returns 0.
    EXPECT_EQ(log.LogString("after", 0), 0);
}

TEST_F(LogFileTest, NameStoredButNoMemoryGivesStatusOne) {
    WriteTraceSettings("0");
    int16_t status = 0;
    // Set right before the constructor, after the settings are written, so that the allocation
    // that fails is the log's own.
    win16test::FailAllocation(1); // the copy of the name
    TLogFile log(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(log.lpszFileName, nullptr);
    EXPECT_FALSE(log.IsActive());
}

TEST_F(LogFileTest, LongNamesAreCutInTheLogsOwnLines) {
    const std::string path = win16test::WindowsDir() + "/" + std::string(200, 'n') + ".log";
    WriteTraceSettings("0", path);
    int16_t status;
    TLogFile log(status);
    ASSERT_EQ(status, 0);
    log.LogString(std::string(1000, 'x').c_str(), 0); // the caller's text is not cut
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    // Even without the directory the opening line would take 276 characters: 205 for the name from
    // its last slash on and 71 for the fixed text, level and time. It is cut to 255.
    EXPECT_EQ(lines[0], Opening(path, 0).substr(0, 255));
    EXPECT_EQ(lines[1], std::string(1000, 'x'));
}

TEST_F(LogFileTest, TheSingleLogAndItsWrappers) {
    WriteTraceSettings("2");
    TLogFile* first = nullptr;
    TLogFile* again = nullptr;
    EXPECT_EQ(TLogFile::GetLogFile(&first), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(_GetLogFileC(&again), 0);
    EXPECT_EQ(again, first);

    BOOL active = FALSE;
    int16_t level = 0;
    EXPECT_EQ(_IsActive(first, &active, &level), 0);
    EXPECT_TRUE(active);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(_IsActive(first, nullptr, nullptr), 0);
    EXPECT_EQ(_LogString(first, "wrapped", 1), 0);
    // A null log is an error and gives 1, whereas an inactive one drops the line and returns 0.
    EXPECT_EQ(_LogString(nullptr, "lost", 0), 1);
    EXPECT_EQ(_IsActive(nullptr, &active, &level), 1);

    EXPECT_EQ(TLogFile::TermLogFile(), 0);
    EXPECT_EQ(Lines(TracePath()), (std::vector<std::string>{Opening(TracePath(), 2), " wrapped",
                                                            Closing(TracePath())}));
    EXPECT_EQ(TLogFile::TermLogFile(), 0);

    // A failed creation still leaves the object in place.
    WriteTraceSettings("0", win16test::WindowsDir() + "/missing/trace.log");
    TLogFile* failed = nullptr;
    EXPECT_EQ(TLogFile::GetLogFile(&failed), 1);
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->IsActive());
    TLogFile* same = nullptr;
    // The object exists by now, so this call returns 0. The failure shows in the status of the
    // creating call alone; later callers have to ask IsActive.
    EXPECT_EQ(TLogFile::GetLogFile(&same), 0);
    EXPECT_EQ(same, failed);
}

} // namespace
