// A region: a picture whose items together form one area.  The port turns it
// into a GDI region to hit-test, invert, fill or frame it; hit tests and
// inversions build regions on the stack and drop them again.
#pragma once

#include "picture.h"

class TRegion : public TPicture {
public:
    // With default tools: a solid grey brush and a pen 1 wide.
    explicit TRegion(TToolConstruct tc);
    explicit TRegion(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return regionClass; }
    const char* nameOf() const override { return "TRegion"; }

    TRegion* Copy() override;

protected:
    // The shape's data and the items; a region stores no text pen.
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    // The target becomes a copy of this region.
    void GetBoundsRegion(TRegion& target) override;
    void FastDraw(TPort* port) override;
    void Draw(TPort* port) override;
    void DrawOn(TPort* port) override;

    SMARTHEAP_CLASS_NEW
};
