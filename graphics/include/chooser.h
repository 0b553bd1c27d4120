// The rubber band that chooses graphics of a picture: every item wholly
// inside the band, or on a click the item under the point and, clicked
// again, the next one underneath.
#pragma once

#include "picture.h"

class TChooser : public TRectangle {
public:
    // A dotted, inverting, unfilled band, empty at the start point.
    TChooser(int16_t x, int16_t y);
    explicit TChooser(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return chooserClass; }
    const char* nameOf() const override { return "TChooser"; }

    TChooser* Copy() override;

    virtual void Choose(TPicture* picture, TSubpicture& selection);
    virtual void ChooseNext(TPicture* picture, TGraphic* current, TSubpicture& selection);

    SMARTHEAP_CLASS_NEW
};
