// The test interface of windows and input: injected mouse and keys, pumping
// the queue, the clock with its timers, and the guard of modal loops.
#include <win16test.h>

#include <cstdio>
#include <deque>

#include "../kernel/state.h"
#include "../user/userstate.h"

namespace {

std::deque<std::function<void()>>& IdleActions() {
    static auto* a = new std::deque<std::function<void()>>;
    return *a;
}

void ResetIdleActions() { IdleActions().clear(); }

const win16::detail::ResetHook resetIdle(ResetIdleActions);

// Enough for any test's burst of messages; more means a loop that never
// ends.
constexpr int kPumpLimit = 100000;

std::string Describe(HWND hwnd) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "0x%04X", unsigned(hwnd));
    std::string s = buf;
    if (!hwnd) return "no window";
    if (!IsWindow(hwnd)) return s + " (destroyed)";
    char cls[64] = "", text[64] = "";
    GetClassName(hwnd, cls, sizeof cls);
    GetWindowText(hwnd, text, sizeof text);
    return s + " (class \"" + cls + "\", text \"" + text + "\")";
}

} // namespace

namespace win16test {

void MoveMouse(int x, int y) { win16::detail::InjectMouseMove(x, y); }

void MouseDown(int button) { win16::detail::InjectButton(button, true); }

void MouseUp(int button) { win16::detail::InjectButton(button, false); }

// The point is given in client coordinates and turned into screen ones. The mouse must move first,
// since the button calls carry no position.
void Click(HWND hwnd, int x, int y, int button) {
    POINT p{int16_t(x), int16_t(y)};
    ClientToScreen(hwnd, &p);
    MoveMouse(p.x, p.y);
    MouseDown(button);
    MouseUp(button);
}

void KeyDown(int vkey) { win16::detail::InjectKey(vkey, true); }

void KeyUp(int vkey) { win16::detail::InjectKey(vkey, false); }

void PressKey(int vkey) {
    KeyDown(vkey);
    KeyUp(vkey);
}

void TypeText(const std::string& text) {
    for (char c : text) {
        int vk;
        bool shift;
        // A character that no key produces is injected directly as a character, without key
        // events.
        if (!win16::detail::KeyOfChar(c, vk, shift)) {
            win16::detail::InjectChar(c);
            continue;
        }
        // A Shift the test already holds down is neither pressed again nor released, so it is
        // still down after the text.
        bool held = win16::detail::AsyncDown(VK_SHIFT);
        if (shift && !held) KeyDown(VK_SHIFT);
        PressKey(vk);
        if (shift && !held) KeyUp(VK_SHIFT);
    }
}

int Pump() {
    int n = 0;
    MSG msg;
    // The message is only looked at here and taken out further down, so one that breaks the loop
    // or trips the limit is still in the queue.
    while (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
        // WM_QUIT stays for the program's own loop.
        if (msg.message == WM_QUIT) break;
        if (++n > kPumpLimit)
            throw QueueStuck("Pump: the queue never empties; the last message was 0x" +
                             [&] {
                                 char b[8];
                                 std::snprintf(b, sizeof b, "%04X", unsigned(msg.message));
                                 return std::string(b);
                             }() +
                             " for window " + Describe(msg.hwnd));
        PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return n;
}

// Moves the clock from one timer to the next and pumps at each stop, so that timers fire at their
// own times. With a repeating 30 ms timer just started, RunClock(100) stops at 30, 60 and 90 and
// then goes on to 100.
void RunClock(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    Pump();
    for (;;) {
        DWORD now = GetTickCount();
        DWORD next;
        // Signed differences keep the order right when the tick count wraps: next 0xFFFFFFF0
        // against end 0x10 gives -32, so the timer still comes first. A timer due exactly at the
        // end is still served.
        if (!win16::detail::NextTimerDue(next) || int32_t(next - end) > 0) {
            // Code run by Pump may have moved the clock past the end already; the unsigned
            // difference would then be a huge step.
            if (int32_t(end - now) > 0) AdvanceClock(end - now);
            Pump();
            return;
        }
        // An overdue timer needs no step of the clock, only another Pump.
        if (int32_t(next - now) > 0) AdvanceClock(next - now);
        Pump();
    }
}

// Runs one queued action for each call and returns, so the loop can look at its queue again. With
// no action left it throws instead of letting the test hang.
void ModalLoopIdle(HWND hwnd, const char* loop) {
    auto& actions = IdleActions();
    if (!actions.empty()) {
        // The action is off the queue before it runs, so a modal loop started inside it goes on to
        // the next action.
        std::function<void()> action = std::move(actions.front());
        actions.pop_front();
        action();
        return;
    }
    std::string what = std::string("modal loop \"") + (loop ? loop : "?") + "\" of window " +
                       Describe(hwnd) + " waits on an empty queue with nothing scripted or due";
    DWORD next;
    if (win16::detail::NextTimerDue(next)) {
        char b[64];
        std::snprintf(b, sizeof b, "; the next timer falls due in %u ms",
                      unsigned(next - GetTickCount()));
        what += b;
    }
    throw QueueStuck(what);
}

void WhenIdle(std::function<void()> action) {
    // An empty function is dropped here, since calling it later would throw bad_function_call.
    if (action) IdleActions().push_back(std::move(action));
}

const std::vector<HelpCall>& HelpCalls() { return win16::detail::HelpRecords(); }

const std::vector<UINT>& Beeps() { return win16::detail::BeepRecords(); }

void ClearHelpAndBeeps() {
    win16::detail::HelpRecords().clear();
    win16::detail::BeepRecords().clear();
}

int WindowCount() { return win16::detail::FreshWindowCount(); }

} // namespace win16test
