// Windows with creation attributes, painting and scrolling.
#include "window.h"

#include "association.h"
#include "mdi.h"
#include "mdiclient.h"
#include "scroller.h"

// Keeps a window's creation attributes in Attr and turns them into a live window, then handles its
// painting, scrolling, focus and streaming. Create registers the class, makes the window directly
// or through the MDI client, ties the handle to the object and only then calls SetupWindow. The
// optional Scroller is owned here: setup and sizing update its page and range, WMPaint wraps Paint
// in its view, and scroll and mouse messages drive it. write and read must agree field by field,
// since the stream carries no names.
SMARTHEAP_CLASS_NEW_IMPL(TWindow)

DEFINE_RESPONSE_TABLE(TWindow, TWindowsObject)
RESPONSE(WM_PAINT, WMPaint)
RESPONSE(WM_SIZE, WMSize)
RESPONSE(WM_MOVE, WMMove)
RESPONSE(WM_HSCROLL, WMHScroll)
RESPONSE(WM_VSCROLL, WMVScroll)
RESPONSE(WM_LBUTTONDOWN, WMLButtonDown)
RESPONSE(WM_MOUSEMOVE, WMMouseMove)
RESPONSE(WM_LBUTTONUP, WMLButtonUp)
RESPONSE(WM_ACTIVATE, WMActivate)
END_RESPONSE_TABLE;

static HINSTANCE InstanceOf(const TWindowsObject* object) {
    TModule* module = object->GetModule();
    return module ? module->hInstance : 0;
}

TWindow::TWindow(TWindowsObject* AParent, LPCSTR ATitle, TModule* AModule)
    : TWindowsObject(AParent, AModule), Attr{}, Scroller(nullptr), FocusChildHandle(0) {
    ReplaceText(Title, ATitle);
    if (AParent && AParent->IsFlagSet(WB_MDIFRAME)) {
        SetFlags(WB_MDICHILD, TRUE);
        // A style of 0 leaves the choice to the MDI client, which supplies the usual child window
        // styles.
        Attr.Style = 0;
    } else {
        Attr.Style = WS_OVERLAPPEDWINDOW;
    }
    Attr.X = Attr.Y = Attr.W = Attr.H = int16_t(CW_USEDEFAULT);
}

// Delegating leaves Scroller and Attr.Menu null, so read can replace both without meeting stray
// pointers.
TWindow::TWindow(StreamableInit) : TWindow(nullptr, nullptr, nullptr) {}

TWindow::~TWindow() {
    delete Scroller;
    Scroller = nullptr;
    FreeResourceName(Attr.Menu);
}

BOOL TWindow::Create() {
    // A repeated call succeeds without running SetupWindow again.
    if (HWindow) return TRUE;
    if (!Register()) {
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    HINSTANCE inst = InstanceOf(this);
    HWND h = 0;
    {
        casement::TCreating creating(this);
        if (IsFlagSet(WB_MDICHILD)) {
            auto* frame = dynamic_cast<TMDIFrame*>(Parent);
            TMDIClient* client = frame ? frame->GetClient() : nullptr;
            // Without a live client h stays 0, and the common failure path below sets Status.
            if (client && client->HWindow) {
                MDICREATESTRUCT cs = {GetClassName(),
                                      Title,
                                      inst,
                                      Attr.X,
                                      Attr.Y,
                                      Attr.W,
                                      Attr.H,
                                      LONG(Attr.Style),
                                      LPARAM(Attr.Param)};
                h = HWND(SendMessage(client->HWindow, WM_MDICREATE, 0, LPARAM(&cs)));
            }
        } else {
            HMENU menu = 0;
            if (Attr.Menu) {
                menu = LoadMenu(inst, Attr.Menu);
                if (!menu) {
                    Status = EM_INVALIDWINDOW;
                    return FALSE;
                }
            } else if (Attr.Style & WS_CHILD) {
                // For a child window the menu argument carries the control's identifier instead of
                // a menu.
                menu = HMENU(Attr.Id);
            }
            h = CreateWindowEx(Attr.ExStyle, GetClassName(), Title, Attr.Style, Attr.X, Attr.Y,
                               Attr.W, Attr.H, Parent ? Parent->HWindow : 0, menu, inst,
                               Attr.Param);
            // No window took the menu over, so it is freed here. The Attr.Menu test keeps a child
            // identifier from being destroyed as a menu.
            if (!h && Attr.Menu) DestroyMenu(menu);
        }
    }
    if (!h) {
        // HWindow may already be set although creation failed; the tie is undone so that the
        // object does not keep a dead handle.
        if (HWindow) casement::Dissociate(this);
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    if (GetObjectPtr(h) != this) casement::Attach(this, h);
    SetupWindow();
    return TRUE;
}

void TWindow::Destroy() {
    // An MDI child must be closed by its client, which keeps track of its children and the active
    // one.
    if (HWindow && IsFlagSet(WB_MDICHILD) && !IsFlagSet(WB_ALIAS)) {
        HWND client = GetParent(HWindow);
        if (client) SendMessage(client, WM_MDIDESTROY, HWindow, 0);
    }
    TWindowsObject::Destroy();
}

void TWindow::SetupWindow() {
    TWindowsObject::SetupWindow();
    if (Scroller) {
        Scroller->SetPageSize();
        Scroller->SetSBarRange();
    }
}

// Draws nothing, but WMPaint still validates the update region around it.
void TWindow::Paint(HDC, PAINTSTRUCT&) {}

BOOL TWindow::AssignMenu(LPCSTR MenuName) {
    ReplaceResourceName(Attr.Menu, MenuName);
    // Before creation only the name is stored; Create loads the menu later.
    if (!HWindow) return TRUE;
    HMENU menu = MenuName ? LoadMenu(InstanceOf(this), MenuName) : 0;
    if (MenuName && !menu) return FALSE;
    HMENU old = GetMenu(HWindow);
    SetMenu(HWindow, menu);
    // SetMenu does not destroy the menu it replaces, so the old one is freed once it is detached.
    if (old) DestroyMenu(old);
    DrawMenuBar(HWindow);
    return TRUE;
}

void TWindow::WMPaint(TMessage&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(HWindow, &ps);
    if (Scroller) Scroller->BeginView(dc, ps);
    Paint(dc, ps);
    // The view must end while dc is still valid, that is, before EndPaint.
    if (Scroller) Scroller->EndView();
    EndPaint(HWindow, &ps);
}

void TWindow::WMSize(TMessage& Msg) {
    if (Scroller && Msg.WParam != SIZE_MINIMIZED) {
        Scroller->SetPageSize();
        Scroller->SetSBarRange();
    }
    DefWndProc(Msg);
}

void TWindow::WMMove(TMessage& Msg) {
    // Iconic and maximized positions are skipped, so Attr keeps the last normal place.
    if (HWindow && !IsIconic(HWindow) && !IsZoomed(HWindow)) {
        RECT r;
        GetWindowRect(HWindow, &r);
        POINT p = {r.left, r.top};
        HWND parent = GetParent(HWindow);
        // A child's position is relative to its parent's client area: screen (130, 80) with the
        // parent's client origin at (100, 50) gives (30, 30). The style test leaves out owned
        // windows, for which GetParent answers the owner.
        if (parent && (GetWindowLong(HWindow, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &p);
        Attr.X = p.x;
        Attr.Y = p.y;
    }
    DefWndProc(Msg);
}

void TWindow::WMHScroll(TMessage& Msg) {
    // A zero high word means the window's own scroll bar; messages from scroll bar controls go to
    // the base class.
    if (Scroller && Msg.LParamHi() == 0)
        Scroller->HScroll(Msg.WParam, int16_t(Msg.LParamLo()));
    else
        TWindowsObject::WMHScroll(Msg);
}

void TWindow::WMVScroll(TMessage& Msg) {
    if (Scroller && Msg.LParamHi() == 0)
        Scroller->VScroll(Msg.WParam, int16_t(Msg.LParamLo()));
    else
        TWindowsObject::WMVScroll(Msg);
}

void TWindow::WMLButtonDown(TMessage& Msg) {
    // Capture keeps mouse moves coming after the pointer leaves the window, which is what
    // AutoScroll needs.
    if (Scroller && Scroller->AutoMode) SetCapture(HWindow);
    DefWndProc(Msg);
}

void TWindow::WMMouseMove(TMessage& Msg) {
    if (Scroller && Scroller->AutoMode && GetCapture() == HWindow) Scroller->AutoScroll();
    DefWndProc(Msg);
}

void TWindow::WMLButtonUp(TMessage& Msg) {
    if (Scroller && Scroller->AutoMode && GetCapture() == HWindow) ReleaseCapture();
    DefWndProc(Msg);
}

void TWindow::WMActivate(TMessage& Msg) {
    // The focus is noted before the base class handles the message, and put back after it on
    // activation. IsChild is asked again then, because the child may be gone.
    if (Msg.WParam == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(HWindow, focus)) FocusChildHandle = focus;
    }
    TWindowsObject::WMActivate(Msg);
    if (Msg.WParam != WA_INACTIVE && FocusChildHandle && IsChild(HWindow, FocusChildHandle))
        SetFocus(FocusChildHandle);
}

void TWindow::DefWndProc(TMessage& Msg) {
    if (IsFlagSet(WB_MDICHILD) && !DefaultProc)
        Msg.Result = casement::DefMDIChildProc(Msg.Receiver, Msg.Message, Msg.WParam, Msg.LParam);
    else
        TWindowsObject::DefWndProc(Msg);
}

void TWindow::write(opstream& os) {
    TWindowsObject::write(os);
    os << uint32_t(Attr.Style) << uint32_t(Attr.ExStyle) << Attr.X << Attr.Y << Attr.W << Attr.H
       << Attr.Id;
    // A tag byte tells read what follows: 0 nothing, 1 a numeric identifier, 2 a string.
    if (!Attr.Menu) {
        os << uint8_t(0);
    } else if (IS_INTRESOURCE(Attr.Menu)) {
        os << uint8_t(1) << uint16_t(LOWORD(Attr.Menu));
    } else {
        os << uint8_t(2);
        os.writeString(Attr.Menu);
    }
    os << static_cast<TStreamable*>(Scroller);
}

void* TWindow::read(ipstream& is) {
    TWindowsObject::read(is);
    uint32_t style = 0, exStyle = 0;
    is >> style >> exStyle >> Attr.X >> Attr.Y >> Attr.W >> Attr.H >> Attr.Id;
    Attr.Style = style;
    Attr.ExStyle = exStyle;
    uint8_t menuKind = 0;
    is >> menuKind;
    if (menuKind == 1) {
        uint16_t id = 0;
        is >> id;
        ReplaceResourceName(Attr.Menu, MAKEINTRESOURCE(id));
    } else if (menuKind == 2) {
        char* name = is.readString();
        ReplaceResourceName(Attr.Menu, name);
        delete[] name;
    } else if (menuKind != 0) {
        // An unknown tag marks the stream as bad, though reading goes on to the scroller.
        is.error(peInvalidFormat);
    }
    delete Scroller;
    Scroller = nullptr;
    // The window owns its scroller: a second reference to one is no window's.
    ipstream::PointerRead r = is.readPointer(&ipstream::Accepts<TScroller>);
    if (r.done && r.obj) {
        if (r.backRef)
            is.error(peInvalidFormat);
        else
            Scroller = dynamic_cast<TScroller*>(r.obj);
    }
    if (Scroller) Scroller->Window = this;
    return this;
}
