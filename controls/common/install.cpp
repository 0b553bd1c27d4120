// Class registration and the library entry rule of the three controls.
#include "widgetry.h"

BOOL CtlInstallClass(CtlLibraryGlobals& globals, const CtlClassSpec& spec, HINSTANCE hInstance,
                     WORD flag, bool requireInstance, bool* registered) {
    bool doRegister = flag == 0 && globals.useCount == 0 && (!requireInstance || hInstance != 0);
    // Every call counts, also one that only asks.
    ++globals.useCount;
    if (registered) *registered = false;
    if (!doRegister) return TRUE;

    WNDCLASS wc = {};
    wc.style = CTL_CLASS_STYLE;
    wc.lpfnWndProc = spec.wndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = CTL_WND_EXTRA;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = spec.background;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = spec.className;
    if (!RegisterClass(&wc)) return FALSE;
    if (registered) *registered = true;
    return TRUE;
}

int CtlLibMain(CtlLibraryGlobals& globals, HINSTANCE hInstance, WORD (*install)(HINSTANCE, WORD)) {
    if (globals.hInstance == 0) {
        WORD result = install(hInstance, 0);
        globals.hInstance = hInstance;
        if (result != 0) return 0;
    }
    // The data segment stays put in a flat address space: nothing to unlock.
    return 1;
}
