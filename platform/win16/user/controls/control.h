// What the standard controls and the dialog manager share: system classes,
// per-window state, notifications and the few private messages between
// them.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win16::controls {

// A class of the system: registered when the stand-in loads, so that it
// outlives every test reset, and again after a reset should it be missing.
struct SystemClass {
    explicit SystemClass(void (*registerClass)());
};
// Registers a global class of the system; false when it is already there.
bool RegisterSystemClass(LPCSTR name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background,
                         int16_t wndExtra = 0);

// The state of each window of a class, made when the window is created and
// dropped when it is destroyed.  Handlers hold a shared pointer while they
// run, so a window destroyed by what a notification did leaves them a
// valid, if orphaned, state.
template <class T> class StateTable {
public:
    std::shared_ptr<T> Find(HWND hwnd) const {
        auto it = map_.find(hwnd);
        return it == map_.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> Make(HWND hwnd) {
        // Handle values come round again after a reset: what a window of an
        // earlier test left is dropped here.
        for (auto it = map_.begin(); it != map_.end();)
            it = IsWindow(it->first) ? std::next(it) : map_.erase(it);
        auto s = std::make_shared<T>();
        map_[hwnd] = s;
        return s;
    }
    void Drop(HWND hwnd) { map_.erase(hwnd); }

private:
    std::map<HWND, std::shared_ptr<T>> map_;
};

inline int16_t CtlId(HWND hwnd) { return int16_t(GetWindowWord(hwnd, GWW_ID)); }
inline DWORD Style(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }
// WM_COMMAND to the window that hears the control: MAKELONG(control, code).
void Notify(HWND hwnd, HWND target, int code);
// WM_CTLCOLOR to the parent; the brush to paint the background with.
HBRUSH CtlColor(HWND hwnd, HWND target, HDC hdc, int type);
// The height and average width of a font (0: the system font).
TEXTMETRIC FontMetrics(HFONT font);
// The width of a text in a font.
int TextWidth(HFONT font, const char* text, int length);
// Text as the controls draw it, "&" marking the next character's mnemonic.
void DrawControlText(HDC hdc, const char* text, RECT rc, UINT format);
// The mnemonic character of a control text ("&&" is an ampersand), or 0.
char Mnemonic(const char* text);
bool ShiftDown();
bool ControlDown();

// Private messages between the controls and the dialog manager.
constexpr UINT BMP_CLICK = WM_USER + 0x7F01;      // a button acts as if clicked
constexpr UINT CBP_LISTNOTIFY = WM_USER + 0x7F02; // combo box: its list ended a drop-down
constexpr UINT CBP_EDITKEY = WM_USER + 0x7F03;    // combo box: a key its edit does not use
constexpr UINT CBP_FOCUSTO = WM_USER + 0x7F05;    // combo box: where its edit's focus goes
// CBP_LISTNOTIFY codes
constexpr WPARAM kListPicked = 1;    // a click chose an item
constexpr WPARAM kListCancelled = 2; // a click outside closed it

// The dialog manager keeps its default push button looking the part as the
// focus moves: hwndFocus is where the focus is going.
void DialogFocusChanged(HWND hwndDlg, HWND hwndFocus);
// Checks the auto radio button and clears the others of its group.
void CheckInGroup(HWND hwndButton);
// The siblings of a control's group, hidden and disabled ones included: from
// the WS_GROUP control at or before it to the one before the next WS_GROUP.
std::vector<HWND> GroupOf(HWND hwndCtl);

} // namespace win16::controls

namespace win16::detail {

// The dialog part of the test interface (testing/dialog_testing.cpp): a
// dialog comes up, and a modal one asks for its script.
void DialogShown(HWND hwnd, const std::string& name, HWND owner, bool modal);
// What the test scripted for the next modal dialog; empty when nothing.
std::function<void(HWND)> NextDialogScript();
void DialogEnded(HWND hwnd, int result);

} // namespace win16::detail
