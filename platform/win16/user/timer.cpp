// Timers on the virtual clock: a timer falls due when the clock has moved
// its interval on, and its WM_TIMER is made when the queue holds nothing
// else.  Like the platform, a timer that falls due several times before its
// message is taken gives one message.
#include <win16test.h>
#include <windows.h>

#include <vector>

#include "../kernel/state.h"
#include "userstate.h"

namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    UINT interval;
    TIMERPROC proc;
    DWORD due;
    unsigned serial; // ties go to the older timer
};

// The platform's limit for the whole system.
constexpr size_t kMaxTimers = 32;

struct Timers {
    std::vector<Timer> list;
    UINT nextId = 1; // for timers without a window
    unsigned serial = 0;
    bool failNext = false;
};

Timers& TheTimers() {
    static auto* t = new Timers;
    return *t;
}

void ResetTimers() { TheTimers() = Timers{}; }

const win16::detail::ResetHook resetTimers(ResetTimers);

Timer* Find(HWND hwnd, UINT id) {
    for (Timer& t : TheTimers().list)
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

// At least a millisecond, so that a timer of 0 cannot keep the queue full.
DWORD NextDue(UINT interval) { return GetTickCount() + (interval ? interval : 1); }

bool Due(const Timer& t, DWORD now) { return int32_t(now - t.due) >= 0; }

} // namespace

namespace win16::detail {

bool DueTimer(HWND filter, MSG& out, bool remove) {
    DWORD now = GetTickCount();
    Timer* best = nullptr;
    for (Timer& t : TheTimers().list) {
        if (!Due(t, now) || (filter && t.hwnd != filter)) continue;
        if (!best || int32_t(t.due - best->due) < 0 ||
            (t.due == best->due && t.serial < best->serial))
            best = &t;
    }
    if (!best) return false;
    out = MSG{};
    out.hwnd = best->hwnd;
    out.message = WM_TIMER;
    out.wParam = best->id;
    out.lParam = LPARAM(best->proc);
    out.time = now;
    GetCursorPos(&out.pt);
    if (remove) best->due = NextDue(best->interval);
    return true;
}

bool NextTimerDue(DWORD& when) {
    bool any = false;
    DWORD now = GetTickCount();
    for (const Timer& t : TheTimers().list) {
        DWORD d = Due(t, now) ? now : t.due;
        if (!any || int32_t(d - when) < 0) when = d;
        any = true;
    }
    return any;
}

void KillTimersOf(HWND hwnd) {
    auto& l = TheTimers().list;
    std::erase_if(l, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool TimerHasProc(HWND hwnd, UINT id, LPARAM proc) {
    Timer* t = Find(hwnd, id);
    return t && LPARAM(t->proc) == proc;
}

} // namespace win16::detail

extern "C" UINT WINAPI SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc) {
    Timers& ts = TheTimers();
    if (ts.failNext) {
        ts.failNext = false;
        return 0;
    }
    if (hwnd && !IsWindow(hwnd)) return 0;
    if (hwnd) {
        // Setting a window's timer again replaces it.
        if (Timer* t = Find(hwnd, idTimer)) {
            t->interval = uTimeout;
            t->proc = tmprc;
            t->due = NextDue(uTimeout);
            return idTimer ? idTimer : 1;
        }
    } else {
        if (!tmprc) return 0;
        // An identifier of its own, never 0 and not in use.
        for (int tries = 0; tries < 0x10000; ++tries) {
            idTimer = ts.nextId++;
            if (ts.nextId == 0) ts.nextId = 1;
            if (idTimer && !Find(0, idTimer)) break;
        }
    }
    if (ts.list.size() >= kMaxTimers) return 0;
    ts.list.push_back(Timer{hwnd, idTimer, uTimeout, tmprc, NextDue(uTimeout), ts.serial++});
    return idTimer ? idTimer : 1;
}

extern "C" BOOL WINAPI KillTimer(HWND hwnd, UINT idTimer) {
    auto& l = TheTimers().list;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->hwnd == hwnd && it->id == idTimer) {
            l.erase(it);
            return TRUE;
        }
    return FALSE;
}

namespace win16test {

void FailNextTimer() { TheTimers().failNext = true; }

int TimerCount() { return int(TheTimers().list.size()); }

} // namespace win16test
