// The driver's start-up: the pool opens in the last static initialiser;
// LIBMAIN makes the module object.  The driver manager's environment waits
// for INITIALIZEDLL.
#include <windows.h>

#include <libpool.h>
#include <module.h>

#define ENTRY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TModule* pModule = nullptr;

void StaticInit() { LibraryPool().Open(); }

void ExitProcs() { LibraryPool().Close(); }

} // namespace

ENTRY_EXPORT int FAR PASCAL LIBMAIN(HINSTANCE hInstance, WORD, WORD, LPSTR lpszCmdLine) {
    pModule = new TModule("KJ_ODBC", hInstance, lpszCmdLine);
    if (!pModule || pModule->Status != 0) {
        delete pModule;
        pModule = nullptr;
        return 0;
    }
    return 1;
}

ENTRY_EXPORT int FAR PASCAL WEP(int) { return 1; }

namespace {

const Win16LibraryEntry entry = {"KJ_ODBC", StaticInit, LIBMAIN, WEP, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
