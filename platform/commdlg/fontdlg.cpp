// The font dialog: faces of the screen (or the caller's printer context) in
// the face list, point sizes in the size list; the choice comes back as a
// LOGFONT and a size in tenths of a point.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlgs.h>

#include "cdstate.h"

using namespace commdlg::detail;

namespace {

// Lets the user pick a font face and size and writes the choice into the caller's CHOOSEFONT and
// LOGFONT. ChooseFont checks the structure and its flags, then runs a FontRun through RunDialog.
// Init fills the face list by enumerating fonts through AddFace and the size list from this table;
// Command reads both back through ComboText and refuses OK until they are usable. The caller's
// structures are written only on an accepted OK, and each call is recorded on its way out.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

int CALLBACK AddFace(const LOGFONT FAR* lf, const NEWTEXTMETRIC FAR*, int, LPARAM lParam) {
    HWND faces = HWND(lParam);
    // A face name can be reported more than once, so it is added only if absent; the start index
    // of -1 searches the whole list.
    if (SendMessage(faces, CB_FINDSTRINGEXACT, WPARAM(-1),
                    reinterpret_cast<LPARAM>(lf->lfFaceName)) == CB_ERR)
        SendMessage(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lf->lfFaceName));
    // A nonzero answer keeps the enumeration going.
    return 1;
}

// The selected item's text, or the control's own text.
void ComboText(HWND combo, char* buf, int size) {
    buf[0] = 0;
    if (!combo) return;
    LRESULT sel = SendMessage(combo, CB_GETCURSEL, 0, 0);
    // The length excludes the terminator, so it must be strictly below size. Longer items and
    // typed text go through GetWindowText, which cuts to the buffer.
    if (sel != CB_ERR && SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(sel), 0) < size)
        SendMessage(combo, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(buf));
    else
        GetWindowText(combo, buf, size);
}

struct FontRun : Run {
    CHOOSEFONT* cf;
    int faces = 0;
    explicit FontRun(CHOOSEFONT* c) : cf(c) {}

    void Init(HWND dlg) override {
        HWND list = GetDlgItem(dlg, cmb1);
        if (list) {
            bool printer = (cf->Flags & CF_PRINTERFONTS) && cf->hDC;
            HDC dc = printer ? cf->hDC : GetDC(0);
            EnumFontFamilies(dc, nullptr, AddFace, LPARAM(list));
            // Only the screen context obtained here is released; the printer context belongs to
            // the caller.
            if (!printer) ReleaseDC(0, dc);
            faces = int(SendMessage(list, CB_GETCOUNT, 0, 0));
            if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont)
                SendMessage(list, CB_SELECTSTRING, WPARAM(-1),
                            reinterpret_cast<LPARAM>(cf->lpLogFont->lfFaceName));
        }
        if (HWND sizes = GetDlgItem(dlg, cmb3)) {
            char text[8];
            for (int s : kSizes) {
                std::snprintf(text, sizeof text, "%d", s);
                SendMessage(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            }
            if (cf->iPointSize > 0) {
                // iPointSize is in tenths, so 120 selects "12"; a fraction is dropped, so 125
                // selects it too.
                std::snprintf(text, sizeof text, "%d", cf->iPointSize / 10);
                SendMessage(sizes, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text));
            }
        }
        if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) {
            CheckDlgButton(dlg, chx1, cf->lpLogFont->lfStrikeOut ? 1 : 0);
            CheckDlgButton(dlg, chx2, cf->lpLogFont->lfUnderline ? 1 : 0);
        }
        if (!(cf->Flags & CF_EFFECTS)) {
            ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
            ShowWindow(GetDlgItem(dlg, chx2), SW_HIDE);
        }
        if (!(cf->Flags & CF_SHOWHELP)) ShowWindow(GetDlgItem(dlg, pshHelp), SW_HIDE);
    }

    BOOL Command(HWND dlg, WPARAM id, LPARAM) override {
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        if (id != IDOK) return FALSE;
        char face[LF_FACESIZE] = "", size[16] = "";
        ComboText(GetDlgItem(dlg, cmb1), face, sizeof face);
        ComboText(GetDlgItem(dlg, cmb3), size, sizeof size);
        // atoi answers 0 for text that is not a number, which the test below turns away together
        // with negative sizes.
        int points = std::atoi(size);
        if (!face[0] || points <= 0) {
            MessageBeep(0); // the dialog stays until both are given
            return TRUE;
        }
        if (cf->lpLogFont) {
            LOGFONT& lf = *cf->lpLogFont;
            HDC dc = GetDC(0);
            // Adding 36, half of 72, rounds to the nearest pixel: 11 points at 96 dots per inch
            // give (1056 + 36) / 72 = 15. The minus sign asks for character height rather than
            // cell height.
            lf.lfHeight = int16_t(-((points * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72));
            ReleaseDC(0, dc);
            // A width of 0 lets the font mapper choose one to suit the height.
            lf.lfWidth = 0;
            lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
            // Without CF_EFFECTS the check boxes are hidden and the caller's strikeout and
            // underline stay untouched.
            if (cf->Flags & CF_EFFECTS) {
                lf.lfStrikeOut = BYTE(IsDlgButtonChecked(dlg, chx1) ? 1 : 0);
                lf.lfUnderline = BYTE(IsDlgButtonChecked(dlg, chx2) ? 1 : 0);
            }
        }
        cf->iPointSize = int16_t(points * 10);
        EndDialog(dlg, IDOK);
        return TRUE;
    }
};

} // namespace

extern "C" BOOL WINAPI ChooseFont(CHOOSEFONT FAR* cf) {
    SetError(0);
    commdlgtest::CommonDialogCall call{
        commdlgtest::Kind::Font, 0, 0, "", false, "", "", "", FALSE, 0};
    DWORD code = 0;
    BOOL result = FALSE;
    if (TakeFailure(code)) {
        SetError(code);
    } else if (!cf || cf->lStructSize != sizeof(CHOOSEFONT)) {
        SetError(CDERR_STRUCTSIZE);
    } else if ((cf->Flags & CF_ENABLEHOOK) && !cf->lpfnHook) {
        // The flags are recorded in each branch that follows the size test, since cf cannot be
        // read before it.
        call.flags = cf->Flags;
        SetError(CDERR_NOHOOK);
    } else if (!(cf->Flags & CF_ENABLETEMPLATE)) {
        call.flags = cf->Flags;
        SetError(CDERR_NOTEMPLATE); // no templates of its own
    } else {
        call.flags = cf->Flags;
        call.instance = cf->hInstance;
        call.templateName = TemplateText(cf->lpTemplateName);
        // The dialog holds only a pointer to run; this is enough because RunDialog returns after
        // the modal dialog has ended.
        FontRun run(cf);
        if (cf->Flags & CF_ENABLEHOOK) {
            run.hook = cf->lpfnHook;
            call.hooked = true;
        }
        run.record = reinterpret_cast<LPARAM>(cf);
        result = RunDialog(cf->hInstance, cf->lpTemplateName, cf->hwndOwner, run);
    }
    call.result = result;
    call.error = CommDlgExtendedError();
    Record(call);
    return result;
}
