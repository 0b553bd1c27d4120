/*
 * Gives the MDI frame its client window and, when it has no menu, one with File and Window
 * pop-ups.
 */
#include "hostwin.h"

namespace {

HMENU HostMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, CM_EXIT, "E&xit");
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, CM_TILECHILDREN, "&Tile");
    AppendMenu(window, MF_STRING, CM_CASCADECHILDREN, "&Cascade");
    AppendMenu(window, MF_STRING, CM_ARRANGEICONS, "Arrange &Icons");
    AppendMenu(window, MF_SEPARATOR, 0, nullptr);
    AppendMenu(window, MF_STRING, CM_CLOSECHILDREN, "Close &All");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, window, "&Window");
    return bar;
}

} // namespace

THostWindow::THostWindow(TModule* AModule)
    : THostMainWindow("Tabulon", LPCSTR(nullptr), AModule) {
    // Position 0 on HostMenu's bar is File and 1 is Window, so this number follows the order
    // there.
    ChildMenuPos = 1;
    ClientWnd = new TMDIClient(this, AModule);
}

void THostWindow::SetupWindow() {
    // Attached first, because the base set-up finds the Window pop-up through ChildMenuPos.
    if (!GetMenu(HWindow)) SetMenu(HWindow, HostMenu());
    TMDIFrame::SetupWindow();
}
