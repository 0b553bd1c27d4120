// Pictures: display lists of graphics that are shapes themselves, so they
// nest.  The first item is drawn first (bottom), the last one last (top).
// A selection refers to the items of another picture without owning them.
#pragma once

#include "shapes.h"

class TSubpicture;

// A test answers an int for (item, data); an action answers nothing.
typedef int16_t (*TGraphicTest)(TGraphic* g, void* data);
typedef void (*TGraphicAction)(TGraphic* g, void* data);

class TPicture : public TShape {
public:
    TPicture(TToolConstruct tc, int32_t limit, int32_t delta);
    explicit TPicture(StreamableInit);
    static TStreamable* build();
    // Frees the items it owns and releases the array.
    ~TPicture() override;

    classType isA() const override { return pictureClass; }
    const char* nameOf() const override { return "TPicture"; }

    TPicture* Copy() override;

    // The rectangle follows the items.
    void SetOrigin(TPoint*) override {}
    void SetCorner(TPoint*) override {}
    void SetTop(int16_t) override {}
    void SetLeft(int16_t) override {}
    void SetBottom(int16_t) override {}
    void SetRight(int16_t) override {}
    void SetRadial(TPoint*) override {}
    void Offset(TPoint* d) override;
    void Scale(int16_t sx, int16_t sy) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    void ReadItems(ipstream& is);

public:
    void SetTextPen(TTextPen* t) override;
    void GetBoundsRegion(TRegion& region) override;
    void GetFastRegion(TRegion& region) override;
    void Invalidate(TPort* port) override;
    void FastDraw(TPort* port) override;
    void Draw(TPort* port) override;
    void Redraw(TPort* port) override;
    void AsText(char* buffer, uint16_t size) override;
    uint16_t TextLength() override;

    virtual TGraphic* ValidGraphic(TGraphic* g, int16_t report);
    virtual void AlignVCenter();
    virtual void AlignHCenter();
    virtual void AlignTop();
    virtual void AlignLeft();
    virtual void AlignBottom();
    virtual void AlignRight();
    virtual void FixBounds(TGraphic* g);
    virtual void FindBounds();
    virtual int16_t ChooseThat(TGraphicTest test, TSubpicture& selection, void* data);
    virtual void BringFront(TGraphic* g);
    virtual void SendBack(TGraphic* g);
    virtual TGraphic* FindWithId(int16_t id);
    virtual TGraphic* At(int32_t i);
    virtual int32_t IndexOf(TGraphic* g);
    virtual int16_t AtInsert(int32_t i, TGraphic* g);
    virtual int16_t AtPut(int32_t i, TGraphic* g);
    virtual int16_t AtReplace(int32_t i, TGraphic* g);
    virtual int16_t AtRemove(int32_t i);
    virtual int16_t AtFree(int32_t i);
    virtual int16_t Add(TGraphic* g);
    virtual int16_t FastAdd(TGraphic* g);
    virtual int16_t Remove(TGraphic* g);
    virtual int16_t RemoveAll();
    virtual int16_t Free(TGraphic* g);
    virtual int16_t FreeItem(TGraphic* g);
    virtual int16_t FreeAll();
    virtual int16_t SetLimit(int32_t n);
    virtual TGraphic* First();
    virtual TGraphic* FirstThat(TGraphicTest test, void* data);
    virtual TGraphic* Last();
    virtual TGraphic* LastThat(TGraphicTest test, void* data);
    virtual TGraphic* Next(TGraphic* g);
    virtual TGraphic* NextThat(TGraphic* g, TGraphicTest test, void* data);
    virtual TGraphic* Previous(TGraphic* g);
    virtual TGraphic* PreviousThat(TGraphic* g, TGraphicTest test, void* data);
    virtual int16_t ForEach(TGraphicAction action, void* data);
    virtual int16_t ForEachBackwards(TGraphicAction action, void* data);
    virtual TGraphic* ThatContains(TPoint* p);
    virtual TGraphic* NextContains(TPoint* p, TGraphic* g);
    virtual TGraphic* PreviousContains(TPoint* p, TGraphic* g);

    void CopyFrom(TPicture* source);

    // The size of the array stays below this many entries.
    static constexpr int32_t kMaxLimit = 1073741820;

    int32_t count;
    BOOL ownsItems;
    int32_t limit;
    int32_t delta;
    HGLOBAL hItems;   // the moveable block of the array, 0 while none
    TGraphic** items; // locked in hItems; entries 0 to count - 1 valid

    SMARTHEAP_CLASS_NEW

protected:
    // Whether g sits in the list anywhere but at index skip.
    bool HeldElsewhere(TGraphic* g, int32_t skip);
    // Frees g unless the list still holds it.
    int16_t FreeUnlessHeld(TGraphic* g);
    // Deletes the array block.
    void ReleaseArray();
};

class TSubpicture : public TPicture {
public:
    TSubpicture(TToolConstruct tc, int32_t limit, int32_t delta);
    explicit TSubpicture(StreamableInit);
    static TStreamable* build();
    // A selection's items belong to another picture.
    ~TSubpicture() override;

    classType isA() const override { return subpictureClass; }
    const char* nameOf() const override { return "TSubpicture"; }

    TSubpicture* Copy() override;
    int16_t FreeItem(TGraphic*) override { return 0; }

    void CopyFrom(TSubpicture* source);

    SMARTHEAP_CLASS_NEW
};
