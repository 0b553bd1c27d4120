// Logical colours: a red-green-blue colour, an entry of the device palette
// and a user-interface colour of the windowing system.  Each keeps its
// colour reference up to date, so that ports and information contexts read
// it directly.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <object.h>
#include <objstrm.h>

#include "classids.h"

typedef int16_t TPrimaryColor; // row of TColor::Primaries
typedef int16_t TSymSysColor;  // system colour index 0 to 18

enum : int16_t { kPrimaries = 8, kSysColors = 19 };

class TLogColor : public Object, public TStreamable {
public:
    TLogColor() : crColor(0) {}

    classType isA() const override { return logColorClass; }
    const char* nameOf() const override { return "TLogColor"; }
    hashValueType hashValue() const override { return 0; }
    // Equal colour references.
    int isEqual(const Object& test) const override;
    void printOn(std::ostream&) const override {}

    virtual TLogColor* Copy() = 0;
    virtual void SetColorSymbol(TSymSysColor) {}
    virtual void SetCMY(int16_t, int16_t, int16_t) {}
    virtual void SetIndex(uint16_t) {}
    virtual void SetPrimary(TPrimaryColor) {}
    virtual void SetRGB(int16_t, int16_t, int16_t) {}

protected:
    void write(opstream&) override = 0;
    void* read(ipstream&) override = 0;

public:
    const char* StreamClassName() const override { return nameOf(); }

    COLORREF crColor;

    SMARTHEAP_CLASS_NEW
};

class TColor : public TLogColor {
public:
    explicit TColor(TPrimaryColor p);
    TColor(int16_t r, int16_t g, int16_t b);
    explicit TColor(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return colorClass; }
    const char* nameOf() const override { return "TColor"; }

    TLogColor* Copy() override;
    void SetCMY(int16_t c, int16_t m, int16_t y) override;
    void SetPrimary(TPrimaryColor p) override;
    void SetRGB(int16_t r, int16_t g, int16_t b) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual int16_t Yellow() { return int16_t(255 - blue); }
    virtual int16_t Magenta() { return int16_t(255 - green); }
    virtual int16_t Cyan() { return int16_t(255 - red); }
    // The colour reference from the four fields.
    virtual void Physicalize();

    void CopyFrom(TColor* c);
    void SetRed(int16_t r);
    void SetGreen(int16_t g);
    void SetBlue(int16_t b);
    void SetCyan(int16_t c);
    void SetMagenta(int16_t m);
    void SetYellow(int16_t y);
    void SetFlags(uint8_t f);

    int16_t red;
    int16_t green;
    int16_t blue;
    uint8_t flags; // bit 0: the palette entry is animated

    static int16_t Primaries[kPrimaries][3];

    SMARTHEAP_CLASS_NEW
};

class TIndexColor : public TLogColor {
public:
    explicit TIndexColor(uint16_t index);
    explicit TIndexColor(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return indexColorClass; }
    const char* nameOf() const override { return "TIndexColor"; }

    TLogColor* Copy() override;
    void SetIndex(uint16_t index) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual uint16_t Index() { return LOWORD(crColor); }

    void CopyFrom(TIndexColor* c);

    SMARTHEAP_CLASS_NEW
};

class TSystemColor : public TLogColor {
public:
    explicit TSystemColor(TSymSysColor s);
    explicit TSystemColor(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return systemColorClass; }
    const char* nameOf() const override { return "TSystemColor"; }

    TLogColor* Copy() override;
    void SetColorSymbol(TSymSysColor s) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    // The current colour of the symbol's index.
    virtual void Physicalize();
    virtual int16_t Red() { return GetRValue(crColor); }
    virtual int16_t Green() { return GetGValue(crColor); }
    virtual int16_t Blue() { return GetBValue(crColor); }
    virtual int16_t Yellow() { return int16_t(255 - Blue()); }
    virtual int16_t Magenta() { return int16_t(255 - Green()); }
    virtual int16_t Cyan() { return int16_t(255 - Red()); }

    void CopyFrom(TSystemColor* c);

    // Reads the windowing system's current colours into Colors.
    static void InitColors();

    TSymSysColor symbol;

    static int16_t Indices[kSysColors];
    static COLORREF Colors[kSysColors];

    SMARTHEAP_CLASS_NEW
};
