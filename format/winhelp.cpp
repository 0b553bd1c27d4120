/*
 * Window helpers that centre a window, convert dialog measures to pixels, size list boxes, fill a
 * combo box from string resources and find the object behind a window handle. Both list box
 * functions rely on WidestItem, which measures the items in a device context that it releases on
 * each way out. The object search starts from the application's main window and descends through
 * its children.
 */
#include "winhelp.h"

#include <cmath>
#include <cstring>

#include <applicat.h>

namespace {

const int16_t kNoMemory = 4316;
const char kTableEnd[] = "..END..";

int16_t WidthOf(const RECT& r) { return int16_t(r.right - r.left); }
int16_t HeightOf(const RECT& r) { return int16_t(r.bottom - r.top); }

// value * metric / divisor, truncated toward zero, held to 16 bits.
int16_t Scaled(float value, HWND hWnd, bool height, double divisor) {
    HDC dc = GetDC(hWnd);
    if (!dc) return 0;
    TEXTMETRIC tm;
    BOOL ok = GetTextMetrics(dc, &tm);
    ReleaseDC(hWnd, dc);
    if (!ok) return 0;
    // The metric is the text height or the average character width: a value of 10 with an average
    // width of 8 and a divisor of 4 gives 20 pixels.
    double pixels =
        std::trunc((height ? tm.tmHeight : tm.tmAveCharWidth) * double(value) / divisor);
    if (!(pixels >= INT16_MIN)) return INT16_MIN; // also NaN
    if (pixels > INT16_MAX) return INT16_MAX;
    return int16_t(pixels);
}

// The width of the list box's widest item text in its own context, or -1
// when the context or a buffer could not be had.  The work buffer grows
// from 81 bytes to the longest item.
int32_t WidestItem(HWND hList) {
    // The handle is tested first because GetDC on a null handle would return the context of the
    // whole screen.
    HDC dc = hList ? GetDC(hList) : 0;
    if (!dc) return -1;
    size_t size = 81;
    auto* text = static_cast<char*>(LibraryPool().New(size));
    if (!text) {
        ReleaseDC(hList, dc);
        return -1;
    }
    int32_t widest = 0;
    auto count = int16_t(SendMessage(hList, LB_GETCOUNT, 0, 0));
    for (int16_t i = 0; i < count; ++i) {
        auto len = int16_t(SendMessage(hList, LB_GETTEXTLEN, WPARAM(i), 0));
        if (len < 0) continue;
        if (size_t(len) + 1 > size) {
            // The old text is not needed any more, so the buffer is freed before the larger one is
            // requested.
            LibraryPool().Delete(text);
            size = size_t(len) + 1;
            text = static_cast<char*>(LibraryPool().New(size));
            if (!text) {
                ReleaseDC(hList, dc);
                return -1;
            }
        }
        text[0] = '\0';
        auto got = int16_t(SendMessage(hList, LB_GETTEXT, WPARAM(i), LPARAM(text)));
        // An item that cannot be read, or whose length does not fit the buffer, is left out of the
        // measurement.
        if (got < 0 || size_t(got) >= size) continue;
        // GetTextExtent packs the height into the high word and the width into the low word.
        int32_t width = LOWORD(GetTextExtent(dc, text, got));
        if (width > widest) widest = width;
    }
    LibraryPool().Delete(text);
    if (!ReleaseDC(hList, dc)) return -1;
    return widest;
}

} // namespace

BOOL FAR PASCAL CenterWindow(HWND hWnd, HWND hRef, WORD keepBelowTop) {
    RECT w, r;
    GetWindowRect(hWnd, &w);
    GetWindowRect(hRef, &r);
    int16_t ww = WidthOf(w), wh = HeightOf(w);
    auto x = int16_t(WidthOf(r) / 2 + r.left - ww / 2);
    if (x < 0) x = 0;
    auto y = int16_t(HeightOf(r) / 2 + r.top - wh / 2);
    // With a reference top of 100, a reference height of 200 and a window height of 400, centring
    // gives y = 0, which becomes 101. The screen limits below still apply and can move the window
    // up again.
    if (keepBelowTop == 1 && y < r.top) y = int16_t(r.top + 1);
    auto screenW = int16_t(GetSystemMetrics(SM_CXSCREEN));
    auto screenH = int16_t(GetSystemMetrics(SM_CYSCREEN));
    // The right and bottom limits are applied last, so a window larger than the screen keeps those
    // edges visible and gets a negative position.
    if (x + ww > screenW) x = int16_t(screenW - ww);
    if (y < 0) y = 0;
    if (y + wh > screenH) y = int16_t(screenH - wh);
    return MoveWindow(hWnd, x, y, ww, wh, TRUE);
}

BOOL FAR PASCAL IsCursorInWindow(HWND hWnd) {
    POINT p;
    GetCursorPos(&p);
    RECT r;
    GetWindowRect(hWnd, &r);
    // Both values are in screen coordinates. PtInRect leaves out the right and bottom edges.
    return PtInRect(&r, p);
}

int16_t FAR PASCAL XDlgToPix(float value, HWND hWnd) { return Scaled(value, hWnd, false, 4.0); }

int16_t FAR PASCAL YDlgToPix(float value, HWND hWnd) { return Scaled(value, hWnd, true, 10.0); }

// Sets the scrollable width to that of the widest item. It has to be called again after the items
// change. Returns 1 if the items could not be measured.
int16_t FAR PASCAL SetListboxScrollbar(TListBox* pListBox) {
    HWND hList = pListBox ? pListBox->HWindow : 0;
    int32_t widest = WidestItem(hList);
    if (widest < 0) return 1;
    SendMessage(hList, LB_SETHORIZONTALEXTENT, WPARAM(widest), 0);
    return 0;
}

// Computes the size at which all items show without scrolling, borders included. Either result
// pointer may be null, and the results stay 0 on failure.
int16_t FAR PASCAL GetOptimumListBoxSize(TListBox* pListBox, int16_t FAR* height,
                                         int16_t FAR* width) {
    if (height) *height = 0;
    if (width) *width = 0;
    HWND hList = pListBox ? pListBox->HWindow : 0;
    int32_t widest = WidestItem(hList);
    if (widest < 0) return kNoMemory;
    int32_t itemHeight = int16_t(SendMessage(hList, LB_GETITEMHEIGHT, 0, 0));
    int32_t count = int16_t(SendMessage(hList, LB_GETCOUNT, 0, 0));
    if (height) *height = int16_t(itemHeight * count + 2 * GetSystemMetrics(SM_CYBORDER));
    if (width) *width = int16_t(widest + 2 * GetSystemMetrics(SM_CXBORDER));
    return 0;
}

// The string table holds groups of a header, its items and an end marker. Only headers are added
// to the box, each with the identifier of its first item as item data: a header at 100 stores 101.
// A missing string, or an end marker where a header should be, ends the load.
int16_t FAR PASCAL LoadComboBoxTable(TComboBox* pComboBox, WORD firstId) {
    TApplication* app = GetApplicationObject();
    if (!pComboBox || !app) return 0;
    char text[80];
    // Identifiers stop at the end of their 16 bits.
    for (uint32_t id = firstId; id <= 0xFFFF;) {
        if (LoadString(app->hInstance, UINT(id), text, sizeof text) <= 0) break;
        if (std::strcmp(text, kTableEnd) == 0) break;
        int16_t index = pComboBox->AddString(text);
        if (index >= 0 && pComboBox->HWindow)
            SendMessage(pComboBox->HWindow, CB_SETITEMDATA, WPARAM(index), LPARAM(id + 1));
        // Past the group's items to the next header.
        for (++id; id <= 0xFFFF; ++id) {
            if (LoadString(app->hInstance, UINT(id), text, sizeof text) <= 0) return 0;
            if (std::strcmp(text, kTableEnd) == 0) break;
        }
        ++id;
    }
    return 0;
}

// Searches depth first, the object itself before its children, and returns the first one whose
// handle matches, or null.
TWindowsObject* FAR PASCAL SEARCHOBJECTFORWINDOW(HWND hWnd, TWindowsObject* pObject) {
    if (!hWnd || !pObject) return nullptr;
    if (pObject->HWindow == hWnd) return pObject;
    for (TWindowsObject* child = pObject->GetFirstChild(); child; child = child->Next())
        if (TWindowsObject* found = SEARCHOBJECTFORWINDOW(hWnd, child)) return found;
    return nullptr;
}

// Finds only objects in the tree below the main window; a handle from elsewhere gives null.
TWindowsObject* FAR PASCAL MAPWINDOWTOOBJECT(HWND hWnd) {
    TApplication* app = GetApplicationObject();
    if (!hWnd || !app) return nullptr;
    return SEARCHOBJECTFORWINDOW(hWnd, app->MainWindow);
}
