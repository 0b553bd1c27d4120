// The formatting library's start-up.  Static initialisers in their order:
// the formatting engine, then the pool, so the engine lives in global
// memory; then LIBMAIN makes the module object.  At unload WEP answers 1 and
// the exit procedures close the pool.
#include <windows.h>

#include <libpool.h>

#include "doformat.h"
#include "fmtentry.h"

SMARTHEAP_LIBRARY_POOL("KJ_FMT")

TModule FAR* lpFmtModule = nullptr;

namespace {

void StaticInit() {
    CreateGlobalDoFormat();
    LibraryPool().Open();
}

void ExitProcs() { LibraryPool().Close(); }

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR lpszCmdLine) {
    lpFmtModule = new TModule("KJ_FMT", hInstance, lpszCmdLine);
    if (!lpFmtModule) return 0;
    if (lpFmtModule->Status != 0) {
        delete lpFmtModule;
        lpFmtModule = nullptr;
        return 0;
    }
    return 1;
}

int FAR PASCAL Wep(int) { return 1; }

// Kept out of the exports, so that each library's entry calls its own.
const Win16LibraryEntry entry = {"KJ_FMT", StaticInit, LibMain, Wep, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
