// A rectangle in world units, given by two points that it owns.  Origin and
// corner need not be ordered; Left, Top, Right and Bottom read them as they
// stand.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <object.h>
#include <objstrm.h>

#include "point.h"

class TGraphSpace;

class TMathRect : public Object, public TStreamable {
public:
    TMathRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    explicit TMathRect(StreamableInit);
    static TStreamable* build();
    ~TMathRect() override;

    classType isA() const override { return mathRectClass; }
    const char* nameOf() const override { return "TMathRect"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override;
    void printOn(std::ostream&) const override {}

    virtual TMathRect* Copy();
    virtual void SetOrigin(TPoint* p);
    virtual void SetCorner(TPoint* p);
    virtual void SetBounds(TPoint* o, TPoint* c);
    virtual void SetBounds(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    virtual void SetTop(int16_t v);
    virtual void SetLeft(int16_t v);
    virtual void SetBottom(int16_t v);
    virtual void SetRight(int16_t v);
    virtual void AsPhysicalRect(RECT& out);
    virtual void CenterAt(TPoint* p);
    // Both points from s's world into its display coordinates.
    virtual void ConvertToDisplay(TGraphSpace* s);
    virtual void Normalize();
    virtual void FromPhysicalRect(RECT* r);
    virtual void GetBoundsRect(TMathRect& out);
    virtual void GetCenter(TPoint& out);
    virtual void Inflate(int16_t dx, int16_t dy);
    virtual BOOL Intersect(TMathRect* r, TMathRect& out);
    virtual void Offset(TPoint* d);
    virtual void PositionAt(TPoint* p);
    virtual void Scale(int16_t sx, int16_t sy);
    virtual void Union(TMathRect* r, TMathRect& out);
    // Where p lies: 1 left, 2 right, 4 above, 8 below (or'ed), 0 inside.
    virtual int16_t WhatSide(TPoint* p);
    virtual int16_t Height();
    virtual int16_t Width();
    virtual int16_t Right();
    virtual int16_t Left();
    virtual int16_t Top();
    virtual int16_t Bottom();
    virtual BOOL Contains(TPoint* p);
    virtual BOOL ContainedInRect(TMathRect* r);
    virtual BOOL VisibleInRect(TMathRect* r);

    void CopyFrom(TMathRect* r);

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    const char* StreamClassName() const override { return nameOf(); }

    TPoint* origin;
    TPoint* corner;

    SMARTHEAP_CLASS_NEW

private:
    TMathRect(const TMathRect&) = delete;
    TMathRect& operator=(const TMathRect&) = delete;
};
