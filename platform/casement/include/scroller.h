// Scrolling a window's client area in units, through its scroll bars, the
// mouse dragged outside it, or the program.
#pragma once

#include <windows.h>

#include <object.h>
#include <objstrm.h>

#include "module.h"

class TWindow;

class TScroller : public Object, public TStreamable {
public:
    // Positions run from 0 to the range, in units of XUnit by YUnit pixels.
    TScroller(TWindow* TheWindow, int16_t TheXUnit, int16_t TheYUnit, int32_t TheXRange,
              int32_t TheYRange);
    explicit TScroller(StreamableInit);
    ~TScroller() override;

    classType isA() const override { return scrollerClass; }
    const char* nameOf() const override { return "TScroller"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}
    const char* StreamClassName() const override { return "TScroller"; }

    // Virtual operations, in their slot order.
    virtual void SetUnits(int16_t TheXUnit, int16_t TheYUnit);
    // The page from the client area: whole units that fit, at least 1.
    virtual void SetPageSize();
    virtual void SetSBarRange();
    virtual void SetRange(int32_t TheXRange, int32_t TheYRange);
    // Moves the paint context's origin to the scrolled position.
    virtual void BeginView(HDC PaintDC, PAINTSTRUCT& PaintInfo);
    virtual void EndView();
    virtual void VScroll(WORD ScrollRequest, int16_t ThumbPos);
    virtual void HScroll(WORD ScrollRequest, int16_t ThumbPos);
    virtual void ScrollTo(int32_t X, int32_t Y);
    virtual void ScrollBy(int32_t Dx, int32_t Dy);
    // Scrolls towards the mouse while it is outside the client area.
    virtual void AutoScroll();
    // Whether the rectangle, in units, shows in the client area.
    virtual BOOL IsVisibleRect(int32_t X, int32_t Y, int16_t XExt, int16_t YExt);

    TWindow* Window;
    int32_t XPos, YPos;
    int32_t XRange, YRange;
    int16_t XUnit, YUnit;
    int16_t XLine, YLine;
    int16_t XPage, YPage;
    BOOL AutoMode;
    BOOL TrackMode;
    BOOL AutoOrg;
    BOOL HasHSBar;
    BOOL HasVSBar;

    SMARTHEAP_CLASS_NEW

protected:
    // Scroll-bar positions hold 16 bits: longer ranges are scaled.
    int16_t XScrollValue(int32_t ARangeUnit) const;
    int16_t YScrollValue(int32_t ARangeUnit) const;
    int32_t XRangeValue(int16_t AScrollUnit) const;
    int32_t YRangeValue(int16_t AScrollUnit) const;

    void* read(ipstream& is) override;
    void write(opstream& os) override;

private:
    TScroller(const TScroller&) = delete;
    TScroller& operator=(const TScroller&) = delete;
};
