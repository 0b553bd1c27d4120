/*
 * Keeps a list of points that it owns and, beside it, a malloc'd POINT array of the same
 * coordinates. The overridden insert, put and remove calls only mark the array stale, and Physical
 * rebuilds it on demand. Offset moves both together, while CopyFrom and read fill the list through
 * the base class and then settle the array themselves.
 */
#include "pointcol.h"

#include <cstdlib>

#include "memorybuf.h"
#include "spacemap.h"

SMARTHEAP_CLASS_NEW_IMPL(TPointCollection)

static TStreamableClass RegTPointCollection("TPointCollection", TPointCollection::build,
                                            StreamableDelta<TPointCollection>());

TPointCollection::TPointCollection(ccIndex aLimit, ccIndex aDelta)
    : TNSCollection(aLimit, aDelta), lpPoints(nullptr), dwPointsSize(0), bStale(0) {
    shouldDelete = TRUE;
}

TPointCollection::TPointCollection(StreamableInit) : TPointCollection(10, 10) {}

TStreamable* TPointCollection::build() { return new TPointCollection(streamableInit); }

TPointCollection::~TPointCollection() {
    FreeArray();
    // The base destructor would free the points without their destructor.
    DeletePoints();
}

void TPointCollection::freeItem(void* item) { delete static_cast<TPoint*>(item); }

// Leaves bStale and the array as they are, so a caller that lives on must rebuild or free the
// array afterwards.
void TPointCollection::DeletePoints() {
    for (ccIndex i = 0; i < count; ++i)
        delete static_cast<TPoint*>(items[i]);
    // The pointers are already deleted here, so the list has to forget them before anything else
    // walks it.
    TNSCollection::removeAll();
}

void TPointCollection::FreeArray() {
    std::free(lpPoints);
    lpPoints = nullptr;
    dwPointsSize = 0;
}

// The flag goes up before the base call, so a failed insert costs at most a needless rebuild.
ccIndex TPointCollection::insert(void* item) {
    bStale = 1;
    return TNSCollection::insert(item);
}

ccIndex TPointCollection::Add(TPoint* p) { return insert(p); }

ccIndex TPointCollection::atInsert(ccIndex index, void* item) {
    bStale = 1;
    return TNSCollection::atInsert(index, item);
}

ccIndex TPointCollection::atPut(ccIndex index, void* item) {
    bStale = 1;
    return TNSCollection::atPut(index, item);
}

ccIndex TPointCollection::atRemove(ccIndex index) {
    bStale = 1;
    return TNSCollection::atRemove(index);
}

ccIndex TPointCollection::remove(void* item) {
    bStale = 1;
    return TNSCollection::remove(item);
}

void TPointCollection::removeAll() {
    bStale = 1;
    TNSCollection::removeAll();
}

TPoint* TPointCollection::First() { return count > 0 ? PointAt(0) : nullptr; }

TPoint* TPointCollection::Last() { return count > 0 ? PointAt(ccIndex(count - 1)) : nullptr; }

void TPointCollection::Offset(TPoint* d) {
    if (!d) return;
    // The array can be shorter than the list while it is stale, for instance 3 entries for 5
    // points after two inserts. This bound keeps the loop inside the allocation.
    size_t entries = lpPoints ? dwPointsSize / sizeof(POINT) : 0;
    for (ccIndex i = 0; i < count; ++i) {
        if (TPoint* p = PointAt(i)) p->Add(d);
        if (size_t(i) < entries) {
            lpPoints[i].x = int16_t(lpPoints[i].x + d->x);
            lpPoints[i].y = int16_t(lpPoints[i].y + d->y);
        }
    }
}

POINT* TPointCollection::Physical() {
    if (bStale) Physicalize();
    return lpPoints;
}

void TPointCollection::Physicalize() {
    size_t size = size_t(count > 0 ? count : 0) * sizeof(POINT);
    // The block is kept when the size still fits, so changed coordinates with an unchanged count
    // need no new allocation.
    if (lpPoints && dwPointsSize != size) FreeArray();
    dwPointsSize = uint32_t(size);
    if (!lpPoints && size > 0) lpPoints = static_cast<POINT*>(std::malloc(size));
    if (!lpPoints) {
        // An empty list and a failed allocation both end here, with no array and a size of 0.
        // bStale keeps its value, so a stale array is tried again at the next Physical.
        dwPointsSize = 0;
        return;
    }
    for (ccIndex i = 0; i < count; ++i) {
        TPoint* p = PointAt(i);
        // A null entry still takes a slot, as (0, 0), so array and list indexes stay equal.
        lpPoints[i].x = p ? p->x : 0;
        lpPoints[i].y = p ? p->y : 0;
    }
    bStale = 0;
}

TPointCollection* TPointCollection::Copy() {
    TPointCollection* c = new TPointCollection(limit, delta);
    if (c) c->CopyFrom(this);
    return c;
}

void TPointCollection::CopyFrom(TPointCollection* src) {
    if (!src || src == this) return;
    DeletePoints();
    setLimit(src->limit);
    bool whole = true;
    for (ccIndex i = 0; i < src->count; ++i) {
        TPoint* p = src->PointAt(i);
        TPoint* c = p ? p->Copy() : nullptr;
        // The base insert is called directly because the array is settled once, after the loop. A
        // point the list refuses is still owned here and must be deleted.
        if (!c || TNSCollection::insert(c) < 0) {
            delete c;
            whole = false;
        }
    }
    // This may rebuild the source's array, so copying can change the source's cache though not its
    // points.
    if (src->bStale) src->Physicalize();
    if (!whole || !src->lpPoints) {
        // The copy's own points are the truth when src's array is of no use.
        Physicalize();
        return;
    }
    if (lpPoints && dwPointsSize != src->dwPointsSize) FreeArray();
    dwPointsSize = src->dwPointsSize;
    if (!lpPoints && dwPointsSize > 0) lpPoints = static_cast<POINT*>(std::malloc(dwPointsSize));
    if (dwPointsSize > 0 && lpPoints)
        HugeMemCopy(src->lpPoints, lpPoints, int32_t(dwPointsSize));
    else
        dwPointsSize = 0;
    bStale = 0;
}

void TPointCollection::write(opstream& os) {
    os << int16_t(count) << int16_t(limit) << int16_t(delta);
    if (bStale) Physicalize();
    // The array is used only if its size matches the count exactly, so the loop cannot run past
    // its end.
    if (lpPoints && dwPointsSize == size_t(count) * sizeof(POINT)) {
        for (ccIndex i = 0; i < count; ++i)
            os << lpPoints[i].x << lpPoints[i].y;
        return;
    }
    // No array to be had: the points themselves give the same bytes.
    for (ccIndex i = 0; i < count; ++i) {
        TPoint* p = PointAt(i);
        os << int16_t(p ? p->x : 0) << int16_t(p ? p->y : 0);
    }
}

void* TPointCollection::read(ipstream& is) {
    if (is.fail()) return this;
    DeletePoints();
    int16_t n = 0, aLimit = 0, aDelta = 0;
    is >> n >> aLimit >> aDelta;
    if (is.fail()) return this;
    if (n < 0) {
        is.error(peInvalidFormat);
        return this;
    }
    delta = aDelta > 0 ? aDelta : 0;
    shouldDelete = TRUE;
    FreeArray();
    // The array doubles as the read buffer: it first takes the stored coordinates, then supplies
    // them to the points built below.
    size_t size = size_t(n) * sizeof(POINT);
    if (size > 0) lpPoints = static_cast<POINT*>(std::malloc(size));
    if (size > 0 && !lpPoints) {
        // No room for the array: the list stays empty, and the stored
        // coordinates are passed over so that what follows still reads.
        uint8_t skip[256];
        for (size_t left = size; left > 0 && !is.fail();) {
            // A size of 600 bytes, for example, is passed over in chunks of 256, 256 and 88.
            UINT chunk = UINT(left < sizeof skip ? left : sizeof skip);
            is.freadBytes(skip, chunk);
            left -= chunk;
        }
        setLimit(0);
        return this;
    }
    dwPointsSize = uint32_t(size);
    for (int16_t i = 0; i < n && !is.fail(); ++i)
        is >> lpPoints[i].x >> lpPoints[i].y;
    setLimit(aLimit);
    for (int16_t i = 0; i < n && !is.fail(); ++i) {
        int16_t x = lpPoints[i].x, y = lpPoints[i].y;
        // Only the points get converted values at this stage; the array still holds the stored
        // ones until Physicalize rewrites it.
        if (TSpaceMap::bConvert) {
            TSpaceMap::ConvertWidth(x, &x);
            TSpaceMap::ConvertHeight(y, &y);
        }
        TPoint* p = new TPoint(x, y);
        if (!p) {
            is.error(peNoMemory);
            break;
        }
        if (TNSCollection::insert(p) < 0) {
            delete p;
            is.error(peInvalidFormat);
            break;
        }
    }
    // Copies the converted coordinates back, and shrinks the array to the points really inserted
    // if the loop stopped early.
    Physicalize();
    return this;
}
