// The drawing tools: pens for lines and outlines, brushes for interiors,
// text pens for text, and palettes.  They hold numbers, symbols and colours
// of their own; the ports make device objects from them when they draw.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <nscoll.h>
#include <object.h>
#include <objstrm.h>

#include "color.h"
#include "symtab.h"

class TPen : public Object, public TStreamable {
public:
    // A copy of colour, or black for null.
    explicit TPen(TLogColor* colour);
    explicit TPen(StreamableInit);
    static TStreamable* build();
    ~TPen() override;

    classType isA() const override { return penClass; }
    const char* nameOf() const override { return "TPen"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    virtual TPen* Copy();
    // Keeps a copy; null changes nothing.
    virtual void SetColor(TLogColor* c);

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    const char* StreamClassName() const override { return nameOf(); }

    void CopyFrom(TPen* p);

    int16_t width; // world units
    TLogColor* color;
    TLineStyle style;
    TComboMode combo;
    int16_t trans; // 1 transparent, else opaque

    SMARTHEAP_CLASS_NEW

private:
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;
};

class TBrush : public Object, public TStreamable {
public:
    // A copy of colour, or white for null.
    explicit TBrush(TLogColor* colour);
    explicit TBrush(StreamableInit);
    static TStreamable* build();
    ~TBrush() override;

    classType isA() const override { return brushClass; }
    const char* nameOf() const override { return "TBrush"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    virtual TBrush* Copy();
    virtual void SetColor(TLogColor* c);

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    const char* StreamClassName() const override { return nameOf(); }

    void CopyFrom(TBrush* b);

    TLogColor* color;
    TBrushPattern pattern;

    SMARTHEAP_CLASS_NEW

private:
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;
};

// Style bits of a text pen.
enum : uint16_t { tsBold = 1, tsItalic = 2, tsStrikeOut = 4, tsUnderline = 8 };

class TTextPen : public Object, public TStreamable {
public:
    // Copies of the colours, or black on white for nulls.
    TTextPen(TLogColor* colour, TLogColor* back);
    explicit TTextPen(StreamableInit);
    static TStreamable* build();
    ~TTextPen() override;

    classType isA() const override { return textPenClass; }
    const char* nameOf() const override { return "TTextPen"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    virtual TTextPen* Copy();
    virtual uint16_t SetStyle(uint16_t s);
    // 1 when every bit of s is set.
    virtual BOOL HasStyle(uint16_t s);
    virtual void SetColor(TLogColor* c);
    virtual int16_t SetHeight(int16_t h);
    virtual TSymFont SetFont(TSymFont f);
    virtual void SetBackColor(TLogColor* c);

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    const char* StreamClassName() const override { return nameOf(); }

    void CopyFrom(TTextPen* t);

    TLogColor* color;
    TLogColor* backColor;
    uint16_t style;
    int16_t height; // world units
    TSymFont font;
    int16_t extra;    // carried along, never interpreted
    int16_t trans;    // 1 transparent, else opaque on the background colour
    int16_t bChanged; // a label must measure its text again

    static int16_t StdHeight;
    // Set by the host while it reads pictures of an older version: face
    // names are then not registered, and each pen read is listed here.
    static BOOL bOldVersion;
    static TNSCollection* pOldCollection;

    SMARTHEAP_CLASS_NEW

private:
    TTextPen(const TTextPen&) = delete;
    TTextPen& operator=(const TTextPen&) = delete;
};

// A list of colours with the logical palette made from them.
class TPalette : public TNSCollection, public TStreamable {
public:
    TPalette(ccIndex aLimit, ccIndex aDelta);
    explicit TPalette(StreamableInit);
    static TStreamable* build();

    ccIndex insert(void* item) override;
    void freeItem(void* item) override;
    ~TPalette() override;
    virtual TPalette* Copy();
    // Takes c over; its index, or -1.
    virtual ccIndex Add(TColor* c);
    virtual void SetAnimateFlag(ccIndex i, BOOL on);
    // The logical palette, rebuilt first when stale; null when none.
    virtual LOGPALETTE* Physical();
    virtual void Physicalize();

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual ccIndex atRemove(ccIndex index);
    virtual ccIndex atInsert(ccIndex index, void* item);
    virtual ccIndex atPut(ccIndex index, void* item);
    virtual ccIndex remove(void* item);
    virtual void removeAll();
    virtual classType isA() const { return paletteClass; }
    virtual const char* nameOf() const { return "TPalette"; }
    const char* StreamClassName() const override { return nameOf(); }

    void CopyFrom(TPalette* p);
    TLogColor* ColorAt(ccIndex index) const { return static_cast<TLogColor*>(at(index)); }

    LOGPALETTE* lpPalette;
    uint16_t wSize; // bytes
    int16_t bStale;

    SMARTHEAP_CLASS_NEW

private:
    void DeleteColors();
    void FreeBlock();
};
