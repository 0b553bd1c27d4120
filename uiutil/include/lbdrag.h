// Dragging items with the mouse from a source window (as a rule a list box)
// onto a destination window or back onto the source.  The owner chooses
// every message and cursor, answers the queries and hears of each drop.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <listbox.h>
#include <umberobj.h>

// The long parameter of a query message; the owner sets Answer non-zero to
// accept.
struct TDragQuery {
    int16_t Item;
    int16_t X, Y; // screen coordinates
    int16_t Answer;
};
static_assert(sizeof(TDragQuery) == 8);

class TDBDragDrop : public TUmberObject {
public:
    explicit TDBDragDrop(TWindowsObject* AOwner);
    ~TDBDragDrop() override;

    // The source window must exist; its procedure is replaced while it is
    // the source.
    void SetSource(TWindowsObject* ASource, BOOL SourceDropAllowed);
    void SetDestination(TWindowsObject* ADestination);
    void SetCursorNoDrop(HCURSOR c) { CursorNoDrop = c; }
    void SetCursorDrop(HCURSOR c) { CursorDrop = c; }
    void SetCursorDropWithin(HCURSOR c) { CursorDropWithin = c; }
    void SetDragTestMessage(UINT m) { MsgDragTest = m; }
    void SetDropTestMessage(UINT m) { MsgDropTest = m; }
    void SetDropWithinTestMessage(UINT m) { MsgDropWithinTest = m; }
    void SetNotifyMessageDestDrop(UINT m) { MsgDestDrop = m; }
    void SetNotifyMessageSourceDrop(UINT m) { MsgSourceDrop = m; }
    void SetDropCancelMessage(UINT m) { MsgDropCancel = m; }
    void Enable() { Enabled = 1; }
    void Disable() { Enabled = 0; }
    BOOL IsDragging() const { return Enabled && Dragging; }
    void CancelDrag();
    // Whether a drop notification's point lies on the upper half of the
    // item it names.
    BOOL IsDropOnUpperHalf(TMessage& Msg, TListBox* ListBox);

    LRESULT SubProc(UINT Msg, WPARAM wParam, LPARAM lParam);
    BOOL CheckWithinSource(POINT p) const;
    BOOL CheckWithinDest(POINT p) const;
    // -2 for an empty list, -1 when no item holds the point.
    int16_t FindItemWithinListBox(TListBox* ListBox, POINT p);
    BOOL CheckWithCaller(UINT Msg, int16_t Item, POINT p);

    TWindowsObject* Source = nullptr;
    TWindowsObject* Owner;
    RECT SourceRect = {};
    BOOL SourceIsListBox = 0;
    TWindowsObject* Destination = nullptr;
    RECT DestRect = {};
    BOOL DestIsListBox = 0;
    HCURSOR CursorNoDrop = 0;
    HCURSOR CursorDrop = 0;
    HCURSOR CursorDropWithin = 0;
    UINT MsgDragTest = 0;
    UINT MsgDropTest = 0;
    UINT MsgDropWithinTest = 0;
    UINT MsgDestDrop = 0;
    UINT MsgSourceDrop = 0;
    UINT MsgDropCancel = 0;
    BOOL SourceDropAllowed = 0;
    WNDPROC OldSourceProc = nullptr;
    BOOL Dragging = 0;
    BOOL Enabled = 1;

    SMARTHEAP_CLASS_NEW

private:
    void Unsubclass();
    TDBDragDrop* Sharer(HWND h) const;
    // The item under p, an index past the items counting as the last.
    int16_t ItemAt(TWindowsObject* W, BOOL isListBox, const RECT& r, POINT p);
    void Post(UINT Msg, int16_t Item, POINT p);
};

extern "C" LRESULT FAR PASCAL DBDDROPSUBPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
