// The ribbon library's start-up: LIBMAIN registers the class.
#include <windows.h>

#include "ribstate.h"

// Declares the library from a constructor function, so that LibMain can later hand
// RibRibbonInstall to CtlLibMain, which shares g_globals with it.
HINSTANCE g_hRibInstance = 0;

namespace {

CtlLibraryGlobals g_globals;

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    return CtlLibMain(g_globals, hInstance, RibRibbonInstall);
}

int FAR PASCAL Wep(int) { return 1; }

const Win16LibraryEntry entry = {"KJ_WGRIB", nullptr, LibMain, Wep, nullptr};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace

extern "C" WORD FAR PASCAL RibRibbonInstall(HINSTANCE hInstance, WORD wFlag) {
    static const CtlClassSpec ribbonClass = {RIBBON_CLASS, RibbonWndProc, 0};
    bool registered = false;
    if (!CtlInstallClass(g_globals, ribbonClass, hInstance, wFlag, true, &registered))
        return CTL_NOGDI;
    // A successful install that registered nothing new still returns CTL_OK but leaves the stored
    // instance as it was.
    if (registered) g_hRibInstance = hInstance;
    return CTL_OK;
}
