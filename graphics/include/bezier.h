// Curves through control vertices, rendered into a hidden polyline that is
// what gets drawn and hit-tested; the rectangle follows the control vertices.
#pragma once

#include "vertex.h"

// Steps outside this range would make the increment of the curve
// parameter zero or the point count unbounded.
const int16_t kMinCurveStep = 1;
const int16_t kMaxCurveStep = 10000;

class TCurve : public TPolyline {
public:
    explicit TCurve(TToolConstruct tc);
    explicit TCurve(StreamableInit);
    ~TCurve() override;

    classType isA() const override { return curveClass; }
    const char* nameOf() const override { return "TCurve"; }

    TCurve* Copy() override = 0;
    void ConvertToDisplay(TGraphSpace* space) override;
    void Offset(TPoint* d) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void DrawOn(TPort* port) override;
    // Those of the rendered points.
    POINT* Physical() override;
    void Physicalize() override;
    int16_t Count() override;

    // The point at t (0 to 10000 for 0 to 1) of the segment whose control
    // vertices start at index start.
    virtual void GetPoint(int32_t t, int16_t start, int32_t (*coeff)[4][4], TPoint& out);
    virtual void SetStep(int16_t n);
    virtual void Render() = 0;
    // weights[j] = sum over k of coeff[j][k] * powers[k] / 10000.
    virtual void MatrixCalc(int32_t (&weights)[4], int32_t (*powers)[4], int32_t (*coeff)[4][4]);

    void CopyFrom(TCurve* source);

    int16_t step;           // subdivisions of each segment
    TPolyline* rendered;    // owned; null until the first rendering
    TPointCollection* kept; // owned; the vertices as last rendered, or null

    SMARTHEAP_CLASS_NEW

protected:
    static int16_t ClampStep(int32_t n);
};

// Piecewise cubic Bezier segments sharing their end points: vertices 0-3,
// 3-6, 6-9, ...
class TBezier : public TCurve {
public:
    explicit TBezier(TToolConstruct tc);
    explicit TBezier(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return bezierClass; }
    const char* nameOf() const override { return "TBezier"; }

    TBezier* Copy() override;
    void Render() override;

    // The Bernstein basis in power form, scaled by 10000.
    static int32_t Coeff[4][4];

    SMARTHEAP_CLASS_NEW
};
