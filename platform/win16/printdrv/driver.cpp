// A printer driver's device-mode entries.  The settings of a device on a
// port are kept in WIN.INI under [device,port]: "Orientation" (1 portrait,
// 2 landscape).  A "Fail" value there makes ExtDeviceMode answer that code,
// as a driver that cannot read its settings would.
#include <windows.h>

#include <print.h>

#include <cstdio>
#include <cstring>

#include "driver.h"

namespace {

// Set by LIBMAIN; DeviceModeCall passes it to DialogBoxParam, which looks up the setup dialog in
// that module.
HINSTANCE theInstance = 0;

void SectionOf(LPCSTR device, LPCSTR port, char* out, size_t size) {
    std::snprintf(out, size, "%s,%s", device ? device : "", port ? port : "");
}

int ReadInt(LPCSTR section, LPCSTR key, int def, LPCSTR profile) {
    // A null profile means WIN.INI. The cut to 16 bits restores the sign: a -1 that arrives as
    // 65535 becomes -1 again, which the "Fail" test needs.
    int v = profile ? int16_t(GetPrivateProfileInt(section, key, def, profile))
                    : int16_t(GetProfileInt(section, key, def));
    return v;
}

void Defaults(DEVMODE& dm, LPCSTR device, LPCSTR section, LPCSTR profile) {
    // Cleared first, so the fields not set below read as zero.
    std::memset(&dm, 0, sizeof dm);
    if (device) std::snprintf(dm.dmDeviceName, sizeof dm.dmDeviceName, "%s", device);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = 0x0100;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmDriverExtra = 0;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    int o = ReadInt(section, "Orientation", DMORIENT_PORTRAIT, profile);
    // Only 2 is taken as landscape; a stored 0 or 7 gives portrait.
    dm.dmOrientation = int16_t(o == DMORIENT_LANDSCAPE ? o : DMORIENT_PORTRAIT);
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
}

BOOL CALLBACK SetupProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Static because only WM_INITDIALOG carries the pointer, and the IDOK command needs it later.
    // It points at DeviceModeCall's local, which outlives the modal dialog.
    static DEVMODE* dm = nullptr;
    switch (msg) {
    case WM_INITDIALOG:
        dm = reinterpret_cast<DEVMODE*>(lParam);
        CheckRadioButton(hDlg, IDC_PORTRAIT, IDC_LANDSCAPE,
                         dm->dmOrientation == DMORIENT_LANDSCAPE ? IDC_LANDSCAPE : IDC_PORTRAIT);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            dm->dmOrientation = int16_t(
                IsDlgButtonChecked(hDlg, IDC_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
            EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Builds the settings in a local DEVMODE in layers: stored values, then the caller's input, then
// the user's choice. Only the result of all three goes to out and the profile. Mode 0 asks just
// for the size to allocate.
int DeviceModeCall(HWND hwnd, LPDEVMODE out, LPSTR device, LPSTR port, LPDEVMODE in, LPSTR profile,
                   UINT mode) {
    if (mode == 0) return sizeof(DEVMODE);
    char section[160];
    SectionOf(device, port, section, sizeof section);
    int fail = ReadInt(section, "Fail", 0, profile);
    if (fail < 0) return fail;
    DEVMODE dm;
    Defaults(dm, device, section, profile);
    // Only the orientation is taken from the input, and only if its dmFields bit is set and the
    // value is 1 or 2; otherwise the stored one stays.
    if ((mode & DM_MODIFY) && in && (in->dmFields & DM_ORIENTATION) &&
        (in->dmOrientation == DMORIENT_PORTRAIT || in->dmOrientation == DMORIENT_LANDSCAPE))
        dm.dmOrientation = in->dmOrientation;
    if (mode & DM_PROMPT) {
        int answer = DialogBoxParam(theInstance, IDD_DRVSETUP, hwnd, SetupProc, LPARAM(&dm));
        // Leaving here, before the copy and the update, keeps a cancelled dialog from changing out
        // or the profile.
        if (answer != IDOK) return IDCANCEL;
    }
    if ((mode & DM_COPY) && out) std::memcpy(out, &dm, sizeof dm);
    if (mode & DM_UPDATE) {
        char value[8];
        std::snprintf(value, sizeof value, "%d", dm.dmOrientation);
        if (profile)
            WritePrivateProfileString(section, "Orientation", value, profile);
        else
            WriteProfileString(section, "Orientation", value);
    }
    return IDOK;
}

} // namespace

extern "C" int LIBMAIN(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    theInstance = hInstance;
    return 1;
}

extern "C" int WEP(int) { return 1; }

#if KJ_EXTDEVICEMODE
extern "C" int WINAPI ExtDeviceMode(HWND hwnd, HMODULE, LPDEVMODE lpdmOutput, LPSTR lpszDevice,
                                    LPSTR lpszPort, LPDEVMODE lpdmInput, LPSTR lpszProfile,
                                    UINT fwMode) {
    return DeviceModeCall(hwnd, lpdmOutput, lpszDevice, lpszPort, lpdmInput, lpszProfile, fwMode);
}
#endif

extern "C" void WINAPI DeviceMode(HWND hwnd, HMODULE, LPSTR lpszDevice, LPSTR lpszPort) {
    // No output, input or profile: the dialog starts from the WIN.INI settings and the choice is
    // written back there. The result is dropped, since this entry returns nothing.
    DeviceModeCall(hwnd, nullptr, lpszDevice, lpszPort, nullptr, nullptr, DM_PROMPT | DM_UPDATE);
}
