// The MDI client: it makes, activates, arranges and destroys the document
// windows of an MDI frame.
#include "mdiclient.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "casementstate.h"

namespace {

// Implements the MDICLIENT window class and the default message handling for frames and document
// windows around it. A map keyed by client handle holds the shared state: the child list, the
// active child and the menu values. ClientProc adds an entry on WM_CREATE and erases it on
// WM_NCDESTROY; in between, the procedures fetch it through StateOf, which first drops children
// that are gone. Changes of the active child go through Activate, whether they start from a menu
// command, a focus change, a new child or a destroyed one.
const char kClientClass[] = "MDICLIENT";

// A child's position in the list decides which window-menu command activates it, so removing an
// entry shifts the commands of those after it.
struct TClientState {
    HMENU hWindowMenu = 0;
    UINT idFirstChild = 0;
    HWND active = 0;
    std::vector<HWND> children; // in the order they were made
};

std::unordered_map<HWND, TClientState>& Clients() {
    // The map is made on first use and not destroyed at exit, so it stays usable during the start
    // and end of static objects.
    static auto* clients = new std::unordered_map<HWND, TClientState>;
    return *clients;
}

void ForgetClients() { Clients().clear(); }

win16::detail::ResetHook resetClients(ForgetClients);

// The state of a client window, with children that went away dropped.
TClientState* StateOf(HWND hClient) {
    auto it = Clients().find(hClient);
    if (it == Clients().end()) return nullptr;
    TClientState& s = it->second;
    // Children can be destroyed or moved to another parent without a word to the client, so the
    // list is checked on each lookup. With A, B and C listed and B destroyed, C moves from index 2
    // to index 1. The returned pointer survives insertions into the map but not the erasing of
    // this client.
    std::erase_if(s.children, [&](HWND h) { return !IsWindow(h) || GetParent(h) != hClient; });
    if (s.active && std::find(s.children.begin(), s.children.end(), s.active) == s.children.end())
        s.active = 0;
    return &s;
}

void Activate(HWND hClient, TClientState& s, HWND child) {
    if (s.active == child) return;
    HWND old = s.active;
    // Recorded before any message goes out: the messages and SetFocus below can lead back here
    // through DefMDIChildProc, and the test above then ends the recursion.
    s.active = child;
    // The old child hears of the change before the new one. Both get the new handle in the low
    // word and the old one in the high word.
    if (old) SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
    if (child) {
        BringWindowToTop(child);
        SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
        if (GetFocus() != child) SetFocus(child);
    }
    (void)hClient;
}

// The children that take part in tiling and cascading.
std::vector<HWND> Arrangeable(const TClientState& s) {
    // Returns a copy, so the caller's loop is not disturbed when moving a window causes messages
    // that change the child list.
    std::vector<HWND> out;
    for (HWND h : s.children)
        if ((GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) && !IsIconic(h)) out.push_back(h);
    return out;
}

HWND CreateChild(HWND hClient, TClientState& s, const MDICREATESTRUCT* cs) {
    RECT client;
    GetClientRect(hClient, &client);
    int16_t step = int16_t(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
    int16_t n = int16_t(s.children.size());
    int x = cs->x, y = cs->y, cx = cs->cx, cy = cs->cy;
    // A default x sets y as well and steps down the diagonal: with two children present and a step
    // of 24, the third starts at 48, 48.
    if (x == CW_USEDEFAULT) x = y = n * step;
    // A default width likewise replaces the height; a client of 640 by 400 gives a child of 480 by
    // 300.
    if (cx == CW_USEDEFAULT) {
        cx = client.right * 3 / 4;
        cy = client.bottom * 3 / 4;
    }
    // The caller's style bits are added to this set, so a request can extend it but not take
    // anything away.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                  WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DWORD(cs->style);
    HWND h = CreateWindow(cs->szClass, cs->szTitle, style, x, y, cx, cy, hClient,
                          HMENU(s.idFirstChild + s.children.size()), cs->hOwner,
                          const_cast<MDICREATESTRUCT*>(cs));
    if (!h) return 0;
    // The state is looked up again because creating the child runs other code. If the client
    // itself went away meanwhile, the handle is returned without being listed.
    TClientState* now = StateOf(hClient); // the child's creation may have made others
    if (!now) return h;
    now->children.push_back(h);
    Activate(hClient, *now, h);
    return h;
}

void Tile(HWND hClient, TClientState& s) {
    std::vector<HWND> list = Arrangeable(s);
    if (list.empty()) return;
    RECT r;
    GetClientRect(hClient, &r);
    int n = int(list.size());
    int cols = 1;
    // Finds the smallest square grid side that holds n windows, then uses as many rows as needed.
    // Five windows give 3 columns and (5 + 2) / 3 = 2 rows; in a client of 640 by 400 each is 213
    // by 200, and the fourth starts the second row at 0, 200.
    while (cols * cols < n)
        ++cols;
    int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        int w = r.right / cols, h = r.bottom / rows;
        MoveWindow(list[size_t(i)], col * w, row * h, w, h, TRUE);
    }
}

void Cascade(HWND hClient, TClientState& s) {
    std::vector<HWND> list = Arrangeable(s);
    RECT r;
    GetClientRect(hClient, &r);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int n = int(list.size());
    for (int i = 0; i < n; ++i) {
        int offset = i * step;
        // The size leaves room for the later offsets. With three windows, a step of 24 and a
        // client of 640 by 400, each is 592 by 352 and the last one, at 48, 48, ends exactly at
        // the client's corner.
        MoveWindow(list[size_t(i)], offset, offset, r.right - (n - 1) * step,
                   r.bottom - (n - 1) * step, TRUE);
        // Raised in list order, so the newest child ends on top with the captions of the others
        // showing.
        BringWindowToTop(list[size_t(i)]);
    }
}

void ArrangeIconic(HWND hClient, TClientState& s) {
    RECT r;
    GetClientRect(hClient, &r);
    int w = GetSystemMetrics(SM_CXICONSPACING), h = GetSystemMetrics(SM_CYICONSPACING);
    int x = 0;
    for (HWND child : s.children) {
        if (!IsIconic(child)) continue;
        // Icons form one row along the bottom edge from the left. The flags make the call ignore
        // the zero size and the zero insert position.
        SetWindowPos(child, 0, x, r.bottom - h, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += w;
    }
}

LRESULT CALLBACK ClientProc(HWND hClient, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Creation and final destruction are handled before the lookup, because they add and remove
    // the entry that the second switch depends on.
    switch (Msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        // The entry is made even without creation data; its menu handle and first command then
        // stay 0.
        TClientState& s = Clients()[hClient];
        if (ccs) {
            s.hWindowMenu = ccs->hWindowMenu;
            s.idFirstChild = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_NCDESTROY:
        // After this StateOf finds nothing, so the message goes on to DefWindowProc below.
        Clients().erase(hClient);
        break;
    default:
        break;
    }
    TClientState* s = StateOf(hClient);
    if (!s) return DefWindowProc(hClient, Msg, wParam, lParam);
    switch (Msg) {
    case WM_MDICREATE:
        return lParam ? LRESULT(CreateChild(hClient, *s,
                                            reinterpret_cast<const MDICREATESTRUCT*>(lParam)))
                      : 0;
    case WM_MDIDESTROY: {
        HWND child = wParam;
        if (std::find(s->children.begin(), s->children.end(), child) == s->children.end()) return 0;
        // The child leaves the list and a successor is activated before the window is destroyed,
        // so messages sent during destruction find it neither listed nor active. The successor is
        // the most recently made child that remains.
        std::erase(s->children, child);
        if (s->active == child) {
            s->active = 0;
            if (!s->children.empty()) Activate(hClient, *s, s->children.back());
        }
        DestroyWindow(child);
        return 0;
    }
    case WM_MDIACTIVATE:
        if (std::find(s->children.begin(), s->children.end(), HWND(wParam)) != s->children.end())
            Activate(hClient, *s, wParam);
        return 0;
    case WM_MDIGETACTIVE:
        return MAKELRESULT(s->active, s->active && IsZoomed(s->active));
    case WM_MDINEXT: {
        if (s->children.size() < 2) return 0;
        HWND from = wParam ? HWND(wParam) : s->active;
        auto it = std::find(s->children.begin(), s->children.end(), from);
        // A start window that is not listed counts as index 0. Going back adds size - 1 to avoid
        // wrapping below zero in unsigned arithmetic: with three children, back from 0 gives (0 +
        // 2) % 3 = 2.
        size_t i = it == s->children.end() ? 0 : size_t(it - s->children.begin());
        size_t next = lParam ? (i + s->children.size() - 1) % s->children.size()
                             : (i + 1) % s->children.size();
        Activate(hClient, *s, s->children[next]);
        return 0;
    }
    case WM_MDIRESTORE:
        ShowWindow(wParam, SW_RESTORE);
        return 0;
    case WM_MDIMAXIMIZE:
        ShowWindow(wParam, SW_MAXIMIZE);
        return 0;
    case WM_MDITILE:
        Tile(hClient, *s);
        return 0;
    case WM_MDICASCADE:
        Cascade(hClient, *s);
        return 0;
    case WM_MDIICONARRANGE:
        ArrangeIconic(hClient, *s);
        return 0;
    case WM_MDISETMENU: {
        HWND frame = GetParent(hClient);
        // Read before SetMenu, because the frame's former menu is the answer. A zero in either
        // half of lParam leaves that menu as it was.
        HMENU old = frame ? GetMenu(frame) : 0;
        if (LOWORD(lParam) && frame) SetMenu(frame, LOWORD(lParam));
        if (HIWORD(lParam)) s->hWindowMenu = HIWORD(lParam);
        if (wParam && frame) DrawMenuBar(frame);
        return old;
    }
    default:
        return DefWindowProc(hClient, Msg, wParam, lParam);
    }
}

} // namespace

namespace casement {

BOOL EnsureMDIClientClass(HINSTANCE hInstance) {
    WNDCLASS wc;
    // A class that already exists, for the system or for this instance, is used as it is;
    // ClientProc is registered just when neither lookup succeeds.
    if (GetClassInfo(0, kClientClass, &wc) || GetClassInfo(hInstance, kClientClass, &wc))
        return TRUE;
    wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ClientProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kClientClass;
    return RegisterClass(&wc) != 0;
}

LRESULT DefFrameProc(HWND hFrame, HWND hClient, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TClientState* s = hClient ? StateOf(hClient) : nullptr;
    switch (Msg) {
    case WM_COMMAND:
        // A zero low word means the command came from a menu and not from a control. With the
        // first command at 0xFF00 and three children, 0xFF01 activates the second, while 0xFF03
        // goes on to DefWindowProc.
        if (s && LOWORD(lParam) == 0 && wParam >= s->idFirstChild &&
            wParam < s->idFirstChild + s->children.size()) {
            Activate(hClient, *s, s->children[wParam - s->idFirstChild]);
            return 0;
        }
        break;
    case WM_SIZE:
        if (hClient && IsWindow(hClient))
            MoveWindow(hClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hFrame, Msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hChild, UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND client = GetParent(hChild);
    switch (Msg) {
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
        // SetFocus inside Activate brings WM_SETFOCUS back here; by then the child is already
        // recorded as active and nothing more is done.
        if (TClientState* s = StateOf(client); s && s->active != hChild)
            Activate(client, *s, hChild);
        break;
    case WM_CLOSE:
        if (StateOf(client)) {
            // Closing goes through the client so that it can unlist the child and choose a
            // successor; a child whose parent is no known client gets the ordinary close.
            SendMessage(client, WM_MDIDESTROY, hChild, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hChild, Msg, wParam, lParam);
}

} // namespace casement
