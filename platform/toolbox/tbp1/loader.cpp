// The kit's loader: a use count around its date and time library, whose
// field classes exist while it is loaded.
#include <toolbox.h>
#include <toolboxtest.h>
#include <windows.h>

#include <string>

#include <unistd.h>

#include "../../win16/kernel/state.h"

namespace {

// Counts the users of the date and time library and keeps its window classes registered while the
// count is above zero. The first counted load registers them and the last free removes them. Calls
// are also tallied apart from the count, whether they succeed or not, for the toolboxtest
// functions to read.
struct Loader {
    int uses = 0;
    int loadCalls = 0;
    int freeCalls = 0;
    bool failNext = false;
    std::string directory;
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

void Forget() { TheLoader() = Loader{}; }

win16::detail::ResetHook resetLoader(Forget);

const Win16LibraryEntry entry = {"KJ_TBP1", nullptr, nullptr, nullptr, nullptr};
__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace

extern "C" int16_t FAR PASCAL TOOLBOXLOADDLLS(int16_t flags) {
    Loader& l = TheLoader();
    ++l.loadCalls;
    char cwd[4096];
    l.directory = getcwd(cwd, sizeof cwd) ? cwd : "";
    if (l.failNext) {
        // The forced failure serves one call, whatever its flags, and leaves the use count alone.
        l.failNext = false;
        return 0;
    }
    // Without flag 1 the call succeeds but takes no use, so it needs no matching free.
    if (!(flags & 1)) return 1;
    // If registration fails the count stays 0, and the next load tries again.
    if (l.uses == 0 && !TbRegisterClasses()) return 0;
    ++l.uses;
    return 1;
}

extern "C" int16_t FAR PASCAL TOOLBOXFREEDLLS(int16_t flags) {
    Loader& l = TheLoader();
    ++l.freeCalls;
    // A free without a matching load is refused, which keeps the count from going below zero.
    if (!(flags & 1) || l.uses == 0) return 0;
    if (--l.uses == 0) TbUnregisterClasses();
    return 1;
}

namespace toolboxtest {

int LoadCalls() { return TheLoader().loadCalls; }
int FreeCalls() { return TheLoader().freeCalls; }
int UseCount() { return TheLoader().uses; }
const std::string& LoadDirectory() { return TheLoader().directory; }
void FailNextLoad() { TheLoader().failNext = true; }

} // namespace toolboxtest
