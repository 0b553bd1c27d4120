/*
 * Reduces three kinds of colour to one Windows colour reference, crColor, which is also what
 * isEqual compares. Red-green-blue and system colours keep their source values and derive crColor
 * from them in Physicalize, while an index colour keeps its number inside crColor itself. Streams
 * hold the source values or the index, and reading rebuilds crColor. System colours look up a
 * shared table, so InitColors has to run before they can show real values.
 */
#include "color.h"

SMARTHEAP_CLASS_NEW_IMPL(TLogColor)
SMARTHEAP_CLASS_NEW_IMPL(TColor)
SMARTHEAP_CLASS_NEW_IMPL(TIndexColor)
SMARTHEAP_CLASS_NEW_IMPL(TSystemColor)

static TStreamableClass RegTColor("TColor", TColor::build, StreamableDelta<TColor>());
static TStreamableClass RegTIndexColor("TIndexColor", TIndexColor::build,
                                       StreamableDelta<TIndexColor>());
static TStreamableClass RegTSystemColor("TSystemColor", TSystemColor::build,
                                        StreamableDelta<TSystemColor>());

// Kinds may match each other: a red TColor equals a system colour with the same reference. An
// object that is no colour fails the cast and is unequal.
int TLogColor::isEqual(const Object& test) const {
    const TLogColor* c = dynamic_cast<const TLogColor*>(&test);
    return c && c->crColor == crColor;
}

// ---- TColor ----

int16_t TColor::Primaries[kPrimaries][3] = {
    {0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
    {0, 0, 255}, {0, 255, 255},   {255, 0, 255}, {255, 255, 0},
};

// A primary beyond the table gives black.
static const int16_t* PrimaryRow(TPrimaryColor p) {
    return TColor::Primaries[p >= 0 && p < kPrimaries ? p : 0];
}

TColor::TColor(TPrimaryColor p) : red(0), green(0), blue(0), flags(0) {
    const int16_t* row = PrimaryRow(p);
    red = row[0];
    green = row[1];
    blue = row[2];
    Physicalize();
}

TColor::TColor(int16_t r, int16_t g, int16_t b) : red(r), green(g), blue(b), flags(0) {
    Physicalize();
}

TColor::TColor(StreamableInit) : red(0), green(0), blue(0), flags(0) {}

TStreamable* TColor::build() { return new TColor(streamableInit); }

TLogColor* TColor::Copy() {
    TColor* c = new TColor(TPrimaryColor(0));
    if (c) c->CopyFrom(this);
    return c;
}

// The flags come along too, which building a colour from red, green and blue alone would lose.
void TColor::CopyFrom(TColor* c) {
    if (!c) return;
    red = c->red;
    green = c->green;
    blue = c->blue;
    flags = c->flags;
    crColor = c->crColor;
}

// Each component gives only its low byte, so 256 counts as 0 here although the field keeps 256.
// Flags 2 with red 255, green 128 and blue 0 give 0x020080FF.
void TColor::Physicalize() {
    crColor = DWORD(flags) << 24 | DWORD(uint8_t(blue)) << 16 | DWORD(uint8_t(green)) << 8 |
              DWORD(uint8_t(red));
}

void TColor::SetRed(int16_t r) {
    red = r;
    Physicalize();
}

void TColor::SetGreen(int16_t g) {
    green = g;
    Physicalize();
}

void TColor::SetBlue(int16_t b) {
    blue = b;
    Physicalize();
}

void TColor::SetRGB(int16_t r, int16_t g, int16_t b) {
    red = r;
    green = g;
    blue = b;
    Physicalize();
}

// Cyan is the complement of red: cyan 55 sets red to 200.
void TColor::SetCyan(int16_t c) { SetRed(int16_t(255 - c)); }
void TColor::SetMagenta(int16_t m) { SetGreen(int16_t(255 - m)); }
void TColor::SetYellow(int16_t y) { SetBlue(int16_t(255 - y)); }

void TColor::SetCMY(int16_t c, int16_t m, int16_t y) {
    SetRGB(int16_t(255 - c), int16_t(255 - m), int16_t(255 - y));
}

void TColor::SetPrimary(TPrimaryColor p) {
    const int16_t* row = PrimaryRow(p);
    SetRGB(row[0], row[1], row[2]);
}

void TColor::SetFlags(uint8_t f) {
    flags = f;
    Physicalize();
}

// Blue is stored before green.
void TColor::write(opstream& os) { os << red << blue << green << flags; }

void* TColor::read(ipstream& is) {
    is >> red >> blue >> green >> flags;
    // The reference itself is not in the stream, so it must be rebuilt once the four fields are
    // in.
    Physicalize();
    return this;
}

// ---- TIndexColor ----

TIndexColor::TIndexColor(uint16_t index) { SetIndex(index); }

TIndexColor::TIndexColor(StreamableInit) {}

TStreamable* TIndexColor::build() { return new TIndexColor(streamableInit); }

TLogColor* TIndexColor::Copy() { return new TIndexColor(Index()); }

void TIndexColor::CopyFrom(TIndexColor* c) {
    if (c) SetIndex(c->Index());
}

// A high byte of 1 marks a Windows colour reference as a palette index. Index 5 gives 0x01000005,
// and even 65535 stays within the low word, so Index gets back the same number.
void TIndexColor::SetIndex(uint16_t index) { crColor = 0x01000000u + index; }

void TIndexColor::write(opstream& os) { os << Index(); }

void* TIndexColor::read(ipstream& is) {
    // Starting from the present index means that an extraction which leaves the variable alone
    // also leaves the colour alone.
    uint16_t index = Index();
    is >> index;
    SetIndex(index);
    return this;
}

// ---- TSystemColor ----

int16_t TSystemColor::Indices[kSysColors] = {
    COLOR_SCROLLBAR,    COLOR_BACKGROUND,  COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION,
    COLOR_MENU,         COLOR_WINDOW,      COLOR_WINDOWFRAME,   COLOR_MENUTEXT,
    COLOR_WINDOWTEXT,   COLOR_CAPTIONTEXT, COLOR_ACTIVEBORDER,  COLOR_INACTIVEBORDER,
    COLOR_APPWORKSPACE, COLOR_HIGHLIGHT,   COLOR_HIGHLIGHTTEXT, COLOR_BTNFACE,
    COLOR_BTNSHADOW,    COLOR_GRAYTEXT,    COLOR_BTNTEXT,
};

// Until InitColors has run, each symbol looks up 0, which is black.
COLORREF TSystemColor::Colors[kSysColors] = {};

// This refreshes the table only. A TSystemColor made earlier keeps its old reference until its
// Physicalize runs again.
void TSystemColor::InitColors() {
    for (int i = 0; i < kSysColors; ++i)
        Colors[i] = GetSysColor(Indices[i]);
}

TSystemColor::TSystemColor(TSymSysColor s) : symbol(s) { Physicalize(); }

TSystemColor::TSystemColor(StreamableInit) : symbol(0) {}

TStreamable* TSystemColor::build() { return new TSystemColor(streamableInit); }

// The copy looks its colour up afresh, so after InitColors it can differ from an original that was
// not refreshed.
TLogColor* TSystemColor::Copy() { return new TSystemColor(symbol); }

void TSystemColor::CopyFrom(TSystemColor* c) {
    if (c) SetColorSymbol(c->symbol);
}

// A symbol from a file may name no system colour: it gives colour 0 and is
// kept, so that it is written back unchanged.
void TSystemColor::Physicalize() {
    crColor = symbol >= 0 && symbol < kSysColors ? Colors[symbol] : 0;
}

void TSystemColor::SetColorSymbol(TSymSysColor s) {
    symbol = s;
    Physicalize();
}

void TSystemColor::write(opstream& os) { os << symbol; }

// Only the symbol is stored, so a colour written on one machine takes the reading machine's value.
void* TSystemColor::read(ipstream& is) {
    is >> symbol;
    Physicalize();
    return this;
}
