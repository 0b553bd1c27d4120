// The port's operations on bitmaps: drawing into one, drawing one, taking
// a snapshot and pasting one from the clipboard.
#include <windobj.h>

#include "bitmap.h"
#include "options.h"
#include "port.h"
#include "space.h"

namespace {

HWND WindowOf(Object* associated) {
    TWindowsObject* w = dynamic_cast<TWindowsObject*>(associated);
    return w ? w->HWindow : 0;
}

COLORREF ColorOf(TLogColor* c, COLORREF otherwise) { return c ? c->crColor : otherwise; }

} // namespace

// A port on a printer stays there until the job lets it go.
BOOL TPort::Associate(TLogBitmap* b) {
    if (!b) return 0;
    TBitmap* bitmap = dynamic_cast<TBitmap*>(b);
    // Both refusals come before Dissociate, so a rejected call leaves the old association in
    // place. Once past it, a failed AttachPort leaves the port tied to nothing.
    if (!bitmap || kind == pkPrinter) return 0;
    Dissociate();
    HDC dc = bitmap->AttachPort();
    if (!dc) return 0;
    hdc = dc;
    pAssociated = bitmap;
    kind = pkBitmap;
    Setup();
    return 1;
}

void TPort::DissociateBitmap() {
    if (kind != pkBitmap) return;
    // Cleanup needs the context still open to take the port's own objects out of it, so it runs
    // before DetachPort.
    Cleanup();
    if (TBitmap* b = dynamic_cast<TBitmap*>(pAssociated)) b->DetachPort(hdc);
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
}

void TPort::DrawBitmap(TBitmap* b) {
    if (!hdc || !b || !b->HasPixels()) return;
    int16_t mode =
        kind == pkPrinter ? TOptionsFile::nBitmapPrintMode : TOptionsFile::nBitmapDisplayMode;
    if (mode < 0 || mode > 4) return;
    if (mode == 3) {
        // Drawn at its own size, the last source row is left out.
        POINT p[2] = {{b->Width(), b->Height()}, {0, 0}};
        // Converting the far corner and the origin and subtracting cancels any offset of the
        // origin. A 100 by 50 bitmap that covers 100 by 50 device pixels gets mode 1; at double
        // scale the differences are 200 and 100, giving mode 0.
        LPtoDP(hdc, p, 2);
        mode = p[0].x - p[1].x == b->width && p[0].y - p[1].y == b->height ? 1 : 0;
    }
    void* bits = GlobalLock(b->hBits);
    if (!bits) return;
    SetStretchBltMode(hdc, COLORONCOLOR);
    int x = b->origin->x, y = b->origin->y;
    int w = b->Width(), h = b->Height();
    int pw = int(b->width), ph = int(b->height);
    // Only this mode goes through a memory context, so that the pen's combo can choose the raster
    // operation; the others copy the source unchanged.
    if (mode == 2) {
        HDC mem = CreateCompatibleDC(hdc);
        if (mem) {
            HPALETTE oldPalette = 0;
            if (hPhysPalette) {
                oldPalette = SelectPalette(mem, hPhysPalette, 0);
                RealizePalette(mem);
            }
            // the colours of a monochrome bitmap
            SetTextColor(hdc, ColorOf(pen ? pen->color : nullptr, RGB(0, 0, 0)));
            SetBkColor(hdc, ColorOf(brush ? brush->color : nullptr, RGB(255, 255, 255)));
            if (HBITMAP ddb = b->AsDDB(hdc)) {
                HGDIOBJ old = SelectObject(mem, ddb);
                TComboMode combo = SymComboMode(pen ? pen->combo : 1);
                StretchBlt(hdc, x, y, w * (space ? space->XDir() : 1),
                           h * (space ? space->YDir() : 1), mem, 0, 0, pw, ph,
                           ROP3ComboModes[SymComboMode(ROP2ToROP3[combo])]);
                // GDI will not delete a bitmap that is still selected, so it leaves the context
                // before FreeDDB below.
                if (old) SelectObject(mem, old);
            }
            if (oldPalette) SelectPalette(mem, oldPalette, 0);
            DeleteDC(mem);
        }
        if (b->bTempDDB) b->FreeDDB();
    } else {
        if (mode == 4) ++w, ++h;
        StretchDIBits(hdc, x, y, w, h, 0, 0, pw, mode == 1 ? ph - 1 : ph, bits, b->info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
    GlobalUnlock(b->hBits);
}

void TPort::SnapShot(TMathRect* r, TBitmap& b) {
    if (!IsAssociated() || !hdc || !r) return;
    // Bounds and space are set before CalcDimensions, and the copy then fills width by height
    // pixels. Using AttachPort directly leaves this port's own association alone.
    b.SetBounds(0, 0, r->Width(), r->Height());
    b.mode = 1;
    b.SetSpace(space);
    b.CalcDimensions();
    HDC dc = b.AttachPort();
    if (!dc) return;
    StretchBlt(dc, 0, 0, int(b.width), int(b.height), hdc, r->Left(), r->Top(), r->Width(),
               r->Height(), ROP3ComboModes[1]);
    b.DetachPort(dc);
}

BOOL TPort::FromClipboard(TBitmap& b) {
    if (!IsAssociated()) return 0;
    if (!OpenClipboard(WindowOf(pAssociated))) return 0;
    BOOL rc = 0;
    if (IsClipboardFormatAvailable(CF_BITMAP)) {
        // The clipboard owns this handle: it is converted before CloseClipboard and not deleted
        // here.
        if (HBITMAP h = HBITMAP(GetClipboardData(CF_BITMAP))) {
            b.ConvertClipDDB(h, space);
            rc = 1;
        }
    }
    CloseClipboard();
    return rc;
}
