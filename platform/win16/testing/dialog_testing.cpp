// The dialog part of the test interface: what modal dialogs do when they
// come up, and the record of the dialogs shown.
#include <win16test.h>
#include <windows.h>

#include <deque>

#include "../kernel/state.h"
#include "../user/controls/control.h"

namespace {

// Steps leave from the front, one for each call of NextDialogScript, so they run in the order they
// were queued. The shown list is a history that grows until ResetDialogScripts or ClearDialogs
// empties it.
struct DialogScripts {
    std::deque<std::function<void(HWND)>> steps;
    std::vector<win16test::DialogShown> shown;
};

DialogScripts& State() {
    static auto* s = new DialogScripts; // outlives the exit handlers
    return *s;
}

void ResetDialogScripts() {
    State().steps.clear();
    State().shown.clear();
}

const win16::detail::ResetHook resetHook(ResetDialogScripts);

} // namespace

namespace win16::detail {

void DialogShown(HWND hwnd, const std::string& name, HWND owner, bool modal) {
    char caption[256] = "";
    GetWindowText(hwnd, caption, sizeof caption);
    // The entry starts as not ended with result -1; DialogEnded fills both in for a modal dialog.
    State().shown.push_back({name, caption, hwnd, owner, modal, false, -1});
}

std::function<void(HWND)> NextDialogScript() {
    auto& steps = State().steps;
    if (steps.empty()) return nullptr;
    // The step is taken off the queue before the caller runs it, so a step that brings up another
    // dialog gets the next one, not itself.
    auto step = std::move(steps.front());
    steps.pop_front();
    return step;
}

void DialogEnded(HWND hwnd, int result) {
    auto& shown = State().shown;
    // The search runs from the newest entry and skips ended ones, so a handle value used again
    // matches its latest dialog.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (it->hwnd == hwnd && it->modal && !it->ended) {
            it->ended = true;
            it->result = result;
            return;
        }
    }
}

} // namespace win16::detail

namespace win16test {

void AnswerDialog(int result) {
    State().steps.push_back([result](HWND hwnd) { EndDialog(hwnd, result); });
}

void ScriptDialog(std::function<void(HWND)> script) { State().steps.push_back(std::move(script)); }

const std::vector<DialogShown>& DialogsShown() { return State().shown; }

// Queued steps stay; only the history goes.
void ClearDialogs() { State().shown.clear(); }

void ClickDlgItem(HWND hwndDlg, int idControl) {
    HWND h = GetDlgItem(hwndDlg, idControl);
    if (!h) return;
    RECT rc;
    GetClientRect(h, &rc);
    Click(h, rc.right / 2, rc.bottom / 2);
}

} // namespace win16test
