// The graphics library's start-up.  The static initialisers of the code
// modules register the storable classes and make the null tools; then, in
// this order: the default marker sized from the scroll bars, the display's
// metrics and the standard spaces, the icon size, the clipboard format of
// pictures, the system colours, the shared screen information context, and
// last the pool.  LIBMAIN makes the module object.  At unload WEP answers 1
// and the exit procedures close the pool, then free the default marker.
#include <windows.h>

#include <applicat.h>
#include <libpool.h>

#include "color.h"
#include "ic.h"
#include "label.h"
#include "marker.h"
#include "port.h"
#include "shapes.h"
#include "space.h"
#include "vglentry.h"

SMARTHEAP_LIBRARY_POOL("KJ_VGLWL")

TModule FAR* lpVglModule = nullptr;

namespace {

void StaticInit() {
    if (!TPolymark::StdMarker) TPolymark::StdMarker = new TRectangle(0, 0, 0, 0, 1);
    TPoint markerSize(int16_t(GetSystemMetrics(SM_CXHSCROLL) / 2),
                      int16_t(GetSystemMetrics(SM_CYHSCROLL) / 2));
    TPolymark::InitStdMarker(&markerSize);
    TPoint pixels(0, 0), millimetres(0, 0);
    TPort::GetDisplayMetrics(pixels, millimetres);
    TGraphSpace::InitStdSpaces(&pixels, &millimetres);
    TIcon::StdSize =
        new TPoint(int16_t(GetSystemMetrics(SM_CXICON)), int16_t(GetSystemMetrics(SM_CYICON)));
    TPort::GClipFormat = RegisterClipboardFormat("CF_VGC");
    TSystemColor::InitColors();
    if (!gpScreenIC) gpScreenIC = new TScreenIC;
    LibraryPool().Open();
}

void ExitProcs() {
    LibraryPool().Close();
    delete TPolymark::StdMarker;
    TPolymark::StdMarker = nullptr;
}

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR lpszCmdLine) {
    lpVglModule = new TModule("VARUZUR", hInstance, lpszCmdLine);
    if (!lpVglModule) return 0;
    if (lpVglModule->Status != 0) {
        delete lpVglModule;
        lpVglModule = nullptr;
        return 0;
    }
    return 1;
}

int FAR PASCAL Wep(int) { return 1; }

const Win16LibraryEntry entry = {"KJ_VGLWL", StaticInit, LibMain, Wep, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
