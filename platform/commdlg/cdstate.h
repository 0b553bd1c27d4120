// What the common dialogs share: the extended error, the record of calls,
// the injected failure and the run of a dialog on the caller's template.
#pragma once

#include <commdlg.h>

#include "commdlgtest.h"

namespace commdlg::detail {

void SetError(DWORD code);
// The injected failure, when one is due (taken by this call).
bool TakeFailure(DWORD& code);
void Record(const commdlgtest::CommonDialogCall& call);
std::string TemplateText(LPCSTR name);

// What a dialog procedure works on.  Kinds add their own after this.
struct Run {
    virtual ~Run() = default;
    // The standard set-up, before the hook sees WM_INITDIALOG.
    virtual void Init(HWND dlg) = 0;
    // The standard answer to a command the hook left alone; TRUE when used.
    virtual BOOL Command(HWND dlg, WPARAM id, LPARAM lParam) = 0;
    UINT(CALLBACK* hook)(HWND, UINT, WPARAM, LPARAM) = nullptr;
    LPARAM record = 0; // what the hook gets with WM_INITDIALOG
};

// Runs the dialog modally on the template; answers EndDialog's value, or
// FALSE with the error set when the template cannot be had.
BOOL RunDialog(HINSTANCE inst, LPCSTR name, HWND owner, Run& run);

} // namespace commdlg::detail
