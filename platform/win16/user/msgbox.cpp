// Message boxes: recorded and answered at once, so that no test ever waits
// on one.
#include <win16test.h>
#include <windows.h>

#include <deque>

#include "../kernel/state.h"

namespace {

struct MsgBoxState {
    std::deque<int> script;
    std::vector<win16test::MessageBoxShown> shown;
};

MsgBoxState& State() {
    static MsgBoxState* state = new MsgBoxState; // outlives the exit handlers
    return *state;
}

void ResetMsgBoxes() {
    State().script.clear();
    State().shown.clear();
}

const win16::detail::ResetHook resetHook(ResetMsgBoxes);

// The buttons of each box type, left to right; 0 ends a row.
constexpr int kButtons[][3] = {
    {IDOK, 0, 0},                 // MB_OK
    {IDOK, IDCANCEL, 0},          // MB_OKCANCEL
    {IDABORT, IDRETRY, IDIGNORE}, // MB_ABORTRETRYIGNORE
    {IDYES, IDNO, IDCANCEL},      // MB_YESNOCANCEL
    {IDYES, IDNO, 0},             // MB_YESNO
    {IDRETRY, IDCANCEL, 0},       // MB_RETRYCANCEL
};

} // namespace

extern "C" int WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    UINT type = fuStyle & MB_TYPEMASK;
    if (type >= sizeof kButtons / sizeof kButtons[0]) return 0;
    const int* row = kButtons[type];
    UINT def = (fuStyle & MB_DEFMASK) >> 8;
    if (def > 2 || row[def] == 0) def = 0;

    MsgBoxState& s = State();
    int answer = row[def];
    if (!s.script.empty()) {
        answer = s.script.front();
        s.script.pop_front();
    }
    s.shown.push_back(
        {hwndParent, lpszText ? lpszText : "", lpszTitle ? lpszTitle : "Error", fuStyle, answer});
    return answer;
}

namespace win16test {

void AnswerMessageBox(int answer) { State().script.push_back(answer); }

const std::vector<MessageBoxShown>& MessageBoxes() { return State().shown; }

void ClearMessageBoxes() { State().shown.clear(); }

} // namespace win16test
