// An owned list of points, with a cached array of them in the form the
// drawing calls take.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <nscoll.h>
#include <objstrm.h>

#include "point.h"

class TPointCollection : public TNSCollection, public TStreamable {
public:
    TPointCollection(ccIndex aLimit, ccIndex aDelta);
    explicit TPointCollection(StreamableInit);
    static TStreamable* build();

    ccIndex insert(void* item) override;
    // Deletes an owned point.
    void freeItem(void* item) override;

    // Frees the array and deletes the points.
    ~TPointCollection() override;
    virtual TPointCollection* Copy();
    virtual ccIndex Add(TPoint* p);
    virtual TPoint* First();
    virtual TPoint* Last();
    // Moves every point, and the array with them.
    virtual void Offset(TPoint* d);
    // The array, rebuilt first when the points changed; null when none.
    virtual POINT* Physical();
    virtual void Physicalize();
    virtual ccIndex atRemove(ccIndex index);
    virtual ccIndex atInsert(ccIndex index, void* item);
    virtual ccIndex atPut(ccIndex index, void* item);
    virtual ccIndex remove(void* item);
    virtual void removeAll();

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual classType isA() const { return pointCollectionClass; }
    virtual const char* nameOf() const { return "TPointCollection"; }
    const char* StreamClassName() const override { return nameOf(); }

    void CopyFrom(TPointCollection* src);
    TPoint* PointAt(ccIndex index) const { return static_cast<TPoint*>(at(index)); }

    POINT* lpPoints;
    uint32_t dwPointsSize;
    int16_t bStale;

    SMARTHEAP_CLASS_NEW

private:
    void DeletePoints();
    void FreeArray();
};
