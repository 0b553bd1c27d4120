// The symbol tables of the ports and the names that pictures and windows add
// to their user parts.
#include <cstdlib>
#include <cstring>

#include "port.h"

int16_t TPort::LineStyles[kLineStyles] = {PS_SOLID,   PS_SOLID,      PS_DASH, PS_DOT,
                                          PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};

int16_t TPort::BrushPatterns[kBrushPatterns] = {
    BS_SOLID,   BS_SOLID,   BS_HOLLOW,  BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN,
    BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN,
    BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN,
    BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN, BS_PATTERN,
};

// Every pattern symbol has its bitmap; the added ones start as "ten".
LPCSTR TPort::BrushNames[kBrushPatterns] = {
    "",           "",         "",         "ten",        "fifteen",   "thirty",
    "fifty",      "seventy",  "eighty5",  "horizontal", "thinHorz",  "Vertical",
    "ThinVert",   "Diagonal", "ThinDiag", "Hatch",      "ThinHatch", "Pebble",
    "ThinPebble", "Brick",    "ten",      "ten",        "ten",       "ten",
    "ten",        "ten",      "ten",      "ten",        "ten",       "ten",
};

int16_t TPort::SymFonts[kSymFonts] = {0,
                                      0,
                                      0,
                                      FF_MODERN | FIXED_PITCH,
                                      FF_ROMAN | VARIABLE_PITCH,
                                      FF_SWISS | FIXED_PITCH,
                                      FF_SWISS | VARIABLE_PITCH,
                                      FF_ROMAN | VARIABLE_PITCH,
                                      FF_MODERN | VARIABLE_PITCH,
                                      FF_SCRIPT | VARIABLE_PITCH};

LPCSTR TPort::FontNames[kSymFonts] = {nullptr, "system", "system", "Wingdings", "",      "",
                                      "",      "",       "Roman",  "Modern",    "Script"};

LPCSTR TPort::SymCursors[kSymCursors] = {
    IDC_ARROW, IDC_ARROW, IDC_ARROW, IDC_IBEAM, IDC_IBEAM, IDC_WAIT, IDC_WAIT, IDC_CROSS,
    IDC_CROSS, "spread",  "spread",  IDC_SIZE,  IDC_SIZE,  "finger", "finger",
};

namespace {

// Which entries hold a copy made here (and released here).
bool ownedPattern[kBrushPatterns];
bool ownedCursor[kSymCursors];

// An integer identifier stays as it is; a name is copied.  Null names
// nothing and leaves the entry alone, as does a copy that cannot be made.
void Put(LPCSTR& entry, bool& owned, LPCSTR name) {
    if (!name) return;
    LPCSTR value = name;
    if (!IS_INTRESOURCE(name)) {
        value = strdup(name);
        if (!value) return;
    }
    if (owned) std::free(const_cast<char*>(entry));
    entry = value;
    owned = !IS_INTRESOURCE(value);
}

} // namespace

void TPort::AddBrushPattern(TBrushPattern p, LPCSTR name) {
    if (p >= kFirstUserPattern && p <= kLastUserPattern) Put(BrushNames[p], ownedPattern[p], name);
}

void TPort::AddBrushPattern(TBrushPattern p, int16_t id) {
    AddBrushPattern(p, MAKEINTRESOURCE(id));
}

void TPort::AddSymCursor(TSymCursor c, LPCSTR name) {
    if (c >= kFirstUserCursor && c <= kLastUserCursor) Put(SymCursors[c], ownedCursor[c], name);
}

void TPort::AddSymCursor(TSymCursor c, int16_t id) { AddSymCursor(c, MAKEINTRESOURCE(id)); }

// A face without a name (null, or an identifier, which has no text to
// compare) cannot be registered and takes the fallback symbol.
void TPort::AddSymFont(TSymFont* s, LPCSTR face) {
    if (!s || *s < kFirstUserFont || *s > kLastUserFont) return;
    if (!face || IS_INTRESOURCE(face)) {
        *s = kFallbackFont;
        return;
    }
    int16_t empty = 0;
    for (int16_t i = kFirstUserFont; i <= kLastUserFont; ++i) {
        if (!FontNames[i]) {
            if (!empty) empty = i;
        } else if (lstrcmp(FontNames[i], face) == 0) {
            *s = i;
            return;
        }
    }
    char* copy = empty ? strdup(face) : nullptr;
    if (!copy) {
        *s = kFallbackFont;
        return;
    }
    FontNames[empty] = copy;
    *s = empty;
}

void TPort::AddSymFont(TSymFont* s, int16_t id) { AddSymFont(s, MAKEINTRESOURCE(id)); }
