// MDI frames and their client windows.
#include "mdi.h"

#include <vector>

#include "association.h"
#include "mdiclient.h"

// Builds an MDI frame from two window objects: the frame itself and a client object that it owns
// as a child. Setup of the frame makes the client object first and lets the inherited setup create
// its window, after which the client is stretched over the frame. Tiling, cascading and icon
// arranging are passed on as messages to the client window, while closing walks the frame's own
// object tree. Messages the frame leaves unhandled end in casement::DefFrameProc, which needs the
// client's handle for window-menu commands and resizing.
SMARTHEAP_CLASS_NEW_IMPL(TMDIFrame)
SMARTHEAP_CLASS_NEW_IMPL(TMDIClient)

DEFINE_RESPONSE_TABLE(TMDIFrame, TWindow)
RESPONSE_COMMAND(CM_CREATECHILD, CMCreateChild)
RESPONSE_COMMAND(CM_TILECHILDREN, CMTileChildren)
RESPONSE_COMMAND(CM_CASCADECHILDREN, CMCascadeChildren)
RESPONSE_COMMAND(CM_ARRANGEICONS, CMArrangeIcons)
RESPONSE_COMMAND(CM_CLOSECHILDREN, CMCloseChildren)
END_RESPONSE_TABLE;

DEFINE_RESPONSE_TABLE(TMDIClient, TWindow)
RESPONSE(WM_PAINT, WMPaint)
END_RESPONSE_TABLE;

// The window menu lists the children with commands from here on.
const UINT kFirstChildCommand = 0xFF00;

TMDIFrame::TMDIFrame(LPCSTR ATitle, LPCSTR MenuName, TModule* AModule)
    : TWindow(nullptr, ATitle, AModule), ClientWnd(nullptr), ChildMenuPos(0) {
    SetFlags(WB_MDIFRAME, TRUE);
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    ReplaceResourceName(Attr.Menu, MenuName);
}

TMDIFrame::TMDIFrame(LPCSTR ATitle, int16_t MenuId, TModule* AModule)
    : TMDIFrame(ATitle, MAKEINTRESOURCE(MenuId), AModule) {}

TMDIFrame::TMDIFrame(StreamableInit) : TMDIFrame(nullptr, LPCSTR(nullptr), nullptr) {}

void TMDIFrame::GetWindowClass(WNDCLASS& AWndClass) {
    TWindow::GetWindowClass(AWndClass);
    // A system colour stands in for a brush when it is passed as its index plus one.
    AWndClass.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
}

TMDIClient* TMDIFrame::InitClientWindow() { return new TMDIClient(this); }

TMDIClient* TMDIFrame::GetClient() { return ClientWnd; }

void TMDIFrame::SetupWindow() {
    // The client object must exist, with its menu handle filled in, before the inherited setup
    // runs. ClientProc copies ClientAttr on WM_CREATE, so a handle stored later would not reach
    // it.
    if (!ClientWnd) ClientWnd = InitClientWindow();
    if (ClientWnd) {
        HMENU menu = GetMenu(HWindow);
        ClientWnd->ClientAttr.hWindowMenu = menu ? GetSubMenu(menu, ChildMenuPos) : 0;
    }
    TWindow::SetupWindow();
    // The client was created with zero size, so it gets its real size here; later changes arrive
    // through WM_SIZE in DefFrameProc.
    if (ClientWnd && ClientWnd->HWindow) {
        RECT r;
        GetClientRect(HWindow, &r);
        MoveWindow(ClientWnd->HWindow, 0, 0, r.right, r.bottom, TRUE);
    }
}

void TMDIFrame::DefWndProc(TMessage& Msg) {
    // A window with a replaced procedure must go on to that procedure; otherwise the MDI default
    // takes the place of DefWindowProc.
    if (DefaultProc) {
        TWindow::DefWndProc(Msg);
        return;
    }
    HWND client = ClientWnd ? ClientWnd->HWindow : 0;
    Msg.Result = casement::DefFrameProc(Msg.Receiver, client, Msg.Message, Msg.WParam, Msg.LParam);
}

TWindowsObject* TMDIFrame::InitChild() { return new TWindow(this, ""); }

TWindowsObject* TMDIFrame::CreateChild() {
    TModule* module = GetModule();
    TWindowsObject* child = InitChild();
    if (!child) return nullptr;
    if (!module) {
        delete child;
        return nullptr;
    }
    // MakeWindow takes the child over and deletes it on failure, so the result is either a child
    // with a window or null.
    return module->MakeWindow(child);
}

TWindowsObject* TMDIFrame::GetActiveChild() {
    if (!ClientWnd || !ClientWnd->HWindow) return nullptr;
    // The low word of the answer is the active child's handle; the high word tells whether it is
    // maximized.
    return GetObjectPtr(LOWORD(SendMessage(ClientWnd->HWindow, WM_MDIGETACTIVE, 0, 0)));
}

void TMDIFrame::TileChildren() {
    if (ClientWnd && ClientWnd->HWindow) SendMessage(ClientWnd->HWindow, WM_MDITILE, 0, 0);
}

void TMDIFrame::CascadeChildren() {
    if (ClientWnd && ClientWnd->HWindow) SendMessage(ClientWnd->HWindow, WM_MDICASCADE, 0, 0);
}

void TMDIFrame::ArrangeIcons() {
    if (ClientWnd && ClientWnd->HWindow) SendMessage(ClientWnd->HWindow, WM_MDIICONARRANGE, 0, 0);
}

// Closes the children together or not at all: a single refusal leaves them all open. The list is
// gathered first because ShutDownWindow deletes the object and takes it out of the ring that Next
// walks.
BOOL TMDIFrame::CloseChildren() {
    std::vector<TWindowsObject*> children;
    for (TWindowsObject* c = GetFirstChild(); c; c = c->Next())
        if (c->IsFlagSet(WB_MDICHILD)) children.push_back(c);
    for (TWindowsObject* c : children)
        if (c->HWindow && !c->CanClose()) return FALSE;
    for (TWindowsObject* c : children)
        c->ShutDownWindow();
    return TRUE;
}

void TMDIFrame::CMCreateChild(TMessage&) { CreateChild(); }
void TMDIFrame::CMTileChildren(TMessage&) { TileChildren(); }
void TMDIFrame::CMCascadeChildren(TMessage&) { CascadeChildren(); }
void TMDIFrame::CMArrangeIcons(TMessage&) { ArrangeIcons(); }
void TMDIFrame::CMCloseChildren(TMessage&) { CloseChildren(); }

void TMDIFrame::write(opstream& os) {
    TWindow::write(os);
    os << ChildMenuPos;
}

void* TMDIFrame::read(ipstream& is) {
    // The order must match write. ClientWnd is not restored here, so SetupWindow makes a new
    // client for a loaded frame.
    TWindow::read(is);
    is >> ChildMenuPos;
    return this;
}

TMDIClient::TMDIClient(TMDIFrame* AParent, TModule* AModule)
    : TWindow(AParent, nullptr, AModule), ClientAttr{0, kFirstChildCommand} {
    // With this flag off, CloseChildren passes the client over when it collects documents.
    SetFlags(WB_MDICHILD, FALSE);
    Attr.Style = WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    // Window creation hands on this address, so ClientAttr has to stay in place until the client
    // has handled WM_CREATE.
    Attr.Param = reinterpret_cast<LPSTR>(&ClientAttr);
    EnableAutoCreate();
}

TMDIClient::TMDIClient(StreamableInit) : TMDIClient(nullptr, nullptr) {}

// Replaces the usual registration, since the client uses the shared MDICLIENT class and not one
// described by GetWindowClass.
BOOL TMDIClient::Register() {
    TModule* module = GetModule();
    return casement::EnsureMDIClientClass(module ? module->hInstance : 0);
}

void TMDIClient::WMPaint(TMessage& Msg) { DefWndProc(Msg); }
