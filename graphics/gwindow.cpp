// The graphics window: its class, its content and settings, the cursor,
// painting through the port, the mouse and the palette, and its stored form.
#include "gwindow.h"

#include <applicat.h>

#include <algorithm>

#include "color.h"
#include "label.h"
#include "mathrect.h"
#include "picture.h"
#include "point.h"
#include "port.h"
#include "readinto.h"
#include "space.h"
#include "tools.h"

SMARTHEAP_CLASS_NEW_IMPL(TGWindow)

static TStreamableClass RegTGWindow("TGWindow", TGWindow::build, StreamableDelta<TGWindow>());

DEFINE_RESPONSE_TABLE(TGWindow, TWindow)
RESPONSE(WM_ERASEBKGND, WMEraseBkgnd)
RESPONSE(WM_LBUTTONDOWN, WMLButtonDown)
RESPONSE(WM_LBUTTONUP, WMLButtonUp)
RESPONSE(WM_MOUSEMOVE, WMMouseMove)
RESPONSE(WM_PALETTECHANGED, WMPaletteChanged)
RESPONSE(WM_PAINT, WMPaint)
RESPONSE(WM_QUERYDRAGICON, WMQueryDragIcon)
RESPONSE(WM_QUERYNEWPALETTE, WMQueryNewPalette)
RESPONSE(WM_SYSCOLORCHANGE, WMSysColorChange)
END_RESPONSE_TABLE;

namespace {

const TSymCursor kArrowCursor = 1;
const int kApplicationIcon = int(uintptr_t(IDI_APPLICATION));

// Gives 0 when there is no application object.
HINSTANCE AppInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

// The window's own objects are copies of what it is given.
template <class T> void Replace(T*& held, T* given) {
    // The copy is made before the old object goes, so handing the window the object it already
    // holds works. The caller keeps what it gave; a null empties the slot.
    T* copy = given ? static_cast<T*>(given->Copy()) : nullptr;
    delete held;
    held = copy;
}

} // namespace

// ---- construction ----

TGWindow::TGWindow(TWindowsObject* parent, LPCSTR title)
    : TWindow(parent, title), port(new TPort()), picture(new TPicture(1, 1, 10)),
      space(new TGraphSpace(uPixels, 1)), cursor(0), brush(nullptr), icon(nullptr), buttonDown(0) {
    SetGCursor(kArrowCursor);
}

// Goes through the ordinary constructor, so a window about to be read already has a port, picture,
// space and cursor.
TGWindow::TGWindow(StreamableInit) : TGWindow(nullptr, nullptr) {}

TStreamable* TGWindow::build() { return new TGWindow(streamableInit); }

// The port goes while the window is still whole: a port still tied to the
// window gives its context back through DetachPort.
TGWindow::~TGWindow() {
    delete picture;
    picture = nullptr;
    delete space;
    space = nullptr;
    // Deleting the port may call DetachPort, which needs HWindow and this class's override. Both
    // are still there in this destructor body, but the override would no longer be reached from
    // the base destructor.
    delete port;
    port = nullptr;
    delete brush;
    brush = nullptr;
    delete icon;
    icon = nullptr;
}

void TGWindow::ShutDownWindow() {
    // The port is untied first, while the window it belongs to still exists.
    if (port) port->Dissociate();
    TWindow::ShutDownWindow();
}

// ---- window class ----

LPSTR TGWindow::GetClassName() { return const_cast<LPSTR>("VGLWindow"); }

void TGWindow::GetWindowClass(WNDCLASS& AWndClass) {
    TWindow::GetWindowClass(AWndClass);
    // With no class icon, the minimised window is left to PaintIcon and WMQueryDragIcon. With no
    // class cursor, Windows doesn't put its own shape back on mouse moves, and ClassHasCursor lets
    // this code set it.
    AWndClass.hIcon = 0;
    AWndClass.hCursor = 0;
    AWndClass.style |= CS_DBLCLKS;
}

// Every context taken here has to go back through DetachPort, which releases it for the same
// window.
HDC TGWindow::AttachPort() { return GetDC(HWindow); }

void TGWindow::DetachPort(HDC dc) { ReleaseDC(HWindow, dc); }

// ---- content and settings ----

void TGWindow::SetPicture(TPicture* p) {
    // A null is ignored here, as it is for the port and the space, so a setter never empties these
    // slots.
    if (p) Replace(picture, p);
}

void TGWindow::SetPort(TPort* p) {
    if (p) Replace(port, p);
}

void TGWindow::SetSpace(TGraphSpace* s) {
    if (s) Replace(space, s);
}

// Unlike the picture, the brush and the icon may be null: erasing then falls to the default
// procedure, and the application icon is shown.
void TGWindow::SetBrush(TBrush* b) { Replace(brush, b); }

void TGWindow::SetIcon(TIcon* i) { Replace(icon, i); }

void TGWindow::Invalidate() { InvalidateRect(HWindow, nullptr, TRUE); }

void TGWindow::GetDisplayRect(TMathRect& r) {
    RECT rc = {0, 0, 0, 0};
    // Without a window the rectangle is empty instead of undefined.
    if (HWindow) GetClientRect(HWindow, &rc);
    r.FromPhysicalRect(&rc);
}

void TGWindow::GetPhysicalOffset(TPoint& p) { p.SetXY(0, 0); }

// Moving one pixel aside first makes the window size and paint even when
// the rectangle is the one it has.
void TGWindow::SetClientRect(TMathRect* r) {
    if (!r || !HWindow) return;
    int16_t left = r->Left(), top = r->Top(), w = r->Width(), h = r->Height();
    // Only the second move asks for a repaint, so nothing is painted at the position one pixel to
    // the left.
    MoveWindow(HWindow, left - 1, top, w, h, FALSE);
    MoveWindow(HWindow, left, top, w, h, TRUE);
}

void TGWindow::Scroll(TPoint* offset) {
    if (!offset || !port || !space) return;
    TMathRect mapping(0, 0, 0, 0);
    port->Scroll(offset, this, mapping);
    // The space takes the mapping that results from the port's scrolling, so that later
    // conversions between world and display agree with what is on the screen.
    space->SetMappingRect(&mapping);
}

// ---- cursor ----

BOOL TGWindow::ClassHasCursor() { return GetClassWord(HWindow, GCW_HCURSOR) != 0; }

// A symbol without a loadable cursor shows the arrow.
void TGWindow::ShowCursorOf(TSymCursor c) {
    HCURSOR h = TPort::AsPhysicalCursor(c);
    // Symbol 0 gets no fallback: a null handle passed to SetCursor takes the cursor off the
    // screen.
    if (!h && c != 0) h = TPort::AsPhysicalCursor(kArrowCursor);
    SetCursor(h);
}

void TGWindow::SetGCursor(TSymCursor c) {
    cursor = c;
    // The symbol is kept in any case. If it can't be shown now, WMMouseMove shows it on the next
    // move, provided the class has no cursor of its own.
    if (HWindow && IsWindowVisible(HWindow) && !ClassHasCursor()) ShowCursorOf(c);
}

void TGWindow::GetGCursorPos(TPoint& p) {
    POINT pt;
    GetCursorPos(&pt);
    // The position goes from screen to client to world; SetGCursorPos takes the same steps
    // backwards.
    ScreenToClient(HWindow, &pt);
    TPoint d(int16_t(pt.x), int16_t(pt.y));
    if (space) space->DisplayToWorld(&d, d);
    p.SetXY(d.x, d.y);
}

void TGWindow::SetGCursorPos(TPoint* p) {
    if (!p) return;
    TPoint d(p->x, p->y);
    if (space) space->WorldToDisplay(&d, d);
    POINT pt = {d.x, d.y};
    ClientToScreen(HWindow, &pt);
    SetCursorPos(pt.x, pt.y);
}

void TGWindow::FenceCursor(TMathRect* r) {
    if (!r) return;
    TPoint o(r->Left(), r->Top()), c(r->Right(), r->Bottom());
    if (space) {
        space->WorldToDisplay(&o, o);
        space->WorldToDisplay(&c, c);
    }
    POINT origin = {0, 0};
    ClientToScreen(HWindow, &origin);
    // The corners may change sides on the way to display units, so each edge is picked again.
    // Display corners (10, 200) and (110, 50) with the client origin at (300, 100) give a fence
    // from (310, 150) to (410, 300). The clipping holds for the whole screen until FreeCursor
    // lifts it.
    RECT fence = {int16_t(std::min(o.x, c.x) + origin.x), int16_t(std::min(o.y, c.y) + origin.y),
                  int16_t(std::max(o.x, c.x) + origin.x), int16_t(std::max(o.y, c.y) + origin.y)};
    ClipCursor(&fence);
}

void TGWindow::FreeCursor() { ClipCursor(nullptr); }

// ---- mouse ----

void TGWindow::MouseDown(TPoint*, WORD) {}
// Called instead of MouseMove while the button is held. The point passed to these hooks is a local
// of the message handler, so an override must copy it to keep it.
void TGWindow::MouseDrag(TPoint*, WORD) {}
void TGWindow::MouseUp(TPoint*, WORD) {}
void TGWindow::MouseMove(TPoint*, WORD) {}

void TGWindow::MessageToWorld(const TMessage& Msg, TPoint& p) {
    // The halves are taken as signed: during capture the mouse can be left of or above the client
    // area, and 0xFFFB then means -5.
    p.SetXY(int16_t(Msg.LParamLo()), int16_t(Msg.LParamHi()));
    if (space) space->DisplayToWorld(&p, p);
}

// A second press while the button is held is not a new one.
void TGWindow::WMLButtonDown(TMessage& Msg) {
    if (!buttonDown) {
        buttonDown = 1;
        // Capture brings the release here even when the mouse has left the window, so buttonDown
        // doesn't stay set.
        SetCapture(HWindow);
        TPoint p(0, 0);
        MessageToWorld(Msg, p);
        MouseDown(&p, Msg.WParam);
    }
    // MouseDown may have closed the window.
    if (HWindow) TWindow::WMLButtonDown(Msg);
}

void TGWindow::WMLButtonUp(TMessage& Msg) {
    // A release whose press this window didn't record is ignored, and MouseUp is called only after
    // a MouseDown.
    if (!buttonDown) return;
    buttonDown = 0;
    ReleaseCapture();
    TPoint p(0, 0);
    MessageToWorld(Msg, p);
    MouseUp(&p, Msg.WParam);
}

void TGWindow::WMMouseMove(TMessage& Msg) {
    // Without a class cursor the shape has to be set again on every move, since another window may
    // have changed it. Symbol 0 leaves the current shape alone.
    if (!ClassHasCursor() && cursor != 0) ShowCursorOf(cursor);
    TPoint p(0, 0);
    MessageToWorld(Msg, p);
    if (buttonDown)
        MouseDrag(&p, Msg.WParam);
    else
        MouseMove(&p, Msg.WParam);
    // The base response scrolls automatically while the mouse is captured.
    if (HWindow) TWindow::WMMouseMove(Msg);
}

// ---- painting ----

void TGWindow::GPaint(TPort* p, TMathRect* update) {
    if (!p) return;
    if (HWindow && IsIconic(HWindow)) {
        PaintIcon(p, update);
        return;
    }
    // The space is set on the port given, which need not be the window's own.
    p->SetSpace(space);
    if (picture) picture->Draw(p);
}

void TGWindow::PaintIcon(TPort* p, TMathRect*) {
    if (!p) return;
    // The icon is drawn in a plain pixel space, so the window's own units and mapping don't move
    // it.
    TGraphSpace pixels(uPixels, 1);
    p->SetSpace(&pixels);
    if (icon) {
        icon->Draw(p);
    } else {
        TIcon application(0, 0, kApplicationIcon);
        application.Draw(p);
    }
}

void TGWindow::WMPaint(TMessage& Msg) {
    if (!port) {
        TWindow::WMPaint(Msg);
        return;
    }
    port->SetSpace(space);
    port->Paint(this);
}

// A minimised window lies on its parent's background, which the parent
// erases; its own answer stays as it was.
void TGWindow::WMEraseBkgnd(TMessage& Msg) {
    HDC dc = HDC(Msg.WParam);
    if (HWindow && IsIconic(HWindow)) {
        HWND parent = GetParent(HWindow);
        SendMessage(parent ? parent : GetDesktopWindow(), WM_ERASEBKGND, WPARAM(dc), 0);
        return;
    }
    // Without a brush of its own the window leaves erasing to the default procedure, which uses
    // the class background.
    if (!brush) {
        DefWndProc(Msg);
        return;
    }
    HBRUSH physical = TPort::AsPhysicalBrush(dc, brush);
    if (!physical) return;
    HGDIOBJ oldBrush = SelectObject(dc, physical);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    RECT box;
    GetClipBox(dc, &box);
    // With the null pen, Rectangle leaves out one more row and column at the right and bottom. For
    // a box from 0 to 100 the call passes 101, which fills pixels 0 to 99.
    Rectangle(dc, box.left, box.top, box.right + 1, box.bottom + 1);
    // The old objects go back first, because a brush still selected into a context must not be
    // deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(physical);
    // Tells Windows that the background is done; otherwise painting would still count it as not
    // erased.
    Msg.Result = 1;
}

// ---- palette and system colours ----

UINT TGWindow::RealizeGPalette() {
    // Returns how many entries changed their mapping, and 0 when there is no port, palette or
    // window to work with. The callers repaint only on a value above 0.
    if (!port || !port->palette || !HWindow) return 0;
    LOGPALETTE* entries = port->palette->Physical();
    if (!entries || entries->palNumEntries == 0) return 0;
    HDC dc = GetDC(HWindow);
    if (!dc) return 0;
    UINT changed = 0;
    HPALETTE made = CreatePalette(entries);
    if (made) {
        HPALETTE old = SelectPalette(dc, made, FALSE);
        changed = RealizePalette(dc);
        // The palette is made for this call alone and must be out of the context before it is
        // deleted.
        if (old) SelectPalette(dc, old, FALSE);
        DeleteObject(made);
    }
    ReleaseDC(HWindow, dc);
    return changed;
}

void TGWindow::WMQueryNewPalette(TMessage& Msg) {
    if (!port || !port->palette) return;
    if (RealizeGPalette() > 0) {
        InvalidateRect(HWindow, nullptr, TRUE);
        Msg.Result = 1;
    }
}

// The window's own realisation caused it.
void TGWindow::WMPaletteChanged(TMessage& Msg) {
    if (HWND(Msg.WParam) == HWindow) return;
    if (!port || !port->palette) return;
    if (RealizeGPalette() > 0) InvalidateRect(HWindow, nullptr, TRUE);
}

void TGWindow::WMQueryDragIcon(TMessage& Msg) {
    if (!icon) {
        DefWndProc(Msg);
        return;
    }
    // The handle is loaded from the application's resources and returned as the message's result,
    // for Windows to show while the icon is dragged.
    Msg.Result = LRESULT(LoadIcon(AppInstance(), icon->resource));
}

void TGWindow::WMSysColorChange(TMessage&) { TSystemColor::InitColors(); }

// ---- stored form ----

void TGWindow::write(opstream& os) {
    // The order here is the format: read takes the base part, port, picture, space, cursor, brush
    // and icon in the same sequence, so a change to one needs the same change in the other.
    TWindow::write(os);
    os << static_cast<TStreamable*>(port) << static_cast<TStreamable*>(picture)
       << static_cast<TStreamable*>(space) << cursor;
    // A user cursor brings the resource it shows.
    if (cursor >= kFirstUserCursor && cursor <= kLastUserCursor) {
        LPCSTR entry = TPort::SymCursors[cursor];
        // The entry is either a resource number or a name, and a leading 1 or 0 tells which.
        // Number 300 is stored as 1, 300; a name such as "HAND" as 0 and the string.
        if (IS_INTRESOURCE(entry)) {
            os << int16_t(1) << uint16_t(LOWORD(uintptr_t(entry)));
        } else {
            os << int16_t(0);
            os.writeString(entry);
        }
    }
    os << static_cast<TStreamable*>(brush) << static_cast<TStreamable*>(icon);
}

void* TGWindow::read(ipstream& is) {
    TWindow::read(is);
    // The last argument differs along the same line as the setters: false for the three objects
    // that they never empty, true for the brush and the icon, which may be null.
    ReadInto(is, port, false);
    ReadInto(is, picture, false);
    ReadInto(is, space, false);
    TSymCursor c = 1;
    is >> c;
    if (c >= kFirstUserCursor && c <= kLastUserCursor && !is.fail()) {
        // Starts as neither of the two known kinds, so only a value really read can choose a
        // branch.
        int16_t kind = -1;
        is >> kind;
        if (kind == 1) {
            uint16_t id = 0;
            is >> id;
            // The symbol table is shared, not the window's own, so it is changed only after a good
            // read.
            if (!is.fail()) TPort::AddSymCursor(c, int16_t(id));
        } else if (kind == 0) {
            char* name = is.readString();
            if (name && !is.fail()) TPort::AddSymCursor(c, name);
            // The string belongs to the reader's caller and is freed whether or not it was
            // registered.
            delete[] name;
        } else if (!is.fail()) {
            // The format error is raised only on a stream still good, so an earlier error isn't
            // replaced.
            is.error(peInvalidFormat);
        }
    }
    ReadInto(is, brush, true);
    ReadInto(is, icon, true);
    buttonDown = 0;
    // Comes after the symbol was registered, since showing a user cursor looks up its resource.
    SetGCursor(c);
    return this;
}
