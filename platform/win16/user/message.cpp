// The task's message queue: sent and posted messages, GetMessage and
// PeekMessage with their filters, WM_PAINT and WM_TIMER made when nothing is
// posted, TranslateMessage and DispatchMessage.
#include <win16test.h>
#include <windows.h>

#include <strings.h>

#include <deque>

#include "../kernel/state.h"
#include "userstate.h"

namespace {

using win16::detail::FindWin;
using win16::detail::QueuedMsg;

// Holds the posted messages and hands them out through PeekMessage, on which GetMessage and
// WaitMessage rest. Posted entries that pass the filter come first, in queue order; then a
// WM_PAINT is made for a window that needs one, then a message for a due timer. Sent messages
// bypass the queue and go straight to Send. Taking a message with PM_REMOVE also records the
// position and time that GetMessagePos and GetMessageTime report. Registered names live in a
// separate list that a queue reset leaves alone.
struct Queue {
    std::deque<QueuedMsg> posted;
    DWORD lastPos = 0;
    LONG lastTime = 0;
};

Queue& TheQueue() {
    static auto* q = new Queue;
    return *q;
}

void ResetQueue() { TheQueue() = Queue{}; }

const win16::detail::ResetHook resetQueue(ResetQueue);

// Names registered as messages or clipboard formats share one set of
// values, as they share the atom table on the platform.  A value once given
// stays for the life of the process: libraries keep the values they got at
// start-up.
struct Names {
    std::vector<std::string> names; // names[i] has the value 0xC000 + i
};

Names& TheNames() {
    static auto* n = new Names;
    return *n;
}

bool Passes(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

bool InRange(UINT msg, UINT lo, UINT hi) {
    return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi);
}

// Time and cursor position are taken when the message is made, so a posted message that waits in
// the queue still reports the moment of posting.
MSG NowMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    GetCursorPos(&m.pt);
    return m;
}

bool IsInput(UINT msg) {
    return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
           (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// Called only for messages that are removed, so a mere peek leaves the last position and time
// alone. The point (3, 5) is packed as 0x00050003.
void Took(const MSG& m) {
    TheQueue().lastPos = MAKELONG(m.pt.x, m.pt.y);
    TheQueue().lastTime = LONG(m.time);
}

} // namespace

namespace win16::detail {

void Post(const QueuedMsg& q, bool first) {
    if (first)
        TheQueue().posted.push_front(q);
    else
        TheQueue().posted.push_back(q);
}

void DropMessagesOf(HWND hwnd) {
    auto& p = TheQueue().posted;
    // Erasing from a deque invalidates its iterators, so the loop goes on from the one that erase
    // returns.
    for (auto it = p.begin(); it != p.end();)
        it = it->msg.hwnd == hwnd ? p.erase(it) : std::next(it);
}

void ClearQueue() { TheQueue().posted.clear(); }

UINT RegisteredName(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name) || !*name) return 0;
    auto& n = TheNames().names;
    for (size_t i = 0; i < n.size(); ++i)
        if (strcasecmp(n[i].c_str(), name) == 0) return UINT(0xC000 + i);
    // 0x4000 names fill the values 0xC000 to 0xFFFF; one more would no longer fit in 16 bits.
    if (n.size() >= 0x4000) return 0;
    n.emplace_back(name);
    return UINT(0xC000 + n.size() - 1);
}

// The pointer leads into the vector of names, so it may dangle once another name is registered.
const std::string* NameOfRegistered(UINT value) {
    auto& n = TheNames().names;
    if (value < 0xC000 || value - 0xC000u >= n.size()) return nullptr;
    return &n[value - 0xC000];
}

} // namespace win16::detail

extern "C" LRESULT WINAPI SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // The loop runs over a copy of the children, because a window procedure called by Send may
        // create or destroy windows and so change the list. PostMessage only queues and needs no
        // copy.
        if (win16::detail::Window* d = FindWin(win16::detail::DesktopWindow()))
            for (HWND h : std::vector<HWND>(d->children))
                win16::detail::Send(h, uMsg, wParam, lParam);
        return 0;
    }
    return win16::detail::Send(hwnd, uMsg, wParam, lParam);
}

extern "C" BOOL WINAPI PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        if (win16::detail::Window* d = FindWin(win16::detail::DesktopWindow()))
            for (HWND h : d->children)
                win16::detail::Post(QueuedMsg{NowMsg(h, uMsg, wParam, lParam)});
        return TRUE;
    }
    if (hwnd && !FindWin(hwnd)) return FALSE;
    win16::detail::Post(QueuedMsg{NowMsg(hwnd, uMsg, wParam, lParam)});
    return TRUE;
}

// WM_QUIT goes to the back like any posted message, so messages posted earlier can still be read
// before GetMessage returns FALSE for it.
extern "C" void WINAPI PostQuitMessage(int nExitCode) {
    win16::detail::Post(QueuedMsg{NowMsg(0, WM_QUIT, WPARAM(nExitCode), 0)});
}

extern "C" BOOL WINAPI PeekMessage(MSG FAR* lpmsg, HWND hwnd, UINT uMsgFilterMin,
                                   UINT uMsgFilterMax, UINT fuRemove) {
    if (!lpmsg) return FALSE;
    auto& posted = TheQueue().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!Passes(it->msg, hwnd, uMsgFilterMin, uMsgFilterMax)) continue;
        // Copied before the erase, which would leave the iterator's entry gone.
        QueuedMsg q = *it;
        if (fuRemove & PM_REMOVE) {
            posted.erase(it);
            win16::detail::TookInput(q);
            Took(q.msg);
        }
        *lpmsg = q.msg;
        return TRUE;
    }
    // The platform makes these only when nothing is posted; a WM_PAINT stays
    // until the window is validated.
    if (InRange(WM_PAINT, uMsgFilterMin, uMsgFilterMax)) {
        if (HWND h = win16::detail::WindowNeedingPaint(hwnd)) {
            *lpmsg = NowMsg(h, WM_PAINT, 0, 0);
            if (fuRemove & PM_REMOVE) Took(*lpmsg);
            return TRUE;
        }
    }
    if (InRange(WM_TIMER, uMsgFilterMin, uMsgFilterMax)) {
        MSG m{};
        if (win16::detail::DueTimer(hwnd, m, (fuRemove & PM_REMOVE) != 0)) {
            *lpmsg = m;
            if (fuRemove & PM_REMOVE) Took(m);
            return TRUE;
        }
    }
    return FALSE;
}

extern "C" BOOL WINAPI GetMessage(MSG FAR* lpmsg, HWND hwnd, UINT uMsgFilterMin,
                                  UINT uMsgFilterMax) {
    if (!lpmsg) return FALSE;
    // This returns only when a message passes the filter, so ModalLoopIdle has to bring one about
    // or leave the loop in some other way.
    while (!PeekMessage(lpmsg, hwnd, uMsgFilterMin, uMsgFilterMax, PM_REMOVE))
        win16test::ModalLoopIdle(hwnd, "GetMessage");
    return lpmsg->message == WM_QUIT ? FALSE : TRUE;
}

// Peeks without removing, and idles at most once rather than looping until a message comes.
extern "C" void WINAPI WaitMessage(void) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) win16test::ModalLoopIdle(0, "WaitMessage");
}

extern "C" BOOL WINAPI TranslateMessage(const MSG FAR* lpmsg) {
    if (!lpmsg || (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN)) return FALSE;
    int vk = lpmsg->wParam;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool caps = GetKeyState(VK_CAPITAL) & 1;
    bool num = GetKeyState(VK_NUMLOCK) & 1;
    // Ctrl counts only for WM_KEYDOWN; for WM_SYSKEYDOWN the character is looked up as if it were
    // not held.
    int c = win16::detail::CharOfKey(vk, shift, ctrl && lpmsg->message == WM_KEYDOWN, caps, num);
    if (c < 0) return FALSE;
    UINT msg = lpmsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    QueuedMsg q{*lpmsg};
    q.msg.message = msg;
    q.msg.wParam = WPARAM(c);
    // The character goes to the front so that it is read before keys already waiting: with B's
    // key-down queued, translating A's gives A's WM_CHAR first, then B's key-down.
    win16::detail::Post(q, true);
    return TRUE;
}

extern "C" LONG WINAPI DispatchMessage(const MSG FAR* lpmsg) {
    if (!lpmsg) return 0;
    // Only a procedure the timer was set with is called: a posted WM_TIMER
    // cannot make the system jump to any address.
    if (lpmsg->message == WM_TIMER && lpmsg->lParam &&
        win16::detail::TimerHasProc(lpmsg->hwnd, lpmsg->wParam, lpmsg->lParam)) {
        reinterpret_cast<TIMERPROC>(lpmsg->lParam)(lpmsg->hwnd, WM_TIMER, lpmsg->wParam,
                                                   GetTickCount());
        return 0;
    }
    // A message without a window, such as one posted to window 0, has no procedure to go to and is
    // dropped here.
    if (!lpmsg->hwnd) return 0;
    return LONG(win16::detail::Send(lpmsg->hwnd, lpmsg->message, lpmsg->wParam, lpmsg->lParam));
}

extern "C" BOOL WINAPI InSendMessage(void) { return FALSE; }

extern "C" DWORD WINAPI GetMessagePos(void) { return TheQueue().lastPos; }

extern "C" LONG WINAPI GetMessageTime(void) { return TheQueue().lastTime; }

// Looks only at posted entries, so a pending paint or a due timer does not count as input.
extern "C" BOOL WINAPI GetInputState(void) {
    for (const QueuedMsg& q : TheQueue().posted)
        if (IsInput(q.msg.message)) return TRUE;
    return FALSE;
}

extern "C" UINT WINAPI RegisterWindowMessage(LPCSTR lpsz) {
    return win16::detail::RegisteredName(lpsz);
}
