#include "picture.h"

SMARTHEAP_CLASS_NEW_IMPL(TSubpicture)

static TStreamableClass RegTSubpicture("TSubpicture", TSubpicture::build,
                                       StreamableDelta<TSubpicture>());

TSubpicture::TSubpicture(TToolConstruct tc, int32_t aLimit, int32_t aDelta)
    : TPicture(tc, aLimit, aDelta) {}

TSubpicture::TSubpicture(StreamableInit) : TPicture(streamableInit) {}

TStreamable* TSubpicture::build() { return new TSubpicture(streamableInit); }

// By the time the picture's destructor runs, FreeItem is the picture's own
// again, so the list is emptied here, where nothing is deleted.
TSubpicture::~TSubpicture() { RemoveAll(); }

TSubpicture* TSubpicture::Copy() {
    TSubpicture* s = new TSubpicture(1, 1, 10);
    if (s) s->CopyFrom(this);
    return s;
}

void TSubpicture::CopyFrom(TSubpicture* source) {
    if (!source || source == this) return;
    TGraphic::CopyFrom(source);
    FreeAll();
    for (int32_t i = 0; i < source->count; ++i)
        FastAdd(source->items[i]);
    FindBounds();
}
