// Input: focus, capture, activation, the cursor's position and shape, the
// key state, and the mouse and key input the test interface injects.
#include <win16test.h>
#include <windows.h>

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "../kernel/handles.h"
#include "../kernel/state.h"
#include "userstate.h"

namespace {

using win16::detail::FindWin;
using win16::detail::QueuedMsg;
using win16::detail::Window;

// The record behind a cursor handle. Either systemId is set, or hinst and name identify a module's
// resource; DestroyCursor and IsSystemCursor tell the two kinds apart by systemId alone.
struct Cursor {
    WORD systemId = 0; // IDC_x, or 0 for a module's cursor
    HINSTANCE hinst = 0;
    std::string name; // a module cursor's resource name ("#n" for numbers)
};

struct Cursors {
    // Values 28 mod 32, apart from windows (4 mod 16) and menus (12 mod 32).
    win16::detail::LastingTable<Cursor> table{0xD01C, 0x101C, 32};
    // Maps a system cursor's id to its handle. ResetInput leaves this map alone, so its handles
    // must survive table.Reset(), which is why SystemCursor adds them with AddLasting.
    std::map<WORD, HCURSOR> system;
};

// Created on first use and never deleted, so it can be reached during static initialisation and at
// exit, whatever the order of the files. TheInput works the same way.
Cursors& TheCursors() {
    static auto* c = new Cursors;
    return *c;
}

// The one input state. A key has two states here: async changes when input is injected, sync when
// TookInput applies the queued message. In both, bit 0x80 means down and bit 0x01 is the toggle.
struct Input {
    HWND focus = 0;
    HWND capture = 0;
    HWND active = 0;
    POINT cursor{0, 0};
    bool clipped = false;
    RECT clip{};
    HCURSOR current = 0;
    // Only counted and returned by ShowCursor; it starts at 0, so a first ShowCursor(FALSE) gives
    // -1.
    int showCount = 0;
    BYTE async[256]{};
    // Set by a press and cleared when GetAsyncKeyState reads it, so a press and release between
    // two calls still shows once.
    BYTE pressed[256]{};
    BYTE sync[256]{};
    UINT doubleClickTime = 500;
    // The last button press, to find double clicks.
    HWND clickWnd = 0;
    int clickButton = 0;
    DWORD clickTime = 0;
    POINT clickPt{0, 0};
};

Input& TheInput() {
    static auto* i = new Input;
    return *i;
}

// Replaces the state without sending focus or activation messages. The arrow must be set last,
// because assigning a new Input zeroes the current cursor.
void ResetInput() {
    TheInput() = Input{};
    TheCursors().table.Reset();
    TheInput().current = win16::detail::SystemCursor(IDC_ARROW);
}

const win16::detail::ResetHook resetInput(ResetInput);

// The right and bottom edges are exclusive: on a screen 640 wide, the last pixel has x 639.
RECT Screen() {
    return RECT{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)),
                int16_t(GetSystemMetrics(SM_CYSCREEN))};
}

// A null hwnd is in no tree, so an unset capture, focus or click window does not match.
bool InTree(HWND root, HWND hwnd) { return hwnd && (hwnd == root || IsChild(root, hwnd)); }

// Only sends the message; the caller changes the focus field, before or after, and that decides
// what GetFocus returns inside the handler.
void SendKillFocus(HWND old, HWND next) {
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, next, 0);
}

// Built from the async state, which InjectButton updates before routing. A press therefore
// includes its own button's flag, and a release no longer does.
WORD Mk() {
    const Input& in = TheInput();
    WORD k = 0;
    if (in.async[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (in.async[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (in.async[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (in.async[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (in.async[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// The time and cursor position are stamped now, so a message read later still tells where the
// cursor was when the input was injected.
MSG InputMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = TheInput().cursor;
    return m;
}

// The button's messages: down, up and double click.
UINT ButtonMsg(int vk, bool down, bool dbl) {
    // Relies on down, up and double click being consecutive numbers for each button: 0x201, 0x202
    // and 0x203 for the left one.
    UINT base = vk == VK_RBUTTON   ? WM_RBUTTONDOWN
                : vk == VK_MBUTTON ? WM_MBUTTONDOWN
                                   : WM_LBUTTONDOWN;
    return dbl ? base + 2 : down ? base : base + 1;
}

// A mouse event at the cursor: to the capture window, else to the window
// under the cursor, in its client coordinates or as a non-client message.
void RouteMouse(UINT clientMsg, int vk, bool down) {
    Input& in = TheInput();
    // Copied, because the messages sent below run window procedures that may move the cursor; the
    // event keeps its own position.
    POINT pt = in.cursor;
    HWND target = in.capture;
    // With a capture window the hit stays HTCLIENT: there is no hit test, WM_SETCURSOR or
    // activation, and the client coordinates may be negative or beyond the window.
    int hit = HTCLIENT;
    if (!target) {
        target = WindowFromPoint(pt);
        if (!target || target == win16::detail::DesktopWindow()) return;
        hit = int16_t(SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
        // Each send may destroy the target, so it is checked again before the next use.
        if (!IsWindow(target)) return;
        if (!IsWindowEnabled(target)) {
            // A disabled top-level window takes no mouse input.
            SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(HTERROR, clientMsg));
            return;
        }
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(hit, clientMsg));
        if (!IsWindow(target)) return;
        // Only a press activates; a move arrives with vk 0 and a release with down false.
        if (vk && down) {
            Window* top = win16::detail::TopLevelOf(FindWin(target));
            if (top && top->hwnd != in.active) {
                LRESULT r =
                    SendMessage(target, WM_MOUSEACTIVATE, top->hwnd, MAKELPARAM(hit, clientMsg));
                // MA_NOACTIVATE leaves the active window as it is, but the press is still
                // delivered. MA_ACTIVATEANDEAT activates and then drops the press, which is not
                // recorded as a first click either.
                if (r != MA_NOACTIVATE && IsWindow(top->hwnd))
                    win16::detail::Activate(top->hwnd, true);
                if (r == MA_ACTIVATEANDEAT || !IsWindow(target)) return;
            }
        }
    }
    bool dbl = false;
    if (vk && down) {
        Window* w = FindWin(target);
        // Without CS_DBLCLKS the class gets a second plain down message instead of a double click.
        bool wants = w && w->cls && (w->cls->style & CS_DBLCLKS);
        DWORD now = GetTickCount();
        // Half the metric on each side of the first press: a metric of 4 allows 2 pixels either
        // way.
        int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        dbl = wants && in.clickWnd == target && in.clickButton == vk &&
              now - in.clickTime <= in.doubleClickTime && std::abs(pt.x - in.clickPt.x) <= cx &&
              std::abs(pt.y - in.clickPt.y) <= cy;
        if (dbl) {
            in.clickWnd = 0; // a third press starts again
        } else {
            in.clickWnd = target;
            in.clickButton = vk;
            in.clickTime = now;
            in.clickPt = pt;
        }
    }
    // The message is worked out again, since clientMsg was chosen before a double click could be
    // detected.
    UINT msg = vk ? ButtonMsg(vk, down, dbl) : clientMsg;
    QueuedMsg q;
    if (hit == HTCLIENT) {
        POINT c = pt;
        ScreenToClient(target, &c);
        q.msg = InputMsg(target, msg, Mk(), MAKELPARAM(c.x, c.y));
    } else {
        // Non-client messages keep the same offsets from their move message: 0x201 - 0x200 + 0xA0
        // gives 0xA1, WM_NCLBUTTONDOWN. They carry the hit code and screen coordinates, not key
        // flags and client ones.
        q.msg = InputMsg(target, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit),
                         MAKELPARAM(pt.x, pt.y));
    }
    // The key travels with the message so that TookInput can update the sync state later; a move
    // carries 0, which TookInput ignores.
    q.inputKey = vk;
    q.inputDown = down;
    win16::detail::Post(q);
    // A press in a child tells its ancestors.
    if (vk && down && hit == HTCLIENT)
        for (Window* w = FindWin(target);
             w && win16::detail::IsChildStyle(*w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY);) {
            // Starts from the screen point at every level, as each ancestor needs it in its own
            // client coordinates.
            POINT p = pt;
            HWND parent = w->parent;
            ScreenToClient(parent, &p);
            SendMessage(parent, WM_PARENTNOTIFY, msg, MAKELPARAM(p.x, p.y));
            // Looked up by handle after the send, because the handler may have destroyed the
            // parent. The walk ends at a null result, a window that is no child, or one with
            // WS_EX_NOPARENTNOTIFY.
            w = FindWin(parent);
        }
}

// XT scan codes of the keys, for the key messages' lParam.
struct Scan {
    BYTE vk, code;
    bool extended;
};
// Searched from the start by KeyLParam. A key that is not listed, such as VK_DIVIDE or a numeric
// pad digit, gets scan code 0.
constexpr Scan kScans[] = {
    {VK_ESCAPE, 0x01, false},     {'1', 0x02, false},        {'2', 0x03, false},
    {'3', 0x04, false},           {'4', 0x05, false},        {'5', 0x06, false},
    {'6', 0x07, false},           {'7', 0x08, false},        {'8', 0x09, false},
    {'9', 0x0A, false},           {'0', 0x0B, false},        {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},   {VK_BACK, 0x0E, false},    {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},           {'W', 0x11, false},        {'E', 0x12, false},
    {'R', 0x13, false},           {'T', 0x14, false},        {'Y', 0x15, false},
    {'U', 0x16, false},           {'I', 0x17, false},        {'O', 0x18, false},
    {'P', 0x19, false},           {VK_OEM_4, 0x1A, false},   {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},     {VK_CONTROL, 0x1D, false}, {'A', 0x1E, false},
    {'S', 0x1F, false},           {'D', 0x20, false},        {'F', 0x21, false},
    {'G', 0x22, false},           {'H', 0x23, false},        {'J', 0x24, false},
    {'K', 0x25, false},           {'L', 0x26, false},        {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},      {VK_OEM_3, 0x29, false},   {VK_SHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},      {'Z', 0x2C, false},        {'X', 0x2D, false},
    {'C', 0x2E, false},           {'V', 0x2F, false},        {'B', 0x30, false},
    {'N', 0x31, false},           {'M', 0x32, false},        {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},   {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},       {VK_SPACE, 0x39, false},   {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},         {VK_F2, 0x3C, false},      {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false},         {VK_F5, 0x3F, false},      {VK_F6, 0x40, false},
    {VK_F7, 0x41, false},         {VK_F8, 0x42, false},      {VK_F9, 0x43, false},
    {VK_F10, 0x44, false},        {VK_NUMLOCK, 0x45, false}, {VK_SCROLL, 0x46, false},
    {VK_HOME, 0x47, true},        {VK_UP, 0x48, true},       {VK_PRIOR, 0x49, true},
    {VK_SUBTRACT, 0x4A, false},   {VK_LEFT, 0x4B, true},     {VK_RIGHT, 0x4D, true},
    {VK_ADD, 0x4E, false},        {VK_END, 0x4F, true},      {VK_DOWN, 0x50, true},
    {VK_NEXT, 0x51, true},        {VK_INSERT, 0x52, true},   {VK_DELETE, 0x53, true},
    {VK_F11, 0x57, false},        {VK_F12, 0x58, false},
};

// Packs repeat count 1, the scan code in bits 16 to 23, extended in bit 24, Alt in 29, previously
// down in 30 and release in 31. A first press of VK_UP gives 0x01480001; releasing A gives
// 0xC01E0001.
LPARAM KeyLParam(int vk, bool down, bool wasDown, bool alt) {
    DWORD lp = 1;
    for (const Scan& s : kScans)
        if (s.vk == vk) {
            lp |= DWORD(s.code) << 16;
            if (s.extended) lp |= 1u << 24;
            break;
        }
    if (alt) lp |= 1u << 29;
    if (wasDown) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    return LPARAM(LONG(lp));
}

// The US keyboard's characters: unshifted and shifted.
constexpr const char* kDigitsShifted = ")!@#$%^&*(";
struct Punct {
    BYTE vk;
    char plain, shifted;
};
// Read in both directions: CharOfKey looks up by key, KeyOfChar by character.
constexpr Punct kPunct[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};

// The toggle flips only when the key was up, so repeated presses while it is held leave it alone.
// From 0, press, release, press, release gives 0x81, 0x01, 0x80, 0x00.
void ApplyKey(BYTE* state, int vk, bool down) {
    if (down) {
        if (!(state[vk] & 0x80)) state[vk] ^= 0x01; // a press toggles
        state[vk] |= 0x80;
    } else {
        state[vk] &= BYTE(~0x80);
    }
}

} // namespace

namespace win16::detail {

// Makes the cursor on the first request for an id and returns the same handle from then on. It
// does not check the id's range; LoadCursor does that before calling.
HCURSOR SystemCursor(LPCSTR idc) {
    WORD id = WORD(uintptr_t(idc));
    Cursors& c = TheCursors();
    auto it = c.system.find(id);
    if (it != c.system.end()) return it->second;
    Cursor cur;
    cur.systemId = id;
    HCURSOR h = c.table.AddLasting(cur); // shared by every test
    c.system[id] = h;
    return h;
}

// Brings the sync state up to date with one input message. Keys outside 1 to 255 change nothing,
// which also guards the array.
void TookInput(const QueuedMsg& q) {
    if (q.inputKey > 0 && q.inputKey < 256) ApplyKey(TheInput().sync, q.inputKey, q.inputDown);
}

bool AsyncDown(int vk) { return vk >= 0 && vk < 256 && (TheInput().async[vk] & 0x80); }

// The old window is told first, while it is still recorded as active; then the new one is
// recorded, raised and told. This function does not give the new window the focus, which SetFocus
// or a message handler must do.
void Activate(HWND hwnd, bool byMouse) {
    Input& in = TheInput();
    if (hwnd == in.active) return;
    HWND old = in.active;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old)));
    }
    // Checked after the sends, as a handler may have destroyed hwnd. With no window left to
    // activate, the focus is given up too.
    in.active = IsWindow(hwnd) ? hwnd : 0;
    if (!in.active) {
        if (in.focus) {
            HWND f = in.focus;
            // Cleared before the message, so GetFocus returns 0 inside the WM_KILLFOCUS handler.
            in.focus = 0;
            SendKillFocus(f, 0);
        }
        return;
    }
    // SWP_NOACTIVATE asks for raising only, so the activation is not started a second time from
    // here.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE,
                MAKELPARAM(old, IsIconic(hwnd)));
}

// Drops the references to hwnd and its descendants. It must run while the window tree is intact,
// since it uses IsChild and the owner link. With quiet set it sends nothing and picks no
// successor.
void ForgetWindow(HWND hwnd, bool quiet) {
    Input& in = TheInput();
    if (InTree(hwnd, in.capture)) in.capture = 0;
    if (InTree(hwnd, in.clickWnd)) in.clickWnd = 0;
    if (InTree(hwnd, in.focus)) {
        HWND f = in.focus;
        in.focus = 0;
        if (!quiet) SendKillFocus(f, 0);
    }
    if (in.active == hwnd) {
        if (quiet) {
            in.active = 0;
            return;
        }
        // The owner takes over, else the topmost other window that can.
        HWND next = 0;
        Window* w = FindWin(hwnd);
        if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner))
            next = w->owner;
        if (!next)
            if (Window* d = FindWin(DesktopWindow()))
                for (HWND h : d->children) {
                    Window* o = FindWin(h);
                    // Windows owned by hwnd or already being destroyed are passed over, so
                    // activation does not land on one that is going away with it.
                    if (h == hwnd || !o || o->owner == hwnd || o->destroying) continue;
                    if ((o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
                        next = h;
                        break;
                    }
                }
        // When no window qualifies, next is 0, and Activate then clears both the active window and
        // the focus.
        Activate(next, false);
    }
}

// Moves through SetCursorPos, so the position is clamped to the clip rectangle and the message
// reports the clamped point.
void InjectMouseMove(int x, int y) {
    SetCursorPos(x, y);
    RouteMouse(WM_MOUSEMOVE, 0, false);
}

void InjectButton(int vk, bool down) {
    Input& in = TheInput();
    if (vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON) return;
    // Must come before RouteMouse, which reads the async state for the message's key flags.
    ApplyKey(in.async, vk, down);
    if (down) in.pressed[vk] = 1;
    RouteMouse(ButtonMsg(vk, down, false), vk, down);
}

void InjectKey(int vk, bool down) {
    Input& in = TheInput();
    if (vk <= 0 || vk >= 256) return;
    // Read before ApplyKey overwrites it; a repeated press is then marked as previously down in
    // lParam.
    bool wasDown = (in.async[vk] & 0x80) != 0;
    ApplyKey(in.async, vk, down);
    if (down) in.pressed[vk] = 1;
    bool alt = (in.async[VK_MENU] & 0x80) != 0;
    bool ctrl = (in.async[VK_CONTROL] & 0x80) != 0;
    HWND target = in.focus;
    // When Alt is released, its async bit is already clear, so the test for VK_MENU is what makes
    // that message WM_SYSKEYUP. Ctrl with Alt gives ordinary key messages, except for F10 and Alt
    // itself.
    bool sys = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU;
    // Without a focus window the active window gets the key, always as a system key message.
    if (!target) {
        target = in.active;
        sys = true;
    }
    QueuedMsg q;
    q.inputKey = vk;
    q.inputDown = down;
    UINT msg = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    q.msg = InputMsg(target, msg, WPARAM(vk), KeyLParam(vk, down, down ? wasDown : true, alt));
    if (target)
        win16::detail::Post(q);
    else
        TookInput(q); // no window to tell, but the key is down all the same
}

void InjectChar(char c) {
    Input& in = TheInput();
    HWND target = in.focus ? in.focus : in.active;
    if (!target) return;
    QueuedMsg q;
    // The cast to BYTE keeps characters above 0x7F positive: 0xE9 arrives as 233. No key state is
    // changed.
    q.msg = InputMsg(target, WM_CHAR, WPARAM(BYTE(c)), 1);
    win16::detail::Post(q);
}

// Returns the character a key types, or -1 for none. Caps affects only letters, and numLock only
// the pad's digits and decimal point.
int CharOfKey(int vk, bool shift, bool ctrl, bool caps, bool numLock) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps cancel each other: either alone gives a capital, both together a small
        // letter.
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    if (vk >= '0' && vk <= '9') {
        if (ctrl) return -1;
        // The string is indexed by digit, so shifted 2 gives the character at index 2, '@'.
        return shift ? kDigitsShifted[vk - '0'] : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return numLock ? '0' + (vk - VK_NUMPAD0) : -1;
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return ctrl ? '\n' : '\r';
    case VK_BACK:
        return ctrl ? 0x7F : 0x08;
    case VK_TAB:
        return ctrl ? -1 : '\t';
    case VK_ESCAPE:
        return 0x1B;
    case VK_CANCEL:
        return ctrl ? 0x03 : -1;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return numLock ? '.' : -1;
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    for (const Punct& p : kPunct)
        if (p.vk == vk) {
            if (ctrl) {
                if (vk == VK_OEM_4) return 0x1B;
                if (vk == VK_OEM_5) return 0x1C;
                if (vk == VK_OEM_6) return 0x1D;
                return -1;
            }
            return shift ? p.shifted : p.plain;
        }
    return -1;
}

// Finds a key and shift state for a character on the US layout, assuming Caps is off. On failure
// it returns false and leaves vk untouched.
bool KeyOfChar(char c, int& vk, bool& shift) {
    shift = false;
    if (c >= 'a' && c <= 'z') {
        vk = c - 'a' + 'A';
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        vk = c;
        shift = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        vk = c;
        return true;
    }
    // The digit row is searched first, so '*' is Shift+8 here and not VK_MULTIPLY.
    for (int d = 0; d < 10; ++d)
        if (kDigitsShifted[d] == c) {
            vk = '0' + d;
            shift = true;
            return true;
        }
    switch (c) {
    case ' ':
        vk = VK_SPACE;
        return true;
    case '\r':
    // Both line endings become plain Return, so '\n' does not round-trip: CharOfKey gives '\r'
    // unless Ctrl is down.
    case '\n':
        vk = VK_RETURN;
        return true;
    case '\t':
        vk = VK_TAB;
        return true;
    case '\b':
        vk = VK_BACK;
        return true;
    case 0x1B:
        vk = VK_ESCAPE;
        return true;
    default:
        break;
    }
    for (const Punct& p : kPunct) {
        if (p.plain == c) {
            vk = p.vk;
            return true;
        }
        if (p.shifted == c) {
            vk = p.vk;
            shift = true;
            return true;
        }
    }
    return false;
}

} // namespace win16::detail

// ---- focus, capture, activation ----

extern "C" HWND WINAPI SetFocus(HWND hwnd) {
    Input& in = TheInput();
    HWND old = in.focus;
    if (!hwnd) {
        in.focus = 0;
        SendKillFocus(old, 0);
        return old;
    }
    Window* w = FindWin(hwnd);
    // An unknown window or the desktop is refused before anything changes.
    if (!w || hwnd == win16::detail::DesktopWindow()) return 0;
    if (hwnd == old) return old;
    // Focus comes with activation of the window's top-level window.
    Window* top = win16::detail::TopLevelOf(w);
    if (top && top->hwnd != in.active) {
        win16::detail::Activate(top->hwnd, false);
        if (!IsWindow(hwnd)) return 0;
        // A handler run by the activation may already have set the focus here; going on would send
        // the focus messages twice.
        if (in.focus == hwnd) return old;
        // Such a handler may also have moved the focus elsewhere, so the window that must lose it
        // is read again.
        old = in.focus;
    }
    SendKillFocus(old, hwnd);
    if (!IsWindow(hwnd)) return old;
    // Set after WM_KILLFOCUS, so GetFocus still names the old window in that handler, and the new
    // one during WM_SETFOCUS.
    in.focus = hwnd;
    SendMessage(hwnd, WM_SETFOCUS, old && IsWindow(old) ? old : 0, 0);
    return old;
}

extern "C" HWND WINAPI GetFocus(void) { return TheInput().focus; }

extern "C" HWND WINAPI SetCapture(HWND hwnd) {
    Input& in = TheInput();
    HWND old = in.capture;
    // A null or invalid handle leaves the capture as it was; ReleaseCapture is the way to clear
    // it.
    if (IsWindow(hwnd)) in.capture = hwnd;
    return old;
}

extern "C" void WINAPI ReleaseCapture(void) { TheInput().capture = 0; }

extern "C" HWND WINAPI GetCapture(void) { return TheInput().capture; }

extern "C" HWND WINAPI GetActiveWindow(void) { return TheInput().active; }

extern "C" HWND WINAPI SetActiveWindow(HWND hwnd) {
    // Read before Activate, whose messages may change the active window again.
    HWND old = TheInput().active;
    Window* w = FindWin(hwnd);
    if (!w || win16::detail::IsChildStyle(*w) || hwnd == win16::detail::DesktopWindow()) return 0;
    win16::detail::Activate(hwnd, false);
    return old;
}

// ---- the cursor ----

extern "C" void WINAPI GetCursorPos(POINT FAR* lppt) {
    if (lppt) *lppt = TheInput().cursor;
}

// Clamps to the clip rectangle or the screen and queues no mouse message. With a clip from 10 to
// 20, x 50 becomes 19 and x 3 becomes 10.
extern "C" void WINAPI SetCursorPos(int x, int y) {
    Input& in = TheInput();
    RECT r = in.clipped ? in.clip : Screen();
    // The cursor stays on a pixel inside the rectangle.
    if (x >= r.right) x = r.right - 1;
    if (y >= r.bottom) y = r.bottom - 1;
    if (x < r.left) x = r.left;
    if (y < r.top) y = r.top;
    in.cursor = POINT{int16_t(x), int16_t(y)};
}

extern "C" void WINAPI ClipCursor(const RECT FAR* lprc) {
    Input& in = TheInput();
    if (!lprc) {
        in.clipped = false;
        return;
    }
    RECT r;
    RECT s = Screen();
    // A rectangle that is empty or off the screen leaves the earlier clipping in force, so the
    // stored clip is never empty.
    if (!IntersectRect(&r, lprc, &s)) return;
    in.clip = r;
    in.clipped = true;
    // Pulls a cursor that is now outside into the new rectangle at once.
    SetCursorPos(in.cursor.x, in.cursor.y);
}

extern "C" void WINAPI GetClipCursor(RECT FAR* lprc) {
    if (lprc) *lprc = TheInput().clipped ? TheInput().clip : Screen();
}

extern "C" HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR lpszCursor) {
    if (!lpszCursor) return 0;
    if (!hinst) {
        WORD id = WORD(uintptr_t(lpszCursor));
        // Accepts ids 32512 to 32516 and 32640 to 32645; 32517 gives 0. IS_INTRESOURCE rejects a
        // string pointer whose low word happens to fall in range.
        if (!IS_INTRESOURCE(lpszCursor) || id < 32512 || (id > 32516 && (id < 32640 || id > 32645)))
            return 0;
        return win16::detail::SystemCursor(lpszCursor);
    }
    if (!FindResource(hinst, lpszCursor, RT_GROUP_CURSOR) &&
        !FindResource(hinst, lpszCursor, RT_CURSOR))
        return 0;
    // Number 100 becomes "#100", so loading by number or by the string "#100" finds the same
    // entry.
    std::string name = IS_INTRESOURCE(lpszCursor)
                           ? "#" + std::to_string(unsigned(uintptr_t(lpszCursor)))
                           : std::string(lpszCursor);
    // The same resource gives the same handle.
    Cursors& c = TheCursors();
    HCURSOR found = 0;
    auto look = [&](WORD h, Cursor& cur) {
        if (!found && cur.hinst == hinst && strcasecmp(cur.name.c_str(), name.c_str()) == 0)
            found = h;
    };
    c.table.ForEachFresh(look);
    if (found) return found;
    Cursor cur;
    cur.hinst = hinst;
    cur.name = name;
    return c.table.Add(cur);
}

extern "C" BOOL WINAPI DestroyCursor(HCURSOR hcur) {
    Cursor* c = TheCursors().table.Find(hcur);
    // System cursors are refused, because the map in Cursors would go on handing out the removed
    // handle.
    if (!c || c->systemId) return FALSE;
    if (TheInput().current == hcur) TheInput().current = 0;
    return TheCursors().table.Remove(hcur) ? TRUE : FALSE;
}

// The handle is stored unchecked, and 0 is accepted as no cursor.
extern "C" HCURSOR WINAPI SetCursor(HCURSOR hcur) {
    HCURSOR old = TheInput().current;
    TheInput().current = hcur;
    return old;
}

extern "C" HCURSOR WINAPI GetCursor(void) { return TheInput().current; }

extern "C" int WINAPI ShowCursor(BOOL fShow) {
    return fShow ? ++TheInput().showCount : --TheInput().showCount;
}

// ---- the key state ----

extern "C" int WINAPI GetKeyState(int vkey) {
    if (vkey < 0 || vkey >= 256) return 0;
    BYTE s = TheInput().sync[vkey];
    // The cast makes a held key negative: state 0x81 becomes 0x8001, which is -32767.
    return int16_t(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

extern "C" int WINAPI GetAsyncKeyState(int vkey) {
    if (vkey < 0 || vkey >= 256) return 0;
    Input& in = TheInput();
    // Bit 0 here means pressed since the last call, unlike the toggle in GetKeyState.
    int r = int16_t(((in.async[vkey] & 0x80) ? 0x8000 : 0) | (in.pressed[vkey] ? 1 : 0));
    in.pressed[vkey] = 0;
    return r;
}

extern "C" void WINAPI GetKeyboardState(BYTE FAR* lpbKeyState) {
    if (lpbKeyState) std::memcpy(lpbKeyState, TheInput().sync, 256);
}

// Replaces only the sync state, so GetAsyncKeyState does not see the change. The buffer must hold
// 256 bytes, as for GetKeyboardState.
extern "C" void WINAPI SetKeyboardState(BYTE FAR* lpbKeyState) {
    if (lpbKeyState) std::memcpy(TheInput().sync, lpbKeyState, 256);
}

extern "C" UINT WINAPI GetDoubleClickTime(void) { return TheInput().doubleClickTime; }

extern "C" void WINAPI SetDoubleClickTime(UINT wCount) {
    TheInput().doubleClickTime = wCount ? wCount : 500;
}

namespace win16test {

bool IsSystemCursor(HCURSOR hcur, LPCSTR idc) {
    Cursor* c = TheCursors().table.Find(hcur);
    // The test for a nonzero systemId keeps a module's cursor from matching an idc of 0.
    return c && c->systemId && c->systemId == WORD(uintptr_t(idc));
}

} // namespace win16test
