// What the standard controls share: their registration as classes of the
// system, notifications, colours, fonts and control texts.
#include "control.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "../../kernel/state.h"

namespace win16::controls {

namespace {

std::vector<void (*)()>& Registrars() {
    static auto* r = new std::vector<void (*)()>; // outlives the exit handlers
    return *r;
}

// A reset drops the classes registered after the first one; the system's
// come back.
void RegisterAgain() {
    for (auto fn : Registrars())
        fn();
}

const win16::detail::ResetHook resetHook(RegisterAgain);

} // namespace

SystemClass::SystemClass(void (*registerClass)()) {
    Registrars().push_back(registerClass);
    registerClass();
}

bool RegisterSystemClass(LPCSTR name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background,
                         int16_t wndExtra) {
    WNDCLASS wc{};
    if (GetClassInfo(0, name, &wc)) return false;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = wndExtra;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

void Notify(HWND hwnd, HWND target, int code) {
    if (!target) return;
    SendMessage(target, WM_COMMAND, WPARAM(GetWindowWord(hwnd, GWW_ID)),
                MAKELPARAM(hwnd, WORD(code)));
}

HBRUSH CtlColor(HWND hwnd, HWND target, HDC hdc, int type) {
    HBRUSH brush = 0;
    if (target)
        brush = HBRUSH(SendMessage(target, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(hwnd, type)));
    if (!brush) {
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        brush = HBRUSH(COLOR_WINDOW + 1);
    }
    return brush;
}

// One information context, made as the stand-in loads so that it outlives
// every reset, serves every measurement; a font is selected only while it
// is measured, so that a font its owner deletes goes.
HDC Measuring() {
    static HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    return dc;
}

const HDC measuringAtLoad = Measuring();

TEXTMETRIC FontMetrics(HFONT font) {
    TEXTMETRIC tm{};
    HDC dc = Measuring();
    if (dc) {
        HGDIOBJ old = font ? SelectObject(dc, font) : 0;
        GetTextMetrics(dc, &tm);
        if (old) SelectObject(dc, old);
    }
    if (tm.tmHeight <= 0) tm.tmHeight = 16;
    if (tm.tmAveCharWidth <= 0) tm.tmAveCharWidth = 7;
    return tm;
}

int TextWidth(HFONT font, const char* text, int length) {
    if (length <= 0) return 0;
    HDC dc = Measuring();
    if (!dc) return length * 7;
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    // Long texts go in pieces: the extent's width is 16 bits.
    int width = 0;
    for (int done = 0; done < length;) {
        int n = std::min(length - done, 1024);
        width += LOWORD(GetTextExtent(dc, text + done, n));
        done += n;
    }
    if (old) SelectObject(dc, old);
    return width;
}

void DrawControlText(HDC hdc, const char* text, RECT rc, UINT format) {
    if (!text || !*text) return;
    DrawText(hdc, text, -1, &rc, format);
}

char Mnemonic(const char* text) {
    if (!text) return 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1];
    }
    return 0;
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

} // namespace win16::controls
