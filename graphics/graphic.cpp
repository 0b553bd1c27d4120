/*
 * Supplies the default behaviour of drawable objects. Marking, invalidation and rectangle tests
 * work from GetBoundsRect, while exact hits and inversion go through GetBoundsRegion, so a shape
 * that overrides either changes these results too. Tools are owned, borrowed or null: the bits in
 * wShare record borrowing, and the tool methods keep pointer and bit in step. The base stream
 * holds the rectangle, a version, the id and the flags; pens are written and read by separate
 * helpers, after the base part has been read.
 */
#include "graphic.h"

#include "bitmap.h"
#include "gregion.h"
#include "marker.h"
#include "port.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TGraphic)

// Made once when the library loads and never deleted; recognised by address.
TPen* TGraphic::NullPen = new TPen(nullptr);
TBrush* TGraphic::NullBrush = new TBrush(nullptr);
TTextPen* TGraphic::NullTextPen = new TTextPen(nullptr, nullptr);
BOOL TGraphic::bDeepCopy = 0;

// Starting from the null tools with no share bits set lets the destructor run on a graphic that
// was never given a tool.
TGraphic::TGraphic(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    : TMathRect(x1, y1, x2, y2), flags(0), wUser1(0), wUser2(0), wShare(0), dwUser1(0), dwUser2(0),
      wUser3(1), parent(nullptr), pen(NullPen), brush(NullBrush), textPen(NullTextPen), id(0) {}

TGraphic::TGraphic(StreamableInit)
    : TMathRect(streamableInit), flags(0), wUser1(0), wUser2(0), wShare(0), dwUser1(0), dwUser2(0),
      wUser3(1), parent(nullptr), pen(NullPen), brush(NullBrush), textPen(NullTextPen), id(0) {}

TGraphic::~TGraphic() { ReleaseTools(); }

void TGraphic::ReleaseTools() {
    if (OwnsPen()) delete pen;
    if (OwnsBrush()) delete brush;
    if (OwnsTextPen()) delete textPen;
    pen = NullPen;
    brush = NullBrush;
    textPen = NullTextPen;
    // The bits may go only after the deletes: cleared earlier, they would make a borrowed tool
    // look owned and it would be deleted twice.
    wShare &= uint16_t(~(gsSharedPen | gsSharedBrush | gsSharedTextPen));
}

TGraphic* TGraphic::Copy() {
    TGraphic* g = new TGraphic(0, 0, 0, 0);
    if (g) g->CopyFrom(this);
    return g;
}

void TGraphic::CopyFrom(TGraphic* source) {
    // Copying from itself would release the very tools that are about to be taken over.
    if (!source || source == this) return;
    TMathRect::CopyFrom(source);
    // The copy borrows the source's tools, so those must outlive its use of them. Setting
    // bDeepCopy turns this off for all graphics.
    if (!bDeepCopy && (source->wShare & gsShareWithCopies)) {
        ReleaseTools();
        pen = source->pen;
        brush = source->brush;
        textPen = source->textPen;
        wShare |= gsSharedPen | gsSharedBrush | gsSharedTextPen;
    } else {
        // These calls are virtual and do nothing in TGraphic, so which tools are copied depends on
        // the shape.
        SetPen(source->pen);
        SetBrush(source->brush);
        SetTextPen(source->textPen);
    }
    // The parent, dwUser1 and wUser3 are left as they are, so a copy does not join the source's
    // parent.
    flags = source->flags;
    wUser1 = source->wUser1;
    wUser2 = source->wUser2;
    id = source->id;
    dwUser2 = source->dwUser2;
}

int16_t TGraphic::Notify(int16_t code, void* data) {
    return parent ? parent->Notify(code, data) : 0;
}

// The bounds rule out most points cheaply; the exact shape decides.
BOOL TGraphic::Contains(TPoint* p) {
    if (!p) return 0;
    TMathRect b(0, 0, 0, 0);
    GetBoundsRect(b);
    if (!b.TMathRect::Contains(p)) return 0;
    TRegion region(1);
    GetBoundsRegion(region);
    return TPort::PointInRegion(&region, p);
}

BOOL TGraphic::ContainedInRect(TMathRect* r) {
    if (!r) return 0;
    TMathRect b(0, 0, 0, 0);
    GetBoundsRect(b);
    // Side 0 means not outside. Two opposite corners inside an upright rectangle put the whole
    // bounds inside.
    return r->WhatSide(b.origin) == 0 && r->WhatSide(b.corner) == 0;
}

BOOL TGraphic::VisibleInRect(TMathRect* r) {
    if (!r) return 0;
    TMathRect b(0, 0, 0, 0);
    GetBoundsRect(b);
    // The bounds miss r only when both corners lie beyond the same side. For r from 0 to 10,
    // bounds from x -5 to 15 at y 2 to 4 have both corners outside, left and right, yet share no
    // side and so count as visible.
    return (r->WhatSide(b.origin) & r->WhatSide(b.corner)) == 0;
}

// A degenerate rectangle gets one or two markers, a proper one four.
void TGraphic::MarkCorners(TPolymark& marks) {
    TMathRect b(0, 0, 0, 0);
    GetBoundsRect(b);
    TPoint o(b.Left(), b.Top());
    marks.AddMark(&o);
    if (b.Width() != 0) {
        TPoint p(b.Right(), b.Top());
        marks.AddMark(&p);
    }
    if (b.Height() != 0) {
        TPoint p(b.Left(), b.Bottom());
        marks.AddMark(&p);
        if (b.Width() != 0) {
            TPoint c(b.Right(), b.Bottom());
            marks.AddMark(&c);
        }
    }
}

void TGraphic::Mark(TPolymark& marks) { MarkCorners(marks); }

void TGraphic::GetBoundsRegion(TRegion& region) {
    TGraphic* c = Copy();
    // A result of 0 means that the region took the copy over; otherwise it is still ours to
    // delete.
    if (c && region.Add(c) != 0) delete c;
}

void TGraphic::GetFastRegion(TRegion& region) {
    // The argument 1 gives null tools, since only the area matters.
    TRectangle* r = new TRectangle(0, 0, 0, 0, 1);
    if (!r) return;
    GetBoundsRect(*r);
    if (region.Add(r) != 0) delete r;
}

HRGN TGraphic::AsPhysicalRegion() { return TPort::AsRectRegion(this); }

void TGraphic::AlignToGrid(TGraphSpace* space) {
    if (!space) return;
    TPoint p(Left(), Top());
    space->SnapToGrid(p);
    PositionAt(&p);
}

void TGraphic::Invert(TPort* port) {
    if (!port) return;
    TRegion region(1);
    GetBoundsRegion(region);
    port->InvertRegion(&region);
}

void TGraphic::Invalidate(TPort* port) {
    if (!port) return;
    TMathRect b(0, 0, 0, 0);
    GetBoundsRect(b);
    port->InvalidateRectangle(&b, 1);
}

void TGraphic::Redraw(TPort* port) {
    if (!port) return;
    TMathRect b(0, 0, 0, 0);
    GetBoundsRect(b);
    port->InvalidateRectangle(&b, 0);
}

void TGraphic::FastDraw(TPort* port) { Draw(port); }

// A copy of the port draws the graphic into the bitmap, its bounds' origin
// at the bitmap's first pixel.
BOOL TGraphic::AsBitmap(TPort* port, int16_t mode, TBitmap& bitmap) {
    if (!port) return 0;
    TMathRect b(0, 0, 0, 0);
    GetBoundsRect(b);
    bitmap.SetSpace(port->space);
    // The mapping moves before anything is drawn, because Draw goes through this space.
    if (bitmap.space) {
        bitmap.space->MoveMappingRect(b.origin);
        bitmap.space->Recalculate();
    }
    bitmap.mode = mode;
    bitmap.SetBounds(b.origin, b.corner);
    // Working on a copy leaves the caller's port tied to its own target and space.
    TPort* copy = port->Copy();
    if (!copy) return 0;
    copy->Associate(&bitmap);
    copy->SetSpace(bitmap.space);
    Draw(copy);
    // The tie to the bitmap ends before the copy is deleted, as the bitmap belongs to the caller
    // and lives on.
    copy->DissociateBitmap();
    delete copy;
    return bitmap.GetHBits() != 0;
}

void TGraphic::AsText(char* buffer, uint16_t size) {
    // A plain graphic has no text, which agrees with its TextLength of 0. With size 0 not even the
    // terminator is written.
    if (buffer && size > 0) buffer[0] = '\0';
}

// A copy made in place of the null text pen belongs to this graphic, even
// when it was marked as sharing: nobody else would ever delete it.
void TGraphic::KeepTextPen(TTextPen* t) {
    bool none = !t || t == NullTextPen;
    if (wShare & gsShareWithCopies) {
        // Copies may hold this very pointer, so the pen changes in place; deleting it would leave
        // them pointing at freed memory.
        if (textPen != NullTextPen) {
            textPen->CopyFrom(t);
        } else if (!none) {
            if (TTextPen* copy = t->Copy()) {
                textPen = copy;
                wShare &= uint16_t(~gsSharedTextPen);
            }
        }
        return;
    }
    TTextPen* next = NullTextPen;
    if (!none) {
        // Copying before deleting the old pen allows t to be this graphic's present pen, and a
        // failed copy leaves everything as it was.
        next = t->Copy();
        if (!next) return;
    }
    if (OwnsTextPen()) delete textPen;
    textPen = next;
    // With the null pen the bit may stay set, since OwnsTextPen rules that pen out anyway.
    if (!none) wShare &= uint16_t(~gsSharedTextPen);
}

// If no memory is left, the pen stays borrowed and its bit stays set, so it is still not deleted
// here. A borrowed null pen needs no copy, only the bit cleared.
void TGraphic::MakePenPrivate() {
    if (!(wShare & gsSharedPen)) return;
    if (pen != NullPen) {
        TPen* own = new TPen(nullptr);
        if (!own) return;
        own->CopyFrom(pen);
        pen = own;
    }
    wShare &= uint16_t(~gsSharedPen);
}

void TGraphic::MakeBrushPrivate() {
    if (!(wShare & gsSharedBrush)) return;
    if (brush != NullBrush) {
        TBrush* own = new TBrush(nullptr);
        if (!own) return;
        own->CopyFrom(brush);
        brush = own;
    }
    wShare &= uint16_t(~gsSharedBrush);
}

void TGraphic::WritePen(opstream& os) {
    MakePenPrivate();
    os << static_cast<TStreamable*>(pen == NullPen ? nullptr : pen);
}

void TGraphic::ReadPen(ipstream& is) {
    TPen* p = nullptr;
    is.readOwned(p);
    // Call this after read, which has already put NullPen in place: the old pointer is overwritten
    // without a delete, and a stored null leaves NullPen.
    if (p) pen = p;
}

void TGraphic::write(opstream& os) {
    TMathRect::write(os);
    // The 2 tells read which fields follow. A change of layout needs a new number here and a
    // branch there.
    os << int16_t(2) << id << flags;
}

// Version 0 stored a name where later versions store the id; version 2
// added the flags.
void* TGraphic::read(ipstream& is) {
    TMathRect::read(is);
    // Must come before wShare is zeroed below, for the bits decide which tools may be deleted.
    ReleaseTools();
    int16_t version = 0;
    is >> version;
    if (version <= 0) {
        // The name is read only to move the stream past it.
        char name[256];
        is.readString(name, sizeof name);
        id = 0;
    } else {
        is >> id;
    }
    if (version <= 1)
        flags = 0;
    else
        is >> flags;
    wShare = 0;
    wUser1 = wUser2 = 0;
    dwUser1 = dwUser2 = 0;
    parent = nullptr;
    wUser3 = 1;
    return this;
}
