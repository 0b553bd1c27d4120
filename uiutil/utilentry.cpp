// The user-interface utilities' start-up: the pool opens in the last static
// initialiser; LIBMAIN makes the module object "UTILS".  At unload WEP
// answers 1 and the exit procedures close the pool; nothing else is
// released.
#include <windows.h>

#include <libpool.h>

#include "utilentry.h"

SMARTHEAP_LIBRARY_POOL("KJ_UTIL")

TModule FAR* lpUtilModule = nullptr;

namespace {

void StaticInit() { LibraryPool().Open(); }

void ExitProcs() { LibraryPool().Close(); }

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR lpszCmdLine) {
    lpUtilModule = new TModule("UTILS", hInstance, lpszCmdLine);
    if (!lpUtilModule) return 0;
    if (lpUtilModule->Status != 0) {
        delete lpUtilModule;
        lpUtilModule = nullptr;
        return 0;
    }
    return 1;
}

int FAR PASCAL Wep(int) { return 1; }

const Win16LibraryEntry entry = {"KJ_UTIL", StaticInit, LibMain, Wep, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
