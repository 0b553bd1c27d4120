// Windows with creation attributes, painting and an optional scroller.
#pragma once

#include "windobj.h"

class TScroller;

// What CreateWindow is given.  Menu holds the menu's resource name (or
// number) of a window with a menu; a control's identifier is in Id.
struct TWindowAttr {
    DWORD Style;
    DWORD ExStyle;
    int16_t X, Y, W, H;
    LPSTR Param;
    LPSTR Menu;
    int16_t Id;
};

class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* AParent, LPCSTR ATitle, TModule* AModule = nullptr);
    explicit TWindow(StreamableInit);
    // Deletes the scroller and the menu name.
    ~TWindow() override;

    classType isA() const override { return windowClass; }
    const char* nameOf() const override { return "TWindow"; }
    const char* StreamClassName() const override { return "TWindow"; }

    BOOL Create() override;
    // An MDI child leaves through its client.
    void Destroy() override;
    void SetupWindow() override;
    // An MDI child's default is the MDI child's.
    void DefWndProc(TMessage& Msg) override;
    int16_t GetId() override { return Attr.Id; }

    // New virtual operations, after TWindowsObject's.
    // Draws the client area; the device context is the one BeginPaint gave.
    virtual void Paint(HDC PaintDC, PAINTSTRUCT& PaintInfo);
    // Gives the window a menu from the module's resources; FALSE when it
    // cannot be loaded.
    virtual BOOL AssignMenu(LPCSTR MenuName);

    BOOL AssignMenu(int16_t MenuId) { return AssignMenu(MAKEINTRESOURCE(MenuId)); }

    void WMPaint(TMessage& Msg);
    void WMSize(TMessage& Msg);
    void WMMove(TMessage& Msg);
    void WMHScroll(TMessage& Msg);
    void WMVScroll(TMessage& Msg);
    // With an automatic scroller, the mouse is captured while the button
    // is down, and dragging it outside scrolls.
    void WMLButtonDown(TMessage& Msg);
    void WMMouseMove(TMessage& Msg);
    void WMLButtonUp(TMessage& Msg);
    // The child that had the focus gets it back.
    void WMActivate(TMessage& Msg);

    TWindowAttr Attr;
    TScroller* Scroller;
    // The child that had the focus when the window was last deactivated.
    HWND FocusChildHandle;

    SMARTHEAP_CLASS_NEW

protected:
    void* read(ipstream& is) override;
    void write(opstream& os) override;

    DECLARE_RESPONSE_TABLE(TWindow);
};
