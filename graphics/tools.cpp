/*
 * Gives pens, brushes and text pens colours of their own, and keeps a palette's colour list in
 * step with the block Windows expects. Colours passed to constructors and setters are copied,
 * while those read from a stream are taken over, so each tool deletes what it holds. Reading and
 * writing must follow the same field order, and user patterns and fonts also carry a name or
 * identifier that reading enters in the shared tables of TPort. Palette changes set a stale flag,
 * and Physical rebuilds the block when it is next asked for.
 */
#include "tools.h"

#include <cstdlib>
#include <cstring>

#include "port.h"
#include "spacemap.h"

SMARTHEAP_CLASS_NEW_IMPL(TPen)
SMARTHEAP_CLASS_NEW_IMPL(TBrush)
SMARTHEAP_CLASS_NEW_IMPL(TTextPen)
SMARTHEAP_CLASS_NEW_IMPL(TPalette)

static TStreamableClass RegTPen("TPen", TPen::build, StreamableDelta<TPen>());
static TStreamableClass RegTBrush("TBrush", TBrush::build, StreamableDelta<TBrush>());
static TStreamableClass RegTTextPen("TTextPen", TTextPen::build, StreamableDelta<TTextPen>());
static TStreamableClass RegTPalette("TPalette", TPalette::build, StreamableDelta<TPalette>());

namespace {

// The caller keeps c; the result belongs to the tool under construction.
TLogColor* CopyOr(TLogColor* c, TPrimaryColor fallback) {
    return c ? c->Copy() : new TColor(fallback);
}

// Replaces the colour held by a copy of c; nothing for null, and nothing
// when no copy can be made.
void Replace(TLogColor*& held, TLogColor* c) {
    if (!c) return;
    TLogColor* copy = c->Copy();
    // The copy exists before the old colour is deleted, so c may be the held colour itself, and a
    // failed copy leaves the tool unchanged.
    if (!copy) return;
    delete held;
    held = copy;
}

// A colour read from a stream takes the place of the one held; a colour
// the stream names twice arrives as a copy, so no two tools share one.
void ReadColor(ipstream& is, TLogColor*& held) {
    TLogColor* c = nullptr;
    is.readOwned(c);
    // A failed read that delivers nothing keeps the old colour. A null that was read successfully
    // does replace it, so a tool can end up without a colour.
    if (is.fail() && !c) return;
    delete held;
    held = c;
}

} // namespace

// ---- TPen ----

TPen::TPen(TLogColor* colour) : width(0), color(CopyOr(colour, 0)), style(1), combo(1), trans(1) {}

// The colour stays null until read fills it in.
TPen::TPen(StreamableInit) : width(0), color(nullptr), style(1), combo(1), trans(1) {}

TStreamable* TPen::build() { return new TPen(streamableInit); }

TPen::~TPen() { delete color; }

void TPen::SetColor(TLogColor* c) { Replace(color, c); }

void TPen::CopyFrom(TPen* p) {
    if (!p || p == this) return;
    // A source without a colour leaves this pen's colour as it is, while the numbers below are
    // still taken over.
    SetColor(p->color);
    width = p->width;
    style = p->style;
    combo = p->combo;
    trans = p->trans;
}

TPen* TPen::Copy() {
    TPen* p = new TPen(color);
    if (p) p->CopyFrom(this);
    return p;
}

void TPen::write(opstream& os) {
    // The style goes before the width, unlike the order of the members; read relies on this
    // sequence.
    os << static_cast<TStreamable*>(color) << style << width << combo << trans;
}

void* TPen::read(ipstream& is) {
    ReadColor(is, color);
    is >> style >> width >> combo >> trans;
    if (TSpaceMap::bConvert) TSpaceMap::ConvertWidth(width, &width);
    return this;
}

// ---- TBrush ----

TBrush::TBrush(TLogColor* colour) : color(CopyOr(colour, 1)), pattern(1) {}

TBrush::TBrush(StreamableInit) : color(nullptr), pattern(1) {}

TStreamable* TBrush::build() { return new TBrush(streamableInit); }

TBrush::~TBrush() { delete color; }

void TBrush::SetColor(TLogColor* c) { Replace(color, c); }

void TBrush::CopyFrom(TBrush* b) {
    if (!b || b == this) return;
    SetColor(b->color);
    pattern = b->pattern;
}

TBrush* TBrush::Copy() {
    TBrush* b = new TBrush(color);
    // The constructor has already copied the colour, so only the pattern is left to carry over.
    if (b) b->pattern = pattern;
    return b;
}

static bool UserPattern(TBrushPattern p) { return p >= kFirstUserPattern && p <= kLastUserPattern; }

// An added pattern carries its bitmap's name or identifier along, so that
// the reader can register it.
void TBrush::write(opstream& os) {
    os << static_cast<TStreamable*>(color) << pattern;
    if (!UserPattern(pattern)) return;
    LPCSTR entry = TPort::BrushNames[pattern];
    if (IS_INTRESOURCE(entry)) {
        // The leading 1 or 0 tells the reader which form follows. Pattern 20 with identifier 500
        // is written as 20, 1, 500; with a bitmap name it is 20, 0 and the string.
        os << int16_t(1) << uint16_t(LOWORD(reinterpret_cast<uintptr_t>(entry)));
    } else {
        os << int16_t(0);
        os.fwriteString(entry);
    }
}

void* TBrush::read(ipstream& is) {
    ReadColor(is, color);
    is >> pattern;
    // Patterns outside 20 to 29 have nothing after the symbol, so reading on would eat into the
    // next object.
    if (is.fail() || !UserPattern(pattern)) return this;
    int16_t byId = 0;
    is >> byId;
    if (is.fail()) return this;
    if (byId) {
        uint16_t id = 0;
        is >> id;
        // The signed cast loses nothing: 40000 becomes -25536, and MAKEINTRESOURCE cuts it back to
        // the 16 bits of 40000. The entry is shared, so other brushes with this pattern find the
        // new bitmap too.
        if (!is.fail()) TPort::AddBrushPattern(pattern, int16_t(id));
    } else if (char* name = is.freadString()) {
        if (!is.fail()) TPort::AddBrushPattern(pattern, name);
        // The table made its own copy of the name, so the string read is released here in either
        // case.
        std::free(name);
    }
    return this;
}

// ---- TTextPen ----

int16_t TTextPen::StdHeight = 0;
BOOL TTextPen::bOldVersion = 0;
TNSCollection* TTextPen::pOldCollection = nullptr;

TTextPen::TTextPen(TLogColor* colour, TLogColor* back)
    : color(CopyOr(colour, 0)), backColor(CopyOr(back, 1)), style(0), height(StdHeight), font(1),
      extra(1), trans(1), bChanged(0) {}

TTextPen::TTextPen(StreamableInit)
    : color(nullptr), backColor(nullptr), style(0), height(0), font(1), extra(1), trans(1),
      bChanged(0) {}

TStreamable* TTextPen::build() { return new TTextPen(streamableInit); }

TTextPen::~TTextPen() {
    delete color;
    delete backColor;
}

void TTextPen::SetColor(TLogColor* c) { Replace(color, c); }
void TTextPen::SetBackColor(TLogColor* c) { Replace(backColor, c); }

uint16_t TTextPen::SetStyle(uint16_t s) {
    // Set even when the value is the same as before; SetHeight and SetFont do likewise.
    bChanged = 1;
    return style = s;
}

// With bold and italic set, style is 3: asking for 3 succeeds, asking for 5 leaves only 1 and
// fails. Asking for 0 succeeds for any style.
BOOL TTextPen::HasStyle(uint16_t s) { return (s & style) == s; }

int16_t TTextPen::SetHeight(int16_t h) {
    bChanged = 1;
    return height = h;
}

TSymFont TTextPen::SetFont(TSymFont f) {
    bChanged = 1;
    return font = f;
}

void TTextPen::CopyFrom(TTextPen* t) {
    if (!t || t == this) return;
    SetColor(t->color);
    SetBackColor(t->backColor);
    style = t->style;
    height = t->height;
    font = t->font;
    extra = t->extra;
    trans = t->trans;
    // A pen made by Copy therefore starts out as changed, unlike one fresh from the constructor.
    bChanged = 1;
}

TTextPen* TTextPen::Copy() {
    TTextPen* t = new TTextPen(color, backColor);
    if (t) t->CopyFrom(this);
    return t;
}

static bool UserFont(TSymFont f) { return f >= kFirstUserFont && f <= kLastUserFont; }

// A user font carries its face name along; one never registered is written
// as an empty name, so that the reader still finds the bytes it expects.
void TTextPen::write(opstream& os) {
    os << static_cast<TStreamable*>(color) << static_cast<TStreamable*>(backColor) << style
       << height << font;
    if (UserFont(font)) {
        LPCSTR face = TPort::FontNames[font];
        os.fwriteString(face ? face : "");
    }
    os << extra << trans;
}

void* TTextPen::read(ipstream& is) {
    ReadColor(is, color);
    ReadColor(is, backColor);
    is >> style >> height >> font;
    if (is.fail()) return this;
    if (TSpaceMap::bConvert) TSpaceMap::ConvertHeight(height, &height);
    if (UserFont(font)) {
        char* face = is.freadString();
        // The name is read even for an old version, or extra and trans would be taken from its
        // bytes. Registering may change font: a pen stored with 11 becomes 14 if its face already
        // sits at 14, and kFallbackFont if there is no room.
        if (!bOldVersion && !is.fail()) TPort::AddSymFont(&font, face);
        std::free(face);
    }
    is >> extra >> trans;
    bChanged = 1;
    if (bOldVersion && pOldCollection) pOldCollection->insert(this);
    return this;
}

// ---- TPalette ----

TPalette::TPalette(ccIndex aLimit, ccIndex aDelta)
    : TNSCollection(aLimit, aDelta), lpPalette(nullptr), wSize(0), bStale(0) {
    shouldDelete = TRUE;
}

TPalette::TPalette(StreamableInit) : TPalette(0, 0) {}

TStreamable* TPalette::build() { return new TPalette(streamableInit); }

TPalette::~TPalette() {
    FreeBlock();
    // The base destructor would free the colours without their destructor.
    DeleteColors();
}

// Items travel as void pointers and are cast back to TLogColor, so whoever inserts one must pass a
// TLogColor pointer, not one to a derived class.
void TPalette::freeItem(void* item) { delete static_cast<TLogColor*>(item); }

void TPalette::DeleteColors() {
    for (ccIndex i = 0; i < count; ++i)
        delete static_cast<TLogColor*>(items[i]);
    // The qualified call passes by the override and leaves bStale alone, so CopyFrom and read call
    // Physicalize themselves afterwards.
    TNSCollection::removeAll();
}

void TPalette::FreeBlock() {
    std::free(lpPalette);
    lpPalette = nullptr;
    wSize = 0;
}

ccIndex TPalette::insert(void* item) {
    bStale = 1;
    return TNSCollection::insert(item);
}

// The conversion to TLogColor comes before the pointer turns into void, because ColorAt casts back
// to that type and the two addresses may differ.
ccIndex TPalette::Add(TColor* c) { return insert(static_cast<TLogColor*>(c)); }

ccIndex TPalette::atInsert(ccIndex index, void* item) {
    bStale = 1;
    return TNSCollection::atInsert(index, item);
}

ccIndex TPalette::atPut(ccIndex index, void* item) {
    bStale = 1;
    return TNSCollection::atPut(index, item);
}

ccIndex TPalette::atRemove(ccIndex index) {
    bStale = 1;
    return TNSCollection::atRemove(index);
}

ccIndex TPalette::remove(void* item) {
    bStale = 1;
    return TNSCollection::remove(item);
}

void TPalette::removeAll() {
    bStale = 1;
    TNSCollection::removeAll();
}

void TPalette::SetAnimateFlag(ccIndex i, BOOL on) {
    // Only a TColor has flags; for other colours the cast gives null and nothing is set. Bit 0
    // ends up in the palette entry as PC_RESERVED, which marks it for animation.
    if (TColor* c = dynamic_cast<TColor*>(ColorAt(i)))
        c->SetFlags(uint8_t(on ? c->flags | 1 : c->flags & ~1));
    bStale = 1;
}

LOGPALETTE* TPalette::Physical() {
    // The block stays the palette's own, and a later rebuild may free it. A new palette is not
    // stale and has no block, so it returns null.
    if (bStale) Physicalize();
    return lpPalette;
}

// The block has room for one entry more than it fills.
void TPalette::Physicalize() {
    // Three colours need 4 bytes of header and 12 of entries, and get 20. A block of the right
    // size is filled again instead of being replaced.
    uint16_t size = uint16_t(4 * (count > 0 ? count : 0) + 8);
    if (lpPalette && wSize != size) FreeBlock();
    wSize = size;
    if (!lpPalette) lpPalette = static_cast<LOGPALETTE*>(std::malloc(size));
    if (!lpPalette) {
        // bStale is not cleared on this path, so a call that came through Physical is tried again
        // next time.
        wSize = 0;
        return;
    }
    lpPalette->palVersion = 0x0300;
    lpPalette->palNumEntries = WORD(count);
    PALETTEENTRY* entries = lpPalette->palPalEntry;
    for (ccIndex i = 0; i < count; ++i) {
        PALETTEENTRY& e = entries[i];
        TLogColor* lc = ColorAt(i);
        if (TColor* c = dynamic_cast<TColor*>(lc)) {
            e = {BYTE(c->red), BYTE(c->green), BYTE(c->blue), c->flags};
        } else {
            // Other colours supply only their RGB value, and a null entry turns black, so the
            // indexes still match the list.
            COLORREF cr = lc ? lc->crColor : 0;
            e = {GetRValue(cr), GetGValue(cr), GetBValue(cr), 0};
        }
    }
    bStale = 0;
}

void TPalette::CopyFrom(TPalette* p) {
    if (!p || p == this) return;
    DeleteColors();
    setLimit(p->limit);
    for (ccIndex i = 0; i < p->count; ++i) {
        TLogColor* c = p->ColorAt(i);
        TLogColor* copy = c ? c->Copy() : nullptr;
        // Null colours and failed copies are left out, which moves later colours to lower indexes
        // than in p.
        if (copy && TNSCollection::insert(copy) < 0) delete copy;
    }
    Physicalize();
}

TPalette* TPalette::Copy() {
    TPalette* p = new TPalette(limit, delta);
    if (p) p->CopyFrom(this);
    return p;
}

void TPalette::write(opstream& os) {
    os << int16_t(count) << int16_t(limit) << int16_t(delta);
    for (ccIndex i = 0; i < count; ++i)
        os << static_cast<TStreamable*>(ColorAt(i));
}

void* TPalette::read(ipstream& is) {
    int16_t n = 0, aLimit = 0, aDelta = 0;
    is >> n >> aLimit >> aDelta;
    if (is.fail()) return this;
    if (n < 0 || aLimit < 0) {
        is.error(peInvalidFormat);
        return this;
    }
    DeleteColors();
    FreeBlock();
    delta = aDelta > 0 ? aDelta : 0;
    setLimit(aLimit);
    for (int16_t i = 0; i < n && !is.fail(); ++i) {
        TColor* c = nullptr;
        is.readOwned(c);
        // Add takes the colour over only on success. The error call sets the failure state, which
        // ends the loop; colours read before it stay and go into the block below.
        if (c && Add(c) < 0) {
            delete c;
            is.error(peInvalidFormat);
        }
    }
    shouldDelete = TRUE;
    Physicalize();
    return this;
}
