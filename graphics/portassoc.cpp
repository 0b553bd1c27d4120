// Associating a port with a device, setting it up on each new context, and
// painting.
#include <windobj.h>

#include "gwindow.h"
#include "mathrect.h"
#include "port.h"
#include "space.h"

namespace {

// What a port on the whole screen is associated with: it is never shown
// and only answers for the screen.
class TScreenStandIn : public Object {
public:
    classType isA() const override { return __firstUserClass; }
    const char* nameOf() const override { return "Dummy"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}
};

} // namespace

// A port on a printer stays there until the job lets it go.
BOOL TPort::AssociateScreen() {
    if (kind == pkPrinter) return 0;
    Dissociate();
    TScreenStandIn* screen = new TScreenStandIn;
    if (!screen) return 0;
    pAssociated = screen;
    kind = pkScreen;
    hdc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!hdc) {
        delete screen;
        pAssociated = nullptr;
        kind = pkNone;
        return 0;
    }
    Setup();
    return 1;
}

void TPort::DissociateScreen() {
    if (kind != pkScreen) return;
    Cleanup();
    DeleteDC(hdc);
    delete pAssociated;
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
}

void TPort::Dissociate() {
    switch (kind) {
    case pkWindow:
        DissociateWindow();
        break;
    case pkBitmap:
        DissociateBitmap();
        break;
    case pkScreen:
        DissociateScreen();
        break;
    default:
        break;
    }
}

// A window's is its client area; the screen's the whole display.
BOOL TPort::AssociatedDisplayRect(RECT& r) {
    if (!hdc) return FALSE;
    if (kind == pkWindow) {
        auto* w = dynamic_cast<TGWindow*>(pAssociated);
        if (!w) return FALSE;
        TMathRect d(0, 0, 0, 0);
        w->GetDisplayRect(d);
        d.AsPhysicalRect(r);
        return TRUE;
    }
    if (kind != pkScreen) return FALSE;
    SetRect(&r, 0, 0, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES));
    return TRUE;
}

// ---- painting ----

void TPort::PaintBegin(Object* window, TPaintSave& save) {
    save.pAssociated = pAssociated;
    save.kind = kind;
    save.hdc = hdc;
    save.hPhysBrush = hPhysBrush;
    save.hPhysPalette = hPhysPalette;
    save.bStock[0] = bStockPen;
    save.bStock[1] = bStockBrush;
    save.bStock[2] = bStockFont;
    save.bStock[3] = bStockPalette;
    pAssociated = window;
    kind = pkWindow;
}

void TPort::PaintOn(HDC dc, const RECT& rcPaint) {
    hdc = dc;
    hPhysBrush = 0;
    hPhysPalette = 0;
    Setup();
    TPoint o(rcPaint.left, rcPaint.top), c(rcPaint.right, rcPaint.bottom);
    if (space) {
        space->DisplayToWorld(&o, o);
        space->DisplayToWorld(&c, c);
    }
    delete updateRect;
    updateRect = new TMathRect(o.x, o.y, c.x, c.y);
    if (updateRect) updateRect->Normalize();
}

// The context painted on is no longer the port's: what the outer context
// holds of the port's own objects is the port's again, to be deleted when
// that association ends.
void TPort::PaintEnd(const TPaintSave& save) {
    delete updateRect;
    updateRect = nullptr;
    pAssociated = save.pAssociated;
    kind = save.kind;
    hdc = save.hdc;
    hPhysBrush = save.hPhysBrush;
    hPhysPalette = save.hPhysPalette;
    bStockPen = save.bStock[0];
    bStockBrush = save.bStock[1];
    bStockFont = save.bStock[2];
    bStockPalette = save.bStock[3];
}
