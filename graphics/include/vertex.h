// Shapes defined by a list of vertices: the closed polygon and the open
// polyline.  Their rectangle follows the vertices; the rectangle setters
// leave it alone.
#pragma once

#include "pointcol.h"
#include "shapes.h"

class TPolyshape : public TShape {
public:
    explicit TPolyshape(TToolConstruct tc);
    explicit TPolyshape(StreamableInit);
    ~TPolyshape() override;

    classType isA() const override { return polyshapeClass; }
    const char* nameOf() const override { return "TPolyshape"; }

    TPolyshape* Copy() override = 0;
    void SetOrigin(TPoint*) override {}
    void SetCorner(TPoint*) override {}
    void SetTop(int16_t) override {}
    void SetLeft(int16_t) override {}
    void SetBottom(int16_t) override {}
    void SetRight(int16_t) override {}
    void SetRadial(TPoint*) override {}
    void ConvertToDisplay(TGraphSpace* space) override;
    void Offset(TPoint* d) override;
    void Scale(int16_t xPercent, int16_t yPercent) override;
    HRGN AsPhysicalRegion() override;
    // A marker at every vertex.
    void Mark(TPolymark& marks) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual POINT* Physical();
    virtual void Physicalize();
    // The rectangle: the hull of the vertices grown by the pen's margin.
    virtual void FindBounds();
    // The rectangle widened to take in p, which was just added.
    virtual void FixBounds(TPoint* p);
    // Takes a copy of list; the caller keeps it.
    virtual void SetVertices(TPointCollection* list);
    // The list takes over p; each answers its index, or -1 when it could
    // not be stored (p is then deleted).
    virtual int16_t Add(TPoint* p);
    virtual int16_t AtInsert(int16_t i, TPoint* p);
    // Takes over p: 1 when vertex i already equals it (p is deleted), 0 when
    // stored in place of the old vertex, -1 for a bad index.
    virtual int16_t AtPut(int16_t i, TPoint* p);
    virtual void AtFree(int16_t i);
    virtual int16_t Count();
    // Appends only; the caller then calls FindBounds and Physicalize.
    virtual int16_t FastAdd(TPoint* p);
    virtual TPoint* First();
    virtual void FreeAll();
    virtual TPoint* Last();

    void CopyFrom(TPolyshape* source);

    TPointCollection* vertices; // owned; never null

    SMARTHEAP_CLASS_NEW

protected:
    // Reads the stored vertex list into vertices; an absent list is empty.
    void ReadVertices(ipstream& is);
};

class TPolygon : public TPolyshape {
public:
    explicit TPolygon(TToolConstruct tc);
    explicit TPolygon(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return polygonClass; }
    const char* nameOf() const override { return "TPolygon"; }

    TPolygon* Copy() override;
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};

// Drawn with a pen only: it never holds a brush.
class TPolyline : public TPolyshape {
public:
    explicit TPolyline(TToolConstruct tc);
    explicit TPolyline(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return polylineClass; }
    const char* nameOf() const override { return "TPolyline"; }

    TPolyline* Copy() override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    // The stored data without the physical form that read then builds.
    void ReadData(ipstream& is);

public:
    void SetBrush(TBrush*) override {}
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};
