// Drawing ports: the logical drawing state (pen, brush, text pen, palette and
// coordinate space) and, while the port is tied to a window, a bitmap, a
// printer or the screen, the device context into which it realises that
// state.  Shapes draw themselves through the port's operation for their
// class.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <object.h>
#include <objstrm.h>

#include "classids.h"
#include "symtab.h"

class TBitmap;
class TBrush;
class TEllipse;
class TEllipticalArc;
class TGPrinter;
class TGWindow;
class TGraphic;
class TGraphSpace;
class TIcon;
class TLabel;
class TLine;
class TLogBitmap;
class TMathRect;
class TPalette;
class TPen;
class TPicture;
class TPie;
class TPoint;
class TPolygon;
class TPolyline;
class TPolyshape;
class TPortIC;
class TRectangle;
class TRegion;
class TRoundRect;
class TTextPen;

class TLogPort : public Object, public TStreamable {
public:
    // Default tools in the system's window colours, a pixel space.
    TLogPort();
    explicit TLogPort(StreamableInit);
    // A port still associated must have been dissociated by the most
    // derived class's destructor.
    ~TLogPort() override;

    classType isA() const override { return logPortClass; }
    const char* nameOf() const override { return "TLogPort"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    virtual TLogPort* Copy() = 0;
    // While an update rectangle exists, whether g shows in it.
    virtual BOOL ShouldDraw(TGraphic* g);
    // Each keeps a copy of its argument and realises it while associated;
    // null and the null tools are ignored.
    virtual void SetSpace(TGraphSpace* s);
    virtual void SetBrush(TBrush* b);
    virtual void SetPen(TPen* p);
    virtual void SetTextPen(TTextPen* t);
    // Null leaves the port without a palette.
    virtual void SetPalette(TPalette* p);
    virtual void SetSystemColors();
    virtual void Dissociate() = 0;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual void SetPhysicalPen() = 0;
    virtual void SetPhysicalBrush() = 0;
    virtual void SetPhysicalSpace() = 0;
    virtual void SetPhysicalPalette() = 0;
    virtual void SetPhysicalTextPen() = 0;
    const char* StreamClassName() const override { return nameOf(); }

    void CopyFrom(TLogPort* p);
    BOOL IsAssociated() const { return pAssociated != nullptr; }

    Object* pAssociated; // window, bitmap, printer or the screen's stand-in
    TPen* pen;
    TBrush* brush;
    TTextPen* textPen;
    TMathRect* updateRect; // world coordinates; only while painting
    TPalette* palette;
    TGraphSpace* space;

    SMARTHEAP_CLASS_NEW

private:
    TLogPort(const TLogPort&) = delete;
    TLogPort& operator=(const TLogPort&) = delete;
    void MakeDefaultTools();
};

// What a port is associated with.
enum : int16_t { pkNone = 0, pkWindow = 1, pkBitmap = 2, pkPrinter = 3, pkScreen = 4 };

class TPort : public TLogPort {
public:
    TPort();
    explicit TPort(StreamableInit);
    static TStreamable* build();
    ~TPort() override;

    classType isA() const override { return portClass; }
    const char* nameOf() const override { return "TPort"; }

    TPort* Copy() override;
    void Dissociate() override;

protected:
    void* read(ipstream& is) override;

public:
    void SetPhysicalPen() override;
    void SetPhysicalBrush() override;
    void SetPhysicalSpace() override;
    void SetPhysicalPalette() override;
    void SetPhysicalTextPen() override;

    // Each association answers 1 on success, 0 on failure.
    virtual BOOL Associate(TGWindow* w);
    virtual BOOL AssociateScreen();
    virtual void DissociateScreen();
    virtual void Paint(TGWindow* w);
    virtual void DrawArc(TEllipticalArc* a);
    virtual void DrawEllipse(TEllipse* e);
    virtual void DrawGrid();
    virtual void DrawLine(TLine* l);
    virtual void DrawPie(TPie* p);
    virtual void DrawPolygon(TPolygon* p);
    virtual void DrawPolyline(TPolyline* p);
    virtual void DrawRect(TRectangle* r);
    virtual void DrawRegion(TRegion* r);
    virtual void DrawRoundRect(TRoundRect* r);
    virtual void GetUpdateRect(TMathRect& r);
    virtual void SetUpdateRect(TMathRect* r);
    virtual void SetUpdateRegion(TGraphic* g);
    virtual void ExcludeUpdateRegion(TGraphic* g);
    virtual void ExcludeUpdateRect(TMathRect* r);
    virtual void InvalidateRectangle(TMathRect* r, int16_t erase);
    virtual void InvalidateRegion(TRegion* r, int16_t erase);
    virtual void InvertRectangle(TMathRect* r);
    virtual void InvertRegion(TRegion* r);
    virtual BOOL ToClipboard(TGraphic* g);
    virtual BOOL FromClipboard(TGraphSpace& s, TPicture& p);
    virtual BOOL FromClipboard(TBitmap& b);
    virtual BOOL FromClipboard(TLabel& l);
    // A picture stored as a resource of type "VGC" of the application.
    BOOL LoadGResource(const char* name, TGraphSpace& s, TPicture& p);
    BOOL LoadGResource(int16_t id, TGraphSpace& s, TPicture& p);
    virtual void AnimateGPalette(TPalette* p, int16_t index, int16_t start, int16_t count);
    virtual BOOL Associate(TLogBitmap* b);
    virtual BOOL Associate(TGPrinter* p);
    virtual void DrawBitmap(TBitmap* b);
    virtual void DrawGIcon(TIcon* i);
    virtual void DrawText(TLabel* l);
    virtual void InvalidateText(TLabel* l, int16_t erase);
    virtual void FixText(TLabel* l);
    virtual void SnapShot(TMathRect* r, TBitmap& b);
    virtual void Scroll(TPoint* origin, TGWindow* w, TMathRect& mapping);
    virtual void DissociateBitmap();
    virtual void DissociatePrinter();
    virtual void DissociateWindow();
    // Realises the whole logical state on a new device context.
    virtual void Setup();
    // Puts the stock objects back and deletes the port's own.
    virtual void Cleanup();

    void CopyFrom(TPort* p);

    // Device objects made from logical tools; the caller deletes them.
    static HBRUSH AsPhysicalBrush(HDC dc, TBrush* b);
    static HFONT AsPhysicalFont(TTextPen* t);
    static HCURSOR AsPhysicalCursor(TSymCursor c);
    static HRGN AsPhysicalRegion(TRegion* r);
    static HRGN AsRectRegion(TMathRect* r);
    static HRGN AsEllipticalRegion(TGraphic* g);
    static HRGN AsRoundRectRegion(TGraphic* g);
    static HRGN AsPolyRegion(TPolyshape* p);
    static BOOL PointInRegion(TRegion* r, TPoint* p);
    // The display's size in pixels and millimetres; also sets the default
    // text height from the display's font.
    static void GetDisplayMetrics(TPoint& pixels, TPoint& millimetres);

    // The symbol tables.
    static int16_t LineStyles[kLineStyles];
    static int16_t BrushPatterns[kBrushPatterns];
    static LPCSTR BrushNames[kBrushPatterns];
    static int16_t SymFonts[kSymFonts];
    static LPCSTR FontNames[kSymFonts];
    static LPCSTR SymCursors[kSymCursors];
    // Names from pictures and windows for the user parts of the tables.
    static void AddBrushPattern(TBrushPattern p, LPCSTR name);
    static void AddBrushPattern(TBrushPattern p, int16_t id);
    static void AddSymCursor(TSymCursor c, LPCSTR name);
    static void AddSymCursor(TSymCursor c, int16_t id);
    // Answers in *s the symbol of face; *s must be a user symbol on entry.
    static void AddSymFont(TSymFont* s, LPCSTR face);
    static void AddSymFont(TSymFont* s, int16_t id);

    // The mode tables.
    static int16_t TransModes[3];
    static int16_t ComboModes[kComboModes];
    static DWORD ROP3ComboModes[kComboModes];
    static int16_t ROP2ToROP3[kComboModes];
    static UINT GClipFormat;

    static TPortIC* pScreenIC;

    HDC hdc;
    HBRUSH hPhysBrush; // the frame brush of DrawRegion
    HPALETTE hPhysPalette;
    int16_t kind; // pkNone ... pkScreen
    // 1 while the context holds an object the port must not delete.
    int16_t bStockPen;
    int16_t bStockBrush;
    int16_t bStockFont;
    int16_t bStockPalette;

    SMARTHEAP_CLASS_NEW

protected:
    // What a paint changes on the port, kept to be put back after it.
    struct TPaintSave {
        Object* pAssociated;
        int16_t kind;
        HDC hdc;
        HBRUSH hPhysBrush;
        HPALETTE hPhysPalette;
        int16_t bStock[4];
    };
    // The steps of a paint around the window's own calls: the association
    // is kept and the window made the associated object; the port is set up
    // on the paint context with an update rectangle from rcPaint (device
    // coordinates); after the window has drawn and the port is cleaned up,
    // the association is put back with its stock flags and physical objects.
    void PaintBegin(Object* window, TPaintSave& save);
    void PaintOn(HDC dc, const RECT& rcPaint);
    void PaintEnd(const TPaintSave& save);
    // The outline width and height of DrawRegion, in world units.
    void RegionFrame(int16_t& width, int16_t& height);
    // The rectangle of the associated device, in device coordinates; FALSE
    // when the association gives none.
    BOOL AssociatedDisplayRect(RECT& r);

private:
    // Selects obj into the pen, brush or font slot; the object that comes
    // back is deleted when the slot held one of the port's own.  FALSE when
    // the context took nothing (obj is then deleted when it was own).
    BOOL SelectInto(int16_t& stockFlag, HGDIOBJ obj, BOOL own);
};

// ---- picture exchange ----
// The 130-byte header that starts a picture in a stream of the host's own,
// followed by the space and the picture as object pointers.  Reading answers
// 1 for a valid header; writing answers the bytes written.
extern "C" BOOL FAR PASCAL READGSTREAMHEADER(ipstream& is, char FAR* header);
extern "C" int16_t FAR PASCAL WRITEGSTREAMHEADER(opstream& os);
