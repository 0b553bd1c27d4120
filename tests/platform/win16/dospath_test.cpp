/*
 * Checks that DOS paths come out as host paths spelled the way the disk spells them, and that the
 * directory calls copy their answer or tell the size it needs. The path tests first create files
 * below the test's Windows directory, then look them up under other spellings. Expected strings
 * are built from that directory's own path, so they hold wherever it lies. The current directory
 * and WINDIR belong to the whole process, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Dos(std::string host) {
    for (char& c : host)
        if (c == '/') c = '\\';
    return host;
}

// Restores the current directory on scope exit, also when a test leaves early. The old path is
// saved in the initializer, before the change.
struct InDirectory {
    explicit InDirectory(const std::string& dir) : old(fs::current_path()) {
        fs::current_path(dir);
    }
    ~InDirectory() { fs::current_path(old); }
    fs::path old;
};

} // namespace

TEST(DosPath, MapsOntoTheFileSystemWithoutRegardToCase) {
    const std::string w = win16test::WindowsDir();
    fs::create_directories(w + "/Reports/Setup");
    win16test::WriteFile("Reports/Setup/Report.Ini", "");
    // Parts that exist take their spelling from the disk; from the first one missing, the rest
    // stays as given, so REPORTS below NOFOLDER keeps its capitals. The drive letter goes,
    // repeated and trailing backslashes collapse, and ".." is kept, not resolved.
    struct Case {
        std::string dos, want;
    } cases[] = {
        {"C:" + Dos(w) + "\\REPORTS\\SETUP\\REPORT.INI", w + "/Reports/Setup/Report.Ini"},
        {"d:" + Dos(w) + "\\reports\\setup\\report.ini", w + "/Reports/Setup/Report.Ini"},
        {Dos(w) + "\\\\Reports\\\\SETUP\\", w + "/Reports/Setup"},
        {w + "/reports/SETUP/report.INI", w + "/Reports/Setup/Report.Ini"},
        {"C:" + Dos(w) + "\\REPORTS\\NEW.INI", w + "/Reports/NEW.INI"}, // not there: as given
        {"C:" + Dos(w) + "\\NOFOLDER\\REPORTS\\X.INI", w + "/NOFOLDER/REPORTS/X.INI"},
        {"C:" + Dos(w) + "\\REPORTS\\..\\REPORTS\\SETUP", w + "/Reports/../Reports/Setup"},
        {"C:\\", "/"},
        {"", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win16::HostPath(c.dos.c_str()), c.want) << c.dos;
    // Null gives an empty string, while an empty path gives ".".
    EXPECT_EQ(win16::HostPath(nullptr), "");
}

TEST(DosPath, RelativePathsFromTheCurrentDirectory) {
    const std::string w = win16test::WindowsDir();
    fs::create_directories(w + "/Reports/Setup");
    win16test::WriteFile("Reports/Setup/Report.Ini", "");
    InDirectory here(w + "/Reports");
    EXPECT_EQ(win16::HostPath("setup\\report.ini"), "Setup/Report.Ini");
    // A drive letter with no backslash after it is still relative to the current directory.
    EXPECT_EQ(win16::HostPath("C:SETUP\\REPORT.INI"), "Setup/Report.Ini");
    EXPECT_EQ(win16::HostPath("..\\reports\\Setup"), "../Reports/Setup");
    EXPECT_EQ(win16::HostPath(".\\NEW.INI"), "./NEW.INI");
    EXPECT_TRUE(fs::exists(win16::HostPath("SETUP\\REPORT.INI")));
}

// Needs a case-sensitive file system, or the three files would be one.
TEST(DosPath, AnExactNameWinsOverOthersOfAnotherCase) {
    win16test::WriteFile("a.ini", "");
    win16test::WriteFile("A.INI", "");
    win16test::WriteFile("A.ini", "");
    const std::string w = win16test::WindowsDir();
    EXPECT_EQ(win16::HostPath((w + "\\A.ini").c_str()), w + "/A.ini");
    EXPECT_EQ(win16::HostPath((w + "\\a.ini").c_str()), w + "/a.ini");
    // No file has this exact name, so all three match; capitals sort before small letters, which
    // puts A.INI ahead of A.ini and a.ini.
    EXPECT_EQ(win16::HostPath((w + "\\a.INI").c_str()), w + "/A.INI"); // first in name order
}

TEST(WindowsDirectory, CopiesOrAnswersTheSizeNeeded) {
    const std::string w = win16test::WindowsDir();
    const UINT len = static_cast<UINT>(w.size());
    char buf[512];
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), len);
    EXPECT_EQ(buf, w);

    std::memset(buf, '#', sizeof buf);
    // A buffer of len lacks room for the terminator: the answer is now len + 1, counting it, and
    // the buffer gets len - 1 characters and a null.
    EXPECT_EQ(GetWindowsDirectory(buf, len), len + 1);
    EXPECT_EQ(std::string(buf), w.substr(0, len - 1));
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(GetWindowsDirectory(buf, 0), len + 1);
    // With size 0 not even a terminator is written, so the fill character survives.
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(GetWindowsDirectory(nullptr, 100), len + 1);

    setenv("WINDIR", (w + "//").c_str(), 1);
    EXPECT_EQ(win16::WindowsDirectory(), w);
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), len);
    setenv("WINDIR", w.c_str(), 1);
}

TEST(WindowsDirectory, SystemDirectoryBelowIt) {
    const std::string w = win16test::WindowsDir();
    char buf[512];
    // The 7 is the length of "/SYSTEM", which is the spelling used until a directory of that name
    // exists; then the disk's own spelling wins.
    EXPECT_EQ(GetSystemDirectory(buf, sizeof buf), w.size() + 7);
    EXPECT_EQ(buf, w + "/SYSTEM");
    fs::create_directory(w + "/system");
    EXPECT_EQ(GetSystemDirectory(buf, sizeof buf), w.size() + 7);
    EXPECT_EQ(buf, w + "/system");
    // Too small again: 7 and the terminator make 8, and 4 bytes hold three characters and a null.
    EXPECT_EQ(GetSystemDirectory(buf, 4), w.size() + 8);
    EXPECT_EQ(std::string(buf), w.substr(0, 3));
}
