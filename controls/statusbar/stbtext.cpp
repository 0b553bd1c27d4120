// Pane texts: setting them without flicker, the scrolling marquees and the
// refresh step of the 500 ms timer.
#include <windows.h>

#include <bios.h>

#include <algorithm>
#include <cstring>

#include "statusbar.h"

namespace {

// Stores and draws pane texts and moves the marquees. StbSetPaneText replaces a text and repaints
// just what differs; StbSetScrollMode picks a marquee state, StbScrollFrame draws one position of
// it, and StbFitScroll changes state when a text or width changes. StbProcessTimer drives it all:
// it first renews date, time and lock key texts through StbSetPaneText, then advances each marquee
// by one step. The nScroll and nScrollPos fields of the pane carry a marquee between ticks, and a
// zero nScroll means the text stands still.
const UINT kLine = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;

bool ValidPane(const StbState FAR* state, WPARAM pane) {
    return state && int(pane) < state->config.nPanes;
}

void Fill(HDC hdc, int l, int t, int r, int b, HBRUSH hbr) {
    if (r <= l || b <= t) return;
    RECT rc = {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
    FillRect(hdc, &rc, hbr);
}

bool In(int s, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

// Draws n characters on one line from x, clipped to [x, right).
void DrawRun(HDC hdc, LPCSTR text, int n, int x, int right, const RECT& tr) {
    if (n <= 0 || right <= x) return;
    RECT r = {int16_t(x), tr.top, int16_t(right), tr.bottom};
    DrawText(hdc, text, n, &r, kLine);
}

// Width of a text as the pane's format lays it out; 0 when empty.
int LaidOutWidth(HDC hdc, LPCSTR text, const RECT& tr, UINT format) {
    if (!text || !*text) return 0;
    RECT r = tr;
    DrawText(hdc, text, -1, &r, format | DT_CALCRECT);
    return r.right - r.left;
}

// Shared by all bars and filled on first use. A name missing from the string resources is replaced
// by its English default, one by one.
struct LockNames {
    bool loaded = false;
    char names[3][20];
};
LockNames lockNames;

void LoadLockNames() {
    if (lockNames.loaded) return;
    static const char* defaults[3] = {"Num", "Caps", "Scroll"};
    for (int i = 0; i < 3; ++i)
        if (LoadString(stbGlobals.hInstance, UINT(1000 + i), lockNames.names[i], 20) <= 0)
            std::strcpy(lockNames.names[i], defaults[i]);
    lockNames.loaded = true;
}

} // namespace

int StbTextWidth(HDC hdc, LPCSTR text, int n) {
    if (n <= 0) return 0;
    return LOWORD(GetTextExtent(hdc, text, n));
}

// Returns the largest count of leading characters, from 0 to n, whose width does not exceed the
// given one; 0 means not even the first fits.
int StbFitCount(HDC hdc, LPCSTR text, int n, int width) {
    // Widths grow with the count: halve the range, so that long texts stay cheap.
    int lo = 0, hi = n;
    while (lo < hi) {
        // Rounded up, so that the range always shrinks. With lo = 4 and hi = 5, rounding down
        // would try 4 again and again.
        int mid = lo + (hi - lo + 1) / 2;
        if (StbTextWidth(hdc, text, mid) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Moves a marquee between its two forms: 2, 5, 12 and 15 are for long texts, 3, 6, 13 and 16 for
// texts that fit. States 1, 4 and 14 serve both and are left alone. The font must already be
// selected in hdc.
void StbFitScroll(HDC hdc, StbPaneEntry& e, LPCSTR text, int width, bool textChanged) {
    int s = e.nScroll;
    if (!In(s, {2, 3, 5, 6, 12, 13, 15, 16})) return;
    int n = int(std::strlen(text));
    if (StbTextWidth(hdc, text, n) < width) {
        if (s == 2 || s == 5) e.nScrollPos = 1;
        // Indexed by the old state: 2 and 3 lead to 3, 5 and 6 lead to 6. The zeros at 0, 1 and 4
        // are not reached, because of the check at the top.
        static const int fit[] = {0, 0, 3, 3, 0, 6, 6};
        if (s <= 6) e.nScroll = int16_t(fit[s]);
        if (s == 12 || s == 13) e.nScroll = 13;
        if (s == 15 || s == 16) e.nScroll = 16;
    } else {
        if (s == 3 || s == 6) {
            // A new text enters where it stands; a resized one starts over.
            int f = StbFitCount(hdc, text, n, width);
            e.nScrollPos = textChanged ? int16_t(e.nScrollPos + n - f + 7) : int16_t(1);
            e.nScroll = int16_t(s == 3 ? 2 : 5);
        }
        if (s == 13) e.nScroll = 12;
        if (s == 16) e.nScroll = 15;
    }
}

// Copies the text, so the caller's buffer is free afterwards. If the copy can't be made, the old
// text stays in place. A null text counts as empty, and an empty one is stored as no block at all.
WORD StbSetPaneText(HWND hwnd, WPARAM pane, LPCSTR text) {
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!ValidPane(state, pane)) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    StbPaneEntry& e = state->panes[pane];
    LPCSTR old = "";
    if (e.hText) {
        // The old text stays locked until the drawing is done, because its width tells which
        // pixels to clear.
        old = static_cast<LPCSTR>(GlobalLock(e.hText));
        if (!old) {
            StbUnlockStatusBar(hwnd);
            return STB_BADARG;
        }
    }
    if (!text) text = "";
    // The copy lives in a block of at most 64K.
    int n = int(strnlen(text, 0xFFFE));
    HGLOBAL hNew = 0;
    LPSTR copy = nullptr;
    if (n > 0) {
        hNew = GlobalAlloc(GHND, DWORD(n + 1));
        copy = hNew ? static_cast<LPSTR>(GlobalLock(hNew)) : nullptr;
        if (!copy) {
            if (hNew) GlobalFree(hNew);
            if (e.hText) GlobalUnlock(e.hText);
            StbUnlockStatusBar(hwnd);
            return STB_BADARG;
        }
        std::memcpy(copy, text, size_t(n));
        copy[n] = 0;
    }
    LPCSTR shown = copy ? copy : "";

    RECT tr = StbTextRect(state, e);
    bool drawn = false;
    // Under a gauge the text is only stored; StbEndGauge brings it into view.
    if (!e.bGauge) {
        HDC hdc = GetDC(hwnd);
        HBRUSH face = hdc ? CreateSolidBrush(GetSysColor(COLOR_BTNFACE)) : 0;
        HGDIOBJ oldFont = hdc ? SelectObject(hdc, state->config.hFont) : 0;
        if (hdc && face && oldFont) {
            int oldMode = SetBkMode(hdc, OPAQUE);
            COLORREF oldBk = SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
            if (e.nScroll) {
                Fill(hdc, tr.left, tr.top, tr.right, tr.bottom, face);
                // The marquee is not drawn here: drawn stays false, so the pane is invalidated
                // below and painted once the new text is in place.
                StbFitScroll(hdc, e, shown, tr.right - tr.left, true);
            } else {
                int oldW = LaidOutWidth(hdc, old, tr, e.pane.uFormat);
                int newW = LaidOutWidth(hdc, shown, tr, e.pane.uFormat);
                auto strip = [&](int l, int r) {
                    Fill(hdc, std::max<int>(l, tr.left), tr.top, std::min<int>(r, tr.right),
                         tr.bottom, face);
                };
                if (e.pane.uFormat & DT_CENTER) {
                    if (oldW != newW) {
                        // Centred texts differ at both ends. With the middle at 100, an old width
                        // of 60 and a new one of 40, the strips are 68 to 82 and 118 to 132. Two
                        // extra pixels each way cover the rounding of the halves, and the opaque
                        // drawing covers the rest.
                        int m = (tr.left + tr.right) / 2;
                        int a = std::max(oldW, newW) / 2, b = std::min(oldW, newW) / 2;
                        strip(m - a - 2, m - b + 2);
                        strip(m + b - 2, m + a + 2);
                    }
                } else if (e.pane.uFormat & DT_RIGHT) {
                    if (newW < oldW) strip(tr.right - oldW, tr.right - newW);
                } else {
                    // If the new text is wider, the range is reversed and Fill skips it; the
                    // opaque drawing covers the old text by itself.
                    strip(tr.left + newW, std::min<int>(tr.left + oldW, tr.right));
                }
                if (*shown) {
                    RECT r = tr;
                    DrawText(hdc, shown, -1, &r, e.pane.uFormat);
                }
                drawn = true;
            }
            SetBkColor(hdc, oldBk);
            SetBkMode(hdc, oldMode);
        }
        if (oldFont) SelectObject(hdc, oldFont);
        if (face) DeleteObject(face);
        if (hdc) ReleaseDC(hwnd, hdc);
        if (!drawn) InvalidateRect(hwnd, &tr, TRUE);
    }

    if (copy) GlobalUnlock(hNew);
    if (e.hText) {
        GlobalUnlock(e.hText);
        // Freed only after measuring and drawing, and before the handle is replaced, so each pane
        // owns at most one text block.
        GlobalFree(e.hText);
    }
    e.hText = hNew;
    StbUnlockStatusBar(hwnd);
    return STB_OK;
}

// Modes 1 and 3 start with the text in place, modes 2 and 4 let it enter from the right. Modes 1
// and 2 go round until stopped; 3 and 4 end by themselves after one pass.
WORD StbSetScrollMode(HWND hwnd, WPARAM pane, WORD mode) {
    if (!IsWindow(hwnd) || mode < 1 || mode > 4) return STB_BADARG;
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!ValidPane(state, pane)) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    StbPaneEntry& e = state->panes[pane];
    // First state for each mode; index 0 is kept out by the range check. Modes 2 and 4 start in
    // the long form and are corrected below if the text fits.
    static const int16_t entry[] = {0, 1, 2, 4, 5};
    e.nScrollPos = 0;
    e.nScroll = entry[mode];
    HDC hdc = (e.pane.dwFlags & STBP_VISIBLE) ? GetDC(hwnd) : 0;
    if (hdc) {
        HGDIOBJ oldFont = SelectObject(hdc, state->config.hFont);
        RECT tr = StbTextRect(state, e);
        int W = tr.right - tr.left;
        auto* text = e.hText ? static_cast<LPCSTR>(GlobalLock(e.hText)) : nullptr;
        if (text && (mode == 2 || mode == 4)) {
            int n = int(std::strlen(text));
            if (StbTextWidth(hdc, text, n) < W) {
                // A text that fits enters with one character showing.
                e.nScrollPos = 1;
                e.nScroll = mode == 2 ? 3 : 6;
            } else {
                // Starts with two characters at the right edge. For n = 20 with 10 fitting this is
                // 17, and StbScrollFrame then shows 10 - 25 + 17 = 2 characters.
                e.nScrollPos = int16_t(n - StbFitCount(hdc, text, n, W) + 7);
                e.nScroll = mode == 2 ? 2 : 5;
            }
        }
        if (text) GlobalUnlock(e.hText);
        if (oldFont) SelectObject(hdc, oldFont);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        if (face) {
            Fill(hdc, tr.left, tr.top, tr.right, tr.bottom, face);
            DeleteObject(face);
        }
        ReleaseDC(hwnd, hdc);
    }
    StbUnlockStatusBar(hwnd);
    return STB_OK;
}

WORD StbStopScroll(HWND hwnd, WPARAM pane) {
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!ValidPane(state, pane)) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    StbPaneEntry& e = state->panes[pane];
    e.nScroll = 0;
    e.nScrollPos = 0;
    bool visible = e.pane.dwFlags & STBP_VISIBLE;
    RECT r = e.rc;
    InflateRect(&r, -1, -1);
    // This can run inside StbProcessTimer, which holds a lock of its own, so lock and unlock must
    // stay balanced here.
    StbUnlockStatusBar(hwnd);
    if (visible) {
        InvalidateRect(hwnd, &r, TRUE);
        UpdateWindow(hwnd);
    }
    return STB_OK;
}

// With refresh set it erases, draws, may end the marquee and moves on one position. Without it, as
// in painting, it only draws the present position. It needs a stored text, and the caller selects
// font and colours.
void StbScrollFrame(HWND hwnd, HDC hdc, StbState FAR* state, WPARAM pane, bool refresh) {
    StbPaneEntry& e = state->panes[pane];
    RECT tr = StbTextRect(state, e);
    int L0 = tr.left, R0 = tr.right, W = R0 - L0;
    TEXTMETRIC tm = {};
    GetTextMetrics(hdc, &tm);
    int c = tm.tmAveCharWidth;
    HBRUSH face = refresh ? CreateSolidBrush(GetSysColor(COLOR_BTNFACE)) : 0;
    auto erase = [&](int l, int r) {
        if (face) Fill(hdc, l, tr.top, r, tr.bottom, face);
    };
    auto* text = static_cast<LPCSTR>(GlobalLock(e.hText));
    if (!text) {
        if (face) DeleteObject(face);
        return;
    }
    // A pane no wider than an average character has no room to scroll, so it is just cleared.
    if (W <= c) {
        erase(L0, R0);
        GlobalUnlock(e.hText);
        if (face) DeleteObject(face);
        return;
    }
    int n = int(std::strlen(text));
    int E = StbTextWidth(hdc, text, n);
    int S = e.nScroll;
    int p = e.nScrollPos;
    bool stop = false;
    if (W < E) {
        // A long text moves by whole characters, with five empty positions before it comes round
        // again.
        int P = n + 5;
        // Brings any position, even a negative one, into 0 to P - 1, which also covers a text that
        // has become shorter.
        p = ((p % P) + P) % P;
        e.nScrollPos = int16_t(p);
        // State 14 ends when the text is back at its start, states 15 and 16 when the last
        // character has left. The entry states 4, 5 and 6 pass these positions without stopping
        // and only then turn into 14, 15 and 16.
        if (refresh && ((p == 0 && S == 14) || (p == n && (S == 15 || S == 16)))) {
            stop = true;
        } else {
            int limit = std::max(n - p, 0);
            int m = p < n ? StbFitCount(hdc, text + p, limit, W) : 0;
            int ew = StbTextWidth(hdc, text + (p < n ? p : 0), m);
            if ((p < n && In(S, {1, 4, 12, 13, 14, 15, 16})) || (In(S, {2, 3, 5, 6}) && p == 0))
                DrawRun(hdc, text + p, m, L0, R0, tr);
            // The visible tail gets shorter with each step, so old pixels remain to its right; two
            // average characters are cleared there.
            if (refresh && !(p == 0 && In(S, {2, 3, 5, 6})))
                erase(L0 + ew, std::min(L0 + ew + 2 * c, R0));
            int f = StbFitCount(hdc, text, n, W);
            // Counts the leading characters of the next round that already show at the right. With
            // n = 20 and f = 10, P is 25: position 16 shows one, position 24 shows nine, and
            // position 0 then starts with the text at the left edge.
            int k = f - P + p;
            if (k > 0 && (In(S, {1, 2, 3, 4, 5, 6, 12, 13, 14}) || (In(S, {15, 16}) && p > n))) {
                int kw = StbTextWidth(hdc, text, k);
                DrawRun(hdc, text, k, R0 - 1 - kw, R0 - 1, tr);
            }
        }
    } else {
        int sw = StbTextWidth(hdc, " ", 1);
        int j = 0;
        // A font without a space width would never reach W.
        while (sw > 0 && E + (j + 1) * sw < W)
            ++j;
        // A short text is padded with j imagined spaces to nearly fill the pane. With W = 100, a
        // text 40 wide, five characters and a space width of 4, j is 14 and one round takes 19
        // positions. The lower bound of 1 keeps the remainder below from dividing by zero.
        int P = std::max(n + j, 1);
        p = ((p % P) + P) % P;
        e.nScrollPos = int16_t(p);
        if (refresh && ((p == 0 && S == 14) || (p == n && (S == 15 || S == 16)))) {
            stop = true;
        } else {
            int ew = p < n ? StbTextWidth(hdc, text + p, n - p) : 0;
            if (p < n && In(S, {1, 4, 12, 13, 14, 15, 16}))
                DrawRun(hdc, text + p, n - p, L0, R0, tr);
            if (refresh) erase(L0 + ew, std::min(L0 + ew + 2 * c, R0));
            if (p > 0) {
                if (p >= n) {
                    // The whole text is in view and moves left by one space width a step. In the
                    // example above, its left edge is at R0 - 41 for position 5 and at R0 - 93 for
                    // position 18, seven pixels from the left edge, which position 0 reaches.
                    int x = R0 - E - (p - n) * sw - 1;
                    if (In(S, {1, 2, 3, 4, 5, 6, 12, 13, 14}) || (In(S, {15, 16}) && p > n)) {
                        DrawRun(hdc, text, n, x, R0, tr);
                        if (refresh) erase(x + E, std::min(x + E + 2 * c, R0));
                    }
                } else if (In(S, {1, 2, 3, 4, 5, 6, 12, 13, 14})) {
                    // The first p characters have left on the left side and come in again at the
                    // right edge.
                    int kw = StbTextWidth(hdc, text, p);
                    DrawRun(hdc, text, p, R0 - 1 - kw, R0 - 1, tr);
                }
            }
        }
    }
    GlobalUnlock(e.hText);
    if (face) DeleteObject(face);
    if (stop) {
        // Called only after the text is unlocked, because it repaints the pane at once.
        StbStopScroll(hwnd, pane);
        return;
    }
    if (!refresh) return;
    p = e.nScrollPos + 1;
    e.nScrollPos = int16_t(p);
    // The entry states end here: 4 after its first frame, 3 and 6 once the whole text is in, 2 and
    // 5 when the text has reached the left edge. The states that follow also draw the text leaving
    // on the left.
    if (S == 4) e.nScroll = 14;
    if (p == n + 1 && S == 3) e.nScroll = 13;
    if (p == n + 1 && S == 6) e.nScroll = 16;
    if (p == 1 && S == 2) e.nScroll = 12;
    if (p == 1 && S == 5) e.nScroll = 15;
}

WORD StbProcessTimer(HWND hwnd) {
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!state) return 0;
    unsigned keys = 0;
    for (int i = 0; i < state->config.nPanes; ++i)
        if (state->panes[i].pane.dwFlags & STBP_LOCKKEYS) {
            // The keyboard is read once per tick, and only if some pane shows lock keys, so all
            // panes show the same moment.
            keys = _bios_keybrd(_KEYBRD_SHIFTSTATUS) & 0xFF;
            break;
        }
    HDC hdc = GetDC(hwnd);
    for (int i = 0; i < state->config.nPanes; ++i) {
        DWORD flags = state->panes[i].pane.dwFlags;
        if (flags & (STBP_DATE | STBP_TIME)) {
            // The date takes at most 31 characters, the gap 3 and the time up to 40 bytes with its
            // terminator: 74 in all, within the 80.
            char buf[80] = "";
            if (flags & STBP_DATE) {
                StbIntlGetCurDateShort(buf);
                std::strcat(buf, "   ");
            }
            if (flags & STBP_TIME) StbIntlGetCurTime(buf + std::strlen(buf));
            StbSetPaneText(hwnd, WPARAM(i), buf);
        }
        if (flags & STBP_LOCKKEYS) {
            LoadLockNames();
            char buf[80] = "";
            if ((flags & STBP_NUMLOCK) && (keys & KB_NUMLOCK)) std::strcat(buf, lockNames.names[0]);
            if ((flags & STBP_CAPSLOCK) && (keys & KB_CAPSLOCK))
                std::strcat(buf, lockNames.names[1]);
            if ((flags & STBP_SCROLLLOCK) && (keys & KB_SCROLLLOCK))
                std::strcat(buf, lockNames.names[2]);
            // Runs after the date and time, so a pane with both kinds of flag ends up showing the
            // lock keys.
            StbSetPaneText(hwnd, WPARAM(i), buf);
        }
        StbPaneEntry& e = state->panes[i];
        // Comes after the text updates, so the step uses the text set in this tick. A marquee
        // under a gauge keeps its position until the gauge ends.
        if (!e.bGauge && e.hText && e.nScroll && hdc) {
            HGDIOBJ oldFont = SelectObject(hdc, state->config.hFont);
            int oldMode = SetBkMode(hdc, OPAQUE);
            COLORREF oldBk = SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
            StbScrollFrame(hwnd, hdc, state, WPARAM(i), true);
            SetBkColor(hdc, oldBk);
            SetBkMode(hdc, oldMode);
            if (oldFont) SelectObject(hdc, oldFont);
        }
    }
    if (hdc) ReleaseDC(hwnd, hdc);
    StbUnlockStatusBar(hwnd);
    return 0;
}
