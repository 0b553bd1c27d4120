// The MDI frame, the usual main window, with its MDI client window, which
// holds the document windows (MDI children).
#pragma once

#include "window.h"

class TMDIClient;

class TMDIFrame : public TWindow {
public:
    // The menu's pop-up at ChildMenuPos lists the children.
    TMDIFrame(LPCSTR ATitle = nullptr, LPCSTR MenuName = nullptr, TModule* AModule = nullptr);
    TMDIFrame(LPCSTR ATitle, int16_t MenuId, TModule* AModule = nullptr);
    explicit TMDIFrame(StreamableInit);

    classType isA() const override { return mdiFrameClass; }
    const char* nameOf() const override { return "TMDIFrame"; }
    const char* StreamClassName() const override { return "TMDIFrame"; }

    LPSTR GetClassName() override { return const_cast<LPSTR>("CSMMDIFrame31"); }
    void GetWindowClass(WNDCLASS& AWndClass) override;
    void SetupWindow() override;
    void DefWndProc(TMessage& Msg) override;

    // New virtual operations, after TWindow's.
    // The client object that SetupWindow makes when the frame has none yet.
    virtual TMDIClient* InitClientWindow();
    virtual TMDIClient* GetClient();
    // Makes an MDI child of the client (MakeWindow), or null.
    virtual TWindowsObject* CreateChild();
    // The object of a new child; none here.
    virtual TWindowsObject* InitChild();
    virtual void TileChildren();
    virtual void CascadeChildren();
    virtual void ArrangeIcons();
    // Closes every child that agrees; FALSE when one refused.
    virtual BOOL CloseChildren();

    // The active MDI child's object, or null.
    TWindowsObject* GetActiveChild();

    void CMTileChildren(TMessage& Msg);
    void CMCascadeChildren(TMessage& Msg);
    void CMArrangeIcons(TMessage& Msg);
    void CMCloseChildren(TMessage& Msg);
    void CMCreateChild(TMessage& Msg);

    TMDIClient* ClientWnd;
    int16_t ChildMenuPos;

    SMARTHEAP_CLASS_NEW

protected:
    void* read(ipstream& is) override;
    void write(opstream& os) override;

    DECLARE_RESPONSE_TABLE(TMDIFrame);
};

// The client window of an MDI frame.
class TMDIClient : public TWindow {
public:
    explicit TMDIClient(TMDIFrame* AParent, TModule* AModule = nullptr);
    explicit TMDIClient(StreamableInit);

    classType isA() const override { return mdiClientClass; }
    const char* nameOf() const override { return "TMDIClient"; }
    const char* StreamClassName() const override { return "TMDIClient"; }

    LPSTR GetClassName() override { return const_cast<LPSTR>("MDICLIENT"); }
    // The platform's class, or the library's own where it has none.
    BOOL Register() override;

    void WMPaint(TMessage& Msg);

    CLIENTCREATESTRUCT ClientAttr;

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TMDIClient);
};

// Commands of the frame's window menu.
#define CM_CREATECHILD 24361
#define CM_TILECHILDREN 24362
#define CM_CASCADECHILDREN 24363
#define CM_ARRANGEICONS 24364
#define CM_CLOSECHILDREN 24365
