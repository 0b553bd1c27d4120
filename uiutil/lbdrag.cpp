/*
 * Turns the mouse messages of a source window into a drag that the owner steers by messages.
 * DBDDROPSUBPROC takes the place of the window's procedure, finds a drag object for the window in
 * the shared DragObjects list and passes the message to SubProc, which starts the drag on button
 * down, picks the cursor on each move and settles the drop on button up. Questions to the owner
 * are sent, because the answer is needed at once; drops and cancellations are posted. Window
 * rectangles are taken when the drag starts, so source and destination have to be set before that.
 */
#include "lbdrag.h"

#include <objcoll.h>

SMARTHEAP_CLASS_NEW_IMPL(TDBDragDrop)

namespace {

// Every live drag object; it never deletes them, they leave by themselves.
TObjectCollection* DragObjects = nullptr;

// The compare ignores case because the system reports the class as "ListBox".
BOOL IsListBox(HWND h) {
    char name[32] = {};
    return h && GetClassName(h, name, sizeof name) && lstrcmpi(name, "LISTBOX") == 0;
}

// All four edges count as inside, unlike PtInRect. Where two items share an edge, say 0 to 16 and
// 16 to 32, y = 16 therefore goes to the first.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

RECT ScreenClient(HWND h) {
    RECT r = {};
    GetClientRect(h, &r);
    POINT tl = {r.left, r.top}, br = {r.right, r.bottom};
    ClientToScreen(h, &tl);
    ClientToScreen(h, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

HWND Handle(TWindowsObject* w) { return w ? w->HWindow : 0; }

} // namespace

TDBDragDrop::TDBDragDrop(TWindowsObject* AOwner) : Owner(AOwner) {
    if (!DragObjects) DragObjects = new TObjectCollection(5, 5);
    if (DragObjects) DragObjects->insert(this);
}

TDBDragDrop::~TDBDragDrop() {
    // Done while the object is still listed: DBDDROPSUBPROC answers 0 for a window with no listed
    // object, so a window that nobody else shares must have its own procedure back first.
    Unsubclass();
    if (DragObjects) {
        DragObjects->remove(this);
        if (DragObjects->getCount() == 0) {
            delete DragObjects;
            DragObjects = nullptr;
        }
    }
}

// Another live object that has subclassed the same window, or null.
TDBDragDrop* TDBDragDrop::Sharer(HWND h) const {
    if (!DragObjects || !h) return nullptr;
    for (ccIndex i = 0; i < DragObjects->getCount(); ++i) {
        auto* d = static_cast<TDBDragDrop*>(DragObjects->at(i));
        if (d && d != this && d->OldSourceProc && Handle(d->Source) == h) return d;
    }
    return nullptr;
}

void TDBDragDrop::Unsubclass() {
    HWND h = Handle(Source);
    // One subclass serves every object on a window; the last one out puts
    // the window's own procedure back.
    if (OldSourceProc && IsWindow(h) && !Sharer(h))
        SetWindowLong(h, GWL_WNDPROC, LONG_PTR(OldSourceProc));
    OldSourceProc = nullptr;
}

void TDBDragDrop::SetSource(TWindowsObject* ASource, BOOL ASourceDropAllowed) {
    Unsubclass();
    Source = ASource;
    SourceDropAllowed = ASourceDropAllowed;
    HWND h = Handle(Source);
    if (!h) return;
    SourceIsListBox = IsListBox(h);
    if (TDBDragDrop* other = Sharer(h)) {
        // Saving our own procedure would make it call itself.
        OldSourceProc = other->OldSourceProc;
        return;
    }
    // Saved before the new procedure goes in, because DBDDROPSUBPROC ignores an object whose
    // OldSourceProc is null.
    OldSourceProc = reinterpret_cast<WNDPROC>(GetWindowLong(h, GWL_WNDPROC));
    SetWindowLong(h, GWL_WNDPROC, LONG_PTR(DBDDROPSUBPROC));
}

void TDBDragDrop::SetDestination(TWindowsObject* ADestination) {
    Destination = ADestination;
    if (Destination) DestIsListBox = IsListBox(Destination->HWindow);
}

void TDBDragDrop::CancelDrag() {
    if (!IsDragging()) return;
    // Cleared before the button-up is sent, so SubProc does not take it for a drop and only hands
    // it on to the source's own procedure, which can end its mouse tracking.
    Dragging = 0;
    SetCursor(LoadCursor(0, IDC_ARROW));
    ReleaseCapture();
    if (HWND h = Handle(Source)) SendMessage(h, WM_LBUTTONUP, 0, 0);
    if (MsgDropCancel) PostMessage(Handle(Owner), MsgDropCancel, 0, 0);
}

BOOL TDBDragDrop::IsDropOnUpperHalf(TMessage& Msg, TListBox* ListBox) {
    if (!ListBox || !ListBox->HWindow) return 0;
    // Unpacks what Post packed: screen coordinates, signed because a monitor left of or above the
    // primary one gives negative values. For an item from 32 to 48 the middle is 40, so y = 39 is
    // upper and y = 40 is not.
    POINT p = {int16_t(LOWORD(Msg.LParam)), int16_t(HIWORD(Msg.LParam))};
    ScreenToClient(ListBox->HWindow, &p);
    RECT r;
    if (SendMessage(ListBox->HWindow, LB_GETITEMRECT, Msg.WParam, LPARAM(&r)) == LB_ERR) return 0;
    return p.y < r.top + (r.bottom - r.top) / 2;
}

BOOL TDBDragDrop::CheckWithinSource(POINT p) const { return Inside(SourceRect, p); }

BOOL TDBDragDrop::CheckWithinDest(POINT p) const { return Inside(DestRect, p); }

int16_t TDBDragDrop::FindItemWithinListBox(TListBox* ListBox, POINT p) {
    HWND h = ListBox ? ListBox->HWindow : 0;
    LRESULT count = h ? SendMessage(h, LB_GETCOUNT, 0, 0) : 0;
    if (count <= 0) return -2;
    ScreenToClient(h, &p);
    LRESULT top = SendMessage(h, LB_GETTOPINDEX, 0, 0);
    for (LRESULT i = top < 0 ? 0 : top; i < count; ++i) {
        RECT r;
        if (SendMessage(h, LB_GETITEMRECT, WPARAM(i), LPARAM(&r)) == LB_ERR) continue;
        if (Inside(r, p)) return int16_t(i);
    }
    return -1;
}

BOOL TDBDragDrop::CheckWithCaller(UINT Msg, int16_t Item, POINT p) {
    // With no message set there is nothing to ask, and the answer is yes. Otherwise the query can
    // live on the stack, as SendMessage returns only after the owner has handled it; an owner that
    // ignores it leaves Answer at 0, a refusal.
    if (!Msg) return 1;
    TDragQuery q = {Item, p.x, p.y, 0};
    SendMessage(Handle(Owner), Msg, 0, LPARAM(&q));
    return q.Answer;
}

int16_t TDBDragDrop::ItemAt(TWindowsObject* W, BOOL isListBox, const RECT& r, POINT p) {
    // A plain window is a single item 0. In a list box of 5 items, a point in the blank space
    // below them gives 4, and one in an empty list gives 0; outside the rectangle a negative
    // result stays.
    if (!isListBox) return Inside(r, p) ? 0 : -1;
    int16_t item = FindItemWithinListBox(static_cast<TListBox*>(W), p);
    if (item < 0 && Inside(r, p)) {
        LRESULT count = SendMessage(W->HWindow, LB_GETCOUNT, 0, 0);
        item = count > 0 ? int16_t(count - 1) : 0;
    }
    return item;
}

void TDBDragDrop::Post(UINT Msg, int16_t Item, POINT p) {
    PostMessage(Handle(Owner), Msg, WPARAM(Item), MAKELPARAM(p.x, p.y));
}

LRESULT TDBDragDrop::SubProc(UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND h = Handle(Source);
    WNDPROC next = OldSourceProc;
    POINT p = {int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};

    if (Msg == WM_LBUTTONDOWN && !Dragging && Enabled) {
        ClientToScreen(h, &p);
        int16_t item = 0;
        // A click with Shift or Ctrl gets -1 and starts no drag, which leaves it to the list box
        // as a selection click.
        if (SourceIsListBox)
            item = (wParam & (MK_SHIFT | MK_CONTROL))
                       ? int16_t(-1)
                       : FindItemWithinListBox(static_cast<TListBox*>(Source), p);
        if (item >= 0 && CheckWithCaller(MsgDragTest, item, p)) {
            Dragging = 1;
            SetCapture(h);
            SourceRect = ScreenClient(h);
            if (Destination) DestRect = ScreenClient(Destination->HWindow);
            HCURSOR c = CursorNoDrop;
            if (SourceDropAllowed && CheckWithCaller(MsgDropWithinTest, item, p))
                c = CursorDropWithin;
            if (c) SetCursor(c);
        }
    } else if (Msg == WM_MOUSEMOVE && Dragging && Enabled) {
        ClientToScreen(h, &p);
        HCURSOR c = CursorNoDrop;
        if (Destination) {
            if (MsgDropTest) {
                int16_t item = ItemAt(Destination, DestIsListBox, DestRect, p);
                // With a cancel message set the owner is asked even when the pointer is outside:
                // ItemAt's -1 becomes item 0, and the query still carries the real point.
                if (MsgDropCancel && (!DestIsListBox || item < 0)) item = 0;
                if (item >= 0 && CheckWithCaller(MsgDropTest, item, p)) c = CursorDrop;
            } else if (CheckWithinDest(p)) {
                c = CursorDrop;
            }
        }
        if (Source && SourceDropAllowed) {
            if (MsgDropWithinTest) {
                int16_t item = ItemAt(Source, SourceIsListBox, SourceRect, p);
                if (MsgDropCancel && (!SourceIsListBox || item < 0)) item = 0;
                if (item >= 0 && CheckWithCaller(MsgDropWithinTest, item, p)) c = CursorDropWithin;
            } else if (CheckWithinSource(p)) {
                c = CursorDropWithin;
            }
        }
        SetCursor(c ? c : LoadCursor(0, IDC_ARROW));
        // Returning here keeps the moves from the source's own procedure, where a list box would
        // let its selection follow the mouse.
        return 0;
    } else if (Msg == WM_LBUTTONUP && Dragging && Enabled) {
        Dragging = 0;
        SetCursor(LoadCursor(0, IDC_ARROW));
        ReleaseCapture();
        ClientToScreen(h, &p);
        // Set when the destination takes the drop, so that one release does not also post
        // MsgSourceDrop.
        bool dropped = false;
        if (Destination && MsgDestDrop) {
            int16_t item;
            if (DestIsListBox)
                item = ItemAt(Destination, TRUE, DestRect, p);
            else if (!MsgDropCancel || (Source && SourceDropAllowed && MsgSourceDrop))
                item = CheckWithinDest(p) ? 0 : -1;
            else
                item = 0;
            if (item >= 0 && CheckWithCaller(MsgDropTest, item, p)) {
                Post(MsgDestDrop, item, p);
                dropped = true;
            } else if (MsgDropCancel) {
                Post(MsgDropCancel, 0, POINT{0, 0});
            }
        }
        if (!dropped && Source && SourceDropAllowed && MsgSourceDrop) {
            int16_t item;
            if (SourceIsListBox)
                item = ItemAt(Source, TRUE, SourceRect, p);
            else
                item = MsgDropCancel ? 0 : (CheckWithinSource(p) ? 0 : -1);
            if (item >= 0 && CheckWithCaller(MsgDropWithinTest, item, p))
                Post(MsgSourceDrop, item, p);
            else if (MsgDropCancel)
                Post(MsgDropCancel, 0, POINT{0, 0});
        }
    }
    // Button down and button up still reach the source's own procedure, so a list box sees both
    // ends of the click.
    return next ? CallWindowProc(next, h, Msg, wParam, lParam) : 0;
}

extern "C" LRESULT FAR PASCAL DBDDROPSUBPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!DragObjects) return 0;
    for (ccIndex i = 0; i < DragObjects->getCount(); ++i) {
        auto* d = static_cast<TDBDragDrop*>(DragObjects->at(i));
        if (d && d->Source && d->Source->HWindow == hwnd && d->OldSourceProc)
            return d->SubProc(msg, wParam, lParam);
    }
    return 0;
}
