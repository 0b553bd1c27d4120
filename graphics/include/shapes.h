// Shapes: graphics drawn with a pen and a brush.  Lines, rectangles,
// rounded rectangles and ellipses are defined by their rectangle alone; pies
// and elliptical arcs add the two radial points where their arc begins and
// ends.
#pragma once

#include "graphic.h"

// Declares the graphics drawn from a rectangle, a pen and, where they take one, a brush. TShape
// overrides both Draw and FastDraw, while the concrete classes replace neither and supply just
// their outline through DrawOn. Position and size live in the inherited rectangle; pies and
// elliptical arcs keep two points beside it, which have to follow when the rectangle moves or
// scales.
class TShape : public TGraphic {
public:
    TShape(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc);
    explicit TShape(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return shapeClass; }
    const char* nameOf() const override { return "TShape"; }

    TShape* Copy() override;
    // The rectangle grown to cover the pen's stroke.
    void GetBoundsRect(TMathRect& r) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void SetPen(TPen* p) override;
    void SetBrush(TBrush* b) override;
    void FastDraw(TPort* port) override;
    void Draw(TPort* port) override;
    // Symmetric about the old centre, with p on the rectangle.
    virtual void SetRadial(TPoint* p);
    // Empty rather than pure, so TShape stays a concrete class; a subclass without its own DrawOn
    // paints nothing here.
    virtual void DrawOn(TPort*) {}

    SMARTHEAP_CLASS_NEW
};

class TLine : public TShape {
public:
    TLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc);
    explicit TLine(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return lineClass; }
    const char* nameOf() const override { return "TLine"; }

    TLine* Copy() override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    // Ignores the call whatever is passed, so code that sets tools on a mixed set of graphics
    // needs no special case for lines.
    void SetBrush(TBrush*) override {}
    void Mark(TPolymark& marks) override;
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};

class TRectangle : public TShape {
public:
    TRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc);
    explicit TRectangle(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return rectangleClass; }
    const char* nameOf() const override { return "TRectangle"; }

    // TPolymark makes its markers by copying a standard TRectangle; each copy is a separate
    // object, deleted there if the picture refuses it.
    TRectangle* Copy() override;
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};

class TRoundRect : public TShape {
public:
    TRoundRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc);
    explicit TRoundRect(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return roundRectClass; }
    const char* nameOf() const override { return "TRoundRect"; }

    TRoundRect* Copy() override;
    HRGN AsPhysicalRegion() override;
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};

class TEllipse : public TShape {
public:
    TEllipse(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc);
    explicit TEllipse(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return ellipseClass; }
    const char* nameOf() const override { return "TEllipse"; }

    TEllipse* Copy() override;
    HRGN AsPhysicalRegion() override;
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};

class TPie : public TShape {
public:
    TPie(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sx, int16_t sy, int16_t ex,
         int16_t ey, TToolConstruct tc);
    explicit TPie(StreamableInit);
    static TStreamable* build();
    ~TPie() override;

    classType isA() const override { return pieClass; }
    const char* nameOf() const override { return "TPie"; }

    TPie* Copy() override;
    // The radial points are stored apart from the rectangle, so they must shift by the same d.
    // With a rectangle (0, 0) to (100, 100) and end at (50, 0), an offset of (10, 0) has to give
    // (60, 0), or the arc would end at another angle.
    void Offset(TPoint* d) override;
    // Here sx and sy are scale factors for the two axes, not the start point that the constructor
    // calls by the same names.
    void Scale(int16_t sx, int16_t sy) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void DrawOn(TPort* port) override;
    // Concerns the arc's end alone, unlike SetRadial, which puts its point on the rectangle.
    virtual void SetEnd(TPoint* p);
    virtual void SetStart(TPoint* p);

    void CopyFrom(TPie* source);

    TPoint* start; // where the arc begins
    TPoint* end;   // where it ends

    SMARTHEAP_CLASS_NEW

protected:
    // Reads the two radial points; a point the stream lacks is (0, 0).
    void ReadRadials(ipstream& is);
};

// Inherits the two points and their moving and scaling from TPie, so a cast to TPie also matches
// an arc; isA tells them apart.
class TEllipticalArc : public TPie {
public:
    TEllipticalArc(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sx, int16_t sy,
                   int16_t ex, int16_t ey, TToolConstruct tc);
    explicit TEllipticalArc(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return ellipticalArcClass; }
    const char* nameOf() const override { return "TEllipticalArc"; }

    TEllipticalArc* Copy() override;

protected:
    void write(opstream& os) override;
    // Has to take fields in the order write puts them; ReadRadials is protected, hence within
    // reach here.
    void* read(ipstream& is) override;

public:
    // Cancels the setter a pie has; being virtual, it also applies through a TPie pointer.
    void SetBrush(TBrush*) override {}
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};
