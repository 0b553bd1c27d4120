/*
 * Keeps an ordered array of graphic pointers in a locked global block and treats the whole as one
 * shape. Index 0 is drawn first and the last item on top. FastAdd and AtInsert grow the array
 * through SetLimit; Add and AtInsert then widen the bounds, while FastAdd leaves that to a later
 * FindBounds. The Remove methods only take a pointer out, whereas the Free methods also delete the
 * graphic once the list no longer holds it. The destructor deletes the items only when ownsItems
 * is set, and streaming writes the list and rebuilds it in ReadItems.
 */
#include "picture.h"

#include <applicat.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "gregion.h"
#include "port.h"

SMARTHEAP_CLASS_NEW_IMPL(TPicture)

static TStreamableClass RegTPicture("TPicture", TPicture::build, StreamableDelta<TPicture>());

TPicture::TPicture(TToolConstruct tc, int32_t aLimit, int32_t aDelta)
    : TShape(0, 0, 0, 0, tc), count(0), ownsItems(1), limit(0), delta(aDelta), hItems(0),
      items(nullptr) {
    // Only a picture built with tc 0 makes a text pen of its own here.
    if (tc == 0) {
        if (TTextPen* t = new TTextPen(nullptr, nullptr)) textPen = t;
    }
    // A failure leaves the array null with limit 0, and the next FastAdd or AtInsert tries again.
    SetLimit(aLimit);
}

// Starts without an array; the first item that read adds makes room for ten.
TPicture::TPicture(StreamableInit)
    : TShape(streamableInit), count(0), ownsItems(1), limit(0), delta(10), hItems(0),
      items(nullptr) {}

TStreamable* TPicture::build() { return new TPicture(streamableInit); }

TPicture::~TPicture() {
    // The items must go before the array, since FreeAll finds them through it.
    if (ownsItems) FreeAll();
    ReleaseArray();
}

// Unlocks before freeing, then clears both members so that a second call does nothing.
void TPicture::ReleaseArray() {
    if (hItems) {
        GlobalUnlock(hItems);
        GlobalFree(hItems);
    }
    hItems = 0;
    items = nullptr;
}

TPicture* TPicture::Copy() {
    // With tc 1 the constructor makes no text pen, and the array starts with room for one item and
    // grows by ten.
    TPicture* p = new TPicture(1, 1, 10);
    if (p) p->CopyFrom(this);
    return p;
}

void TPicture::CopyFrom(TPicture* source) {
    // Copying from itself has to stop here, because FreeAll below would delete the very items to
    // be copied.
    if (!source || source == this) return;
    TGraphic::CopyFrom(source);
    FreeAll();
    for (int32_t i = 0; i < source->count; ++i) {
        // The copy is deep: a graphic listed twice in the source becomes two separate graphics.
        // Null items and copies that fail are left out, so the new list can be shorter.
        TGraphic* g = source->items[i] ? source->items[i]->Copy() : nullptr;
        if (g && FastAdd(g) != 0) delete g;
    }
    FindBounds();
}

// ---- the list ----

int16_t TPicture::SetLimit(int32_t n) {
    // The limit cannot fall below count, so shrinking loses no items. A limit of 0 is therefore
    // reached only by an empty list.
    if (n < count) n = count;
    if (n >= kMaxLimit) return -1;
    if (n == limit) return 0;
    if (n == 0) {
        if (hItems) {
            if (ownsItems) FreeAll();
            ReleaseArray();
        }
        count = limit = 0;
        return 0;
    }
    // Computed in 64 bits so that the product cannot wrap before it is compared with the 32-bit
    // size.
    uint64_t bytes = uint64_t(n) * sizeof(TGraphic*);
    if (bytes > 0xFFFFFFFFu) return -1;
    // The new block is complete before the old one is touched, so a failed allocation or lock
    // leaves the list as it was.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes));
    if (!h) return -1;
    auto* block = static_cast<TGraphic**>(GlobalLock(h));
    if (!block) {
        GlobalFree(h);
        return -1;
    }
    // Must come before ReleaseArray, which frees the block being copied from.
    if (items && count > 0) std::memcpy(block, items, size_t(count) * sizeof(TGraphic*));
    ReleaseArray();
    hItems = h;
    items = block;
    limit = n;
    return 0;
}

TGraphic* TPicture::At(int32_t i) {
    if (!items || i < 0 || i >= count) return nullptr;
    return items[i];
}

TGraphic* TPicture::First() { return At(0); }
// On an empty list this asks for index -1, which At answers with null.
TGraphic* TPicture::Last() { return At(count - 1); }

// Finds the first place only. Null answers -1 even if the list holds null entries.
int32_t TPicture::IndexOf(TGraphic* g) {
    if (!g || !items) return -1;
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == g) return i;
    return -1;
}

bool TPicture::HeldElsewhere(TGraphic* g, int32_t skip) {
    for (int32_t i = 0; i < count; ++i)
        if (i != skip && items[i] == g) return true;
    return false;
}

// Meant to be called after one entry is removed: while another entry still names g it lives on,
// and it is deleted with its last entry. A null g is harmless, since deleting null does nothing.
int16_t TPicture::FreeUnlessHeld(TGraphic* g) { return IndexOf(g) >= 0 ? 0 : FreeItem(g); }

int16_t TPicture::FastAdd(TGraphic* g) {
    if (!g) return -1;
    // A full array grows by delta, so 10 items with a delta of 5 get a limit of 15. A negative
    // delta counts as 0.
    if (count >= limit) {
        if (int16_t rc = SetLimit(count + std::max<int32_t>(delta, 0))) return rc;
    }
    // A delta of 0 cannot grow a full array.
    if (!items || count >= limit) return -1;
    items[count++] = g;
    return 0;
}

int16_t TPicture::Add(TGraphic* g) {
    int16_t rc = FastAdd(g);
    // FixBounds judges by count whether g is the only item, so it must follow the insertion.
    if (rc == 0) FixBounds(g);
    return rc;
}

int16_t TPicture::AtInsert(int32_t i, TGraphic* g) {
    if (!g) return -1;
    if (count >= limit) {
        if (int16_t rc = SetLimit(count + std::max<int32_t>(delta, 0))) return rc;
    }
    if (!items || count >= limit) return -1;
    // Indexes outside the list are pulled to its ends: with 3 items, 9 appends and -1 inserts at
    // the front.
    i = std::clamp<int32_t>(i, 0, count);
    // The two ranges overlap, which memmove allows and memcpy does not.
    std::memmove(items + i + 1, items + i, size_t(count - i) * sizeof(TGraphic*));
    items[i] = g;
    ++count;
    FixBounds(g);
    return 0;
}

int16_t TPicture::AtPut(int32_t i, TGraphic* g) {
    if (!items || i < 0 || i >= count) return -1;
    TGraphic* old = items[i];
    // The old item goes only when nothing else in the list still holds it.
    if (old != g && !HeldElsewhere(old, i)) FreeItem(old);
    items[i] = g;
    FindBounds();
    return 0;
}

// Unlike AtPut, the old item is not deleted; the caller has to keep hold of it beforehand.
int16_t TPicture::AtReplace(int32_t i, TGraphic* g) {
    if (!items || i < 0 || i >= count) return -1;
    items[i] = g;
    FindBounds();
    return 0;
}

// Closes the gap without deleting the graphic: removing index 1 of 5 moves 3 pointers down. The
// bounds are not recomputed here.
int16_t TPicture::AtRemove(int32_t i) {
    if (!items || i < 0 || i >= count) return -1;
    std::memmove(items + i, items + i + 1, size_t(count - i - 1) * sizeof(TGraphic*));
    --count;
    return 0;
}

int16_t TPicture::AtFree(int32_t i) {
    // The pointer is fetched first because AtRemove overwrites its slot.
    TGraphic* g = At(i);
    if (int16_t rc = AtRemove(i)) return rc;
    return FreeUnlessHeld(g);
}

int16_t TPicture::Remove(TGraphic* g) {
    int32_t i = IndexOf(g);
    return i < 0 ? -1 : AtRemove(i);
}

int16_t TPicture::Free(TGraphic* g) {
    if (int16_t rc = Remove(g)) return rc;
    return FreeUnlessHeld(g);
}

// Forgets the items without deleting them and keeps the array for reuse, so the graphics need
// another holder.
int16_t TPicture::RemoveAll() {
    count = 0;
    return 0;
}

int16_t TPicture::FreeItem(TGraphic* g) {
    delete g;
    return 0;
}

// A graphic held at several places is deleted once.
int16_t TPicture::FreeAll() {
    if (!hItems) return 0;
    if (!items) return -1;
    int16_t rc = 0;
    std::unordered_set<TGraphic*> freed;
    for (int32_t i = 0; i < count && rc == 0; ++i) {
        TGraphic* g = items[i];
        // An insertion that reports false means this pointer was deleted at an earlier index.
        if (g && !freed.insert(g).second) continue;
        rc = FreeItem(g);
    }
    count = 0;
    // An empty list gets an empty rectangle at the old origin.
    if (origin && corner) corner->SetXY(origin->x, origin->y);
    return rc;
}

void TPicture::BringFront(TGraphic* g) {
    if (!g) return;
    // The result of Remove is ignored, so a graphic not yet in the list is simply added. The end
    // of the list is drawn last and so lies in front.
    Remove(g);
    Add(g);
}

void TPicture::SendBack(TGraphic* g) {
    if (!g) return;
    Remove(g);
    AtInsert(0, g);
}

// Takes over g when memory is low: it is deleted and null is answered, so the caller must go on
// with the returned pointer only. Without an application object g comes back untested.
TGraphic* TPicture::ValidGraphic(TGraphic* g, int16_t report) {
    TApplication* app = GetApplicationObject();
    if (!app || !app->LowMemory()) return g;
    if (report) app->Error(-6);
    delete g;
    app->RestoreMemory();
    return nullptr;
}

// ---- iteration and search ----

int16_t TPicture::ForEach(TGraphicAction action, void* data) {
    if (!items) return -1;
    if (!action) return 0;
    // The count is read again at each step, so an action that removes the current item makes the
    // loop miss the one after it. Null entries are passed to the action too.
    for (int32_t i = 0; i < count; ++i)
        action(items[i], data);
    return 0;
}

int16_t TPicture::ForEachBackwards(TGraphicAction action, void* data) {
    if (!items) return -1;
    if (!action) return 0;
    // Running down lets an action remove the current item without missing another, since only
    // visited ones move.
    for (int32_t i = count - 1; i >= 0; --i)
        action(items[i], data);
    return 0;
}

// A test must answer exactly 1 to be a hit here and in ChooseThat; LastThat, NextThat and
// PreviousThat take any nonzero answer.
TGraphic* TPicture::FirstThat(TGraphicTest test, void* data) {
    if (!items || !test) return nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (test(items[i], data) == 1) return items[i];
    return nullptr;
}

TGraphic* TPicture::LastThat(TGraphicTest test, void* data) {
    if (!items || !test) return nullptr;
    for (int32_t i = count - 1; i >= 0; --i)
        if (test(items[i], data)) return items[i];
    return nullptr;
}

int16_t TPicture::ChooseThat(TGraphicTest test, TSubpicture& selection, void* data) {
    if (!items) return -1;
    if (!test) return 0;
    for (int32_t i = 0; i < count; ++i)
        if (test(items[i], data) == 1) selection.Add(items[i]);
    return 0;
}

TGraphic* TPicture::Next(TGraphic* g) {
    int32_t i = IndexOf(g);
    if (i < 0) return nullptr;
    // The last item is followed by the first. A found index means count is at least 1, so the
    // remainder is defined.
    return items[(i + 1) % count];
}

TGraphic* TPicture::Previous(TGraphic* g) {
    int32_t i = IndexOf(g);
    if (i < 0) return nullptr;
    return items[i == 0 ? count - 1 : i - 1];
}

TGraphic* TPicture::NextThat(TGraphic* g, TGraphicTest test, void* data) {
    int32_t i = IndexOf(g);
    if (i < 0 || !test) return nullptr;
    // Makes one full round and tests g itself last: from index 2 of 4 the order is 3, 0, 1, 2. If
    // only g passes, g is answered.
    for (int32_t n = 0; n < count; ++n) {
        i = (i + 1) % count;
        if (test(items[i], data)) return items[i];
    }
    return nullptr;
}

TGraphic* TPicture::PreviousThat(TGraphic* g, TGraphicTest test, void* data) {
    int32_t i = IndexOf(g);
    if (i < 0 || !test) return nullptr;
    for (int32_t n = 0; n < count; ++n) {
        i = i == 0 ? count - 1 : i - 1;
        if (test(items[i], data)) return items[i];
    }
    return nullptr;
}

namespace {
// The data points to a 16-bit id, and the answer is exactly 1 so that FirstThat accepts it.
int16_t HasId(TGraphic* g, void* data) {
    return g && g->id == *static_cast<int16_t*>(data) ? 1 : 0;
}
int16_t HasPoint(TGraphic* g, void* data) {
    return g && g->Contains(static_cast<TPoint*>(data)) == 1 ? 1 : 0;
}
} // namespace

TGraphic* TPicture::FindWithId(int16_t wanted) { return FirstThat(HasId, &wanted); }

TGraphic* TPicture::ThatContains(TPoint* p) { return p ? FirstThat(HasPoint, p) : nullptr; }

// Repeated calls with the last answer step through overlapping graphics under one point and start
// over after the last.
TGraphic* TPicture::NextContains(TPoint* p, TGraphic* g) {
    return p ? NextThat(g, HasPoint, p) : nullptr;
}

TGraphic* TPicture::PreviousContains(TPoint* p, TGraphic* g) {
    return p ? PreviousThat(g, HasPoint, p) : nullptr;
}

// ---- bounds and geometry ----

void TPicture::FixBounds(TGraphic* g) {
    if (!g) return;
    TMathRect r(0, 0, 0, 0);
    g->GetBoundsRect(r);
    // A sole item sets the bounds outright; joining it to the old rectangle would keep a stale or
    // empty area in them. With more items the bounds only widen, and shrinking takes FindBounds.
    if (count <= 1) {
        SetBounds(r.Left(), r.Top(), r.Right(), r.Bottom());
        return;
    }
    TMathRect u(0, 0, 0, 0);
    Union(&r, u);
    SetBounds(u.Left(), u.Top(), u.Right(), u.Bottom());
}

void TPicture::FindBounds() {
    if (count <= 0 || !items) {
        if (origin && corner) corner->SetXY(origin->x, origin->y);
        return;
    }
    TMathRect r(0, 0, 0, 0);
    if (items[0]) items[0]->GetBoundsRect(r);
    int16_t l = r.Left(), t = r.Top(), rt = r.Right(), b = r.Bottom();
    // For a single item the rectangle read above is already the answer.
    if (count > 1) {
        for (int32_t i = 0; i < count; ++i) {
            if (!items[i]) continue;
            items[i]->GetBoundsRect(r);
            l = std::min(l, r.Left());
            t = std::min(t, r.Top());
            rt = std::max(rt, r.Right());
            b = std::max(b, r.Bottom());
        }
    }
    SetBounds(l, t, rt, b);
}

// Items are lined up on the picture's own left edge, so the bounds must be current before the
// call. They are recomputed only after the last move, which keeps the edge fixed during the loop.
void TPicture::AlignLeft() {
    for (int32_t i = 0; i < count; ++i) {
        TPoint p(Left(), items[i]->Top());
        items[i]->PositionAt(&p);
    }
    FindBounds();
}

void TPicture::AlignTop() {
    for (int32_t i = 0; i < count; ++i) {
        TPoint p(items[i]->Left(), Top());
        items[i]->PositionAt(&p);
    }
    FindBounds();
}

void TPicture::AlignRight() {
    for (int32_t i = 0; i < count; ++i) {
        // The right edge less the item's width gives its left side: an edge at 200 and a width of
        // 50 put it at 150.
        TPoint p(int16_t(Right() - items[i]->Width()), items[i]->Top());
        items[i]->PositionAt(&p);
    }
    FindBounds();
}

void TPicture::AlignBottom() {
    for (int32_t i = 0; i < count; ++i) {
        TPoint p(items[i]->Left(), int16_t(Bottom() - items[i]->Height()));
        items[i]->PositionAt(&p);
    }
    FindBounds();
}

void TPicture::AlignHCenter() {
    TPoint c(0, 0);
    // The centre is taken once, so every item is aligned on the same line while its vertical
    // centre stays.
    GetCenter(c);
    for (int32_t i = 0; i < count; ++i) {
        TPoint own(0, 0);
        items[i]->GetCenter(own);
        TPoint p(c.x, own.y);
        items[i]->CenterAt(&p);
    }
    FindBounds();
}

void TPicture::AlignVCenter() {
    TPoint c(0, 0);
    GetCenter(c);
    for (int32_t i = 0; i < count; ++i) {
        TPoint own(0, 0);
        items[i]->GetCenter(own);
        TPoint p(own.x, c.y);
        items[i]->CenterAt(&p);
    }
    FindBounds();
}

void TPicture::Offset(TPoint* d) {
    if (!d) return;
    // Moves the picture's own rectangle through the base class. The items move by the same
    // distance, so the bounds need no new search.
    TMathRect::Offset(d);
    for (int32_t i = 0; i < count; ++i)
        if (items[i]) items[i]->Offset(d);
}

void TPicture::Scale(int16_t sx, int16_t sy) {
    // Scaling the item positions shifts the picture as a whole, so its top left corner is saved
    // here and restored at the end.
    TPoint o(Left(), Top());
    if (textPen && textPen != NullTextPen) {
        // Wider than 16 bits, so that large heights and factors do not wrap.
        int32_t h = (int32_t(sy) * textPen->height + 50) / 100;
        textPen->SetHeight(int16_t(std::clamp<int32_t>(h, INT16_MIN, INT16_MAX)));
    }
    for (int32_t i = 0; i < count; ++i) {
        TGraphic* g = items[i];
        if (!g) continue;
        TPoint p(g->Left(), g->Top());
        // The positions are scaled as well as the sizes, so the gaps between items change in step
        // with them.
        p.Scale(sx, sy);
        g->PositionAt(&p);
        g->Scale(sx, sy);
    }
    FindBounds();
    PositionAt(&o);
}

// ---- drawing and regions ----

void TPicture::Draw(TPort* port) {
    if (port && port->ShouldDraw(this)) {
        for (int32_t i = 0; i < count; ++i) {
            TGraphic* g = items[i];
            if (!g) continue;
            // Items without a tool of their own take the picture's. It is set again for each such
            // item, because an item drawn earlier may have changed the port's tools.
            if (g->pen == NullPen) port->SetPen(pen);
            if (g->brush == NullBrush) port->SetBrush(brush);
            if (g->textPen == NullTextPen) port->SetTextPen(textPen);
            g->Draw(port);
        }
    }
    FindBounds();
}

void TPicture::FastDraw(TPort* port) {
    if (!port || !port->ShouldDraw(this)) return;
    // Here the tools are set once for the whole list, not again for each item as in Draw.
    port->SetPen(pen);
    port->SetBrush(brush);
    port->SetTextPen(textPen);
    for (int32_t i = 0; i < count; ++i)
        if (items[i]) items[i]->FastDraw(port);
}

void TPicture::Invalidate(TPort* port) {
    if (!port) return;
    for (int32_t i = 0; i < count; ++i)
        if (items[i]) items[i]->Invalidate(port);
}

void TPicture::Redraw(TPort* port) {
    if (!port) return;
    for (int32_t i = 0; i < count; ++i)
        if (items[i]) items[i]->Redraw(port);
}

void TPicture::GetBoundsRegion(TRegion& region) {
    for (int32_t i = 0; i < count; ++i)
        if (items[i]) items[i]->GetBoundsRegion(region);
}

void TPicture::GetFastRegion(TRegion& region) {
    for (int32_t i = 0; i < count; ++i) {
        if (!items[i]) continue;
        TRectangle* r = new TRectangle(0, 0, 0, 0, 1);
        if (!r) break;
        TMathRect b(0, 0, 0, 0);
        items[i]->GetBoundsRect(b);
        r->SetBounds(b.Left(), b.Top(), b.Right(), b.Bottom());
        if (region.FastAdd(r) != 0) {
            // The region did not take the rectangle, so nothing else would delete it. The
            // rectangles added before stay in the region.
            delete r;
            break;
        }
    }
    region.FindBounds();
}

void TPicture::SetTextPen(TTextPen* t) { KeepTextPen(t); }

// ---- text ----

uint16_t TPicture::TextLength() {
    uint32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        if (items[i]) n += items[i]->TextLength();
    // Summed in 32 bits and held at 65535, so a long text does not wrap to a small length.
    return uint16_t(std::min<uint32_t>(n, 0xFFFF));
}

void TPicture::AsText(char* buffer, uint16_t size) {
    if (!buffer || size == 0) return;
    std::memset(buffer, 0, size);
    size_t used = 0;
    // The condition keeps one byte for the terminator, which the memset above has already written.
    for (int32_t i = 0; i < count && used + 1 < size; ++i) {
        if (!items[i]) continue;
        uint16_t n = items[i]->TextLength();
        if (n == 0) continue;
        std::string text(size_t(n) + 1, '\0');
        items[i]->AsText(text.data(), uint16_t(n + 1));
        // Clips to the room left: with size 10 and 6 characters used, a text of 5 gives 3.
        size_t len = std::min(std::strlen(text.c_str()), size - used - 1);
        std::memcpy(buffer + used, text.data(), len);
        used += len;
    }
}

// ---- streaming ----

void TPicture::write(opstream& os) {
    TShape::write(os);
    // A text pen shared with others is replaced by a private copy before it is streamed, so
    // writing changes this picture's textPen and flag. If the copy cannot be made, the shared pen
    // is written.
    if ((wShare & gsSharedTextPen) && textPen != NullTextPen) {
        if (TTextPen* own = new TTextPen(nullptr, nullptr)) {
            own->CopyFrom(textPen);
            textPen = own;
            wShare &= uint16_t(~gsSharedTextPen);
        }
    }
    os << static_cast<TStreamable*>(textPen == NullTextPen ? nullptr : textPen);
    // The -1 tells ReadItems that a 32-bit count follows.
    os << int16_t(-1) << int32_t(count);
    for (int32_t i = 0; i < count; ++i)
        os << static_cast<TStreamable*>(items[i]);
}

// Older streams hold a 16-bit count.  Reading stops at the first item that
// fails or is not a graphic, so nothing half read is kept.
void* TPicture::read(ipstream& is) {
    // The old items go before the base class reads, and a list that does not own them is only
    // emptied.
    if (count > 0) {
        if (ownsItems) FreeAll();
        count = 0;
    }
    TShape::read(is);
    TTextPen* t = nullptr;
    is.readOwned(t);
    // A null in the stream leaves the present text pen in place.
    if (t) textPen = t;
    ReadItems(is);
    return this;
}

// The stored item list: a 16-bit count, or -1 and a 32-bit count, then the
// items.  Reading stops at the first item that fails or is not a graphic.
void TPicture::ReadItems(ipstream& is) {
    int16_t form = 0;
    is >> form;
    // A first value of 12 is the count itself; a negative one means the count comes next, in 32
    // bits.
    int32_t n = form;
    if (form < 0) {
        n = 0;
        is >> n;
    }
    if (!is.good()) return;
    // A selection refers to its items; a picture owns them.
    const bool owns = ownsItems && !dynamic_cast<TSubpicture*>(this);
    for (int32_t i = 0; i < n; ++i) {
        ipstream::PointerRead r = is.readPointer(&ipstream::Accepts<TGraphic>);
        if (!r.done) break;
        TGraphic* g = r.obj ? dynamic_cast<TGraphic*>(r.obj) : nullptr;
        if (!is.good()) {
            // Built here and broken off: nobody else holds it.
            if (g && !r.backRef && g != this && IndexOf(g) < 0) delete g;
            break;
        }
        // A list that names itself would delete itself with its items.
        if (g == this) {
            is.error(peInvalidFormat);
            break;
        }
        // A selection only refers to graphics that a picture of the stream
        // owns: a graphic built for it would belong to no one.
        if (g && !owns && !r.backRef) {
            delete g;
            is.error(peInvalidType);
            break;
        }
        // A back-reference to a graphic that another owner of the stream
        // holds (an item of a nested picture, say) comes as a copy; only a
        // repeat within this picture shares the object.
        if (g && r.backRef && owns && IndexOf(g) < 0) {
            // The copy is not in the list yet, so if FastAdd fails below, the IndexOf test there
            // finds nothing and the copy is deleted.
            g = g->Copy();
            if (!g) {
                is.error(peNoMemory);
                break;
            }
        }
        // A null item is passed over without an error, so count can end up below the stored
        // number.
        if (g && FastAdd(g) != 0) {
            // A back-referenced item is held elsewhere already.
            if (IndexOf(g) < 0) delete g;
            is.error(peNoMemory);
            break;
        }
    }
}
