// The open and save dialogs: the file name comes from the edit control, the
// read-only state from its check box; the file types fill their combo box.
#include <cstring>
#include <dlgs.h>

#include "cdstate.h"

using namespace commdlg::detail;

extern HINSTANCE g_hInstCommdlg;

namespace {

struct FileRun : Run {
    OPENFILENAME* ofn;
    explicit FileRun(OPENFILENAME* o) : ofn(o) {}

    void Init(HWND dlg) override {
        if (ofn->lpstrTitle) SetWindowText(dlg, ofn->lpstrTitle);
        if (ofn->lpstrFile) SetDlgItemText(dlg, edt1, ofn->lpstrFile);
        if (HWND types = GetDlgItem(dlg, cmb1); types && ofn->lpstrFilter) {
            // Pairs of description and pattern, ended by an empty text.
            for (LPCSTR p = ofn->lpstrFilter; *p;) {
                SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
                p += std::strlen(p) + 1;
                if (!*p) break;
                p += std::strlen(p) + 1;
            }
            SendMessage(types, CB_SETCURSEL, WPARAM(ofn->nFilterIndex ? ofn->nFilterIndex - 1 : 0),
                        0);
        }
        CheckDlgButton(dlg, chx1, (ofn->Flags & OFN_READONLY) ? 1 : 0);
        if (ofn->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
        if (!(ofn->Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(dlg, pshHelp), SW_HIDE);
    }

    BOOL Command(HWND dlg, WPARAM id, LPARAM) override {
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        if (id != IDOK) return FALSE;
        char name[260] = "";
        GetDlgItemText(dlg, edt1, name, sizeof name);
        if (!name[0]) return TRUE; // nothing to take yet
        size_t len = std::strlen(name);
        if (!ofn->lpstrFile || len + 1 > ofn->nMaxFile) {
            // The caller learns the size it needs in the first two bytes.
            if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
                ofn->lpstrFile[0] = char((len + 1) & 0xFF);
                ofn->lpstrFile[1] = char((len + 1) >> 8);
            }
            SetError(FNERR_BUFFERTOOSMALL);
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        std::memcpy(ofn->lpstrFile, name, len + 1);
        size_t file = 0;
        for (size_t i = 0; i < len; ++i)
            if (name[i] == '\\' || name[i] == ':') file = i + 1;
        const char* dot = std::strrchr(name + file, '.');
        ofn->nFileOffset = UINT(file);
        ofn->nFileExtension = UINT(dot ? dot - name + 1 : len);
        if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
            lstrcpyn(ofn->lpstrFileTitle, name + file, int(ofn->nMaxFileTitle));
        // The file type the user chose, counted from 1.
        if (HWND types = GetDlgItem(dlg, cmb1); types && ofn->lpstrFilter) {
            LRESULT sel = SendMessage(types, CB_GETCURSEL, 0, 0);
            if (sel >= 0) ofn->nFilterIndex = DWORD(sel + 1);
        }
        if (IsWindowVisible(GetDlgItem(dlg, chx1))) {
            if (IsDlgButtonChecked(dlg, chx1))
                ofn->Flags |= OFN_READONLY;
            else
                ofn->Flags &= ~DWORD(OFN_READONLY);
        }
        EndDialog(dlg, IDOK);
        return TRUE;
    }
};

BOOL FileDialog(OPENFILENAME* ofn, commdlgtest::Kind kind) {
    SetError(0);
    commdlgtest::CommonDialogCall call{kind, 0, 0, "", false, "", "", "", FALSE, 0};
    DWORD code = 0;
    BOOL result = FALSE;
    if (TakeFailure(code)) {
        SetError(code);
    } else if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        SetError(CDERR_STRUCTSIZE);
    } else {
        call.flags = ofn->Flags;
        call.instance = ofn->hInstance;
        FileRun run(ofn);
        if (ofn->Flags & OFN_ENABLEHOOK) {
            if (!ofn->lpfnHook) {
                SetError(CDERR_NOHOOK);
                goto done;
            }
            run.hook = ofn->lpfnHook;
            call.hooked = true;
        }
        run.record = reinterpret_cast<LPARAM>(ofn);
        // Without the caller's template, the library's own.
        if (!(ofn->Flags & OFN_ENABLETEMPLATE)) {
            call.templateName = "#1536";
            result = RunDialog(g_hInstCommdlg, MAKEINTRESOURCE(FILEOPENORD), ofn->hwndOwner, run);
            goto done;
        }
        call.templateName = TemplateText(ofn->lpTemplateName);
        result = RunDialog(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner, run);
    }
done:
    call.result = result;
    call.error = CommDlgExtendedError();
    Record(call);
    return result;
}

} // namespace

extern "C" BOOL WINAPI GetOpenFileName(OPENFILENAME FAR* lpofn) {
    return FileDialog(lpofn, commdlgtest::Kind::Open);
}

extern "C" BOOL WINAPI GetSaveFileName(OPENFILENAME FAR* lpofn) {
    return FileDialog(lpofn, commdlgtest::Kind::Save);
}
