// The date and time fields: edit controls of classes of their own that keep
// a display format per window.
#include <toolbox.h>
#include <windows.h>

#include <map>

#include "../../win16/kernel/state.h"
#include "fields.h"

namespace {

// Implements the date and time fields as edit controls whose display formats are kept in a map by
// window handle. TbRegisterClasses derives the classes from the system's EDIT class, and FieldProc
// passes messages on to the edit procedure. The exported functions check the window, look up its
// format and convert between its text and a TBDATE with the shared date routines. A window with no
// format set gets the defaults below.
struct Formats {
    TBDATEFORMAT date = {0, '/', TB_DATEORDER_MDY, 0};
    TBTIMEFORMAT time = {0, ':', 1, 0};
};

std::map<HWND, Formats>& TheFormats() {
    static std::map<HWND, Formats> formats;
    return formats;
}

// Stays set after the classes are unregistered, so that windows still alive keep working as edit
// controls.
WNDPROC editProc = nullptr;
const char* const kClasses[] = {"tbEdit", "tbDate", "tbTime"};
bool registered = false;

LRESULT WINAPI FieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Drops the formats with the window, so a later window with the same handle value starts from
    // the defaults.
    if (msg == WM_NCDESTROY) TheFormats().erase(hwnd);
    return editProc ? CallWindowProc(editProc, hwnd, msg, wParam, lParam)
                    : DefWindowProc(hwnd, msg, wParam, lParam);
}

HINSTANCE KitInstance() { return GetModuleHandle("KJ_TBP2"); }

void Forget() {
    TheFormats().clear();
    // Reset destroyed the windows; the classes go with the kit's unloading.
    if (registered) TbUnregisterClasses();
}

win16::detail::ResetHook resetFields(Forget);

const Win16LibraryEntry entry = {"KJ_TBP2", nullptr, nullptr, nullptr, nullptr};
__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace

namespace toolbox {

// The lookup adds a default entry for an unknown handle, so the exported functions check IsWindow
// first.
TBDATEFORMAT& DateFormatOf(HWND hwnd) { return TheFormats()[hwnd].date; }
TBTIMEFORMAT& TimeFormatOf(HWND hwnd) { return TheFormats()[hwnd].time; }

} // namespace toolbox

extern "C" BOOL FAR PASCAL TbRegisterClasses() {
    if (registered) return TRUE;
    WNDCLASS edit{};
    if (!GetClassInfo(0, "EDIT", &edit)) return FALSE;
    editProc = edit.lpfnWndProc;
    for (const char* name : kClasses) {
        // A class whose windows outlived the last release is still there.
        WNDCLASS there{};
        if (GetClassInfo(KitInstance(), name, &there) && there.lpfnWndProc == FieldProc) continue;
        // Copying the EDIT class keeps its extra window bytes, which the edit procedure relies on.
        WNDCLASS wc = edit;
        // A global class can be used by modules other than the one that registers it.
        wc.style |= CS_GLOBALCLASS;
        wc.lpfnWndProc = FieldProc;
        wc.hInstance = KitInstance();
        wc.lpszClassName = name;
        wc.lpszMenuName = nullptr;
        if (!RegisterClass(&wc)) {
            // Takes back the classes registered so far; registered is still false, so a later call
            // starts afresh.
            TbUnregisterClasses();
            return FALSE;
        }
    }
    registered = true;
    return TRUE;
}

extern "C" void FAR PASCAL TbUnregisterClasses() {
    for (const char* name : kClasses)
        UnregisterClass(name, KitInstance());
    // Cleared even if a class could not be removed; the next registration finds such a class and
    // keeps it.
    registered = false;
}

extern "C" {

int16_t FAR PASCAL DATEGETFORMAT(HWND hwnd, TBDATEFORMAT FAR* format) {
    if (!IsWindow(hwnd) || !format) return 0;
    *format = toolbox::DateFormatOf(hwnd);
    return 1;
}

int16_t FAR PASCAL DATESETFORMAT(HWND hwnd, const TBDATEFORMAT FAR* format) {
    if (!IsWindow(hwnd) || !format) return 0;
    // Only the stored format changes; the text on show stays as it is until a date is set again.
    toolbox::DateFormatOf(hwnd) = *format;
    return 1;
}

int16_t FAR PASCAL TIMEGETFORMAT(HWND hwnd, TBTIMEFORMAT FAR* format) {
    if (!IsWindow(hwnd) || !format) return 0;
    *format = toolbox::TimeFormatOf(hwnd);
    return 1;
}

int16_t FAR PASCAL TIMESETFORMAT(HWND hwnd, const TBTIMEFORMAT FAR* format) {
    if (!IsWindow(hwnd) || !format) return 0;
    toolbox::TimeFormatOf(hwnd) = *format;
    return 1;
}

int16_t FAR PASCAL DATEGETDMY(HWND hwnd, TBDATE FAR* date) {
    if (!IsWindow(hwnd) || !date) return 0;
    char text[82] = {};
    // Reads at most 81 characters and the terminator. An empty field gives an empty text, which
    // ParseDate refuses.
    GetWindowText(hwnd, text, sizeof text);
    return toolbox::ParseDate(text, toolbox::DateFormatOf(hwnd), date) ? 1 : 0;
}

int16_t FAR PASCAL DATESETDMY(HWND hwnd, const TBDATE FAR* date) {
    // The date is checked before the text is built, so an invalid one leaves the field's text
    // alone.
    if (!IsWindow(hwnd) || !date || !DATEINTISVALID(date)) return 0;
    char text[82];
    toolbox::FormatDate(*date, toolbox::DateFormatOf(hwnd), text);
    SetWindowText(hwnd, text);
    return 1;
}
}
