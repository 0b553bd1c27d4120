// Font faces and sizes for the host's font combo boxes.
#include "fontlist.h"

#include <applicat.h>
#include <options.h>
#include <printer.h>
#include <strng.h>
#include <window.h>

#include <cstdio>

namespace {

// A context of the current printer, or 0.  The printer object only names
// the device.
HDC PrinterDC() {
    // Without an application or a main window the printer object gets a null parent.
    TApplication* app = GetApplicationObject();
    auto* parent = app ? dynamic_cast<TWindow*>(app->MainWindow) : nullptr;
    auto* printer = new TGPrinter(parent);
    if (!printer) return 0;
    // The context must be created before the printer object is deleted, because the names belong
    // to that object. The caller owns the context and has to delete it.
    HDC dc = printer->device && printer->driver
                 ? CreateDC(printer->driver, printer->device, printer->port, nullptr)
                 : 0;
    delete printer;
    return dc;
}

int IsFace(void* item, void* name) {
    return static_cast<Object*>(item)->isEqual(*static_cast<String*>(name));
}

void AddSize(HWND combo, int points) {
    char text[16];
    // One-digit sizes are padded to two places. CB_FINDSTRING matches prefixes, so an unpadded "8"
    // would be found in "80" and left out.
    std::snprintf(text, sizeof text, "%2d", points);
    if (SendMessage(combo, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text)) == CB_ERR)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Logical units become twips, so the metrics come in twentieths of a point.
void EnumSizesOn(HDC dc, LPCSTR face, HWND combo) {
    // The mode has to be set first, as the extents have no effect in the fixed mapping modes. 1440
    // units then cover one logical inch on either axis. The context is used up here: the caller
    // must not delete it again.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1440, 1440);
    SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    SetWindowOrg(dc, -720, -720);
    EnumFontFamilies(dc, face, ENUMSIZES, LPARAM(combo));
    DeleteDC(dc);
}

} // namespace

extern "C" int CALLBACK ENUMFACES(const LOGFONT FAR* lf, const NEWTEXTMETRIC FAR* tm, int,
                                  LPARAM lParam) {
    auto* rec = reinterpret_cast<TFaceEnumRecord*>(lParam);
    // Returning 1 keeps the enumeration going, so a skipped face doesn't end it.
    if (!rec || !rec->pFaces || !lf) return 1;
    if (rec->bTrueTypeOnly && !(tm && (tm->tmPitchAndFamily & TMPF_TRUETYPE))) return 1;
    auto* name = new String(lf->lfFaceName);
    if (!name) return 1;
    // The collection takes over a new name; a duplicate, such as a face known to both screen and
    // printer, is deleted here.
    if (rec->pFaces->firstThat(IsFace, name))
        delete name;
    else
        rec->pFaces->insert(name);
    return 1;
}

extern "C" int CALLBACK ENUMSIZES(const LOGFONT FAR*, const NEWTEXTMETRIC FAR* tm, int type,
                                  LPARAM lParam) {
    HWND combo = HWND(lParam);
    if (!tm) return 0;
    if (type & RASTER_FONTTYPE) {
        // Height without internal leading is the point size in twips, and adding 10 rounds to the
        // nearest point: 266 - 26 = 240 gives 250 / 20 = 12.
        AddSize(combo, (tm->tmHeight - tm->tmInternalLeading + 10) / 20);
        return 1;
    }
    // Other fonts are offered in every size from 8 to 72. Returning 0 then stops the enumeration,
    // as further calls would only repeat the list.
    for (int points = 8; points <= 72; ++points)
        AddSize(combo, points);
    return 0;
}

extern "C" void FAR PASCAL ENUMALLFACES(HWND combo) {
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    int16_t mode = TOptionsFile::GetFontEnumMode();
    TFaceEnumRecord rec{0, nullptr};
    // Mode 0 takes the screen's faces, 1 the printer's and 2 both. Mode 3 is handled as 2 with the
    // TrueType filter on.
    if (mode == 3) {
        mode = 2;
        rec.bTrueTypeOnly = 1;
    }
    rec.pFaces = new TObjectCollection(40, 10);
    if (!rec.pFaces) return;
    if (mode == 0 || mode == 2) {
        if (HDC dc = GetDC(combo)) {
            EnumFontFamilies(dc, nullptr, ENUMFACES, reinterpret_cast<LPARAM>(&rec));
            ReleaseDC(combo, dc);
        }
    }
    if (mode == 1 || mode == 2) {
        if (HDC dc = PrinterDC()) {
            EnumFontFamilies(dc, nullptr, ENUMFACES, reinterpret_cast<LPARAM>(&rec));
            DeleteDC(dc);
        }
    }
    // Faces are gathered first and added afterwards, so both devices share one check for
    // duplicates.
    for (ccIndex i = 0; i < rec.pFaces->getCount(); ++i) {
        auto* name = static_cast<String*>(rec.pFaces->at(i));
        SendMessage(combo, CB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>(static_cast<const char*>(*name)));
    }
    delete rec.pFaces;
}

extern "C" void FAR PASCAL ENUMALLSIZES(LPCSTR face, HWND combo) {
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    int16_t mode = TOptionsFile::GetFontEnumMode();
    // Mode 3 counts as both devices here, with no TrueType filter. AddSize leaves out sizes that
    // the printer has already supplied when the display follows.
    if (mode == 1 || mode == 2 || mode == 3) {
        if (HDC dc = PrinterDC()) EnumSizesOn(dc, face, combo);
    }
    if (mode == 0 || mode == 2 || mode == 3) {
        // An information context is enough, since only metrics are read and nothing is drawn.
        if (HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) EnumSizesOn(dc, face, combo);
    }
}
