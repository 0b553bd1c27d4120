// The graphics window: a window that shows one picture in a coordinate
// space through a drawing port, hands the mouse to its operations in world
// coordinates and keeps a symbolic cursor; and the scroller that scrolls it
// through the port in world units.
#pragma once

#include <windows.h>

#include <scroller.h>
#include <window.h>

#include "classids.h"
#include "symtab.h"

class TBrush;
class TGraphSpace;
class TIcon;
class TMathRect;
class TPicture;
class TPoint;
class TPort;

class TGWindow : public TWindow {
public:
    TGWindow(TWindowsObject* parent, LPCSTR title);
    explicit TGWindow(StreamableInit);
    static TStreamable* build();
    // Deletes picture, space, port, brush and icon.
    ~TGWindow() override;

    classType isA() const override { return gWindowClass; }
    const char* nameOf() const override { return "TGWindow"; }
    const char* StreamClassName() const override { return "TGWindow"; }

    // The port lets go of the window before it goes.
    void ShutDownWindow() override;
    // The window draws its own icon and sets its own cursor.
    void GetWindowClass(WNDCLASS& AWndClass) override;
    LPSTR GetClassName() override;

protected:
    void write(opstream& os) override;
    void* read(ipstream& is) override;

public:
    virtual void Invalidate();
    // The client area, in display coordinates.
    virtual void GetDisplayRect(TMathRect& r);
    virtual void GetPhysicalOffset(TPoint& p);
    // Shows the world from offset on.
    virtual void Scroll(TPoint* offset);
    // Each keeps a copy; a null brush or icon removes it, a null picture,
    // port or space is ignored.
    virtual void SetBrush(TBrush* b);
    // Resizes and repaints even when the rectangle is the current one.
    virtual void SetClientRect(TMathRect* r);
    virtual void SetIcon(TIcon* i);
    virtual void SetPicture(TPicture* p);
    virtual void SetPort(TPort* p);
    virtual void SetSpace(TGraphSpace* s);
    // The mouse in world coordinates.
    virtual void GetGCursorPos(TPoint& p);
    virtual void SetGCursorPos(TPoint* p);
    // Keeps the mouse inside a world rectangle until FreeCursor.
    virtual void FenceCursor(TMathRect* r);
    virtual void FreeCursor();
    // For derived windows: the mouse in world coordinates and the key state.
    virtual void MouseDown(TPoint* p, WORD keys);
    virtual void MouseDrag(TPoint* p, WORD keys);
    virtual void MouseUp(TPoint* p, WORD keys);
    virtual void MouseMove(TPoint* p, WORD keys);
    // What the port's paint draws: the picture, or the icon when minimised.
    virtual void GPaint(TPort* port, TMathRect* update);
    virtual void PaintIcon(TPort* port, TMathRect* update);
    // The device context a port associated with the window draws on.
    virtual HDC AttachPort();
    virtual void DetachPort(HDC dc);

    void SetGCursor(TSymCursor c);

    void WMEraseBkgnd(TMessage& Msg);
    void WMLButtonDown(TMessage& Msg);
    void WMLButtonUp(TMessage& Msg);
    void WMMouseMove(TMessage& Msg);
    void WMPaletteChanged(TMessage& Msg);
    void WMPaint(TMessage& Msg);
    void WMQueryDragIcon(TMessage& Msg);
    void WMQueryNewPalette(TMessage& Msg);
    void WMSysColorChange(TMessage& Msg);

    TPort* port;
    TPicture* picture;
    TGraphSpace* space;
    TSymCursor cursor;
    TBrush* brush; // null: the class background
    TIcon* icon;   // shown when minimised; null: the application's
    int16_t buttonDown;

    SMARTHEAP_CLASS_NEW

private:
    // Realises the port's palette on the window; the entries changed.
    UINT RealizeGPalette();
    // The mouse position of a message in world coordinates.
    void MessageToWorld(const TMessage& Msg, TPoint& p);
    BOOL ClassHasCursor();
    void ShowCursorOf(TSymCursor c);

    DECLARE_RESPONSE_TABLE(TGWindow);
};

class TGScroller : public TScroller {
public:
    TGScroller(TWindow* window, int16_t xUnit, int16_t yUnit, int32_t xRange, int32_t yRange);
    explicit TGScroller(StreamableInit);
    static TStreamable* build();

    classType isA() const override { return gScrollerClass; }
    const char* nameOf() const override { return "TGScroller"; }
    const char* StreamClassName() const override { return "TGScroller"; }

    // The page in world units of the window's space.
    void SetPageSize() override;
    // Scrolls through the window's port; small moves are painted at once.
    void ScrollTo(int32_t x, int32_t y) override;
    // The further the mouse is outside, the faster: a line to a page a call.
    void AutoScroll() override;

    SMARTHEAP_CLASS_NEW

private:
    TGWindow* GWindow() const;
    // The client area in world coordinates.
    void WorldDisplayRect(TGWindow* w, TMathRect& r);
};
