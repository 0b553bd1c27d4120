/*
 * Builds, stores and draws a picture that serves as one area. Its stream holds the shape's part, a
 * count and then the items, and read empties the region before taking them in. Both ways of
 * drawing end in the port's DrawRegion.
 */
#include "gregion.h"

#include "port.h"

SMARTHEAP_CLASS_NEW_IMPL(TRegion)

static TStreamableClass RegTRegion("TRegion", TRegion::build, StreamableDelta<TRegion>());

TRegion::TRegion(TToolConstruct tc) : TPicture(tc, 1, 10) {
    if (tc != 0) return;
    // A null tool is shared by all graphics and must not be recoloured here.
    if (brush && brush != NullBrush) {
        TColor grey(96, 96, 96);
        brush->SetColor(&grey);
        brush->pattern = 1;
    }
    if (pen && pen != NullPen) pen->width = 1;
}

TRegion::TRegion(StreamableInit) : TPicture(streamableInit) {}

TStreamable* TRegion::build() { return new TRegion(streamableInit); }

TRegion* TRegion::Copy() {
    TRegion* r = new TRegion(1);
    if (r) r->TPicture::CopyFrom(this);
    return r;
}

void TRegion::write(opstream& os) {
    TShape::write(os);
    os << int16_t(-1) << int32_t(count);
    for (int32_t i = 0; i < count; ++i)
        os << static_cast<TStreamable*>(items[i]);
}

// The count is 16-bit in older streams.  Reading stops at the first item
// that fails or is not a graphic, so what was read before stays whole.
void* TRegion::read(ipstream& is) {
    if (count > 0) FreeAll();
    TShape::read(is);
    // With no text pen in the stream, a null pointer is turned into the null pen that other code
    // compares against.
    if (!textPen) textPen = NullTextPen;
    count = 0;
    ReadItems(is);
    return this;
}

void TRegion::GetBoundsRegion(TRegion& target) {
    if (&target != this) target.TPicture::CopyFrom(this);
}

void TRegion::Draw(TPort* port) {
    // Draw checks with the port and sets the tools first; FastDraw does neither and uses the tools
    // the port already has.
    if (!port || !port->ShouldDraw(this)) return;
    port->SetPen(pen);
    port->SetBrush(brush);
    DrawOn(port);
}

void TRegion::DrawOn(TPort* port) {
    if (port) port->DrawRegion(this);
}

void TRegion::FastDraw(TPort* port) {
    if (port) port->DrawRegion(this);
}
