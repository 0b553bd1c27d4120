// The read-time conversion of coordinates: while bConvert is set and both
// spaces exist, points, point lists, pens and text pens pass their
// coordinates and sizes from the source space into the destination space as
// they are read, so that pictures made for another space fit this one.  The
// host sets the state; the spaces belong to TSpaceMap.
#pragma once

#include <windows.h>

class TGraphSpace;
class TPoint;

class TSpaceMap {
public:
    TSpaceMap() {}
    ~TSpaceMap();

    static BOOL bConvert;
    static TGraphSpace* pSrcSpace;
    static TGraphSpace* pDestSpace;

    // Delete the space held before and keep s.
    static void SetSrcSpace(TGraphSpace* s);
    static void SetDestSpace(TGraphSpace* s);
    static void FreeSpaces();

    // *out = v converted from the source space's widths (heights) to the
    // destination's, or v itself when no conversion is on.
    static void ConvertWidth(int16_t v, int16_t* out);
    static void ConvertHeight(int16_t v, int16_t* out);
    static void ConvertPoint(TPoint* p, TPoint& out);
};
