// The port's logical state, its stored form, and the device objects it
// realises from its tools.
#include "port.h"

#include <applicat.h>

#include "graphic.h"
#include "ic.h"
#include "label.h"
#include "readinto.h"
#include "space.h"
#include "tools.h"

SMARTHEAP_CLASS_NEW_IMPL(TLogPort)
SMARTHEAP_CLASS_NEW_IMPL(TPort)

static TStreamableClass RegTPort("TPort", TPort::build, StreamableDelta<TPort>());

// SetPhysicalPen takes entry 1 for a transparent pen and entry 2 for any other.
int16_t TPort::TransModes[3] = {TRANSPARENT, TRANSPARENT, OPAQUE};
// Runs parallel to ROP3ComboModes, so the two must keep the same order: entry 2 is R2_MASKPEN here
// and SRCAND there. Entry 0 repeats entry 1.
int16_t TPort::ComboModes[kComboModes] = {R2_COPYPEN,    R2_COPYPEN,     R2_MASKPEN,
                                          R2_MERGEPEN,   R2_XORPEN,      R2_NOT,
                                          R2_NOTMASKPEN, R2_NOTMERGEPEN, R2_NOTXORPEN};
DWORD TPort::ROP3ComboModes[kComboModes] = {SRCCOPY,     SRCCOPY,     SRCAND,
                                            SRCPAINT,    SRCINVERT,   DSTINVERT,
                                            0x007700E6L, NOTSRCERASE, 0x00990066L};
int16_t TPort::ROP2ToROP3[kComboModes] = {1, 1, 2, 3, 4, 5, 6, 7, 8};
UINT TPort::GClipFormat = 0;
TPortIC* TPort::pScreenIC = nullptr;

namespace {

// A tool without a colour counts as black.
COLORREF ColorOf(TLogColor* c) { return c ? c->crColor : 0; }

// Takes a copy of what is given in place of what is held; a copy that
// cannot be made leaves the old object.
template <class T> void Keep(T*& held, T* given) {
    // Copying before deleting also makes it harmless to pass in the very object that is held.
    T* copy = given->Copy();
    if (!copy) return;
    delete held;
    held = copy;
}

} // namespace

// ---- TLogPort ----

TLogPort::TLogPort()
    : pAssociated(nullptr), pen(nullptr), brush(nullptr), textPen(nullptr), updateRect(nullptr),
      palette(nullptr), space(nullptr) {
    MakeDefaultTools();
}

TLogPort::TLogPort(StreamableInit) : TLogPort() {}

// Palette and update rectangle stay null: a port starts without either. Each tool is tested before
// use because its allocation may have failed, and the other methods test them for the same reason.
void TLogPort::MakeDefaultTools() {
    pen = new TPen(nullptr);
    brush = new TBrush(nullptr);
    textPen = new TTextPen(nullptr, nullptr);
    space = new TGraphSpace(uPixels, 1);
    TSystemColor text(COLOR_WINDOWTEXT), window(COLOR_WINDOW);
    if (pen) pen->SetColor(&text);
    if (textPen) {
        textPen->SetColor(&text);
        textPen->SetBackColor(&window);
    }
    if (brush) brush->SetColor(&window);
}

TLogPort::~TLogPort() {
    delete pen;
    delete brush;
    delete space;
    delete textPen;
    delete palette;
    delete updateRect;
}

void TLogPort::CopyFrom(TLogPort* p) {
    if (!p || p == this) return;
    // The device objects were made from the old tools, so the port leaves its context before the
    // tools change.
    if (IsAssociated()) Dissociate();
    delete updateRect;
    updateRect = nullptr;
    if (pen) pen->CopyFrom(p->pen);
    if (brush) brush->CopyFrom(p->brush);
    if (space) space->CopyFrom(p->space);
    if (textPen) textPen->CopyFrom(p->textPen);
    SetPalette(p->palette);
}

BOOL TLogPort::ShouldDraw(TGraphic* g) {
    if (!g) return 0;
    // Without an update rectangle nothing is culled and every graphic draws.
    return updateRect ? g->VisibleInRect(updateRect) : 1;
}

// The port keeps its own copy, so the caller still owns p. Null and the shared NullPen both mean
// "leave the pen as it is". An associated port realises the new pen at once; otherwise that waits
// for Setup.
void TLogPort::SetPen(TPen* p) {
    if (!p || p == TGraphic::NullPen) return;
    Keep(pen, p);
    if (IsAssociated()) SetPhysicalPen();
}

void TLogPort::SetBrush(TBrush* b) {
    if (!b || b == TGraphic::NullBrush) return;
    Keep(brush, b);
    if (IsAssociated()) SetPhysicalBrush();
}

void TLogPort::SetTextPen(TTextPen* t) {
    if (!t || t == TGraphic::NullTextPen) return;
    Keep(textPen, t);
    if (IsAssociated()) SetPhysicalTextPen();
}

void TLogPort::SetSpace(TGraphSpace* s) {
    if (!s) return;
    // Bringing the source up to date first means the copy does not inherit a pending
    // recalculation.
    if (s->bRecalc) s->Recalculate();
    Keep(space, s);
    if (IsAssociated()) SetPhysicalSpace();
}

// Null removes the palette. Otherwise a full copy is built before the old one is deleted, so
// passing the port's own palette works, and a failed allocation leaves the old palette in place.
void TLogPort::SetPalette(TPalette* p) {
    TPalette* copy = nullptr;
    if (p) {
        copy = new TPalette(10, 10);
        if (!copy) return;
        for (ccIndex i = 0; i < p->getCount(); ++i) {
            TLogColor* c = p->ColorAt(i);
            TLogColor* own = c ? c->Copy() : nullptr;
            // A colour the list refuses has no owner yet, so it is deleted here.
            if (own && copy->insert(own) < 0) delete own;
        }
    }
    delete palette;
    palette = copy;
    if (IsAssociated()) SetPhysicalPalette();
}

void TLogPort::SetSystemColors() {
    TSystemColor text(COLOR_WINDOWTEXT), window(COLOR_WINDOW);
    if (pen) pen->SetColor(&text);
    if (textPen) {
        textPen->SetColor(&text);
        textPen->SetBackColor(&window);
    }
    if (brush) brush->SetColor(&window);
    if (IsAssociated()) {
        SetPhysicalPen();
        SetPhysicalBrush();
        SetPhysicalTextPen();
    }
}

void TLogPort::write(opstream& os) {
    // The order pen, brush, text pen, space, palette is the stored format, and read must follow it
    // exactly. The update rectangle is not stored.
    os << static_cast<TStreamable*>(pen) << static_cast<TStreamable*>(brush)
       << static_cast<TStreamable*>(textPen) << static_cast<TStreamable*>(space)
       << static_cast<TStreamable*>(palette);
}

void* TLogPort::read(ipstream& is) {
    pAssociated = nullptr;
    ReadInto(is, pen, false);
    ReadInto(is, brush, false);
    ReadInto(is, textPen, false);
    ReadInto(is, space, false);
    ReadInto(is, palette, true);
    delete updateRect;
    updateRect = nullptr;
    return this;
}

// ---- TPort: construction and copies ----

TPort::TPort()
    : hdc(0), hPhysBrush(0), hPhysPalette(0), kind(pkNone), bStockPen(1), bStockBrush(1),
      bStockFont(1), bStockPalette(1) {
    // One screen context is shared by all ports, and is fetched again only while the pointer is
    // still null.
    if (!pScreenIC) pScreenIC = _GetScreenICPtr();
}

TPort::TPort(StreamableInit) : TPort() {}

TStreamable* TPort::build() { return new TPort(streamableInit); }

// A port on a printer leaves it too, so that the standard spaces go back to
// the display's measures.
TPort::~TPort() {
    // This has to happen here, while the tools still exist: the base destructor deletes them
    // afterwards.
    if (kind == pkPrinter)
        DissociatePrinter();
    else
        Dissociate();
    pAssociated = nullptr;
}

TPort* TPort::Copy() {
    TPort* p = new TPort;
    if (p) p->CopyFrom(this);
    return p;
}

void TPort::CopyFrom(TPort* p) {
    TLogPort::CopyFrom(p);
    // A printer port keeps its context through a copy. For other ports only the logical state
    // carries over: two ports holding the same handles would each try to delete them.
    if (kind == pkPrinter) return;
    hdc = 0;
    hPhysBrush = 0;
    hPhysPalette = 0;
    kind = pkNone;
    bStockPen = bStockBrush = bStockFont = bStockPalette = 1;
}

void* TPort::read(ipstream& is) {
    // The port lets go of its device before the tools behind the device objects are replaced by
    // the stored ones.
    if (kind == pkPrinter)
        DissociatePrinter();
    else
        Dissociate();
    TLogPort::read(is);
    hdc = 0;
    hPhysBrush = 0;
    hPhysPalette = 0;
    kind = pkNone;
    bStockPen = bStockBrush = bStockFont = bStockPalette = 1;
    return this;
}

// ---- TPort: device objects ----

BOOL TPort::SelectInto(int16_t& stockFlag, HGDIOBJ obj, BOOL own) {
    // Selects obj and disposes of what it displaces. The flag is 1 while the selected object is
    // not the port's to delete. Selecting created pen A over a stock pen deletes nothing and
    // clears the flag; selecting created pen B then deletes A; selecting a stock object deletes B
    // and sets the flag again.
    HGDIOBJ old = SelectObject(hdc, obj);
    if (!old) {
        if (own) DeleteObject(obj);
        return FALSE;
    }
    // The old object can be deleted only now, since GDI does not delete an object that is still
    // selected.
    if (!stockFlag) DeleteObject(old);
    stockFlag = own ? 0 : 1;
    return TRUE;
}

// While a printer's information context exists (a print job runs, or text
// is measured for a printer) pens and fonts come from its caches, otherwise
// from the screen's; the context keeps what it selects.
static TPortIC* CachingIC() {
    if (TLabel::PrinterIC) return TLabel::PrinterIC;
    return TPort::pScreenIC;
}

void TPort::SetPhysicalPen() {
    if (!hdc || !pen) return;
    if (TPortIC* ic = CachingIC()) {
        // A pen the port made itself is swapped out and deleted first. The flag then stays 1,
        // because the pen selected next belongs to the context's cache and must not be deleted by
        // the port.
        if (!bStockPen) {
            if (HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN))) DeleteObject(old);
            bStockPen = 1;
        }
        ic->SetPen(hdc, pen);
        return;
    }
    HPEN p = CreatePen(LineStyles[SymLineStyle(pen->style)], pen->width, ColorOf(pen->color));
    if (p) SelectInto(bStockPen, p, TRUE);
    SetROP2(hdc, ComboModes[SymComboMode(pen->combo)]);
    SetBkMode(hdc, pen->trans == 1 ? TransModes[1] : TransModes[2]);
}

void TPort::SetPhysicalBrush() {
    if (!hdc) return;
    HBRUSH b = AsPhysicalBrush(hdc, brush);
    // If selection fails, SelectInto has already deleted the brush, so the handle is remembered
    // only on success. Cleanup needs it when the context can no longer return the brush.
    if (b && SelectInto(bStockBrush, b, TRUE)) hPhysBrush = b;
}

void TPort::SetPhysicalTextPen() {
    if (!hdc || !textPen) return;
    if (TPortIC* ic = CachingIC()) {
        // As with pens, the port's own font goes before the cache selects one, and the flag stays
        // 1 so that Cleanup leaves the cached font alone.
        if (!bStockFont) {
            if (HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT))) DeleteObject(old);
            bStockFont = 1;
        }
        ic->SetTextPen(hdc, textPen);
        return;
    }
    // Fonts 1, 2 and 6 map to stock fonts, which are selected as not owned. The others are
    // created, and if creation fails the previous font stays while the colours below are still
    // set.
    TSymFont f = SymFont(textPen->font);
    if (f == 1 || f == 2)
        SelectInto(bStockFont, GetStockObject(SYSTEM_FONT), FALSE);
    else if (f == 6)
        SelectInto(bStockFont, GetStockObject(SYSTEM_FIXED_FONT), FALSE);
    else if (HFONT font = AsPhysicalFont(textPen))
        SelectInto(bStockFont, font, TRUE);
    SetTextColor(hdc, ColorOf(textPen->color));
    if (textPen->trans == 1) {
        SetBkMode(hdc, TRANSPARENT);
    } else {
        SetBkMode(hdc, OPAQUE);
        SetBkColor(hdc, ColorOf(textPen->backColor));
    }
}

// World coordinates become the context's logical coordinates: the mapping
// rectangle spans the display rectangle, world (0, 0) lands where the space
// shows it.
void TPort::SetPhysicalSpace() {
    if (!hdc || !space) return;
    // A printer port recalculates on each call, other ports only when the space is marked as
    // changed.
    if (kind == pkPrinter || space->bRecalc) space->Recalculate();
    // The mode comes first because GDI ignores extents set under the fixed mapping modes.
    SetMapMode(hdc, MM_ANISOTROPIC);
    TMathRect* m = space->mapping;
    TMathRect* d = space->display;
    SetWindowExt(hdc, m ? m->Width() : 0, m ? m->Height() : 0);
    // The direction factor sets the sign of the extent. With a mapping width of 1000, a display
    // width of 500 and a direction of 1, world x 100 lands 50 pixels right of the origin; a
    // direction of -1 would put it 50 pixels left.
    SetViewportExt(hdc, int16_t((d ? d->Width() : 0) * space->XDir()),
                   int16_t((d ? d->Height() : 0) * space->YDir()));
    SetWindowOrg(hdc, 0, 0);
    TPoint zero(0, 0), at(0, 0);
    space->WorldToDisplay(&zero, at);
    SetViewportOrg(hdc, at.x, at.y);
}

void TPort::SetPhysicalPalette() {
    if (!hdc) return;
    if (!palette) {
        // Only a palette the port created is replaced by the default one and deleted.
        if (!bStockPalette) {
            HPALETTE old = SelectPalette(hdc, GetStockObject(DEFAULT_PALETTE), 0);
            if (old) DeleteObject(old);
            bStockPalette = 1;
        }
        hPhysPalette = 0;
        return;
    }
    LOGPALETTE* entries = palette->Physical();
    // An empty palette, or a failed creation below, leaves the current selection untouched.
    if (!entries || entries->palNumEntries == 0) return;
    HPALETTE p = CreatePalette(entries);
    if (!p) return;
    HPALETTE old = SelectPalette(hdc, p, 0);
    if (!old) {
        DeleteObject(p);
        return;
    }
    if (!bStockPalette) DeleteObject(old);
    hPhysPalette = p;
    bStockPalette = 0;
    // Selecting alone does not map the colours; realising enters them into the device's palette.
    RealizePalette(hdc);
}

void TPort::Setup() {
    // Assumes a context that holds nothing of the port's. Run over objects still owned, this would
    // lose track of them, so Cleanup comes first.
    bStockPen = bStockBrush = bStockFont = bStockPalette = 1;
    // The space precedes the brush because the brush origin is taken from the viewport origin. The
    // text pen follows the brush because a patterned brush changes the context's text and
    // background colours.
    SetPhysicalSpace();
    SetPhysicalPalette();
    SetPhysicalPen();
    SetPhysicalBrush();
    SetPhysicalTextPen();
}

// A context that is already gone takes no stock object back: the brush and
// palette the port remembers are then deleted directly.
void TPort::Cleanup() {
    // Each owned object is displaced by a stock one before deletion, and its flag returns to 1, so
    // a second call deletes nothing.
    if (!bStockPen) {
        if (HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN))) DeleteObject(old);
        bStockPen = 1;
    }
    if (!bStockBrush) {
        HGDIOBJ old = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        DeleteObject(old ? old : hPhysBrush);
        bStockBrush = 1;
    }
    if (!bStockFont) {
        if (HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT))) DeleteObject(old);
        bStockFont = 1;
    }
    if (!bStockPalette) {
        HPALETTE old = SelectPalette(hdc, GetStockObject(DEFAULT_PALETTE), 0);
        DeleteObject(old ? old : hPhysPalette);
        bStockPalette = 1;
    }
    hPhysBrush = 0;
    hPhysPalette = 0;
}

// ---- device objects from tools ----

static HINSTANCE AppInstance() {
    // Without an application object the result is 0, and resource loads then look among the
    // system's own resources.
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

// The caller owns the returned brush. The result is 0 for a null brush, for a style not handled
// here, or when creation fails. Besides making the brush, it may change the context's text and
// background colours and its brush origin.
HBRUSH TPort::AsPhysicalBrush(HDC dc, TBrush* b) {
    if (!b) return 0;
    TBrushPattern p = SymPattern(b->pattern);
    int16_t style = BrushPatterns[p];
    COLORREF color = ColorOf(b->color);
    HBRUSH made = 0;
    if (style == BS_SOLID || style == BS_NULL) {
        LOGBRUSH lb = {UINT(style), color, 0};
        made = CreateBrushIndirect(&lb);
    } else if (style == BS_PATTERN) {
        // A monochrome pattern, drawn in the brush colour on white.
        HBITMAP bits = LoadBitmap(AppInstance(), BrushNames[p]);
        made = bits ? CreatePatternBrush(bits) : 0;
        // The brush keeps its own copy of the pattern, so the bitmap can go at once.
        if (bits) DeleteObject(bits);
        // GDI colours a monochrome pattern from the context: 0 bits take the text colour and 1
        // bits the background colour.
        SetTextColor(dc, color);
        SetBkColor(dc, TColor(TPrimaryColor(1)).crColor);
    }
    if (!made) return 0;
    // A new origin takes effect only for a brush that is unrealised and then selected, so both
    // calls come before the caller selects it.
    UnrealizeObject(made);
    DWORD org = GetViewportOrg(dc);
    // Patterns repeat every 8 pixels, so only the remainder counts: an origin of 13 gives 5, and
    // -3 also gives 5. The pattern thus moves with the world's origin.
    SetBrushOrg(dc, int16_t(LOWORD(org)) & 7, int16_t(HIWORD(org)) & 7);
    return made;
}

HFONT TPort::AsPhysicalFont(TTextPen* t) {
    if (!t) return 0;
    TSymFont f = SymFont(t->font);
    LOGFONT lf = {};
    // A negative height asks for a character height instead of a cell height, so 12 becomes -12.
    // Fields not set below stay 0, which leaves the choice to the font mapper.
    lf.lfHeight = int16_t(-t->height);
    lf.lfWeight = (t->style & tsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (t->style & tsItalic) ? 1 : 0;
    lf.lfUnderline = (t->style & tsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (t->style & tsStrikeOut) ? 1 : 0;
    lf.lfCharSet = f >= 8 && f <= 10 ? OEM_CHARSET : f == 3 ? SYMBOL_CHARSET : ANSI_CHARSET;
    // A nonzero entry selects by pitch and family and leaves the face name empty; otherwise the
    // face is named, cut to fit LF_FACESIZE.
    if (SymFonts[f]) {
        lf.lfPitchAndFamily = BYTE(SymFonts[f]);
    } else {
        LPCSTR face = FontNames[f] ? FontNames[f] : "system";
        lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
    }
    return CreateFontIndirect(&lf);
}

HCURSOR TPort::AsPhysicalCursor(TSymCursor c) {
    LPCSTR name = SymCursors[SymCursor(c)];
    // The application's own cursor wins, and the system's cursor of the same name is the fallback.
    // Both are shared resources that the caller must not destroy.
    HCURSOR h = LoadCursor(AppInstance(), name);
    return h ? h : LoadCursor(0, name);
}

void TPort::GetDisplayMetrics(TPoint& pixels, TPoint& millimetres) {
    // An information context is enough for querying. If it cannot be had, both points keep what
    // the caller put in them.
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic) return;
    millimetres.SetXY(int16_t(GetDeviceCaps(ic, HORZSIZE)), int16_t(GetDeviceCaps(ic, VERTSIZE)));
    pixels.SetXY(int16_t(GetDeviceCaps(ic, HORZRES)), int16_t(GetDeviceCaps(ic, VERTRES)));
    TEXTMETRIC tm = {};
    // A side effect beyond the two results: the standard text height for all text pens is set from
    // the display's default font.
    if (GetTextMetrics(ic, &tm)) TTextPen::StdHeight = tm.tmHeight;
    DeleteDC(ic);
}
