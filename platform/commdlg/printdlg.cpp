// The print dialog: the printer comes from the caller's device names, else
// WIN.INI's default; the page range and the copies from its controls.  On
// success the caller gets device names, a device mode and, when asked, a
// device context of the printer.
#include <cstring>
#include <dlgs.h>
#include <string>

#include "cdstate.h"

using namespace commdlg::detail;

namespace {

// Finds the printer to use, shows the print dialog for it and gives the caller the printer's
// names, mode and optional device context. PrintDlg first has FindPrinter fill a Printer from the
// caller's device names or the WIN.INI default, and this happens even when no dialog is to be
// shown. A PrintRun then fills the controls and writes the accepted page range, copies and flags
// back to the PRINTDLG. Finally MakeDevNames and MakeDevMode build new global blocks that replace
// the caller's old ones.
struct Printer {
    std::string device, driver, port;
};

// The names in a device-names block; false when its offsets leave it.
bool ReadDevNames(HGLOBAL h, Printer& p) {
    // The block comes from the caller, so each offset is checked against its real size before use.
    DWORD size = GlobalSize(h);
    auto* dn = static_cast<const char*>(GlobalLock(h));
    if (!dn || size < sizeof(DEVNAMES)) {
        if (dn) GlobalUnlock(h);
        return false;
    }
    DEVNAMES names;
    std::memcpy(&names, dn, sizeof names);
    auto text = [&](UINT offset, std::string& out) {
        // An offset may point neither into the header nor past the block, and the text must find
        // its terminator inside the block.
        if (offset < sizeof(DEVNAMES) || offset >= size) return false;
        const void* end = std::memchr(dn + offset, 0, size - offset);
        if (!end) return false;
        out.assign(dn + offset, static_cast<const char*>(end));
        return true;
    };
    bool ok = text(names.wDriverOffset, p.driver) && text(names.wDeviceOffset, p.device) &&
              text(names.wOutputOffset, p.port);
    GlobalUnlock(h);
    return ok;
}

// The value of a WIN.INI [devices] entry: driver, then ports.
bool Installed(const std::string& device, std::string& value) {
    char buf[1024] = "";
    if (device.empty()) return false;
    GetProfileString("devices", device.c_str(), "", buf, sizeof buf);
    value = buf;
    // An entry that is missing or empty counts as not installed.
    return !value.empty();
}

DWORD FindPrinter(PRINTDLG* pd, Printer& p) {
    char keys[1024] = "";
    // A null key lists the entry names one after another, so a zero first byte means that no
    // devices are listed.
    GetProfileString("devices", nullptr, "", keys, sizeof keys);
    if (!keys[0]) return PDERR_NODEVICES;
    std::string value;
    if (pd->hDevNames) {
        // The caller's names take precedence over the default printer, but must still be listed in
        // WIN.INI.
        if (!ReadDevNames(pd->hDevNames, p)) return PDERR_PARSEFAILURE;
        if (!Installed(p.device, value)) return PDERR_PRINTERNOTFOUND;
    } else {
        char def[1024] = "";
        GetProfileString("windows", "device", "", def, sizeof def);
        std::string d = def;
        // The default reads device, driver, port: "Plotter,PLOT,LPT1:" has commas at 7 and 12 and
        // splits into those three texts. With no first comma, c2 is set to npos as well, because
        // searching from npos + 1 would wrap to 0.
        size_t c1 = d.find(','), c2 = c1 == std::string::npos ? c1 : d.find(',', c1 + 1);
        if (c1 == std::string::npos || c2 == std::string::npos) return PDERR_NODEFAULTPRN;
        p.device = d.substr(0, c1);
        p.driver = d.substr(c1 + 1, c2 - c1 - 1);
        p.port = d.substr(c2 + 1);
        if (!Installed(p.device, value)) return PDERR_PRINTERNOTFOUND;
    }
    if (pd->hDevMode) {
        auto* dm = static_cast<const DEVMODE*>(GlobalLock(pd->hDevMode));
        // A device mode made for another printer is refused instead of being applied to this one.
        bool same = dm && GlobalSize(pd->hDevMode) >= sizeof(DEVMODE) &&
                    strncmp(dm->dmDeviceName, p.device.c_str(), CCHDEVICENAME) == 0;
        if (dm) GlobalUnlock(pd->hDevMode);
        if (!same) return PDERR_DNDMMISMATCH;
    }
    // The driver must load for the dialog to know the printer.
    if (p.driver.size() > 8) return PDERR_LOADDRVFAILURE;
    HINSTANCE lib = LoadLibrary((p.driver + ".DRV").c_str());
    // LoadLibrary answers a value below 32 on failure. The load is only a test, so the library is
    // freed at once.
    if (lib < HINSTANCE(32)) return PDERR_LOADDRVFAILURE;
    FreeLibrary(lib);
    return 0;
}

HGLOBAL MakeDevNames(const Printer& p) {
    // The 3 makes room for the terminators of the three texts.
    size_t size = sizeof(DEVNAMES) + p.driver.size() + p.device.size() + p.port.size() + 3;
    HGLOBAL h = GlobalAlloc(GHND, DWORD(size));
    char* b = h ? static_cast<char*>(GlobalLock(h)) : nullptr;
    if (!b) {
        if (h) GlobalFree(h);
        return 0;
    }
    DEVNAMES dn;
    dn.wDriverOffset = UINT(sizeof(DEVNAMES));
    // Each text starts right after the previous terminator: with driver "PLOT" the device starts 5
    // bytes after the driver, and with device "Plotter" the port starts 8 bytes after that. This
    // is the layout ReadDevNames accepts.
    dn.wDeviceOffset = UINT(dn.wDriverOffset + p.driver.size() + 1);
    dn.wOutputOffset = UINT(dn.wDeviceOffset + p.device.size() + 1);
    dn.wDefault = 0;
    std::memcpy(b, &dn, sizeof dn);
    std::memcpy(b + dn.wDriverOffset, p.driver.c_str(), p.driver.size() + 1);
    std::memcpy(b + dn.wDeviceOffset, p.device.c_str(), p.device.size() + 1);
    std::memcpy(b + dn.wOutputOffset, p.port.c_str(), p.port.size() + 1);
    GlobalUnlock(h);
    return h;
}

HGLOBAL MakeDevMode(const Printer& p, UINT copies) {
    // GHND zeroes the block, so the fields not set below read as 0.
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODE));
    auto* dm = h ? static_cast<DEVMODE*>(GlobalLock(h)) : nullptr;
    if (!dm) {
        if (h) GlobalFree(h);
        return 0;
    }
    lstrcpyn(dm->dmDeviceName, p.device.c_str(), CCHDEVICENAME);
    dm->dmSpecVersion = 0x30A;
    dm->dmSize = UINT(sizeof(DEVMODE));
    dm->dmOrientation = DMORIENT_PORTRAIT;
    dm->dmPaperSize = DMPAPER_LETTER;
    dm->dmCopies = int16_t(copies);
    GlobalUnlock(h);
    return h;
}

struct PrintRun : Run {
    PRINTDLG* pd;
    // Only a reference is kept; the Printer is a local of PrintDlg and outlives the modal dialog.
    const Printer& printer;
    PrintRun(PRINTDLG* d, const Printer& p) : pd(d), printer(p) {}

    void Init(HWND dlg) override {
        std::string text = printer.device + " on " + printer.port;
        SetDlgItemText(dlg, stc1, text.c_str());
        SetDlgItemInt(dlg, edt1, pd->nFromPage, FALSE);
        SetDlgItemInt(dlg, edt2, pd->nToPage, FALSE);
        SetDlgItemInt(dlg, edt3, pd->nCopies ? pd->nCopies : 1, FALSE);
        // When both flags are set, the page range wins over the selection.
        int range = (pd->Flags & PD_PAGENUMS) ? rad3 : (pd->Flags & PD_SELECTION) ? rad2 : rad1;
        // CheckRadioButton clears the whole span from rad1 to rad3, so these identifiers must stay
        // consecutive.
        CheckRadioButton(dlg, rad1, rad3, range);
        if (pd->Flags & PD_NOSELECTION) EnableWindow(GetDlgItem(dlg, rad2), FALSE);
        if (pd->Flags & PD_NOPAGENUMS) EnableWindow(GetDlgItem(dlg, rad3), FALSE);
        CheckDlgButton(dlg, chx1, (pd->Flags & PD_PRINTTOFILE) ? 1 : 0);
        if (pd->Flags & PD_HIDEPRINTTOFILE) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
        if (!(pd->Flags & PD_SHOWHELP)) ShowWindow(GetDlgItem(dlg, pshHelp), SW_HIDE);
    }

    BOOL Command(HWND dlg, WPARAM id, LPARAM) override {
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        if (id != IDOK) return FALSE;
        // The three flags the user can change are cleared and rebuilt from the controls. They
        // gather in a local, so a rejected page range leaves the caller's structure unchanged.
        DWORD flags = pd->Flags & ~DWORD(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE);
        UINT from = pd->nFromPage, to = pd->nToPage;
        if (IsDlgButtonChecked(dlg, rad3)) {
            BOOL ok1 = FALSE, ok2 = FALSE;
            from = GetDlgItemInt(dlg, edt1, &ok1, FALSE);
            to = GetDlgItemInt(dlg, edt2, &ok2, FALSE);
            // With pages 1 to 10 allowed, 3 to 12 is refused, and so is 5 to 3. The dialog stays
            // open for another try.
            if (!ok1 || !ok2 || from > to || from < pd->nMinPage || to > pd->nMaxPage) {
                MessageBox(dlg, "The page range is outside the document.", "Print",
                           MB_OK | MB_ICONEXCLAMATION);
                return TRUE;
            }
            flags |= PD_PAGENUMS;
        } else if (IsDlgButtonChecked(dlg, rad2)) {
            flags |= PD_SELECTION;
        }
        if (IsWindowVisible(GetDlgItem(dlg, chx1)) && IsDlgButtonChecked(dlg, chx1))
            flags |= PD_PRINTTOFILE;
        BOOL ok = FALSE;
        UINT copies = GetDlgItemInt(dlg, edt3, &ok, FALSE);
        // A blank or zero count becomes 1; a template without the copies control leaves the
        // caller's value alone.
        if (GetDlgItem(dlg, edt3)) pd->nCopies = ok && copies ? copies : 1;
        pd->nFromPage = from;
        pd->nToPage = to;
        pd->Flags = flags;
        EndDialog(dlg, IDOK);
        return TRUE;
    }
};

} // namespace

extern "C" BOOL WINAPI PrintDlg(PRINTDLG FAR* pd) {
    SetError(0);
    commdlgtest::CommonDialogCall call{
        commdlgtest::Kind::Print, 0, 0, "", false, "", "", "", FALSE, 0};
    DWORD code = 0;
    BOOL result = FALSE;
    Printer printer;
    if (TakeFailure(code)) {
        SetError(code);
    } else if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
        SetError(CDERR_STRUCTSIZE);
    } else {
        code = FindPrinter(pd, printer);
        call.flags = pd->Flags;
        call.instance = pd->hInstance;
        // The names are recorded before the code is tested, so a failed search still shows the
        // names it had found.
        call.device = printer.device;
        call.driver = printer.driver;
        call.port = printer.port;
        if (code) {
            SetError(code);
        } else if (pd->Flags & PD_RETURNDEFAULT) {
            // The default printer is returned without a dialog, so neither hook nor template is
            // required.
            result = TRUE;
        } else if ((pd->Flags & PD_ENABLEPRINTHOOK) && !pd->lpfnPrintHook) {
            SetError(CDERR_NOHOOK);
        } else if (!(pd->Flags & PD_ENABLEPRINTTEMPLATE)) {
            SetError(CDERR_NOTEMPLATE); // no templates of its own
        } else {
            call.templateName = TemplateText(pd->lpPrintTemplateName);
            PrintRun run(pd, printer);
            if (pd->Flags & PD_ENABLEPRINTHOOK) {
                run.hook = pd->lpfnPrintHook;
                call.hooked = true;
            }
            run.record = reinterpret_cast<LPARAM>(pd);
            result = RunDialog(pd->hInstance, pd->lpPrintTemplateName, pd->hwndOwner, run);
        }
        if (result) {
            // Both blocks are made before the old ones are freed, so running out of memory leaves
            // the caller's handles intact.
            HGLOBAL names = MakeDevNames(printer), mode = MakeDevMode(printer, pd->nCopies);
            if (!names || !mode) {
                if (names) GlobalFree(names);
                if (mode) GlobalFree(mode);
                SetError(CDERR_MEMALLOCFAILURE);
                result = FALSE;
            } else {
                // The old handles are dead from here on; the caller must use the ones put into pd.
                if (pd->hDevNames) GlobalFree(pd->hDevNames);
                if (pd->hDevMode) GlobalFree(pd->hDevMode);
                pd->hDevNames = names;
                pd->hDevMode = mode;
                pd->hDC = 0;
                if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
                    auto* dm = static_cast<const DEVMODE*>(GlobalLock(mode));
                    // PD_RETURNDC wins when both flags are set; otherwise an information context
                    // is made. dm points into the locked block, which is unlocked only after the
                    // call.
                    pd->hDC = (pd->Flags & PD_RETURNDC)
                                  ? CreateDC(printer.driver.c_str(), printer.device.c_str(),
                                             printer.port.c_str(), dm)
                                  : CreateIC(printer.driver.c_str(), printer.device.c_str(),
                                             printer.port.c_str(), dm);
                    GlobalUnlock(mode);
                    if (!pd->hDC) {
                        SetError(PDERR_CREATEICFAILURE);
                        result = FALSE;
                    }
                }
            }
        }
    }
    call.result = result;
    call.error = CommDlgExtendedError();
    Record(call);
    return result;
}
