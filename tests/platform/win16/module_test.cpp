// The loader: file names, usage counts, the entry protocol of plug-ins, of the
// libraries they link and of the libraries the program links, and the case-
// insensitive procedure lookup.
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The call in a test below gives the program a real symbol reference, so a linker that drops
// unneeded libraries keeps this one.
extern "C" int LinkBValue(); // LINKB, linked into this program

namespace {

// The test libraries are looked for here. KJ_BIN takes precedence, and without it the folder of
// the running program is used, found through the Linux /proc link.
std::string BinDir() {
    const char* bin = std::getenv("KJ_BIN");
    return bin ? bin : fs::read_symlink("/proc/self/exe").parent_path().string();
}

// A file that does not exist gives an empty list, as the loop does not run on a stream that failed
// to open. Checks that nothing was traced depend on this.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Num(unsigned v) { return std::to_string(v); }

// The object is gone from the process, not only from the module table.
bool ObjectLoaded(const std::string& file) {
    // RTLD_NOLOAD gives a handle only when the object is already mapped. That handle counts as a
    // reference, so it is closed again, or the question itself would keep the object in the
    // process.
    void* dl = dlopen((BinDir() + "/" + file).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (dl) dlclose(dl);
    return dl != nullptr;
}

// Points KJ_TRACE at a log in the Windows directory, where the test libraries note their entry
// calls. The tests compare those lines, in order, with the protocol they expect.
class Loader : public testing::Test {
protected:
    void SetUp() override {
        trace_ = win16test::WindowsDir() + "/trace.log";
        setenv("KJ_TRACE", trace_.c_str(), 1);
    }
    // The environment outlives a test. A KJ_FAIL_LIBMAIN left behind would make later loads of
    // that library fail.
    void TearDown() override {
        unsetenv("KJ_TRACE");
        unsetenv("KJ_FAIL_LIBMAIN");
    }
    // The entry calls traced since the last look.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> lines = Lines(trace_);
        // Removing the log makes the next look start from nothing, so two calls in a row give the
        // new lines and then an empty list.
        std::remove(trace_.c_str());
        return lines;
    }
    std::string trace_;
};

using Calls = std::vector<std::string>;

TEST_F(Loader, OneModuleWhateverItsSpelling) {
    // Builds the DOS form of the folder: /x/bin becomes C:\x\bin.
    std::string dosBin = "C:" + BinDir();
    for (char& c : dosBin)
        if (c == '/') c = '\\';
    const char* const spellings[] = {"TESTPLUG", "testplug.dll", "TestPlug.DRV", "testplug.so"};
    HINSTANCE h = LoadLibrary("TESTPLUG.DLL");
    // Results below 32 are error codes, so a real handle is 32 or more.
    ASSERT_GE(h, 32);
    EXPECT_EQ(TakeCalls(), (Calls{"TESTPLUG LIBMAIN " + Num(h)}));
    // Usage grows from 1 by the four spellings and the two paths to 7, while the trace shows a
    // single LIBMAIN.
    int usage = 1;
    for (const char* name : spellings) {
        EXPECT_EQ(LoadLibrary(name), h) << name;
        EXPECT_EQ(GetModuleUsage(h), ++usage);
    }
    for (const std::string& path : {BinDir() + "/TESTPLUG.so", dosBin + "\\TESTPLUG.DLL"}) {
        EXPECT_EQ(LoadLibrary(path.c_str()), h) << path;
        ++usage;
    }
    EXPECT_EQ(GetModuleHandle("testplug"), h);
    EXPECT_EQ(GetModuleHandle("TESTPLUG.DLL"), h);
    char file[256];
    // The answer is the length of the full path with links resolved, without the terminator.
    EXPECT_EQ(GetModuleFileName(h, file, sizeof file),
              static_cast<int>(fs::canonical(BinDir() + "/TESTPLUG.so").string().size()));
    EXPECT_EQ(fs::path(file).filename(), "TESTPLUG.so");

    // Starting from 7, the condition lets six calls through and leaves one reference, so WEP must
    // not have run yet.
    while (--usage > 0)
        FreeLibrary(h);
    EXPECT_EQ(GetModuleUsage(h), 1);
    EXPECT_EQ(TakeCalls(), Calls{}) << "WEP before the last FreeLibrary";
    FreeLibrary(h);
    // WEP gets 0 when the last FreeLibrary unloads the module. The tests of program exit below see
    // 1 instead.
    EXPECT_EQ(TakeCalls(), (Calls{"TESTPLUG WEP 0"}));
    EXPECT_EQ(GetModuleHandle("TESTPLUG"), 0);
    EXPECT_EQ(GetModuleUsage(h), 0);
    EXPECT_EQ(GetProcAddress(h, "TESTENTRY"), nullptr);
    FreeLibrary(h); // a stale handle is ignored
}

TEST_F(Loader, ProcedureLookupIgnoresCase) {
    HINSTANCE h = LoadLibrary("TESTPLUG");
    ASSERT_GE(h, 32);
    for (const char* name : {"TestEntry", "testentry", "TESTENTRY"}) {
        FARPROC p = GetProcAddress(h, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p(), 42) << name;
    }
    // An exact spelling wins over another spelling of the same name.
    ASSERT_NE(GetProcAddress(h, "Other"), nullptr);
    EXPECT_EQ(GetProcAddress(h, "Other")(), 7);
    // The library exports two names that differ only in case. Asking for either one exactly must
    // give its own procedure, 7 or 8, and not the first match that ignores case.
    EXPECT_EQ(GetProcAddress(h, "OTHER")(), 8);
    EXPECT_EQ(GetProcAddress(h, "NoSuchEntry"), nullptr);
    // A plain dlsym on the module's handle also searches the libraries it depends on and would
    // find malloc in the C library.
    EXPECT_EQ(GetProcAddress(h, "malloc"), nullptr) << "only the module's own exports";
    // An ordinal is a small number in place of a pointer, so it must be recognised before anything
    // reads it as text.
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(1)), nullptr) << "ordinals";
    EXPECT_EQ(GetProcAddress(h, nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(0, "TESTENTRY"), nullptr);
    EXPECT_EQ(GetProcAddress(0x1234, "TESTENTRY"), nullptr);
    FreeLibrary(h);
}

TEST_F(Loader, FailuresAnswerCodesBelow32) {
    EXPECT_EQ(LoadLibrary("NOSUCHLIB.DLL"), 2);
    EXPECT_EQ(LoadLibrary(""), 2);
    EXPECT_EQ(LoadLibrary(nullptr), 2);
    // TESTPLUG is found by its bare name elsewhere in these tests, so a fallback to the usual
    // folders would show up here as a handle.
    EXPECT_EQ(LoadLibrary("C:\\NO\\SUCH\\DIR\\TESTPLUG.DLL"), 2) << "a path is the only place";
    // Not a library: found in the Windows directory, refused by the loader.
    win16test::WriteFile("JUNK.so", "not a shared object");
    EXPECT_EQ(LoadLibrary("JUNK.DLL"), 11);
    EXPECT_EQ(GetModuleHandle("JUNK"), 0);
}

TEST_F(Loader, SearchesTheWindowsDirectoryAndItsSystemFolder) {
    fs::create_directory(win16test::WindowsDir() + "/system");
    // The module is known by its file name, SYSPLUG, while the library goes on tracing the name
    // built into it, TESTPLUG.
    std::string copy = win16test::WindowsDir() + "/system/SYSPLUG.so";
    fs::copy_file(BinDir() + "/TESTPLUG.so", copy);
    HINSTANCE h = LoadLibrary("sysplug.dll");
    ASSERT_GE(h, 32);
    char file[512];
    GetModuleFileName(h, file, sizeof file);
    EXPECT_EQ(std::string(file), fs::canonical(copy).string());
    EXPECT_EQ(GetModuleHandle("SYSPLUG"), h);
    ASSERT_NE(GetProcAddress(h, "TestEntry"), nullptr);
    FreeLibrary(h);
    EXPECT_EQ(TakeCalls(), (Calls{"TESTPLUG LIBMAIN " + Num(h), "TESTPLUG WEP 0"}));
}

TEST_F(Loader, RefusedLibMainLeavesNothingLoaded) {
    // The second round shows that a refused load leaves nothing behind that would turn the next
    // attempt into a mere count or another code.
    for (int round = 0; round < 2; ++round) {
        HINSTANCE h = LoadLibrary("TESTFAIL.DLL");
        EXPECT_EQ(h, 20);
        EXPECT_EQ(TakeCalls(), (Calls{"TESTFAIL LIBMAIN"})) << "no WEP after a refused start";
        EXPECT_EQ(GetModuleHandle("TESTFAIL"), 0);
        EXPECT_FALSE(ObjectLoaded("TESTFAIL.so"));
    }
}

TEST_F(Loader, DeclaredEntryRunsEachTimeItLoads) {
    // The statics are destroyed at the end of each round, so the object is really unloaded and the
    // next round has to run init and LIBMAIN afresh.
    for (int round = 0; round < 3; ++round) {
        HINSTANCE h = LoadLibrary("TESTDECL.DLL");
        ASSERT_GE(h, 32);
        EXPECT_EQ(TakeCalls(), (Calls{"TESTDECL init", "TESTDECL LIBMAIN " + Num(h)}));
        EXPECT_EQ(GetModuleHandle("testdecl"), h);
        ASSERT_NE(GetProcAddress(h, "DECLENTRY"), nullptr);
        EXPECT_EQ(GetProcAddress(h, "DECLENTRY")(), 5);
        FreeLibrary(h);
        EXPECT_EQ(TakeCalls(),
                  (Calls{"TESTDECL WEP 0", "TESTDECL exit", "TESTDECL statics destroyed"}));
        EXPECT_EQ(GetModuleHandle("TESTDECL"), 0);
    }
}

TEST_F(Loader, LibraryThatStaysMappedStartsAgain) {
    // The object stays in the process after the last FreeLibrary, so the system's loader would not
    // run its initialisers again. The second round still expects init and LIBMAIN, and the module
    // table must forget the handle although the object remains.
    for (int round = 0; round < 2; ++round) {
        HINSTANCE h = LoadLibrary("TESTSTAY");
        ASSERT_GE(h, 32);
        EXPECT_EQ(TakeCalls(), (Calls{"TESTSTAY init", "TESTSTAY LIBMAIN " + Num(h)}));
        FreeLibrary(h);
        EXPECT_EQ(TakeCalls(), (Calls{"TESTSTAY WEP 0", "TESTSTAY exit"}));
        EXPECT_EQ(GetModuleHandle("TESTSTAY"), 0);
        EXPECT_TRUE(ObjectLoaded("TESTSTAY.so"));
    }
}

TEST_F(Loader, LinkedLibraryStartsFirstAndStopsLast) {
    HINSTANCE dep = LoadLibrary("TESTDEP");
    ASSERT_GE(dep, 32);
    // Nobody loaded TESTBASE by name. It became a module of its own because TESTDEP links it, and
    // its usage of 1 is that link.
    HINSTANCE base = GetModuleHandle("TESTBASE");
    ASSERT_NE(base, 0);
    EXPECT_EQ(TakeCalls(), (Calls{"TESTBASE init", "TESTBASE LIBMAIN " + Num(base), "TESTDEP init",
                                  "TESTDEP LIBMAIN " + Num(dep)}));
    EXPECT_EQ(GetModuleUsage(base), 1);
    ASSERT_NE(GetProcAddress(dep, "TestDepValue"), nullptr);
    EXPECT_EQ(GetProcAddress(dep, "TestDepValue")(), 4);
    // One call stops both: the last reference to TESTDEP goes, which in turn drops the one it held
    // on TESTBASE, in the reverse of the starting order.
    FreeLibrary(dep);
    EXPECT_EQ(TakeCalls(),
              (Calls{"TESTDEP WEP 0", "TESTDEP exit", "TESTBASE WEP 0", "TESTBASE exit"}));
    EXPECT_EQ(GetModuleHandle("TESTBASE"), 0);
    EXPECT_FALSE(ObjectLoaded("TESTDEP.so"));
}

TEST_F(Loader, LinkedLibraryLoadedAlsoByNameStaysUntilBothAreFreed) {
    HINSTANCE dep = LoadLibrary("TESTDEP");
    ASSERT_GE(dep, 32);
    // TESTBASE is running already, so this adds a reference to the one held by TESTDEP, giving 2.
    // It needs a FreeLibrary of its own.
    HINSTANCE base = LoadLibrary("TESTBASE");
    EXPECT_EQ(base, GetModuleHandle("TESTBASE"));
    EXPECT_EQ(GetModuleUsage(base), 2);
    TakeCalls();
    FreeLibrary(dep);
    EXPECT_EQ(TakeCalls(), (Calls{"TESTDEP WEP 0", "TESTDEP exit"}));
    EXPECT_EQ(GetModuleUsage(base), 1);
    EXPECT_TRUE(ObjectLoaded("TESTBASE.so"));
    FreeLibrary(base);
    EXPECT_EQ(TakeCalls(), (Calls{"TESTBASE WEP 0", "TESTBASE exit"}));
    EXPECT_FALSE(ObjectLoaded("TESTBASE.so"));
}

TEST_F(Loader, RefusedStartOfALinkedLibraryFailsTheLoad) {
    // No WEP after a refused start, but the exit procedures undo the static
    // initialisers.
    setenv("KJ_FAIL_LIBMAIN", "TESTBASE", 1);
    // TESTBASE comes first and refuses, so TESTDEP is not started at all: the three lines traced
    // all belong to the failed start and its undoing.
    EXPECT_EQ(LoadLibrary("TESTDEP"), 20);
    Calls calls = TakeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "TESTBASE init");
    EXPECT_EQ(calls[2], "TESTBASE exit");
    EXPECT_EQ(GetModuleHandle("TESTBASE"), 0);
    EXPECT_EQ(GetModuleHandle("TESTDEP"), 0);

    // The library itself refusing stops the one it links, which had started.
    setenv("KJ_FAIL_LIBMAIN", "TESTDEP", 1);
    EXPECT_EQ(LoadLibrary("TESTDEP"), 20);
    calls = TakeCalls();
    // Four lines for starting TESTBASE and TESTDEP, then three for undoing it. TESTDEP gets no WEP
    // because its LIBMAIN refused, while TESTBASE had started and does get one.
    ASSERT_EQ(calls.size(), 7u);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The handle that follows is not known here, as the load failed.
    EXPECT_EQ(calls[3].rfind("TESTDEP LIBMAIN", 0), 0u);
    EXPECT_EQ(Calls(calls.begin() + 4, calls.end()),
              (Calls{"TESTDEP exit", "TESTBASE WEP 0", "TESTBASE exit"}));
    EXPECT_EQ(GetModuleHandle("TESTBASE"), 0);
    EXPECT_FALSE(ObjectLoaded("TESTDEP.so"));
    EXPECT_FALSE(ObjectLoaded("TESTBASE.so"));
}

TEST_F(Loader, TheProgramAndWhatItLinksAreModules) {
    HINSTANCE app = GetModuleHandle(nullptr);
    ASSERT_NE(app, 0);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    char file[512];
    EXPECT_EQ(GetModuleFileName(app, file, sizeof file), static_cast<int>(exe.size()));
    EXPECT_EQ(std::string(file), exe);
    EXPECT_EQ(GetModuleHandle(fs::path(exe).filename().c_str()), app);
    EXPECT_EQ(GetModuleUsage(app), 1);

    // Started with the program: loading it again only counts.
    EXPECT_EQ(LinkBValue(), 2);
    HINSTANCE linkb = GetModuleHandle("LINKB");
    ASSERT_NE(linkb, 0);
    EXPECT_NE(GetModuleHandle("linka.dll"), 0);
    EXPECT_EQ(LoadLibrary("LINKB.DLL"), linkb);
    EXPECT_EQ(GetModuleUsage(linkb), 2);
    FreeLibrary(linkb);
    // One free more than there were loads. The count stops at the program's own reference instead
    // of reaching 0 and stopping a library still in use.
    FreeLibrary(linkb);
    FreeLibrary(app);
    EXPECT_EQ(GetModuleUsage(linkb), 1) << "the program's own reference stays";
    EXPECT_EQ(GetModuleUsage(app), 1);
    // No entry was called by the extra load or by the surplus frees.
    EXPECT_EQ(TakeCalls(), Calls{});

    EXPECT_NE(GetCurrentTask(), 0);
    EXPECT_EQ(GetCurrentTask(), GetCurrentTask());
}

TEST(ModuleFileName, CutToTheBuffer) {
    HINSTANCE app = GetModuleHandle(nullptr);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    char buf[8] = "xxxxxxx";
    // A buffer of 5 holds four characters and the terminator, and the answer counts the four.
    EXPECT_EQ(GetModuleFileName(app, buf, 5), 4);
    EXPECT_EQ(std::string(buf), exe.substr(0, 4));
    EXPECT_EQ(GetModuleFileName(app, buf, 1), 0);
    EXPECT_EQ(buf[0], 0);
    buf[0] = 'x';
    // With size 0 there is no room even for the terminator, so the 'x' must survive.
    EXPECT_EQ(GetModuleFileName(app, buf, 0), 0);
    EXPECT_EQ(buf[0], 'x');
    // An unknown handle answers 0 but still leaves an empty string, so old contents are not taken
    // for a path.
    EXPECT_EQ(GetModuleFileName(0x1234, buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], 0);
}

// Runs this program again with the given environment, no test but the given
// ones; answers its exit status and its output.
int RunSelf(const std::string& env, const std::string& filter, std::string* output) {
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    // env is not quoted, so that it may hold several assignments parted by spaces; the values
    // themselves must therefore contain none. Error output is merged in so that callers can search
    // it.
    std::string cmd = "env " + env + " '" + exe +
                      "' --gtest_also_run_disabled_tests '--gtest_filter=" + filter + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::ostringstream out;
    char buf[512];
    // Reads up to the end of the output before pclose waits, since a child blocked on a full pipe
    // would not end.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.write(buf, static_cast<std::streamsize>(n));
    int status = pclose(p);
    *output = out.str();
    // A child killed by a signal has no exit status and gives -1, the same as one that could not
    // be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Run only from the next test, in a program of its own.
TEST(LoaderAtExit, DISABLED_LeavesAPlugInLoaded) { ASSERT_GE(LoadLibrary("TESTDECL"), 32); }

TEST(LoaderAtExit, EverythingStillRunningStopsInReverseOrder) {
    std::string trace = win16test::WindowsDir() + "/exit.log", output;
    // The child ends with TESTDECL still loaded, so the stopping calls can come only from the end
    // of the program.
    ASSERT_EQ(RunSelf("KJ_TRACE=" + trace, "LoaderAtExit.DISABLED_*", &output), 0) << output;
    std::vector<std::string> calls = Lines(trace);
    ASSERT_EQ(calls.size(), 14u) << output;
    // Cuts the last word, the handle, which belongs to another process and cannot be known here:
    // "LINKA LIBMAIN 40" becomes "LINKA LIBMAIN".
    auto named = [&](size_t i) { return calls[i].substr(0, calls[i].rfind(' ')); };
    EXPECT_EQ(calls[0], "LINKA init");
    EXPECT_EQ(named(1), "LINKA LIBMAIN");
    EXPECT_EQ(calls[2], "LINKB init");
    EXPECT_EQ(named(3), "LINKB LIBMAIN");
    EXPECT_EQ(calls[4], "TESTDECL init");
    EXPECT_EQ(named(5), "TESTDECL LIBMAIN");
    EXPECT_EQ(Calls(calls.begin() + 6, calls.end()),
              (Calls{"TESTDECL WEP 1", "TESTDECL exit", "TESTDECL statics destroyed", "LINKB WEP 1",
                     "LINKB exit", "LINKA WEP 1", "LINKA exit", "LINKA statics destroyed"}));
}

TEST(LoaderAtExit, RefusedStartOfALinkedLibraryStopsTheProgram) {
    std::string trace = win16test::WindowsDir() + "/exit.log", output;
    EXPECT_EQ(RunSelf("KJ_FAIL_LIBMAIN=LINKB KJ_TRACE=" + trace, "LoaderAtExit.None", &output), 1);
    std::vector<std::string> calls = Lines(trace);
    // Four lines for starting LINKA and LINKB, then four for stopping. LINKB refused and gets its
    // exit procedures without WEP, while LINKA had started and gets both.
    ASSERT_EQ(calls.size(), 8u) << output;
    EXPECT_EQ(Calls(calls.begin() + 4, calls.end()),
              (Calls{"LINKB exit", "LINKA WEP 1", "LINKA exit", "LINKA statics destroyed"}));
    EXPECT_NE(output.find("LINKB"), std::string::npos) << output;
    EXPECT_NE(output.find("LIBMAIN"), std::string::npos) << output;
    // GoogleTest prints "Running" before its first test, so its absence shows that the program
    // ended before the test run began.
    EXPECT_EQ(output.find("Running"), std::string::npos) << "no test may run: " << output;
}

} // namespace
