// Configuration, pane layout, pane records, get messages and destruction.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "statusbar.h"

namespace {

// Sets up and tears down the one memory block behind a status bar window, and answers queries
// about it. StbProcessSetConfig allocates the block, stores its handle in a window word and has
// StbCalcPaneRects turn pane widths into rectangles; resizing or a changed pane record runs that
// layout again. Painting, text and gauge code work from those stored rectangles, so the layout
// must follow a change of width or visibility before anything is drawn. Functions that need the
// state lock it, check the pane and unlock on each way out, and StbProcessDestroy frees the block
// with its texts and labels.
bool ValidPane(const StbState FAR* state, WPARAM pane) {
    return state && int(pane) < state->config.nPanes;
}

} // namespace

// A window takes one configuration in its life: once a state handle is stored, a second call
// returns STB_BADARG. A failed call leaves no handle behind, so it can be repeated.
WORD StbProcessSetConfig(HWND hwnd, const StbConfig FAR* config) {
    // The pane array is read here: a null one is a bad argument.
    if (!IsWindow(hwnd) || !config || !config->hFont || config->nPanes <= 0 || !config->lpPanes ||
        CtlStateHandle(hwnd))
        return STB_BADARG;
    int n = config->nPanes;
    // Keeps the whole block below 64K, reckoning 32 bytes a pane and 28 for the header. 2047 panes
    // give 65532 and pass; 2048 give 65564 and are refused. The long constant keeps the product
    // from overflowing a 16-bit int.
    if (32L * n + 28 >= 65535L) return STB_NOMEMORY;
    DWORD size = DWORD(StbHeaderSize() + sizeof(StbPaneEntry) * n);
    // GHND zero-fills the block, so text and label handles, the gauge flag and the timer id start
    // as 0 without being set below.
    HGLOBAL h = GlobalAlloc(GHND, size);
    if (!h) return STB_NOMEMORY;
    auto* state = static_cast<StbState*>(GlobalLock(h));
    if (!state) {
        GlobalFree(h);
        return STB_NOMEMORY;
    }
    SetWindowWord(hwnd, CTL_WW_STATE, h);
    // This copies the font handle, not the font. Later measuring and painting select it again, and
    // StbProcessDestroy does not delete it, so the caller keeps it alive as long as the bar and
    // deletes it afterwards.
    state->config = *config;
    for (int i = 0; i < n; ++i) {
        StbPaneEntry& e = state->panes[i];
        e.pane = config->lpPanes[i];
        // -1 means no percentage has been set yet, which keeps it apart from a real 0.
        e.nPercent = -1;
        e.nScroll = 0;
        e.nScrollPos = 0;
    }
    std::memcpy(state->tag, "TA10", 4);

    WORD result = STB_OK;
    if (!StbCalcPaneRects(hwnd, state)) result = STB_NOMEMORY;
    if (result == STB_OK && !config->bNoTimer) {
        state->idTimer = SetTimer(hwnd, STB_TIMER_ID, STB_TIMER_PERIOD, nullptr);
        if (!state->idTimer) result = STB_NOTIMER;
    }
    GlobalUnlock(h);
    if (result == STB_OK) {
        InvalidateRect(hwnd, nullptr, TRUE);
    } else {
        // No pane owns a text or label yet, so freeing the block releases everything. The word is
        // cleared first, which leaves the window unconfigured.
        SetWindowWord(hwnd, CTL_WW_STATE, 0);
        GlobalFree(h);
    }
    return result;
}

// Widths count average characters of the configured font. A visible pane takes wWidth characters
// plus a border on each side, so StbTextRect, which takes those borders off again, leaves exactly
// wWidth characters for the text.
BOOL StbCalcPaneRects(HWND hwnd, StbState FAR* state) {
    HDC hdc = GetDC(hwnd);
    if (!hdc) return FALSE;
    HGDIOBJ oldFont = SelectObject(hdc, state->config.hFont);
    TEXTMETRIC tm = {};
    GetTextMetrics(hdc, &tm);
    if (oldFont) SelectObject(hdc, oldFont);
    ReleaseDC(hwnd, hdc);
    int c = tm.tmAveCharWidth;

    const StbConfig& cfg = state->config;
    int h = cfg.wHBorder, v = cfg.wVBorder, s = cfg.wSeparator;
    RECT client;
    GetClientRect(hwnd, &client);
    int clientWidth = client.right - client.left;

    // Sums what the panes after the first will use, so that a stretching first pane gets the rest.
    // With h = 2, s = 1, c = 8 and a second pane of 10 characters with a separator, this is 8 + 88
    // + 5 = 101; a client width of 400 leaves 299 for the first pane.
    int reserved = 4 * h;
    for (int i = 1; i < cfg.nPanes; ++i) {
        const StbPane& p = state->panes[i].pane;
        if (!(p.dwFlags & STBP_VISIBLE)) continue;
        reserved += p.wWidth * c + 4 * h;
        if (p.dwFlags & STBP_SEPARATOR) reserved += 2 * h + s;
    }

    int x = h;
    for (int i = 0; i < cfg.nPanes; ++i) {
        StbPaneEntry& e = state->panes[i];
        // Hidden panes and panes of no width keep this empty rectangle, which StbProcessPaint
        // skips.
        SetRectEmpty(&e.rc);
        if (!(e.pane.dwFlags & STBP_VISIBLE)) continue;
        int width = 0;
        if (i == 0 && cfg.bStretchFirst)
            width = clientWidth > reserved ? clientWidth - reserved : 0;
        else
            width = e.pane.wWidth * c + 2 * h;
        if (width > 0) {
            SetRect(&e.rc, x, client.top + v, x + width, client.bottom - v);
            x += width + 2 * h;
        }
        // The separator line lies 2 * h past the pane's right edge, where StbProcessPaint draws
        // it, and another 2 * h follows it before the next pane.
        if (e.pane.dwFlags & STBP_SEPARATOR) x += 2 * h + s;
    }
    return TRUE;
}

RECT StbTextRect(const StbState FAR* state, const StbPaneEntry& entry) {
    RECT r = entry.rc;
    int h = state->config.wHBorder;
    r.left = int16_t(r.left + h);
    r.right = int16_t(r.right - h);
    r.top = int16_t(r.top + 1);
    r.bottom = int16_t(r.bottom - 1);
    return r;
}

void StbProcessSize(HWND hwnd) {
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (state) {
        // The layout comes first, because the loop below fits each marquee to its new width.
        StbCalcPaneRects(hwnd, state);
        HDC hdc = GetDC(hwnd);
        if (hdc) {
            HGDIOBJ oldFont = SelectObject(hdc, state->config.hFont);
            for (int i = 0; i < state->config.nPanes; ++i) {
                StbPaneEntry& e = state->panes[i];
                if (!e.hText || !e.nScroll) continue;
                auto* text = static_cast<LPCSTR>(GlobalLock(e.hText));
                if (!text) continue;
                RECT tr = StbTextRect(state, e);
                // A marquee has separate states for texts that fit and texts that don't, and a
                // resize can move a text from one group to the other.
                StbFitScroll(hdc, e, text, tr.right - tr.left, false);
                GlobalUnlock(e.hText);
            }
            if (oldFont) SelectObject(hdc, oldFont);
            ReleaseDC(hwnd, hdc);
        }
        StbUnlockStatusBar(hwnd);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Does only as much redrawing as the change asks for: a new width, visibility or separator lays
// out the whole bar again, a changed sunken flag repaints one pane, and other fields are just
// stored for the next drawing.
WORD StbSetPane(HWND hwnd, WPARAM pane, const StbPane FAR* record) {
    if (!IsWindow(hwnd) || !record) return STB_BADARG;
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!ValidPane(state, pane)) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    StbPaneEntry& e = state->panes[pane];
    const DWORD layoutFlags = STBP_VISIBLE | STBP_SEPARATOR;
    if ((e.pane.dwFlags & layoutFlags) != (record->dwFlags & layoutFlags) ||
        e.pane.wWidth != record->wWidth) {
        // Stored before the layout runs, because StbCalcPaneRects reads the pane records from the
        // state.
        e.pane = *record;
        StbCalcPaneRects(hwnd, state);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if ((e.pane.dwFlags & STBP_SUNKEN) != (record->dwFlags & STBP_SUNKEN)) {
        RECT r = e.rc;
        // The frame's right and bottom lines run just outside the pane's rectangle, so the area is
        // widened to take them in.
        InflateRect(&r, state->config.wHBorder, 1);
        InvalidateRect(hwnd, &r, TRUE);
    }
    e.pane = *record;
    StbUnlockStatusBar(hwnd);
    UpdateWindow(hwnd);
    return STB_OK;
}

WORD StbProcessGetMessage(HWND hwnd, UINT msg, WPARAM pane, LPARAM lParam) {
    // This message concerns the whole bar, so wParam is ignored; pane 0 exists in every configured
    // bar and passes the check.
    if (msg == STBM_GETCONFIG) pane = 0;
    StbState FAR* state = StbLockStatusBar(hwnd);
    // Every get message writes through lParam: a null one is a bad argument.
    if (!ValidPane(state, pane) || !lParam) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    WORD result = STB_OK;
    StbPaneEntry& e = state->panes[pane];
    switch (msg) {
    case STBM_GETCONFIG:
        *reinterpret_cast<StbConfig*>(lParam) = state->config;
        break;
    case STBM_GETPANE:
        *reinterpret_cast<StbPane*>(lParam) = e.pane;
        break;
    case STBM_GETTEXT:
    case STBM_GETTEXTLENGTH: {
        LPCSTR text = "";
        if (e.hText) {
            text = static_cast<LPCSTR>(GlobalLock(e.hText));
            if (!text) {
                result = STB_NOMEMORY;
                // Leaves only the switch, so the state is still unlocked below.
                break;
            }
        }
        if (msg == STBM_GETTEXT)
            std::strcpy(reinterpret_cast<LPSTR>(lParam), text);
        else
            *reinterpret_cast<WORD*>(lParam) = WORD(std::strlen(text));
        if (e.hText) GlobalUnlock(e.hText);
        break;
    }
    case STBM_ISSCROLLING:
        *reinterpret_cast<WORD*>(lParam) = e.nScroll != 0 ? 1 : 0;
        break;
    }
    StbUnlockStatusBar(hwnd);
    return result;
}

void StbProcessDestroy(HWND hwnd) {
    HGLOBAL h = CtlStateHandle(hwnd);
    if (!h) return;
    auto* state = static_cast<StbState*>(GlobalLock(h));
    // If the block can't be locked, its contents stay out of reach, but the block itself is still
    // freed and the word cleared.
    if (state) {
        if (state->idTimer) KillTimer(hwnd, STB_TIMER_ID);
        for (int i = 0; i < state->config.nPanes; ++i) {
            StbPaneEntry& e = state->panes[i];
            if (e.hText) GlobalFree(e.hText);
            if (e.hLabel) GlobalFree(e.hLabel);
        }
        GlobalUnlock(h);
    }
    GlobalFree(h);
    // Cleared, so that nothing after this finds the freed block.
    SetWindowWord(hwnd, CTL_WW_STATE, 0);
}

// Needs no window, so a caller can size the bar before creating it. The result is the font height
// plus what the layout takes off: wVBorder and one pixel, both at top and bottom. A font height of
// 16 with a border of 2 gives 22. A missing or unusable font gives STB_BADARG.
extern "C" WORD FAR PASCAL StbCalcClientHeight(const StbConfig FAR* config, WORD FAR* height) {
    if (!config || !height) return STB_BADARG;
    HDC hdc = GetDC(0);
    if (!hdc) return STB_BADARG;
    HGDIOBJ oldFont = config->hFont ? SelectObject(hdc, config->hFont) : 0;
    TEXTMETRIC tm = {};
    BOOL ok = oldFont && GetTextMetrics(hdc, &tm);
    if (oldFont) SelectObject(hdc, oldFont);
    ReleaseDC(0, hdc);
    if (!ok) return STB_BADARG;
    *height = WORD(tm.tmHeight + 2 * config->wVBorder + 2);
    return STB_OK;
}
