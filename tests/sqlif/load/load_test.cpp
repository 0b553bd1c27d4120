/*
 * Loads the utilities and interface libraries at run time and checks what loading and unloading do
 * by themselves. The settings must be written before the load, because the interface library reads
 * them and starts the trace log while it loads. Functions are then looked up by name, and a forced
 * module status makes a chosen load fail.
 */
#include <casementtest.h>
#include <win16test.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The plain functions of the two libraries, found at run time.
class TLogFile;
using GetLogFileC = int16_t (*)(TLogFile**);
using IsActiveC = int16_t (*)(TLogFile*, BOOL*, int16_t*);
using Terminate = int16_t (*)();

// A name that is not exported gives a null pointer, so callers test the result before calling it.
template <class Fn> Fn Proc(HINSTANCE h, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
}

// A file that cannot be opened gives no lines, the same as an empty one.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void Settings(const std::string& level) {
    win16test::WriteFile("tabulon.ini", "[Tabulon]\nTraceFileName=" + win16test::WindowsDir() +
                                            "/trace.log\nTraceLevel=" + level + "\n");
}

TEST(SqlIfLoad, TheInterfaceLibraryTakesUpTheTraceLogWhenItLoads) {
    Settings("0");
    HINSTANCE h = LoadLibrary("KJ_SQLIF.DLL");
    // Windows returns a value below 32 in place of a handle when a load fails.
    ASSERT_GE(h, 32);
    auto lines = Lines(win16test::WindowsDir() + "/trace.log");
    ASSERT_EQ(lines.size(), 1u);
    // Finding the text at position 0 means the line starts with it; the path and time that follow
    // are not compared.
    EXPECT_EQ(lines[0].rfind("Opening of LogFile '", 0), 0u);
    auto terminate = Proc<Terminate>(h, "TERMINATEALLSQLIFOBJECTS");
    ASSERT_NE(terminate, nullptr);
    EXPECT_EQ(terminate(), 0);
    EXPECT_EQ(Lines(win16test::WindowsDir() + "/trace.log").size(), 2u);
    FreeLibrary(h);
    EXPECT_EQ(GetModuleHandle("KJ_SQLIF"), 0);
    // The utilities were loaded along with the interface library and must go with it.
    EXPECT_EQ(GetModuleHandle("KJ_SIFUT"), 0);
}

TEST(SqlIfLoad, UtilitiesFailToLoadWhenTheirModuleObjectFails) {
    // The forced status is used up by the next module object, which is why the second load
    // succeeds.
    casementtest::ForceNextModuleStatus(-4);
    EXPECT_LT(LoadLibrary("KJ_SIFUT.DLL"), 32);
    EXPECT_EQ(GetModuleHandle("KJ_SIFUT"), 0);
    HINSTANCE h = LoadLibrary("KJ_SIFUT.DLL"); // a later load is clean
    EXPECT_GE(h, 32);
    FreeLibrary(h);
}

// The load fails, but the trace log was taken up all the same.
TEST(SqlIfLoad, InterfaceFailsToLoadButStillTakesUpTheLog) {
    Settings("99"); // a log object without a file
    // Loading the utilities first, before a status is forced, keeps them and their log object in
    // memory when the interface library's load fails.
    HINSTANCE sifut = LoadLibrary("KJ_SIFUT.DLL");
    ASSERT_GE(sifut, 32);
    casementtest::ForceNextModuleStatus(-4);
    EXPECT_LT(LoadLibrary("KJ_SQLIF.DLL"), 32);
    EXPECT_EQ(GetModuleHandle("KJ_SQLIF"), 0);

    Settings("5"); // a log made from now on would read this
    auto getLog = Proc<GetLogFileC>(sifut, "_GetLogFileC");
    auto isActive = Proc<IsActiveC>(sifut, "_IsActive");
    ASSERT_NE(getLog, nullptr);
    ASSERT_NE(isActive, nullptr);
    TLogFile* log = nullptr;
    EXPECT_EQ(getLog(&log), 0);
    BOOL active = TRUE;
    int16_t level = 0;
    EXPECT_EQ(isActive(log, &active, &level), 0);
    EXPECT_FALSE(active);
    // A level of 99 rather than 5 proves that the log was made during the failed load, not by the
    // getLog call.
    EXPECT_EQ(level, 99);
    FreeLibrary(sifut);
}

} // namespace
