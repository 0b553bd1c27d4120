/*
 * Answers a drag by asking a picture which graphics the band covers. Choose and ChooseNext turn
 * the rectangle from origin to corner into either a point test at origin or a bounds rectangle
 * handed to InBand as a callback. What is found goes into the caller's selection; the chooser
 * keeps nothing between calls.
 */
#include "chooser.h"

SMARTHEAP_CLASS_NEW_IMPL(TChooser)

static TStreamableClass RegTChooser("TChooser", TChooser::build, StreamableDelta<TChooser>());

namespace {
// Narrower bands than this are clicks.
constexpr int16_t kMinBandWidth = 10;

// The picture passes band through untyped, so it must point to a TMathRect.
int16_t InBand(TGraphic* g, void* band) {
    return g ? int16_t(g->ContainedInRect(static_cast<TMathRect*>(band))) : 0;
}
} // namespace

TChooser::TChooser(int16_t x, int16_t y) : TRectangle(x, y, x, y, 0) {
    // The null tools are shared by address, so changing one here would restyle other graphics.
    if (pen && pen != NullPen) {
        pen->combo = 8;
        pen->style = 3;
    }
    if (brush && brush != NullBrush) brush->pattern = 2;
}

TChooser::TChooser(StreamableInit) : TRectangle(streamableInit) {}

TStreamable* TChooser::build() { return new TChooser(streamableInit); }

TChooser* TChooser::Copy() {
    TChooser* c = new TChooser(0, 0);
    if (c) c->TGraphic::CopyFrom(this);
    return c;
}

void TChooser::Choose(TPicture* picture, TSubpicture& selection) {
    if (!picture) return;
    // In 32 bits, x values of -30000 and 30000 give 60000 instead of wrapping.
    int32_t wide = int32_t(origin->x) - int32_t(corner->x);
    if (wide < 0) wide = -wide;
    if (wide >= kMinBandWidth) {
        TMathRect band(0, 0, 0, 0);
        GetBoundsRect(band);
        picture->ChooseThat(InBand, selection, &band);
        return;
    }
    if (TGraphic* g = picture->ThatContains(origin)) selection.Add(g);
}

void TChooser::ChooseNext(TPicture* picture, TGraphic* current, TSubpicture& selection) {
    if (!picture) return;
    TGraphic* g = nullptr;
    if (origin->x == corner->x && origin->y == corner->y) {
        g = picture->PreviousContains(origin, current);
    } else {
        TMathRect band(0, 0, 0, 0);
        GetBoundsRect(band);
        g = picture->PreviousThat(current, InBand, &band);
    }
    if (g) selection.Add(g);
}
