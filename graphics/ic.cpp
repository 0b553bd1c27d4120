// Information contexts and their caches of physical pens, brushes and fonts.
// A cache only grows: each distinct tool keeps its device object until the
// context goes.
#include "ic.h"

#include "port.h"
#include "space.h"
#include "tools.h"

SMARTHEAP_CLASS_NEW_IMPL(TPortIC)

TScreenIC* gpScreenIC = nullptr;

namespace {

// A tool without a colour counts as black, so it shares a cache entry with one whose colour is
// explicitly 0.
COLORREF ColorOf(TLogColor* c) { return c ? c->crColor : 0; }

// Style numbers are compared after SymLineStyle has resolved them, so two different numbers that
// resolve to the same line style share one physical pen.
bool SamePen(TPen* a, TPen* b) {
    return a->width == b->width && SymLineStyle(a->style) == SymLineStyle(b->style) &&
           ColorOf(a->color) == ColorOf(b->color);
}

bool SameBrush(TBrush* a, TBrush* b) {
    return SymPattern(a->pattern) == SymPattern(b->pattern) &&
           ColorOf(a->color) == ColorOf(b->color);
}

// Text colour, background colour and transparency are left out: they are settings of the device
// context, so one physical font serves text in every colour.
bool SameFont(TTextPen* a, TTextPen* b) {
    return SymFont(a->font) == SymFont(b->font) && a->style == b->style && a->height == b->height;
}

int16_t PenBkMode(TPen* p) { return p->trans == 1 ? TPort::TransModes[1] : TPort::TransModes[2]; }

int16_t PenRop(TPen* p) { return TPort::ComboModes[SymComboMode(p->combo)]; }

// Linear search for the first entry whose tool copy matches; the member pointer says which field
// of the entry holds that copy. Null entries are skipped, and a null list gives null just as a
// failed search does.
template <class Entry, class Same, class Tool>
Entry* Scan(TNSCollection* list, Tool* tool, Same same, Tool* Entry::*copy) {
    if (!list) return nullptr;
    for (ccIndex i = 0; i < list->getCount(); ++i) {
        Entry* e = static_cast<Entry*>(list->at(i));
        if (e && same(e->*copy, tool)) return e;
    }
    return nullptr;
}

// The entry joins the list, which grows when full; an entry the list cannot
// take is undone by the caller.
bool Append(TNSCollection* list, void* entry) { return list && list->insert(entry) >= 0; }

} // namespace

extern "C" TScreenIC* FAR PASCAL _GetScreenICPtr() { return gpScreenIC; }

// ---- TPortIC ----

TPortIC::TPortIC()
    : hdc(0), tolerance(0), curPen(nullptr), curBrush(nullptr), curFont(nullptr),
      pens(new TNSCollection(5, 5)), brushes(new TNSCollection(5, 5)),
      fonts(new TNSCollection(5, 5)), memoXDir(0), memoYDir(0), memoMapWidth(0), memoMapHeight(0),
      memoSubdivisions(0), memoDispWidth(0), memoDispHeight(0), memoDC(0), ownRop(-1),
      ownBkMode(-1), ownTextColor(0), ownBkColor(0), ownTextColorSet(false), ownBkColorSet(false) {
    // The lists hold untyped pointers to plain structs whose handles and copies need their own
    // release, so the destructor frees the entries and the lists must not.
    for (TNSCollection* l : {pens, brushes, fonts})
        if (l) l->shouldDelete = FALSE;
}

// The order matters: GDI does not delete a pen, brush or font that is still selected, so stock
// objects go in and the context closes before the cached handles are deleted. For a printer, its
// own destructor has already set hdc to 0, and this first step is skipped.
TPortIC::~TPortIC() {
    if (hdc) {
        SelectStock();
        DeleteDC(hdc);
        hdc = 0;
    }
    if (pens) {
        for (ccIndex i = pens->getCount() - 1; i >= 0; --i) {
            TICPenEntry* e = static_cast<TICPenEntry*>(pens->at(i));
            if (!e) continue;
            if (e->hPen) DeleteObject(e->hPen);
            delete e->pen;
            delete e;
        }
        pens->removeAll();
    }
    if (brushes) {
        for (ccIndex i = brushes->getCount() - 1; i >= 0; --i) {
            TICBrushEntry* e = static_cast<TICBrushEntry*>(brushes->at(i));
            if (!e) continue;
            if (e->hBrush) DeleteObject(e->hBrush);
            delete e->brush;
            delete e;
        }
        brushes->removeAll();
    }
    if (fonts) {
        for (ccIndex i = fonts->getCount() - 1; i >= 0; --i) {
            TICFontEntry* e = static_cast<TICFontEntry*>(fonts->at(i));
            if (!e) continue;
            // Several entries may hold the same stock font handle, and it belongs to the system;
            // only fonts created for this cache are deleted.
            if (e->hFont && !e->bStock) DeleteObject(e->hFont);
            delete e->textPen;
            delete e;
        }
        fonts->removeAll();
    }
    delete pens;
    delete brushes;
    delete fonts;
}

void TPortIC::SelectStock() {
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
}

// Tries the current entry first, then the whole list. It ignores hdcSelected because its result is
// selected into a context passed by the caller. The current pointers cannot dangle, as entries
// stay in the lists until the destructor.
TICPenEntry* TPortIC::FindPen(TPen* pen) {
    if (curPen && SamePen(curPen->pen, pen)) return curPen;
    return Scan(pens, pen, SamePen, &TICPenEntry::pen);
}

TICBrushEntry* TPortIC::FindBrush(TBrush* brush) {
    if (curBrush && SameBrush(curBrush->brush, brush)) return curBrush;
    return Scan(brushes, brush, SameBrush, &TICBrushEntry::brush);
}

TICFontEntry* TPortIC::FindFont(TTextPen* pen) {
    if (curFont && SameFont(curFont->textPen, pen)) return curFont;
    return Scan(fonts, pen, SameFont, &TICFontEntry::textPen);
}

// A device object that cannot be made is not kept: the next use tries again.
TICPenEntry* TPortIC::MakePen(TPen* pen) {
    HPEN h =
        CreatePen(TPort::LineStyles[SymLineStyle(pen->style)], pen->width, ColorOf(pen->color));
    if (!h) return nullptr;
    // The entry needs its own copy because the copy is the search key: the caller may change or
    // delete its pen later, while the handle keeps the look it was made with.
    TPen* copy = pen->Copy();
    TICPenEntry* e = copy ? new TICPenEntry{copy, h, 0} : nullptr;
    // Failure at either step undoes everything so far. Deleting null is harmless, so this one
    // branch covers a failed copy, a failed entry and a full list.
    if (!e || !Append(pens, e)) {
        DeleteObject(h);
        delete copy;
        delete e;
        return nullptr;
    }
    return e;
}

TICBrushEntry* TPortIC::MakeBrush(TBrush* brush) {
    HBRUSH h = TPort::AsPhysicalBrush(hdc, brush);
    if (!h) return nullptr;
    TBrush* copy = brush->Copy();
    TICBrushEntry* e = copy ? new TICBrushEntry{copy, h, 0} : nullptr;
    if (!e || !Append(brushes, e)) {
        DeleteObject(h);
        delete copy;
        delete e;
        return nullptr;
    }
    return e;
}

// Symbols 1, 2 and 6 use stock fonts, which ignore the height and style asked for. SameFont still
// compares these, so symbol 1 at heights 10 and 12 makes two entries with the same system font
// handle. All other symbols get a font created from the pen.
TICFontEntry* TPortIC::MakeFont(TTextPen* pen) {
    TSymFont f = SymFont(pen->font);
    int16_t stock = f == 1 || f == 2 || f == 6;
    HFONT h = f == 6  ? GetStockObject(SYSTEM_FIXED_FONT)
              : stock ? GetStockObject(SYSTEM_FONT)
                      : TPort::AsPhysicalFont(pen);
    if (!h) return nullptr;
    TTextPen* copy = pen->Copy();
    TICFontEntry* e = copy ? new TICFontEntry{h, copy, stock, 0} : nullptr;
    if (!e || !Append(fonts, e)) {
        if (!stock) DeleteObject(h);
        delete copy;
        delete e;
        return nullptr;
    }
    return e;
}

// Skips the GDI call when the mode is already set. The starting value -1 is no raster mode, so the
// first call goes through.
void TPortIC::SetOwnRop(int16_t rop) {
    if (ownRop == rop) return;
    SetROP2(hdc, rop);
    ownRop = rop;
}

void TPortIC::SetOwnBkMode(int16_t mode) {
    if (ownBkMode == mode) return;
    SetBkMode(hdc, mode);
    ownBkMode = mode;
}

// A separate flag marks the colour as known, since 0 is a real colour (black) and could not stand
// for "not set yet".
void TPortIC::SetOwnTextColor(COLORREF c) {
    if (ownTextColorSet && ownTextColor == c) return;
    SetTextColor(hdc, c);
    ownTextColor = c;
    ownTextColorSet = true;
}

void TPortIC::SetOwnBkColor(COLORREF c) {
    if (ownBkColorSet && ownBkColor == c) return;
    SetBkColor(hdc, c);
    ownBkColor = c;
    ownBkColorSet = true;
}

// Does nothing unless dc is the own context. A pen selection disturbs the raster mode and a font
// selection the two colours, but both change the background mode, so that is forgotten either way.
// Clearing the current entry is enough: the own-context setters trust hdcSelected only on the
// current entry, and older entries may keep a stale value.
void TPortIC::ForgetOwnSelection(HDC dc, bool pen, bool font) {
    if (!dc || dc != hdc) return;
    if (pen && curPen) curPen->hdcSelected = 0;
    if (font && curFont) curFont->hdcSelected = 0;
    if (pen) ownRop = -1;
    ownBkMode = -1;
    if (font) ownTextColorSet = ownBkColorSet = false;
}

// Raster and background modes are not part of what makes two pens the same:
// they are set on each selection, but only where the context holds others.
int16_t TPortIC::SetPen(TPen* pen) {
    if (!hdc || !pen) return 0;
    if (!(curPen && curPen->hdcSelected == hdc && SamePen(curPen->pen, pen))) {
        TICPenEntry* e = Scan(pens, pen, SamePen, &TICPenEntry::pen);
        if (!e) e = MakePen(pen);
        // Without a physical pen the earlier pen stays selected and the modes stay untouched; the
        // 0 returned does not tell this from success.
        if (!e) return 0;
        curPen = e;
        SelectObject(hdc, e->hPen);
        e->hdcSelected = hdc;
    }
    SetOwnRop(PenRop(pen));
    SetOwnBkMode(PenBkMode(pen));
    return 0;
}

int16_t TPortIC::SetBrush(TBrush* brush) {
    if (!hdc || !brush) return 0;
    if (curBrush && curBrush->hdcSelected == hdc && SameBrush(curBrush->brush, brush)) return 0;
    TICBrushEntry* e = Scan(brushes, brush, SameBrush, &TICBrushEntry::brush);
    if (!e) e = MakeBrush(brush);
    if (!e) return 0;
    curBrush = e;
    SelectObject(hdc, e->hBrush);
    e->hdcSelected = hdc;
    return 0;
}

// Selects the font only when it differs, then brings colours and background mode up to date on
// each call, as these may differ between pens that share a font. The context has one background
// mode for lines and text, so SetPen and this method overwrite each other's and both go through
// SetOwnBkMode.
int16_t TPortIC::SetTextPen(TTextPen* pen) {
    if (!hdc || !pen) return 0;
    if (!(curFont && curFont->hdcSelected == hdc && SameFont(curFont->textPen, pen))) {
        TICFontEntry* e = Scan(fonts, pen, SameFont, &TICFontEntry::textPen);
        if (!e) e = MakeFont(pen);
        if (!e) return 0;
        curFont = e;
        SelectObject(hdc, e->hFont);
        e->hdcSelected = hdc;
    }
    SetOwnTextColor(ColorOf(pen->color));
    SetOwnBkMode(pen->trans == 1 ? TRANSPARENT : OPAQUE);
    SetOwnBkColor(ColorOf(pen->backColor));
    return 0;
}

// Selects and sets the modes unconditionally, because no record is kept of what a caller's context
// holds. The handle stays in the cache and must outlive its selection in dc.
int16_t TPortIC::SetPen(HDC dc, TPen* pen) {
    if (!dc || !pen) return 0;
    TICPenEntry* e = FindPen(pen);
    if (!e) e = MakePen(pen);
    if (!e) return 0;
    SelectObject(dc, e->hPen);
    SetROP2(dc, PenRop(pen));
    SetBkMode(dc, PenBkMode(pen));
    ForgetOwnSelection(dc, true, false);
    return 0;
}

// Not cached: the brush made is the caller's context's from now on.
int16_t TPortIC::SetBrush(HDC dc, TBrush* brush) {
    if (!dc || !brush) return 0;
    if (HBRUSH h = TPort::AsPhysicalBrush(dc, brush)) SelectObject(dc, h);
    return 0;
}

int16_t TPortIC::SetTextPen(HDC dc, TTextPen* pen) {
    if (!dc || !pen) return 0;
    TICFontEntry* e = FindFont(pen);
    if (!e) e = MakeFont(pen);
    if (!e) return 0;
    SelectObject(dc, e->hFont);
    SetTextColor(dc, ColorOf(pen->color));
    // The background colour has no effect on transparent text, so it is set only for opaque text.
    if (pen->trans == 1) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, ColorOf(pen->backColor));
    }
    ForgetOwnSelection(dc, false, true);
    return 0;
}

// The mapping of a port on the physical space, kept from being applied
// again while the space and the context are the same.
int16_t TPortIC::SetMapping(TGraphSpace* space) {
    if (!hdc || !space) return 0;
    TMathRect* m = space->mapping;
    TMathRect* d = space->display;
    // These seven values are the key compared with the memo. A missing mapping or display
    // rectangle counts as 0 by 0.
    int16_t v[7] = {space->XDir(),
                    space->YDir(),
                    int16_t(m ? m->Width() : 0),
                    int16_t(m ? m->Height() : 0),
                    space->n,
                    int16_t(d ? d->Width() : 0),
                    int16_t(d ? d->Height() : 0)};
    if (memoDC == hdc && v[0] == memoXDir && v[1] == memoYDir && v[2] == memoMapWidth &&
        v[3] == memoMapHeight && v[4] == memoSubdivisions && v[5] == memoDispWidth &&
        v[6] == memoDispHeight)
        return 0;
    // The mode must come first: the fixed mapping modes ignore the extent calls that follow. The
    // window extent is the mapping size and the viewport extent the display size times the
    // direction, so a display height of 96 with a YDir of -1 gives -96 and flips the vertical
    // axis.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, v[2], v[3]);
    SetViewportExt(hdc, int16_t(v[5] * v[0]), int16_t(v[6] * v[1]));
    SetWindowOrg(hdc, 0, 0);
    // The display position of world point (0, 0) becomes the viewport origin, so logical zero
    // lands where the space puts it.
    TPoint zero(0, 0), at(0, 0);
    space->WorldToDisplay(&zero, at);
    SetViewportOrg(hdc, at.x, at.y);
    // With n = 100 this gives 5 for inches and 12 for centimetres (12.7 cut off). The inch product
    // is taken in 32 bits, since n = 10000 already makes 50000, more than int16_t holds. Other
    // units leave the earlier tolerance in place.
    if (space->units == uInches)
        tolerance = int16_t(int32_t(space->n) * 5 / 100);
    else if (space->units == uCentimeters)
        tolerance = int16_t(2.54 * 5 * space->n / 100.0);
    memoXDir = v[0];
    memoYDir = v[1];
    memoMapWidth = v[2];
    memoMapHeight = v[3];
    memoSubdivisions = v[4];
    memoDispWidth = v[5];
    memoDispHeight = v[6];
    memoDC = hdc;
    return 0;
}

// ---- the screen and printers ----

TScreenIC::TScreenIC() { hdc = CreateIC("DISPLAY", nullptr, nullptr, nullptr); }

TScreenIC::~TScreenIC() = default;

// The context is 0 until the print job stores one, and until then the setters on the own context
// return at once.
TPrinterIC::TPrinterIC() : bBorrowed(1) {}

// CreateIC wants the driver before the device, the reverse of the order here. If it fails, hdc is
// 0 and the object behaves like one without a context.
TPrinterIC::TPrinterIC(char* device, char* driver, char* port) : bBorrowed(0) {
    hdc = CreateIC(driver, device, port, nullptr);
}

// The print job's context stays open: it is the job's to close.
TPrinterIC::~TPrinterIC() {
    if (hdc) {
        // The job's context may still hold a cached font or pen. Stock objects replace them so
        // that the base destructor, which runs next, can delete the cached handles.
        SelectStock();
        if (!bBorrowed) DeleteDC(hdc);
        // Zero keeps the base destructor from closing the context, which would be a second time
        // for an opened one and wrong for a borrowed one.
        hdc = 0;
    }
}
