// Painting the bar and its gauges.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "statusbar.h"

namespace {

// Draws the bar's frame, panes and separators, and runs the gauges that can take a pane's place.
// StbProcessPaint redraws from the stored state; StbSetGauge draws straight to the window and then
// stores the percentage and label, so a later paint shows the same picture. A gauge goes from
// StbBeginGauge through StbSetGauge calls to StbEndGauge, and the pane's text stays stored
// meanwhile, ready to come back. Both drawing paths use the same inset rectangle, portion and
// label format, and must keep doing so to match.
const COLORREF kGrey = RGB(130, 130, 130);
const UINT kLabelFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// A failed lock may be passed in as it is: a null state makes the pane invalid, and callers then
// unlock only if there is a state.
bool ValidPane(const StbState FAR* state, WPARAM pane) {
    return state && int(pane) < state->config.nPanes;
}

void Fill(HDC hdc, int l, int t, int r, int b, HBRUSH hbr) {
    // Callers compute edges freely and count on an empty or reversed range drawing nothing.
    if (r <= l || b <= t) return;
    RECT rc = {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
    FillRect(hdc, &rc, hbr);
}

// The product is taken in 32 bits, as 700 * 100 would already overflow 16. Division rounds down:
// 33 percent of 250 is 82, while 100 percent gives the full width.
int Portion(int width, int percent) { return int(int32_t(width) * percent / 100); }

// The label of a gauge: its own text, else the percentage.
void LabelText(const StbPaneEntry& e, int percent, char* out, size_t size) {
    out[0] = 0;
    if (e.hLabel) {
        auto* label = static_cast<LPCSTR>(GlobalLock(e.hLabel));
        if (label) {
            std::snprintf(out, size, "%s", label);
            GlobalUnlock(e.hLabel);
            return;
        }
    }
    std::snprintf(out, size, "%d %%", percent);
}

void DrawLabel(HDC hdc, LPCSTR text, RECT r) {
    // Transparent, so that the bar and the background show between the letters.
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, text, -1, &r, kLabelFormat);
    SetBkMode(hdc, oldMode);
}

void PaintGauge(HDC hdc, const StbPaneEntry& e) {
    // Between StbBeginGauge and the first StbSetGauge the percentage is -1 and the pane stays
    // blank.
    if (e.nPercent < 0 || e.nPercent > 100) return;
    RECT r = e.rc;
    // Keeps bar and label off the sunken frame, whose left and top lines lie inside the rectangle.
    InflateRect(&r, -1, -1);
    HBRUSH bar = CreateSolidBrush(GetNearestColor(hdc, e.pane.clrGauge));
    if (bar) {
        Fill(hdc, r.left, r.top, r.left + Portion(r.right - r.left, e.nPercent), r.bottom, bar);
        DeleteObject(bar);
    }
    char label[256];
    LabelText(e, e.nPercent, label, sizeof label);
    DrawLabel(hdc, label, r);
}

void PaintText(HWND hwnd, HDC hdc, StbState FAR* state, WPARAM pane) {
    StbPaneEntry& e = state->panes[pane];
    if (e.nScroll) {
        // A marquee is drawn at its present position without moving on, so extra paints don't
        // change its speed.
        StbScrollFrame(hwnd, hdc, state, pane, false);
        return;
    }
    auto* text = static_cast<LPCSTR>(GlobalLock(e.hText));
    if (!text) return;
    RECT tr = StbTextRect(state, e);
    DrawText(hdc, text, -1, &tr, e.pane.uFormat);
    GlobalUnlock(e.hText);
}

} // namespace

void StbProcessPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    StbState FAR* state = hdc ? StbLockStatusBar(hwnd) : nullptr;
    if (!state) {
        // BeginPaint and EndPaint must run even for a bar without state; otherwise the area stays
        // invalid and WM_PAINT keeps coming.
        EndPaint(hwnd, &ps);
        return;
    }
    // Text is drawn on the bar's face colour, so each character cell covers what was under it.
    int oldMode = SetBkMode(hdc, OPAQUE);
    COLORREF oldBk = SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldFont = SelectObject(hdc, state->config.hFont);
    HPEN grey = CreatePen(PS_SOLID, 1, kGrey);
    if (oldPen && oldFont && grey) {
        RECT client;
        GetClientRect(hwnd, &client);
        MoveTo(hdc, client.left, client.bottom);
        LineTo(hdc, client.left, client.top);
        LineTo(hdc, client.right, client.top);
        int h = state->config.wHBorder, s = state->config.wSeparator;
        HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
        for (int i = 0; i < state->config.nPanes; ++i) {
            StbPaneEntry& e = state->panes[i];
            RECT meet;
            if (!(e.pane.dwFlags & STBP_VISIBLE) || IsRectEmpty(&e.rc) ||
                !IntersectRect(&meet, &e.rc, &ps.rcPaint))
                continue;
            const RECT& r = e.rc;
            if (e.pane.dwFlags & STBP_SUNKEN) {
                SelectObject(hdc, grey);
                MoveTo(hdc, r.left, r.bottom);
                LineTo(hdc, r.left, r.top);
                LineTo(hdc, r.right, r.top);
                // Draws the light edges, and also takes the grey pen out of the context, as it may
                // not be selected when it is deleted below.
                SelectObject(hdc, GetStockObject(WHITE_PEN));
                MoveTo(hdc, r.left, r.bottom);
                LineTo(hdc, r.right, r.bottom);
                LineTo(hdc, r.right, r.top);
            }
            // A gauge hides the text but leaves it in place.
            if (e.bGauge)
                PaintGauge(hdc, e);
            else if (e.hText)
                PaintText(hwnd, hdc, state, WPARAM(i));
            if (e.pane.dwFlags & STBP_SEPARATOR)
                Fill(hdc, r.right + 2 * h, client.top, r.right + 2 * h + s, client.bottom, black);
        }
    }
    if (oldPen) SelectObject(hdc, oldPen);
    if (oldFont) SelectObject(hdc, oldFont);
    SetBkColor(hdc, oldBk);
    SetBkMode(hdc, oldMode);
    if (grey) DeleteObject(grey);
    StbUnlockStatusBar(hwnd);
    EndPaint(hwnd, &ps);
}

WORD StbBeginGauge(HWND hwnd, WPARAM pane) {
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!ValidPane(state, pane)) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    StbPaneEntry& e = state->panes[pane];
    e.bGauge = 1;
    // Differs from every valid percentage, so the first StbSetGauge draws even when it asks for 0.
    e.nPercent = -1;
    if (e.pane.dwFlags & STBP_VISIBLE) {
        HDC hdc = GetDC(hwnd);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        if (hdc && face) {
            RECT r = e.rc;
            InflateRect(&r, -1, -1);
            Fill(hdc, r.left, r.top, r.right, r.bottom, face);
        }
        if (face) DeleteObject(face);
        if (hdc) ReleaseDC(hwnd, hdc);
    }
    StbUnlockStatusBar(hwnd);
    return STB_OK;
}

WORD StbSetGauge(HWND hwnd, WPARAM pane, const StbGauge FAR* gauge) {
    if (!IsWindow(hwnd) || !gauge || gauge->nPercent < 0 || gauge->nPercent > 100)
        return STB_BADARG;
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!ValidPane(state, pane)) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    StbPaneEntry& e = state->panes[pane];
    int percent = gauge->nPercent;
    // An unchanged percentage ends here, before the label is looked at, and so does a call on a
    // pane that isn't in gauge mode.
    if (percent == e.nPercent || !e.bGauge) {
        StbUnlockStatusBar(hwnd);
        return STB_OK;
    }

    bool drawn = false;
    if (e.pane.dwFlags & STBP_VISIBLE) {
        HDC hdc = GetDC(hwnd);
        HBRUSH face = hdc ? CreateSolidBrush(GetSysColor(COLOR_BTNFACE)) : 0;
        HBRUSH bar = hdc ? CreateSolidBrush(GetNearestColor(hdc, e.pane.clrGauge)) : 0;
        HGDIOBJ oldFont = hdc ? SelectObject(hdc, state->config.hFont) : 0;
        if (hdc && face && bar && oldFont) {
            RECT r = e.rc;
            InflateRect(&r, -1, -1);
            int W = r.right - r.left;
            // Only the parts that change are filled, which avoids flicker. Take a pane from 0 to
            // 200, an old label 40 wide, and a step from 30 to 50 percent: the old end is 60, the
            // new end 100 and the label area 79 to 121. Background goes on 100 to 121 and bar on
            // 60 to 100, which together wipe the old label.
            int newEnd = r.left + Portion(W, percent);
            bool hadBar = e.nPercent >= 0 && e.nPercent <= 100;
            int oldEnd = hadBar ? r.left + Portion(W, e.nPercent) : r.left;
            int oldLabel = 0;
            // The old label is measured, since its pixels must be covered before the new one is
            // drawn transparently over them.
            if (e.nPercent != -1) {
                char label[256];
                LabelText(e, e.nPercent, label, sizeof label);
                oldLabel = LOWORD(GetTextExtent(hdc, label, int(std::strlen(label))));
            }
            int centre = (r.left + r.right) / 2;
            int areaLeft = std::max<int>(centre - oldLabel / 2 - 1, r.left);
            int areaRight = std::min<int>(centre + oldLabel / 2 + 1, r.right);
            auto clip = [&](int x) { return std::clamp<int>(x, r.left, r.right); };
            if (newEnd < areaRight)
                Fill(hdc, clip(std::max(newEnd, areaLeft)), r.top, clip(areaRight), r.bottom, face);
            // A shrinking gauge loses the part of its old bar past the new end.
            if (newEnd < oldEnd) Fill(hdc, clip(newEnd), r.top, clip(oldEnd), r.bottom, face);
            // Starts at the old label's left edge if that lies before the old end, so letters
            // standing on the bar are painted over too. If the new end lies further left, the
            // range is reversed and Fill does nothing.
            Fill(hdc, clip(std::min(oldEnd, areaLeft)), r.top, clip(newEnd), r.bottom, bar);
            char label[256];
            if (gauge->lpszLabel)
                std::snprintf(label, sizeof label, "%s", gauge->lpszLabel);
            else
                std::snprintf(label, sizeof label, "%d %%", percent);
            DrawLabel(hdc, label, r);
            drawn = true;
        }
        if (oldFont) SelectObject(hdc, oldFont);
        if (bar) DeleteObject(bar);
        if (face) DeleteObject(face);
        if (hdc) ReleaseDC(hwnd, hdc);
    }

    // Stored even if nothing was drawn, so the next paint catches up.
    e.nPercent = int16_t(percent);
    // The old label was needed for measuring above, so it is freed only now. Without a new one,
    // LabelText goes back to the percentage.
    if (e.hLabel) GlobalFree(e.hLabel);
    e.hLabel = 0;
    WORD result = drawn ? STB_OK : STB_NOMEMORY;
    if (gauge->lpszLabel) {
        // With the terminator the copy takes at most 0xFFFF bytes, which fits a 64K block. Only n
        // bytes are copied; the zero-filled block supplies the terminator.
        size_t n = strnlen(gauge->lpszLabel, 0xFFFE);
        HGLOBAL h = GlobalAlloc(GHND, DWORD(n + 1));
        auto* copy = h ? static_cast<LPSTR>(GlobalLock(h)) : nullptr;
        if (copy) {
            std::memcpy(copy, gauge->lpszLabel, n);
            GlobalUnlock(h);
            e.hLabel = h;
            result = STB_OK;
        } else {
            if (h) GlobalFree(h);
            result = STB_NOMEMORY;
        }
    }
    StbUnlockStatusBar(hwnd);
    return result;
}

WORD StbEndGauge(HWND hwnd, WPARAM pane) {
    StbState FAR* state = StbLockStatusBar(hwnd);
    if (!ValidPane(state, pane)) {
        if (state) StbUnlockStatusBar(hwnd);
        return STB_BADARG;
    }
    StbPaneEntry& e = state->panes[pane];
    e.bGauge = 0;
    if (e.hLabel) GlobalFree(e.hLabel);
    e.hLabel = 0;
    e.nPercent = -1;
    bool visible = e.pane.dwFlags & STBP_VISIBLE;
    // Copied out because the entry may not be touched after the unlock.
    RECT r = e.rc;
    InflateRect(&r, -1, -1);
    StbUnlockStatusBar(hwnd);
    if (visible) {
        InvalidateRect(hwnd, &r, TRUE);
        // Paints at once. The state is already unlocked, and StbProcessPaint, which takes its own
        // lock, now finds the gauge flag off and draws the stored text.
        UpdateWindow(hwnd);
    }
    return STB_OK;
}
