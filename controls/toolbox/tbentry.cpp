// The tool palette library's start-up: LIBMAIN registers the class.
#include <windows.h>

#include "tbox.h"

namespace {

CtlLibraryGlobals g_globals;

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    return CtlLibMain(g_globals, hInstance, TbToolboxInstall);
}

int FAR PASCAL Wep(int) { return 1; }

const Win16LibraryEntry entry = {"KJ_WGTB", nullptr, LibMain, Wep, nullptr};

// The constructor attribute runs this as the library is loaded, so the entry record is declared
// without an explicit call.
__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace

// Uses the same g_globals that LibMain passes on; a failed installation is answered with
// CTL_NOGDI.
extern "C" WORD FAR PASCAL TbToolboxInstall(HINSTANCE hInstance, WORD wFlag) {
    static const CtlClassSpec toolboxClass = {TOOLBOX_CLASS, ToolboxWndProc, 0};
    return CtlInstallClass(g_globals, toolboxClass, hInstance, wFlag, true) ? CTL_OK : CTL_NOGDI;
}
