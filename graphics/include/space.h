// Coordinate spaces: world coordinates in subdivisions of a real unit, the
// part of the world shown, and the device rectangle it is shown on.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <object.h>
#include <objstrm.h>

#include "mathrect.h"
#include "point.h"

// The real unit of a space.  Values read from files may lie outside 0 to 5;
// such a space has no standard space.
typedef uint16_t TUnits;
enum : TUnits {
    uNone = 0, // a space of its own
    uInches = 1,
    uCentimeters = 2,
    uPicas = 3,
    uPoints = 4,
    uPixels = 5,
};

// 0 keeps one zoom for both axes and fits the display to the mapping's
// proportions; any other value lets the axes scale apart.
typedef int16_t TAspectLock;

class TGraphSpace : public Object, public TStreamable {
public:
    // Units 1 to 5 start from their standard space; n is the subdivisions.
    TGraphSpace(TUnits u, int16_t n);
    explicit TGraphSpace(StreamableInit);
    static TStreamable* build();
    ~TGraphSpace() override;

    classType isA() const override { return graphSpaceClass; }
    const char* nameOf() const override { return "TGraphSpace"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    virtual TGraphSpace* Copy();
    virtual void SetGrid(TPoint* g);
    virtual void SetAspectLock(TAspectLock a);
    virtual void SetMappingRect(TMathRect* r);
    virtual void SetWorldRect(TMathRect* r);
    virtual void SetUnits(TUnits u, int16_t n);
    virtual void SetZoomLevel(int16_t zx, int16_t zy);
    // Shows the mapping rectangle on r and derives the zoom from it.
    virtual void FitToRectangle(TMathRect* r);
    virtual void MoveMappingRect(TPoint* p);
    virtual void Recalculate();
    virtual void ResizeMappingRect(int16_t height, int16_t width);
    virtual void SnapToGrid(TPoint& p);
    virtual int16_t YDir();
    virtual int16_t XDir();
    virtual BOOL BelowWorld(int16_t y);
    virtual BOOL AboveWorld(int16_t y);
    virtual BOOL RightOfWorld(int16_t x);
    virtual BOOL LeftOfWorld(int16_t x);
    // v scaled by other's world height (width) over this space's.
    virtual int16_t ConvertHeight(int16_t v, TGraphSpace* other);
    virtual int16_t ConvertWidth(int16_t v, TGraphSpace* other);
    // Through the screen: this space's world into other's.
    virtual void ConvertPoint(TPoint* p, TGraphSpace* other, TPoint& out);
    virtual void WorldToDisplay(TPoint* p, TPoint& out);
    virtual void DisplayToWorld(TPoint* p, TPoint& out);
    // Lengths and sizes between world units and the device's pixels.
    virtual void WorldToScreen(TPoint* p, TPoint& out);
    virtual void ScreenToWorld(TPoint* p, TPoint& out);

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    const char* StreamClassName() const override { return nameOf(); }
    virtual void FixAspect();

    void CopyFrom(TGraphSpace* s);

    // The standard space of each unit, built from the current device.
    static TGraphSpace* StdSpaces[6];
    static void InitStdSpaces(TPoint* pixels, TPoint* millimetres);
    // The device's vertical resolution in percent of its horizontal one.
    static int16_t AspectCorr();

    TMathRect* world;   // the world that exists
    TMathRect* mapping; // the part shown; its left and top land on the display origin
    TMathRect* display; // the shown part's size on the device, in pixels
    TUnits units;
    int16_t n; // world coordinates per unit
    TAspectLock aspectLock;
    TPoint* zoom;    // percent per axis
    TPoint* grid;    // spacing in world units; 0 = none
    int16_t bRecalc; // the display rectangle must be recomputed

    SMARTHEAP_CLASS_NEW

private:
    TGraphSpace(const TGraphSpace&) = delete;
    TGraphSpace& operator=(const TGraphSpace&) = delete;

    // The standard space that converts this space's units, or null.
    TGraphSpace* Standard() const;
    void MakeMissingParts();
};

extern "C" {
// v, a length in s's world units, in hundredths of an inch.
int16_t WINAPI SPACETOHI(TGraphSpace* s, int16_t v);
// h hundredths of an inch in s's world units.
int16_t WINAPI HITOSPACE(TGraphSpace* s, int16_t h);
int16_t WINAPI SPACETOSPACE(TGraphSpace* from, TGraphSpace* to, int16_t v);
}
