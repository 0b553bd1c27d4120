// The extended error, the record of calls for tests, and the dialog
// procedure that puts the caller's hook in front of the standard answers.
#include <map>
#include <string>

#include "../win16/kernel/state.h"
#include "cdstate.h"

namespace {

DWORD lastError = 0;
bool failArmed = false;
DWORD failCode = 0;
std::vector<commdlgtest::CommonDialogCall> calls;
std::map<HWND, commdlg::detail::Run*> running;

void Clear() {
    lastError = 0;
    failArmed = false;
    failCode = 0;
    calls.clear();
    running.clear();
}

win16::detail::ResetHook resetCommDlg(Clear);

BOOL CALLBACK CommonDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    using commdlg::detail::Run;
    if (msg == WM_INITDIALOG) {
        Run* run = reinterpret_cast<Run*>(lParam);
        running[dlg] = run;
        run->Init(dlg);
        if (run->hook) return BOOL(run->hook(dlg, msg, wParam, run->record) != 0);
        return TRUE;
    }
    auto it = running.find(dlg);
    if (it == running.end()) return FALSE;
    Run* run = it->second;
    if (msg == WM_DESTROY) {
        // The hook's last message; the run is gone once the dialog ends.
        running.erase(it);
        if (run->hook) run->hook(dlg, msg, wParam, lParam);
        return FALSE;
    }
    // A hook's answer stands as the dialog's (a brush for WM_CTLCOLOR).
    if (run->hook)
        if (UINT answer = run->hook(dlg, msg, wParam, lParam)) return BOOL(answer);
    if (msg == WM_COMMAND) return run->Command(dlg, wParam, lParam);
    if (msg == WM_CLOSE) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

namespace commdlg::detail {

void SetError(DWORD code) { lastError = code; }

bool TakeFailure(DWORD& code) {
    if (!failArmed) return false;
    failArmed = false;
    code = failCode;
    return true;
}

void Record(const commdlgtest::CommonDialogCall& call) { calls.push_back(call); }

std::string TemplateText(LPCSTR name) {
    if (!name) return "";
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

BOOL RunDialog(HINSTANCE inst, LPCSTR name, HWND owner, Run& run) {
    if (!inst) {
        SetError(CDERR_NOHINSTANCE);
        return FALSE;
    }
    if (!FindResource(inst, name, RT_DIALOG)) {
        SetError(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    int answer = DialogBoxParam(inst, name, owner, CommonDlgProc, reinterpret_cast<LPARAM>(&run));
    if (answer == -1) {
        SetError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // Only OK confirms: a dialog ended with any other value was cancelled.
    return BOOL(answer == IDOK);
}

} // namespace commdlg::detail

extern "C" DWORD WINAPI CommDlgExtendedError(void) { return lastError; }

namespace commdlgtest {

const std::vector<CommonDialogCall>& Calls() { return calls; }

void FailNext(DWORD error) {
    failArmed = true;
    failCode = error;
}

} // namespace commdlgtest
