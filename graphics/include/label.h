// Text labels and icons: graphics that hold a string measured on a device,
// or an icon resource of the system icon size.
#pragma once

#include "graphic.h"

class TGraphSpace;
class TPicture;
class TPortIC;
class TPrinterIC;

class TLabel : public TGraphic {
public:
    // Origin and corner at (x, y); tc 0 gives a default text pen.
    TLabel(int16_t x, int16_t y, const char* text, TToolConstruct tc);
    explicit TLabel(StreamableInit);
    static TStreamable* build();
    ~TLabel() override;

    classType isA() const override { return labelClass; }
    const char* nameOf() const override { return "TLabel"; }

    TLabel* Copy() override;
    // The text keeps its size: only the rectangle and the height scale.
    void Scale(int16_t sx, int16_t sy) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void SetTextPen(TTextPen* t) override;
    void Invalidate(TPort* port) override;
    void FastDraw(TPort* port) override;
    void Draw(TPort* port) override;
    void Redraw(TPort* port) override;
    // At most size characters, terminated only when shorter.
    void AsText(char* buffer, uint16_t size) override;
    uint16_t TextLength() override;

    // One label per line of the text, each added to picture.
    virtual void AsMultilineText(TPicture& picture);
    // Measures the text without a port, on the printer's or the screen's
    // information context.
    virtual void CalcCorner(TGraphSpace* space);
    // Where the next line starts below this one.
    virtual void GetNextLinePos(TPoint& p);
    // 1 while the label must be measured before it is drawn.
    virtual BOOL IsModified();
    virtual void SetText(const char* s);
    // The measured size: corner = origin + size.
    virtual void FixSize(TPoint* size);

    void CopyFrom(TLabel* other);

    // The printer's information context while a print job runs or text is
    // measured for a printer; null otherwise.
    static TPrinterIC* PrinterIC;
    // The shared screen information context, fetched by the constructors
    // while it is still null.
    static TPortIC* pScreenIC;
    // Each answers 0.
    static int16_t GetPrinterIC();
    static int16_t GetPrinterIC(char* device, char* driver, char* port);
    static int16_t ReleasePrinterIC();

    char* text; // owned; null for none

    SMARTHEAP_CLASS_NEW

private:
    // Corner = origin.
    void Unmeasure();
    static void FetchScreenIC();
};

class TIcon : public TGraphic {
public:
    // The rectangle runs from (x, y) over the system icon size.
    TIcon(int16_t x, int16_t y, const char* name);
    TIcon(int16_t x, int16_t y, int id);
    explicit TIcon(StreamableInit);
    static TStreamable* build();
    ~TIcon() override;

    classType isA() const override { return iconClass; }
    const char* nameOf() const override { return "TIcon"; }

    TIcon* Copy() override;
    // An icon moves as a whole and keeps the system icon size.
    void SetOrigin(TPoint* p) override;
    void SetCorner(TPoint*) override {}
    void Scale(int16_t, int16_t) override {}

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    void Draw(TPort* port) override;

    // An integer identifier (high word 0) or a name, of which the icon
    // keeps its own copy.
    virtual void SetResourceId(const char* r);
    virtual void SetResourceId(int id);

    void CopyFrom(TIcon* other);

    // The system icon size, set when the library starts.
    static TPoint* StdSize;

    LPCSTR resource; // an identifier, an owned name, or null

    SMARTHEAP_CLASS_NEW

private:
    void ReleaseName();
};
