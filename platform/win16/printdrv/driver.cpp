// A printer driver: its device-mode entries and the information GDI asks
// of it when it opens a context.  Built twice: KJLASER, a page printer on
// Letter or A4 at 300 or 150 dpi, and KJDOT, a dot-matrix printer on
// continuous paper at 120 x 72 (or 60 x 72 for drafts) with only the older
// DeviceMode entry.
//
// The settings of a device on a port are kept in WIN.INI under
// [device,port]: "Orientation" (1 portrait, 2 landscape), "PaperSize"
// (DMPAPER_x) and "Resolution" (dots per inch across).  A "Fail" value
// there makes ExtDeviceMode answer that code, as a driver that cannot read
// its settings would.
#include <windows.h>

#include <print.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "../gdi/drvinfo.h"
#include "driver.h"

namespace {

using win16::detail::DriverInfo;

// Set by LIBMAIN; DeviceModeCall passes it to DialogBoxParam, which looks up the setup dialog in
// that module.
HINSTANCE theInstance = 0;

struct Settings {
    int16_t orientation = DMORIENT_PORTRAIT;
    int16_t paper = DMPAPER_LETTER;
    int16_t dpiX = 300, dpiY = 300;
    int16_t length = 0; // continuous paper: the form's length in tenths of a millimetre, 0 by paper
};

// What the device can do with the settings it is asked for.
#if KJ_DOTMATRIX
constexpr int16_t kDefaultDpiX = 120, kDraftDpiX = 60;

void Fit(Settings& s) {
    if (s.paper != DMPAPER_FANFOLD_STD_GERMAN) s.paper = DMPAPER_LETTER;
    s.dpiX = s.dpiX > 0 && s.dpiX <= kDraftDpiX ? kDraftDpiX : kDefaultDpiX;
    s.dpiY = 72; // the line feed is fixed
    if (s.length < 0 || (s.length > 0 && s.length < 254)) s.length = 0;
}

// Tractor-fed paper 8.5 inches wide: the head reaches 8 inches of it, from
// the top of the form to its bottom.  Sizes in thousandths of an inch.
void Geometry(const Settings& s, int& paperW, int& paperH, int& areaW, int& areaH, int& left) {
    paperW = 8500;
    paperH = s.length ? int(std::lround(s.length * 1000.0 / 254.0))
                      : (s.paper == DMPAPER_FANFOLD_STD_GERMAN ? 12000 : 11000);
    areaW = 8000;
    areaH = paperH;
    left = 250;
}
#else
constexpr int16_t kDefaultDpiX = 300;

void Fit(Settings& s) {
    if (s.paper != DMPAPER_A4) s.paper = DMPAPER_LETTER;
    s.dpiX = s.dpiX > 0 && s.dpiX <= 150 ? 150 : 300;
    s.dpiY = s.dpiX;
    s.length = 0;
}

// The page is printable to its edges.
void Geometry(const Settings& s, int& paperW, int& paperH, int& areaW, int& areaH, int& left) {
    bool a4 = s.paper == DMPAPER_A4;
    paperW = a4 ? 8268 : 8500; // 210 x 297 mm
    paperH = a4 ? 11693 : 11000;
    areaW = paperW;
    areaH = paperH;
    left = 0;
}
#endif

void SectionOf(LPCSTR device, LPCSTR port, char* out, size_t size) {
    std::snprintf(out, size, "%s,%s", device ? device : "", port ? port : "");
}

int ReadInt(LPCSTR section, LPCSTR key, int def, LPCSTR profile) {
    return profile ? int16_t(GetPrivateProfileInt(section, key, def, profile))
                   : int16_t(GetProfileInt(section, key, def));
}

void WriteInt(LPCSTR section, LPCSTR key, int value, LPCSTR profile) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    if (profile)
        WritePrivateProfileString(section, key, text, profile);
    else
        WriteProfileString(section, key, text);
}

Settings Stored(LPCSTR section, LPCSTR profile) {
    Settings s;
    int o = ReadInt(section, "Orientation", DMORIENT_PORTRAIT, profile);
    s.orientation = int16_t(o == DMORIENT_LANDSCAPE ? o : DMORIENT_PORTRAIT);
    s.paper = int16_t(ReadInt(section, "PaperSize", DMPAPER_LETTER, profile));
    s.dpiX = int16_t(ReadInt(section, "Resolution", kDefaultDpiX, profile));
    s.dpiY = s.dpiX;
    Fit(s);
    return s;
}

void Store(const Settings& s, LPCSTR section, LPCSTR profile) {
    WriteInt(section, "Orientation", s.orientation, profile);
    WriteInt(section, "PaperSize", s.paper, profile);
    WriteInt(section, "Resolution", s.dpiX, profile);
}

// The fields of a device mode that this driver knows take their place.
void Merge(Settings& s, const DEVMODE* dm) {
    if (!dm) return;
    // a block of an older driver ends sooner
    auto has = [dm](DWORD field, size_t offset) {
        return (dm->dmFields & field) && dm->dmSize >= offset + 2;
    };
    if (has(DM_ORIENTATION, offsetof(DEVMODE, dmOrientation)) &&
        (dm->dmOrientation == DMORIENT_PORTRAIT || dm->dmOrientation == DMORIENT_LANDSCAPE))
        s.orientation = dm->dmOrientation;
    if (has(DM_PAPERSIZE, offsetof(DEVMODE, dmPaperSize))) s.paper = dm->dmPaperSize;
    if (has(DM_PAPERLENGTH, offsetof(DEVMODE, dmPaperLength))) s.length = dm->dmPaperLength;
    if (has(DM_PRINTQUALITY, offsetof(DEVMODE, dmPrintQuality))) {
        if (dm->dmPrintQuality > 0)
            s.dpiX = dm->dmPrintQuality;
        else if (dm->dmPrintQuality == DMRES_HIGH)
            s.dpiX = kDefaultDpiX;
        else if (dm->dmPrintQuality >= DMRES_MEDIUM && dm->dmPrintQuality <= DMRES_DRAFT)
            s.dpiX = 1; // the lowest the device has
    }
    Fit(s);
}

void ToDevMode(const Settings& s, LPCSTR device, DEVMODE& dm) {
    std::memset(&dm, 0, sizeof dm);
    if (device) std::snprintf(dm.dmDeviceName, sizeof dm.dmDeviceName, "%s", device);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = 0x0100;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmDriverExtra = 0;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
    if (s.length) dm.dmFields |= DM_PAPERLENGTH;
    dm.dmOrientation = s.orientation;
    dm.dmPaperSize = s.paper;
    dm.dmPaperLength = s.length;
    dm.dmCopies = 1;
    dm.dmPrintQuality = s.dpiX;
    dm.dmYResolution = s.dpiY;
}

int Pixels(int thousandths, int dpi) {
    return int(std::lround(thousandths * double(dpi) / 1000.0));
}

int Millimetres(int thousandths) { return int(std::lround(thousandths * 0.0254)); }

void Describe(const Settings& s, DriverInfo& info) {
    int paperW, paperH, areaW, areaH, left;
    Geometry(s, paperW, paperH, areaW, areaH, left);
    int px = Pixels(areaW, s.dpiX), py = Pixels(areaH, s.dpiY);
    int mx = Millimetres(areaW), my = Millimetres(areaH);
    int pw = Pixels(paperW, s.dpiX), ph = Pixels(paperH, s.dpiY), ox = Pixels(left, s.dpiX);
    int dx = s.dpiX, dy = s.dpiY, ax = s.dpiY, ay = s.dpiX, oy = 0;
    if (s.orientation == DMORIENT_LANDSCAPE) {
        std::swap(px, py);
        std::swap(mx, my);
        std::swap(pw, ph);
        std::swap(ox, oy);
        std::swap(dx, dy);
        std::swap(ax, ay);
    }
    info.caps[HORZRES] = int16_t(px);
    info.caps[VERTRES] = int16_t(py);
    info.caps[HORZSIZE] = int16_t(mx);
    info.caps[VERTSIZE] = int16_t(my);
    info.caps[LOGPIXELSX] = int16_t(dx);
    info.caps[LOGPIXELSY] = int16_t(dy);
    // the relative width, height and diagonal of a dot
    info.caps[ASPECTX] = int16_t(ax);
    info.caps[ASPECTY] = int16_t(ay);
    info.caps[ASPECTXY] = int16_t(std::lround(std::hypot(double(ax), double(ay))));
    info.physWidth = int16_t(pw);
    info.physHeight = int16_t(ph);
    info.offsetX = int16_t(ox);
    info.offsetY = int16_t(oy);
    info.orientation = s.orientation;
}

struct Choice {
    int a, b; // the two radio buttons
    int16_t* field;
    int16_t valueA, valueB;
};

BOOL CALLBACK SetupProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    static Settings* s = nullptr;
    auto choices = [](Settings& t) {
#if KJ_DOTMATRIX
        return std::array<Choice, 3>{
            Choice{IDC_PORTRAIT, IDC_LANDSCAPE, &t.orientation, DMORIENT_PORTRAIT,
                   DMORIENT_LANDSCAPE},
            Choice{IDC_HIGH, IDC_DRAFT, &t.dpiX, kDefaultDpiX, kDraftDpiX},
            Choice{IDC_FORM11, IDC_FORM12, &t.paper, DMPAPER_LETTER, DMPAPER_FANFOLD_STD_GERMAN}};
#else
        return std::array<Choice, 3>{
            Choice{IDC_PORTRAIT, IDC_LANDSCAPE, &t.orientation, DMORIENT_PORTRAIT,
                   DMORIENT_LANDSCAPE},
            Choice{IDC_LETTER, IDC_A4, &t.paper, DMPAPER_LETTER, DMPAPER_A4},
            Choice{IDC_DPI300, IDC_DPI150, &t.dpiX, 300, 150}};
#endif
    };
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<Settings*>(lParam);
        for (const Choice& c : choices(*s))
            CheckRadioButton(hDlg, c.a, c.b, *c.field == c.valueB ? c.b : c.a);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            for (const Choice& c : choices(*s))
                *c.field = IsDlgButtonChecked(hDlg, c.b) ? c.valueB : c.valueA;
            if (!KJ_DOTMATRIX) s->dpiY = s->dpiX;
            if (KJ_DOTMATRIX) s->length = 0; // the form chosen
            Fit(*s);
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

int DeviceModeCall(HWND hwnd, LPDEVMODE out, LPSTR device, LPSTR port, LPDEVMODE in, LPSTR profile,
                   UINT mode) {
    if (mode == 0) return sizeof(DEVMODE);
    char section[160];
    SectionOf(device, port, section, sizeof section);
    int fail = ReadInt(section, "Fail", 0, profile);
    if (fail < 0) return fail;
    Settings s = Stored(section, profile);
    if (mode & DM_MODIFY) Merge(s, in);
    if (mode & DM_PROMPT) {
        int answer = DialogBoxParam(theInstance, IDD_DRVSETUP, hwnd, SetupProc, LPARAM(&s));
        if (answer != IDOK) return IDCANCEL;
    }
    if ((mode & DM_COPY) && out) ToDevMode(s, device, *out);
    if (mode & DM_UPDATE) Store(s, section, profile);
    return IDOK;
}

} // namespace

extern "C" int LIBMAIN(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    theInstance = hInstance;
    return 1;
}

extern "C" int WEP(int) { return 1; }

#if !KJ_DOTMATRIX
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

// GDI's question when it opens a context: the device as the device mode
// given (or the stored settings) makes it.
extern "C" WORD WINAPI Enable(void FAR* lpDevInfo, WORD wStyle, LPCSTR lpDestDevType,
                              LPCSTR lpOutputFile, const void FAR* lpData) {
    if (wStyle != win16::detail::kInquireInfo || !lpDevInfo) return 0;
    char section[160];
    SectionOf(lpDestDevType, lpOutputFile, section, sizeof section);
    Settings s = Stored(section, nullptr);
    Merge(s, static_cast<const DEVMODE*>(lpData));
    Describe(s, *static_cast<DriverInfo*>(lpDevInfo));
    return sizeof(DriverInfo);
}
