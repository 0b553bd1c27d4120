// State shared between the USER topics: classes, windows, the queue, input
// and the update regions.
//
// Windows and classes made before the first win16test::Reset (the start-up
// of the libraries a program links) live on across every Reset; those made
// later belong to one test and go with its Reset.
#pragma once

#include <win16test.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win16::detail {

struct Surface;

// ---- areas (paint.cpp) ----

// A set of pixels as non-overlapping rectangles: exact under union and
// subtraction, which is all an update area needs.
class RectSet {
public:
    bool Empty() const { return rects_.empty(); }
    void Clear() { rects_.clear(); }
    void Add(const RECT& r);
    void Subtract(const RECT& r);
    void Intersect(const RECT& r);
    void Offset(int dx, int dy);
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
};

// ---- classes (class.cpp) ----

struct WndClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int16_t cbClsExtra = 0;
    int16_t cbWndExtra = 0;
    HINSTANCE hinst = 0;
    bool moduleOwned = false; // hinst named a loaded module when it registered
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    LPCSTR menuName = nullptr; // points into menuText, or a resource number
    std::string menuText;
    std::vector<BYTE> extra;
    std::map<int, LONG_PTR> longs; // full values of the longs stored in extra
    int windows = 0;
    bool lasting = false;
};

// The class CreateWindow would use: a class of hinst, else a global one.
WndClass* FindClass(LPCSTR name, HINSTANCE hinst);
// Whether the class is still registered (a Reset may have taken it).
bool ClassAlive(const WndClass* cls);
// A long in extra bytes (index checked by the caller).
LONG_PTR ReadLong(const std::vector<BYTE>& extra, const std::map<int, LONG_PTR>& longs, int index);
void WriteLong(std::vector<BYTE>& extra, std::map<int, LONG_PTR>& longs, int index, LONG_PTR value);

// ---- windows (window.cpp) ----

struct Window {
    HWND hwnd = 0;
    WndClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HINSTANCE hinst = 0;
    WORD id = 0;     // a child's identifier
    HMENU menu = 0;  // another window's menu bar
    HWND parent = 0; // the desktop for a top-level window
    HWND owner = 0;
    std::vector<HWND> children; // top of the Z order first
    RECT rect{};                // in the parent's client coordinates (the screen's for top-level)
    RECT client{};              // in the window's own coordinates (0, 0 its top left)
    std::vector<BYTE> extra;
    std::map<int, LONG_PTR> longs;
    std::vector<std::pair<std::string, LONG_PTR>> props;
    RectSet update; // client coordinates
    bool erase = false;
    bool painting = false;
    bool created = false;    // WM_NCCREATE answered
    bool destroying = false; // DestroyWindow under way
    bool redraw = true;      // WM_SETREDRAW
    bool lasting = false;
    std::shared_ptr<Surface> surface; // a top-level window's pixels
};

Window* FindWin(HWND hwnd);
HWND DesktopWindow();
// The window's top left corner and its client area's in screen coordinates.
POINT WindowOrigin(const Window& w);
POINT ClientOrigin(const Window& w);
// The window's rectangle in screen coordinates.
RECT ScreenRect(const Window& w);
RECT ScreenClientRect(const Window& w);
// The top-level window the window belongs to (itself when top-level).
Window* TopLevelOf(Window* w);
bool IsChildStyle(const Window& w);
// Visible with all its ancestors.
bool ReallyVisible(const Window& w);
// The client area of w in the coordinates of its top-level window's
// surface, cut to every ancestor's client area.
RECT VisibleClientInSurface(const Window& w, bool wholeWindow);
// Makes the surface of a top-level window fit its size.
void FitSurface(Window& w);
// What the frame, caption, menu bar and (with scrollBars) the scroll bars
// take from each side of a window of these styles.
RECT Insets(DWORD style, DWORD exStyle, bool menu, bool scrollBars);
RECT FrameInsets(const Window& w);
// Calls the window's procedure (0 for a window that is gone).
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Every window in the table made since the last Reset.
int FreshWindowCount();

// ---- queue (message.cpp) ----

struct QueuedMsg {
    MSG msg{};
    int inputKey = 0; // the key or button whose state the message carries
    bool inputDown = false;
};
// Appends to the queue (at its head when first is set).
void Post(const QueuedMsg& q, bool first = false);
// Removes every message posted to a window.
void DropMessagesOf(HWND hwnd);
void ClearQueue();
// Names registered as window messages or clipboard formats (0xC000 up).
UINT RegisteredName(LPCSTR name);
const std::string* NameOfRegistered(UINT value);

// ---- painting (paint.cpp) ----

// The first window that needs painting and passes the filter, in Z order
// from the top, parents before children.
HWND WindowNeedingPaint(HWND filter);
// The whole client area of the window and of its visible descendants.
void InvalidateTree(Window& w, bool erase);
// Part of the parent's client area (parent client coordinates).
void InvalidateParentArea(Window& w, const RECT& area);

// ---- timers (timer.cpp) ----

// The next due timer that passes the filter, as its WM_TIMER; false when none.
bool DueTimer(HWND filter, MSG& out, bool remove);
// The tick count at which the next timer falls due; false when none is set.
bool NextTimerDue(DWORD& when);
void KillTimersOf(HWND hwnd);
// Whether the window's timer id was set with this procedure.
bool TimerHasProc(HWND hwnd, UINT id, LPARAM proc);

// ---- input (input.cpp) ----

// A message taken from the queue updates the key state GetKeyState answers.
void TookInput(const QueuedMsg& q);
// A window that goes away leaves focus, capture and activation (quiet: no
// messages, for a window already destroyed).
void ForgetWindow(HWND hwnd, bool quiet = false);
void InjectMouseMove(int x, int y);
void InjectButton(int vk, bool down);
void InjectKey(int vk, bool down);
void InjectChar(char c);
bool AsyncDown(int vk);
// Activates a top-level window as showing it would.
void Activate(HWND hwnd, bool byMouse);
HCURSOR SystemCursor(LPCSTR idc);
// The character a key gives on a US keyboard, -1 for none.
int CharOfKey(int vk, bool shift, bool ctrl, bool caps, bool numLock);
// The key (and whether Shift is needed) that types a character.
bool KeyOfChar(char c, int& vk, bool& shift);

// ---- window contexts (gdi/windc.cpp) ----

// A context for BeginPaint, clipped to the area that needs painting (client
// coordinates).
HDC PaintDC(Window& w, const RectSet& area);
// The rectangles of a region handle; false for no region.
bool RegionRects(HRGN hrgn, std::vector<RECT>& out);
// Tells the test interface where the client areas of the window and its
// descendants lie in their top-level surface; the views of a window that goes are dropped.
void UpdateWindowViews(HWND hwnd);
void DropWindowViews(HWND hwnd);

// ---- clipboard (clipboard.cpp) ----

// The clipboard's owner is asked to render what it promised, and an open
// clipboard closes, before the window goes.
void ClipboardWindowGoing(HWND hwnd);

// ---- help and beeps (help.cpp, beep.cpp) ----

std::vector<win16test::HelpCall>& HelpRecords();
std::vector<UINT>& BeepRecords();

// ---- menus (menu.cpp) ----

void DestroyMenuTree(HMENU hmenu);

} // namespace win16::detail
