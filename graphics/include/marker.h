// Marker sets: small copies of one marker graphic placed at points, such as
// the corners and vertices of a graphic that is chosen.  Unless told to scale,
// markers keep their size on screen whatever the zoom.
#pragma once

#include "picture.h"

class TPolymark : public TPicture {
public:
    // With default tools: an inverting pen and a black brush.
    explicit TPolymark(TToolConstruct tc);
    explicit TPolymark(StreamableInit);
    static TStreamable* build();
    ~TPolymark() override;

    classType isA() const override { return polymarkClass; }
    const char* nameOf() const override { return "TPolymark"; }

    TPolymark* Copy() override;
    // The rectangle grown by half a marker.
    void GetBoundsRect(TMathRect& r) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void FastDraw(TPort* port) override;
    void Draw(TPort* port) override;

    virtual void DrawUnscaled(TPort* port);
    virtual void FastDrawUnscaled(TPort* port);
    // A copy of the marker centred on p.
    virtual void AddMark(TPoint* p);
    // What to repaint when the markers are drawn unscaled.
    virtual void GetUpdateRect(TPort* port, TMathRect& r);
    // Later markers are copies of g (of StdMarker for null).
    virtual void SetMarker(TGraphic* g);

    void CopyFrom(TPolymark* source);

    // The marker of every set that was given none.
    static TRectangle* StdMarker;
    static void InitStdMarker(TPoint* size);

    TGraphic* marker; // owned; never null
    int16_t bScale;   // nonzero: markers zoom like any graphic

    SMARTHEAP_CLASS_NEW

private:
    // The half sizes of a marker plus the pen.
    void Margins(uint16_t& w, uint16_t& h);
    void DrawMarkers(TPort* port, bool fast);
};
