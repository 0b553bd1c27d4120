// The read-time conversion's state; the host sets it.
#include "spacemap.h"

#include "space.h"

BOOL TSpaceMap::bConvert = FALSE;
TGraphSpace* TSpaceMap::pSrcSpace = nullptr;
TGraphSpace* TSpaceMap::pDestSpace = nullptr;

TSpaceMap::~TSpaceMap() { FreeSpaces(); }

namespace {

// Replaces the space of one role; a space the other role still holds is
// not deleted under it.
void Keep(TGraphSpace*& role, TGraphSpace* other, TGraphSpace* s) {
    if (s == role) return;
    TGraphSpace* old = role;
    role = s;
    if (old != other) delete old;
}

bool Converting() { return TSpaceMap::bConvert && TSpaceMap::pSrcSpace && TSpaceMap::pDestSpace; }

} // namespace

void TSpaceMap::SetSrcSpace(TGraphSpace* s) { Keep(pSrcSpace, pDestSpace, s); }

void TSpaceMap::SetDestSpace(TGraphSpace* s) { Keep(pDestSpace, pSrcSpace, s); }

void TSpaceMap::FreeSpaces() {
    if (pDestSpace != pSrcSpace) delete pDestSpace;
    delete pSrcSpace;
    pSrcSpace = nullptr;
    pDestSpace = nullptr;
}

void TSpaceMap::ConvertWidth(int16_t v, int16_t* out) {
    if (!out) return;
    *out = Converting() ? pSrcSpace->ConvertWidth(v, pDestSpace) : v;
}

void TSpaceMap::ConvertHeight(int16_t v, int16_t* out) {
    if (!out) return;
    *out = Converting() ? pSrcSpace->ConvertHeight(v, pDestSpace) : v;
}

void TSpaceMap::ConvertPoint(TPoint* p, TPoint& out) {
    if (!p) return;
    if (Converting())
        pSrcSpace->ConvertPoint(p, pDestSpace, out);
    else
        out.SetXY(p->x, p->y);
}
