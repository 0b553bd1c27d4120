// Fresh state for each test: a new Windows directory and every topic emptied.
#include <win16test.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../kernel/state.h"

namespace fs = std::filesystem;

namespace win16test {

static std::string& Dir() {
    static std::string* dir = new std::string; // outlives the exit handlers
    return *dir;
}

// An absolute path passes unchanged; any other name lands under the directory the latest Reset
// made.
static std::string Resolve(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return Dir() + "/" + name;
}

static void RemoveDir() {
    std::error_code ec;
    if (!Dir().empty()) fs::remove_all(Dir(), ec);
}

// Allocations left up to and including the one to fail; 0 means injection is off.
static int& FailCountdown() {
    static int n = 0;
    return n;
}

static int& Injected() {
    static int n = 0;
    return n;
}

void Reset() {
    // The static's initializer runs once, so repeated resets register the exit handler a single
    // time.
    static bool cleanup = (std::atexit(RemoveDir), true);
    (void)cleanup;
    std::error_code ec;
    if (!Dir().empty()) fs::remove_all(Dir(), ec);
    std::string tmpl = (fs::temp_directory_path() / "kjwin.XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    Dir() = tmpl;
    setenv("WINDIR", Dir().c_str(), 1);
    // Cleared before the hooks run, so an armed failure cannot hit allocations they make.
    FailCountdown() = 0;
    Injected() = 0;
    win16::detail::RunResetHooks();
}

void FailAllocation(int n) {
    FailCountdown() = n > 0 ? n : 0;
    // Disarming with 0 keeps the count readable.
    if (n > 0) Injected() = 0;
}

bool AllocationShouldFail() {
    int& n = FailCountdown();
    // With n = 3, two calls count down to 2 and 1 and pass; the third reaches 0 and fails, which
    // also disarms the injection.
    if (n == 0 || --n != 0) return false;
    ++Injected();
    return true;
}

int InjectedFailures() { return Injected(); }

const std::string& WindowsDir() { return Dir(); }

void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream out(Resolve(name), std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& name) {
    std::ifstream in(Resolve(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace win16test
