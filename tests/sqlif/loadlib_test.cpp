/*
 * Checks a loader that takes a bare library name and a module instance, and loads only from the
 * directory that module lies in. Anything else is answered with 2, the Windows code for a file not
 * found. The journal, which the test library writes on entry and exit, shows whether any library
 * code ran.
 */
#include <loadlib.h>
#include <win16test.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sqliftest.h"

namespace {

namespace fs = std::filesystem;

UINT ProgramInstance() { return GetModuleHandle(nullptr); }

using sqliftest::ProgramDir;

TEST(LoadTabulonLib, LoadsFromTheApplicationsDirectory) {
    HINSTANCE h = LOADTABULONLIB("KJ_DBLIB.DLL", ProgramInstance());
    ASSERT_GE(h, 32);
    char path[1024];
    GetModuleFileName(h, path, sizeof path);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(ProgramDir()));
    EXPECT_NE(GetProcAddress(h, "InitializeDLL"), nullptr);
    FreeLibrary(h);
    // Exactly one entry and one exit: the library was loaded once, and the single FreeLibrary
    // released it.
    EXPECT_EQ(sqliftest::Journal(), (std::vector<std::string>{"KJ_DBLIB LIBMAIN", "KJ_DBLIB WEP"}));
}

// A library of that name elsewhere on the search path is never taken.
TEST(LoadTabulonLib, LooksNowhereElse) {
    // The copy gets a new name, so that a file of this name lies in the Windows directory and not
    // beside the program.
    fs::copy_file(ProgramDir() + "/KJ_DBLIB.so", win16test::WindowsDir() + "/KJ_WINONLY.so");
    HINSTANCE plain = LoadLibrary("KJ_WINONLY.DLL"); // the loader's own search finds it
    ASSERT_GE(plain, 32);
    FreeLibrary(plain);

    EXPECT_EQ(LOADTABULONLIB("KJ_WINONLY.DLL", ProgramInstance()), 2);
    EXPECT_EQ(LOADTABULONLIB("KJ_UNIF.DLL", ProgramInstance()), 2);
}

TEST(LoadTabulonLib, RefusesWhatIsNoPlainNameInAKnownDirectory) {
    const std::string rel = "..\\bin\\KJ_DBLIB.DLL";
    const std::string abs = ProgramDir() + "/KJ_DBLIB.DLL";
    // Directory parts, a drive prefix, an empty name and a null name are all refused, even when
    // the directory given is the right one.
    for (const char* name : {rel.c_str(), abs.c_str(), "C:KJ_DBLIB.DLL", "", (const char*)nullptr})
        EXPECT_EQ(LOADTABULONLIB(name, ProgramInstance()), 2) << (name ? name : "(null)");
    // Without the module's path there is no directory to load from.
    for (UINT instance : {0u, 0x7777u})
        EXPECT_EQ(LOADTABULONLIB("KJ_DBLIB.DLL", instance), 2) << instance;
    // No refused call got as far as running a library's entry code.
    EXPECT_TRUE(sqliftest::Journal().empty());
}

} // namespace
