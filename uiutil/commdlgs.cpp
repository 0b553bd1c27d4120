// The common-dialog wrappers and their hooks.  One such dialog at a time:
// the hooks share the globals below.
#include "commdlgs.h"

#include <applicat.h>
#include <hostappl.h>
#include <printer.h>
#include <winhelp.h>

#include <cstring>

#include "dlgcenter.h"

using kjutil::HostClientWindow;
using kjutil::HostInstance;
using kjutil::HostMainWindow;

namespace {

const UINT kHelpFileText = 1002;
const UINT kNoMemory = 4316;
const int16_t kPrintCaption = 4452;
const int16_t kPrintError = 4453;
const int16_t kNoDriver = 4454;
const int16_t kNoPrinters = 4455;
const int16_t kBadDevNames = 4456;
const int16_t kPrinterGone = 4457;
const int kFileList = 1120, kDirList = 1121, kReadOnly = 1040;
const int kFontSample = 1027;
const int kSetup = 1024;
const COLORREF kLightGrey = RGB(192, 192, 192);

// Set by each wrapper before its dialog opens; 0 makes Help show the index.
uint32_t helpContext = 0;
// The caller's own variables, which must outlive the dialog: they are read when it opens and
// written when it closes. Null hides the matching check box.
int16_t* checkResult1 = nullptr;
int16_t* checkResult2 = nullptr;
// The lists' own window procedures while ListProc stands in for them, otherwise null.
WNDPROC fileListProc = nullptr;
WNDPROC dirListProc = nullptr;
HBITMAP patternBitmap = 0;
HBRUSH greyBrush = 0;
// The print dialog runs on this copy, so that PrintHook can reach it. Its lCustData tells the loop
// in CommDlg_PrintDlg to open the dialog again.
PRINTDLG savedPrintDlg;

// The host's printer, held by its main window.
TGPrinter* HostPrinter() { return GetHostPrinter(); }

// What every hook does: centring and Help.
void CommonHook(HWND dlg, UINT msg, WPARAM wParam) {
    if (msg == WM_INITDIALOG) {
        if (HWND client = HostClientWindow()) CenterWindow(dlg, client, 1);
    } else if (msg == WM_COMMAND && wParam == IDC_CDHELP) {
        char file[81] = "";
        // Without the help file's name there is nothing to open, so the user hears a beep instead.
        if (LoadString(HostInstance(), kHelpFileText, file, sizeof file) <= 0)
            MessageBeep(0);
        else if (helpContext)
            WinHelp(HostMainWindow(), file, HELP_CONTEXT, helpContext);
        else
            WinHelp(HostMainWindow(), file, HELP_INDEX, 0);
    }
}

void FillWindowColour(HDC dc, const RECT& r) {
    HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    if (!b) return;
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// The file and directory lists paint the window colour below their last
// item, where the list itself leaves the dialog's background.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // One procedure serves both lists, so the control's identifier picks the original to call.
    int id = GetDlgCtrlID(hwnd);
    WNDPROC saved = id == kFileList ? fileListProc : id == kDirList ? dirListProc : nullptr;
    if (!saved) return 0;
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(hwnd, &r);
        FillWindowColour(HDC(wParam), r);
        return 0;
    }
    if (msg != WM_PAINT) return CallWindowProc(saved, hwnd, msg, wParam, lParam);
    // The original paints its items first; what follows only fills the space they left.
    CallWindowProc(saved, hwnd, msg, wParam, lParam);
    LRESULT count = SendMessage(hwnd, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR) return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    // If the last item ends at 64 in a client area 100 high, the strip from 64 to 100 is filled.
    // With no items it is the whole area, and with a last item at or past the bottom nothing is
    // left to do.
    if (count > 0) {
        RECT item;
        if (SendMessage(hwnd, LB_GETITEMRECT, WPARAM(count - 1), reinterpret_cast<LPARAM>(&item)) ==
                LB_ERR ||
            item.bottom >= client.bottom)
            return 0;
        client.top = item.bottom;
    }
    // The original procedure has already dealt with the update region, so the strip is drawn
    // through GetDC and not BeginPaint.
    HDC dc = GetDC(hwnd);
    if (dc) {
        FillWindowColour(dc, client);
        ReleaseDC(hwnd, dc);
    }
    return 0;
}

void Subclass(HWND dlg, int id, WNDPROC& saved) {
    HWND list = GetDlgItem(dlg, id);
    if (!list) return;
    // SetWindowLong answers the procedure it replaces; ListProc needs it for every message it
    // passes on.
    saved = reinterpret_cast<WNDPROC>(
        SetWindowLong(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
}

void Unsubclass(HWND dlg, int id, WNDPROC& saved) {
    HWND list = GetDlgItem(dlg, id);
    // Without a saved procedure the list was not subclassed, and there is nothing to put back.
    if (list && saved) SetWindowLong(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
    saved = nullptr;
}

void InitCheck(HWND dlg, int id, const int16_t* result) {
    HWND box = GetDlgItem(dlg, id);
    if (!box) return;
    if (!result) {
        ShowWindow(box, SW_HIDE);
        return;
    }
    ShowWindow(box, SW_SHOW);
    SendMessage(box, BM_SETCHECK, *result ? 1 : 0, 0);
}

// The pointer comes by reference so that it can be cleared: the caller's variable is written once
// and not touched after the dialog is gone.
void SaveCheck(HWND dlg, int id, int16_t*& result) {
    HWND box = GetDlgItem(dlg, id);
    if (box && result) *result = int16_t(SendMessage(box, BM_GETCHECK, 0, 0));
    result = nullptr;
}

UINT CALLBACK FileHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    CommonHook(dlg, msg, wParam);
    if (msg == WM_INITDIALOG) {
        Subclass(dlg, kFileList, fileListProc);
        Subclass(dlg, kDirList, dirListProc);
        ShowWindow(GetDlgItem(dlg, kReadOnly), SW_HIDE);
        InitCheck(dlg, IDC_CDCHECK1, checkResult1);
        InitCheck(dlg, IDC_CDCHECK2, checkResult2);
    } else if (msg == WM_DESTROY) {
        // A window gets WM_DESTROY before its children are destroyed, so the lists and check boxes
        // can still be reached. This runs on Cancel as well as on OK, so the check results are
        // stored either way.
        Unsubclass(dlg, kFileList, fileListProc);
        Unsubclass(dlg, kDirList, dirListProc);
        SaveCheck(dlg, IDC_CDCHECK1, checkResult1);
        SaveCheck(dlg, IDC_CDCHECK2, checkResult2);
    }
    return 0;
}

UINT CALLBACK FontHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    CommonHook(dlg, msg, wParam);
    switch (msg) {
    case WM_INITDIALOG:
        // The bitmap and the grey brush live as long as the dialog; the pattern brush is made anew
        // for each erase.
        patternBitmap = LoadBitmap(HostInstance(), "WEFTON");
        greyBrush = CreateSolidBrush(kLightGrey);
        break;
    case WM_ERASEBKGND: {
        HBRUSH pattern = patternBitmap ? CreatePatternBrush(patternBitmap) : 0;
        // Without a pattern the dialog erases its background in its own way.
        if (!pattern) return 0;
        HDC dc = HDC(wParam);
        RECT r;
        GetClientRect(dlg, &r);
        FillRect(dc, &r, pattern);
        DeleteObject(pattern);
        if (HWND sample = GetDlgItem(dlg, kFontSample); sample && greyBrush) {
            RECT w, c;
            GetWindowRect(sample, &w);
            GetClientRect(sample, &c);
            // Moves the sample's client rectangle into the dialog's coordinates: with the sample's
            // left edge at 120 on the screen and the dialog's client origin at 100, it starts at
            // 20.
            POINT origin{0, 0};
            ClientToScreen(dlg, &origin);
            OffsetRect(&c, w.left - origin.x, w.top - origin.y);
            FillRect(dc, &c, greyBrush);
        }
        // Tells Windows that the background is done; otherwise the pattern would be painted over.
        return 1;
    }
    case WM_CTLCOLOR:
        SetBkColor(HDC(wParam), kLightGrey);
        // Windows paints the control's background with the brush answered here, so it has to last
        // until WM_DESTROY. The text background above has the same grey, so letters show no boxes.
        return UINT(greyBrush);
    case WM_DESTROY:
        if (patternBitmap) DeleteObject(patternBitmap);
        if (greyBrush) DeleteObject(greyBrush);
        // Cleared so that the next font dialog does not start with deleted handles.
        patternBitmap = 0;
        greyBrush = 0;
        break;
    }
    return 0;
}

UINT CALLBACK PrintHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    CommonHook(dlg, msg, wParam);
    if (msg == WM_INITDIALOG) {
        for (int id : {1091, 1136, 1041})
            ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
    } else if (msg == WM_COMMAND && wParam == kSetup) {
        // In a 16-bit WM_COMMAND the high word holds the notification code, and 0 is a click.
        // Other notifications from the button are swallowed as well, which keeps the dialog's own
        // Setup from running.
        if (HIWORD(lParam) == 0) {
            // The print dialog takes no input while the printer is being chosen, and must be
            // enabled again before it is told to close.
            EnableWindow(dlg, FALSE);
            if (TGPrinter* printer = HostPrinter()) printer->Choose();
            EnableWindow(dlg, TRUE);
            // The dialog ends as if confirmed and reopens on the new printer.
            savedPrintDlg.lCustData = 1;
            // The full page range applies to this closing run only; the caller's limits come back
            // when the loop copies *pd again.
            savedPrintDlg.nMinPage = 0;
            savedPrintDlg.nMaxPage = 65535;
            // Posted, not sent, so the hook returns before the dialog closes.
            PostMessage(dlg, WM_COMMAND, IDOK, 0);
        }
        return 1;
    }
    return 0;
}

// Clears what it frees, so a second call on the same structure does nothing.
void FreeHandles(PRINTDLG& pd) {
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    pd.hDevMode = 0;
    pd.hDevNames = 0;
}

// The device names of the host's printer, the port as WIN.INI [devices]
// lists it first; 0 when the block cannot be had.
HGLOBAL PrinterDevNames() {
    TGPrinter* printer = HostPrinter();
    const char* device = printer && printer->device ? printer->device : "";
    const char* driver = printer && printer->driver ? printer->driver : "";
    const char* ownPort = printer && printer->port ? printer->port : "";
    char value[1024] = "";
    char port[1024] = "";
    // The entry reads driver, then ports: "DRV,LPT1:,LPT2:" gives "LPT1:". Without a comma, as
    // when there is no device, the printer's own port is used.
    if (*device) GetProfileString("devices", device, "", value, sizeof value);
    if (char* comma = std::strchr(value, ',')) {
        char* end = std::strchr(comma + 1, ',');
        if (end) *end = 0;
        lstrcpyn(port, comma + 1, sizeof port);
    } else {
        lstrcpyn(port, ownPort, sizeof port);
    }
    size_t lDriver = std::strlen(driver), lDevice = std::strlen(device), lPort = std::strlen(port);
    // The names follow the 8 bytes of offsets, each with its zero. Lengths 3, 5 and 5 put the
    // driver at 8, the device at 12 and the port at 18, in a block of 24 bytes.
    HGLOBAL h = GlobalAlloc(GHND, DWORD(8 + lDriver + 1 + lDevice + 1 + lPort + 1));
    char* b = h ? static_cast<char*>(GlobalLock(h)) : nullptr;
    if (!b) {
        if (h) GlobalFree(h);
        return 0;
    }
    DEVNAMES dn;
    dn.wDriverOffset = 8;
    dn.wDeviceOffset = UINT(8 + lDriver + 1);
    dn.wOutputOffset = UINT(dn.wDeviceOffset + lDevice + 1);
    dn.wDefault = 0;
    std::memcpy(b, &dn, sizeof dn);
    std::memcpy(b + dn.wDriverOffset, driver, lDriver + 1);
    std::memcpy(b + dn.wDeviceOffset, device, lDevice + 1);
    std::memcpy(b + dn.wOutputOffset, port, lPort + 1);
    GlobalUnlock(h);
    return h;
}

void ReportPrintError(DWORD code) {
    HINSTANCE host = HostInstance();
    HWND owner = HostMainWindow();
    // Codes without a text of their own give 0 and are shown as a hexadecimal number instead.
    int16_t text = code == PDERR_PARSEFAILURE      ? kBadDevNames
                   : code == PDERR_LOADDRVFAILURE  ? kNoDriver
                   : code == PDERR_NODEVICES       ? kNoPrinters
                   : code == PDERR_PRINTERNOTFOUND ? kPrinterGone
                                                   : 0;
    if (text) {
        MSGDISPLAY(text, host, MB_ICONEXCLAMATION, kPrintCaption, host, owner);
        return;
    }
    char number[16];
    wsprintf(number, "0x%lX", code);
    MSGDISPLAY1(number, kPrintError, host, MB_ICONEXCLAMATION, kPrintCaption, host, owner);
}

} // namespace

namespace {

// Both file dialogs run on the host's template with the file hook.
void PrepareFileDialog(OPENFILENAME FAR* ofn, uint32_t context, int16_t FAR* check1,
                       int16_t FAR* check2) {
    // The caller's own flags are kept. The globals set below belong to the next dialog, so this
    // must run directly before it opens.
    ofn->Flags |= OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    ofn->hInstance = HostInstance();
    ofn->lpTemplateName = MAKEINTRESOURCE(IDD_FILEDLG);
    ofn->lpfnHook = FileHook;
    helpContext = context;
    checkResult1 = check1;
    checkResult2 = check2;
}

} // namespace

extern "C" BOOL FAR PASCAL CommDlg_GetOpenFileName(OPENFILENAME FAR* ofn, uint32_t context,
                                                   int16_t FAR* check1, int16_t FAR* check2) {
    if (!ofn) return FALSE;
    PrepareFileDialog(ofn, context, check1, check2);
    return GetOpenFileName(ofn);
}

extern "C" BOOL FAR PASCAL CommDlg_GetSaveFileName(OPENFILENAME FAR* ofn, uint32_t context) {
    if (!ofn) return FALSE;
    // Saving has no extra options, so both check boxes are hidden.
    PrepareFileDialog(ofn, context, nullptr, nullptr);
    return GetSaveFileName(ofn);
}

extern "C" BOOL FAR PASCAL CommDlg_ChooseFont(CHOOSEFONT FAR* cf, uint32_t context) {
    if (!cf) return FALSE;
    cf->Flags |= CF_SHOWHELP | CF_ENABLEHOOK | CF_ENABLETEMPLATE;
    cf->hInstance = HostInstance();
    cf->lpTemplateName = MAKEINTRESOURCE(IDD_FONTDLG);
    cf->lpfnHook = FontHook;
    helpContext = context;
    return ChooseFont(cf);
}

extern "C" BOOL FAR PASCAL CommDlg_PrintDlg(PRINTDLG FAR* pd, uint32_t context) {
    if (!pd) return FALSE;
    helpContext = context;
    // Handles the caller passes in are freed here and must not be used afterwards; the device
    // names come from the host's printer instead.
    FreeHandles(*pd);
    pd->Flags |= PD_SHOWHELP | PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE | PD_HIDEPRINTTOFILE;
    pd->hInstance = HostInstance();
    pd->lpPrintTemplateName = MAKEINTRESOURCE(IDD_PRINTDLG);
    pd->lpfnPrintHook = PrintHook;
    // Any value of the caller's is lost, because the field serves as the reopen signal.
    pd->lCustData = 0;
    savedPrintDlg = *pd;
    BOOL result;
    for (;;) {
        // Built again on each pass, since Setup may have changed the host's printer. If that fails
        // the user is told, and the dialog still opens without the names.
        savedPrintDlg.hDevNames = PrinterDevNames();
        if (!savedPrintDlg.hDevNames)
            MSGDISPLAY(int16_t(kNoMemory), HostInstance(), MB_ICONEXCLAMATION, kPrintCaption,
                       HostInstance(), HostMainWindow());
        result = PrintDlg(&savedPrintDlg);
        // Ends on Cancel, on an error and on a real OK; only Setup leaves lCustData set.
        if (!result || !savedPrintDlg.lCustData) break;
        // Setup was used: the user's choices go on into the next dialog.
        FreeHandles(savedPrintDlg);
        if (savedPrintDlg.hDC) DeleteDC(savedPrintDlg.hDC); // the next run makes its own
        // These must reach *pd before it is copied back, or the user's entries would be lost. The
        // copy also resets lCustData to 0, so the next OK counts as real.
        pd->nFromPage = savedPrintDlg.nFromPage;
        pd->nToPage = savedPrintDlg.nToPage;
        pd->nCopies = savedPrintDlg.nCopies;
        pd->Flags = savedPrintDlg.Flags;
        savedPrintDlg = *pd;
    }
    if (!result) {
        // Cancel also gives a false result but has error code 0, so it brings no message.
        if (DWORD code = CommDlgExtendedError()) ReportPrintError(code);
    }
    // The caller gets both handles back as 0; a device context, if one was asked for, stays in hDC
    // for the caller to delete.
    FreeHandles(savedPrintDlg);
    *pd = savedPrintDlg;
    return result;
}
