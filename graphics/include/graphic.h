// The root of everything drawable: a rectangle in world coordinates with an
// identifier, flags, a parent and three drawing tools, that draws itself
// through a port and stores itself in an object stream.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <objstrm.h>

#include "mathrect.h"
#include "tools.h"

class TBitmap;
class TGraphSpace;
class TPolymark;
class TPort;
class TRegion;

// The last argument of every shape's constructor: 0 gives the shape default
// tools, anything else leaves it the null tools.
typedef int16_t TToolConstruct;

// Which tools a graphic shares instead of owning.
enum : uint16_t {
    gsSharedPen = 1,
    gsSharedBrush = 2,
    gsSharedTextPen = 4,
    gsShareWithCopies = 8, // copies may share this graphic's tools
};

class TGraphic : public TMathRect {
public:
    TGraphic(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    explicit TGraphic(StreamableInit);
    // Deletes the tools it owns.
    ~TGraphic() override;

    classType isA() const override { return graphicClass; }
    const char* nameOf() const override { return "TGraphic"; }

    TGraphic* Copy() override;
    // Whether p lies on the graphic itself, not only in its bounds.
    BOOL Contains(TPoint* p) override;
    BOOL ContainedInRect(TMathRect* r) override;
    BOOL VisibleInRect(TMathRect* r) override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual void SetPen(TPen*) {}
    virtual void SetBrush(TBrush*) {}
    virtual void SetTextPen(TTextPen*) {}
    virtual void MarkCorners(TPolymark& marks);
    virtual void Mark(TPolymark& marks);
    virtual void GetBoundsRegion(TRegion& region);
    virtual void GetFastRegion(TRegion& region);
    // A GDI region of the graphic; the caller deletes it.
    virtual HRGN AsPhysicalRegion();
    virtual void AlignToGrid(TGraphSpace* space);
    virtual void Invert(TPort* port);
    virtual void Invalidate(TPort* port);
    virtual void FastDraw(TPort* port);
    virtual void Draw(TPort*) {}
    virtual void Redraw(TPort* port);
    // Renders the graphic into bitmap; 1 when it got pixels.
    virtual BOOL AsBitmap(TPort* port, int16_t mode, TBitmap& bitmap);
    virtual void AsText(char* buffer, uint16_t size);
    virtual uint16_t TextLength() { return 0; }
    // Climbs to the outermost graphic; 0 where there is no parent.
    virtual int16_t Notify(int16_t code, void* data);

    void CopyFrom(TGraphic* source);
    TGraphic* SetParent(TGraphic* p) { return parent = p; }
    TGraphic* GetParent() const { return parent; }

    static TPen* NullPen;
    static TBrush* NullBrush;
    static TTextPen* NullTextPen;
    static BOOL bDeepCopy;

    uint16_t flags;  // the host's; stored
    uint16_t wUser1; // the host's; copied, not stored
    uint16_t wUser2;
    uint16_t wShare;   // gsShared... bits
    uint32_t dwUser1;  // the host's; neither copied nor stored
    uint32_t dwUser2;  // the host's; copied, not stored
    int16_t wUser3;    // 1 from construction and reading; the host's
    TGraphic* parent;  // not owned
    TPen* pen;         // NullPen for none
    TBrush* brush;     // NullBrush for none
    TTextPen* textPen; // NullTextPen for none
    int16_t id;

    SMARTHEAP_CLASS_NEW

protected:
    // Deletes the tools owned and puts the null tools in their place.
    void ReleaseTools();
    // Owned unless a null tool or shared.
    bool OwnsPen() const { return pen && pen != NullPen && !(wShare & gsSharedPen); }
    bool OwnsBrush() const { return brush && brush != NullBrush && !(wShare & gsSharedBrush); }
    bool OwnsTextPen() const {
        return textPen && textPen != NullTextPen && !(wShare & gsSharedTextPen);
    }
    // The tool rule for the text pen: a copy of t (the null text pen for
    // none); while copies share this graphic's tools the shared pen takes
    // t's values in place, or becomes a copy of t while it is the null one.
    void KeepTextPen(TTextPen* t);
    // Before a shared pen or brush is written, it becomes the graphic's own.
    void MakePenPrivate();
    void MakeBrushPrivate();
    // Writes the pen as a pointer (null for NullPen); reads it back.
    void WritePen(opstream& os);
    void ReadPen(ipstream& is);
};
