#include "hostwin.h"

THostWindow::THostWindow(TModule* AModule) : TMDIFrame(AModule), pPrinter(nullptr) {
    ClientWnd = new TWindowsObject(this, AModule);
}
