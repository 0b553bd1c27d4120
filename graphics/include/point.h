// A point in world units.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <object.h>
#include <objstrm.h>

#include "classids.h"

class TPoint : public Object, public TStreamable {
public:
    TPoint(int16_t ax, int16_t ay);
    explicit TPoint(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return pointClass; }
    const char* nameOf() const override { return "TPoint"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override;
    void printOn(std::ostream&) const override {}

    virtual void SetXY(int16_t ax, int16_t ay);
    virtual TPoint* Copy();
    virtual void AsPhysicalPoint(POINT& out);
    virtual void FromPhysicalPoint(POINT* p);
    // The smaller (larger) of this point's and p's coordinate.
    virtual int16_t MinX(TPoint* p);
    virtual int16_t MinY(TPoint* p);
    virtual int16_t MaxX(TPoint* p);
    virtual int16_t MaxY(TPoint* p);
    virtual void Add(TPoint* d);
    // out = the step from this point to p.
    virtual void OffsetFrom(TPoint* p, TPoint& out);
    // Percentages, truncated toward zero.
    virtual void Scale(int16_t sx, int16_t sy);

    void CopyFrom(TPoint* p);

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    const char* StreamClassName() const override { return nameOf(); }

    int16_t x;
    int16_t y;

    SMARTHEAP_CLASS_NEW
};
