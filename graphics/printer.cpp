/*
 * Keeps the choice of a printer and runs print jobs on it through GDI escapes. GetProfileStr or
 * Choose fills one buffer with the device, driver and port names, and these go to the driver's
 * setup and to CreateDC. A job opens with Start, moves on with NextFrame and closes with Finish;
 * in between, hdc holds its context, which AttachPort lends to a port. OkToPrint and AbortDlg are
 * static, so they are shared by every printer and by AbortProc. Once Abort or a failed escape
 * clears OkToPrint, AbortProc answers 0 and GDI gives up the job.
 */
#include "printer.h"

#include <applicat.h>
#include <window.h>

#include <print.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "ic.h"
#include "label.h"
#include "mathrect.h"
#include "point.h"
#include "port.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TGPrinter)

BOOL TGPrinter::OkToPrint = 0;
TAbortDlg* TGPrinter::AbortDlg = nullptr;

namespace {

constexpr int kProfileSize = 1024;
constexpr int kTextSize = 128;

HINSTANCE AppInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

HWND WindowOf(TWindow* w) { return w ? w->HWindow : 0; }

char* CopyText(const char* s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s);
    char* c = new (std::nothrow) char[n + 1];
    if (c) std::memcpy(c, s, n + 1);
    return c;
}

// Copies s to dst, cut to what is left of the buffer; answers where the
// next text may start, or null when nothing more fits.
char* Place(char* dst, const char* end, const char* s) {
    // Null passes straight through, so calls can be chained and tested once at the end.
    if (!dst || dst >= end) return nullptr;
    size_t room = size_t(end - dst) - 1;
    size_t n = std::min(std::strlen(s), room);
    std::memmove(dst, s, n);
    dst[n] = '\0';
    return dst + n + 1;
}

// A driver's entry point as what it is.
template <class F> F Entry(HINSTANCE lib, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
}

} // namespace

TGPrinter::TGPrinter(TWindow* AParent)
    : profile(new (std::nothrow) char[kProfileSize]), parent(AParent), document(nullptr),
      device(nullptr), driver(nullptr), port(nullptr), space(new TGraphSpace(uPixels, 1)),
      bSpooler(0), hdc(0) {
    if (profile) {
        profile[0] = '\0';
        GetProfileStr("windows", "device");
    }
    AbortDlg = nullptr;
    char spooler[10];
    GetProfileString("windows", "Spooler", "None", spooler, sizeof spooler);
    bSpooler = lstrcmpi(spooler, "yes") == 0;
}

TGPrinter::~TGPrinter() {
    if (hdc) Finish();
    delete[] profile;
    delete[] document;
    delete space;
}

// Splits the entry in place by turning its first two commas into NULs: "Laser,LASERDRV,LPT1:"
// leaves device, driver and port pointing at three strings in profile. If the entry is missing,
// "None" has no comma, so device is "None", driver and port stay null and the answer is 0. The
// pointers hold only while profile does and must not be deleted.
int16_t TGPrinter::GetProfileStr(const char* section, const char* key) {
    device = driver = port = nullptr;
    if (!profile) return 0;
    GetProfileString(section, key, "None", profile, kProfileSize);
    device = profile;
    char* comma = std::strchr(profile, ',');
    if (!comma) return 0;
    *comma = '\0';
    driver = comma + 1;
    comma = std::strchr(driver, ',');
    if (!comma) return 0;
    *comma = '\0';
    port = comma + 1;
    return 1;
}

// ---- choosing and setting up ----

void TGPrinter::Choose() {
    TApplication* app = GetApplicationObject();
    if (!app || !profile) return;
    TListBoxData data;
    char sep[20] = " on ";
    char loaded[20];
    if (LoadString(AppInstance(), IDS_PRN_PORTSEP, loaded, sizeof loaded) > 0)
        std::memcpy(sep, loaded, sizeof sep);

    char names[kProfileSize + 2] = {}; // always ends in two NULs
    // A null key asks for the names of all keys in the section, one after another with a NUL
    // behind each; an empty name ends the walk.
    GetProfileString("devices", nullptr, "None", names, kProfileSize);
    for (const char* name = names; *name; name += std::strlen(name) + 1) {
        char value[kProfileSize];
        GetProfileString("devices", name, "None", value, sizeof value);
        BOOL selected = device && lstrcmp(name, device) == 0;
        char* ports = std::strchr(value, ',');
        char entry[kProfileSize + 40];
        if (!ports) {
            data.AddString(name, selected);
            continue;
        }
        // One device may sit on several ports, and each gets its own entry: for "Laser", the value
        // "LASERDRV,LPT1:,LPT2:" lists "Laser on LPT1:" and "Laser on LPT2:".
        for (char* p = ports + 1;; ++p) {
            char* next = std::strchr(p, ',');
            if (next) *next = '\0';
            std::snprintf(entry, sizeof entry, "%s%s%s", name, sep, p);
            data.AddString(entry, selected);
            if (!next) break;
            p = next;
        }
    }

    if (app->ExecDialog(new TPrintSetupDlg(parent, &data)) != IDOK) return;
    char chosen[kProfileSize];
    if (!data.GetSelString(chosen, sizeof chosen)) return;

    // Device, driver and port all live in the profile buffer, so that no
    // other printer's choice can change them.
    char portText[kProfileSize] = "";
    // Takes the entry apart again: "Laser on LPT1:" leaves "Laser" in chosen and "LPT1:" in
    // portText. The port is copied out before the cut. An entry listed without a port has no
    // separator and leaves portText empty.
    if (char* at = std::strstr(chosen, sep); at && *sep) {
        Place(portText, portText + sizeof portText, at + std::strlen(sep));
        *at = '\0';
    }
    char value[kProfileSize];
    // The list shows no driver name, so it is read again from the device's entry, up to the first
    // comma.
    GetProfileString("devices", chosen, "None", value, sizeof value);
    if (char* comma = std::strchr(value, ',')) *comma = '\0';
    const char* end = profile + kProfileSize;
    // The three texts are packed one behind the other: "Laser" puts driver at profile + 6, and
    // "LASERDRV" then puts port at profile + 15.
    device = profile;
    driver = Place(profile, end, chosen); // where the driver's text goes
    if (!driver) driver = device + std::strlen(device);
    port = Place(driver, end, value);
    if (!port || !Place(port, end, portText)) port = driver + std::strlen(driver);
    Configure();
}

// Answers like LoadLibrary, where a value below 32 is an error code; 2 is the one for a file not
// found.
HINSTANCE TGPrinter::LoadDriver() {
    // The file name is built in a 16-byte buffer: longer names cannot load.
    if (!driver || std::strlen(driver) > 11) return 2;
    char file[16];
    // Eleven characters, ".DRV" and the NUL fill the 16 bytes exactly.
    std::snprintf(file, sizeof file, "%s.DRV", driver);
    return LoadLibrary(file);
}

int16_t TGPrinter::Configure() {
    HINSTANCE lib = LoadDriver();
    if (lib < 32) {
        Error(peDriver, int16_t(lib));
        return int16_t(lib);
    }
    int16_t result = 0;
    HWND owner = WindowOf(parent);
    // EXTDEVICEMODE is preferred because it reports a result; DM_PROMPT shows the dialog and
    // DM_UPDATE stores what the user chose. The older DEVICEMODE reports nothing, so the answer
    // stays 0, as it does when the driver has neither.
    if (auto ext = Entry<LPFNDEVMODE>(lib, "EXTDEVICEMODE")) {
        result = int16_t(
            ext(owner, lib, nullptr, device, port, nullptr, nullptr, DM_PROMPT | DM_UPDATE));
        if (result < 0) Error(peDeviceMode, result);
    } else if (auto old = Entry<LPFNDEVICEMODE>(lib, "DEVICEMODE")) {
        old(owner, lib, device, port);
    }
    FreeLibrary(lib);
    return result;
}

// The caller deletes the block with delete[] and frees lib when it is not 0. Both must be checked
// apart, because a driver without EXTDEVICEMODE gives null with lib still loaded.
char* TGPrinter::MakeDeviceMode(int16_t landscape, HINSTANCE& lib) {
    lib = LoadDriver();
    if (lib < 32) {
        lib = 0;
        return nullptr;
    }
    auto ext = Entry<LPFNDEVMODE>(lib, "EXTDEVICEMODE");
    if (!ext) return nullptr;
    // With mode 0 the driver only tells how many bytes its settings need, its private part
    // included.
    int size = ext(0, lib, nullptr, device, port, nullptr, nullptr, 0);
    if (size <= 0) return nullptr;
    // Never smaller than the public part, whose orientation is set below.
    char* block = new (std::nothrow) char[std::max<size_t>(size_t(size), sizeof(DEVMODE))]();
    if (!block) return nullptr;
    auto* dm = reinterpret_cast<LPDEVMODE>(block);
    if (ext(WindowOf(parent), lib, dm, device, port, nullptr, nullptr, DM_COPY) != IDOK) {
        delete[] block;
        return nullptr;
    }
    // Set after the DM_COPY call, which fills the block and would overwrite it.
    dm->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return block;
}

// ---- the job ----

int16_t TGPrinter::Start(char* doc, int16_t landscape) {
    if (hdc) return 0; // this printer's job is still open
    GlobalCompact(0);
    HINSTANCE lib = 0;
    char* block = MakeDeviceMode(landscape, lib);
    // A null block is allowed: the driver then uses its default settings, and the orientation
    // asked for has no effect.
    hdc = CreateDC(driver, device, port, block);
    delete[] block;
    int16_t result = 0;
    if (hdc) {
        delete[] document;
        document = CopyText(doc ? doc : "");
        // Setup runs before STARTDOC because GDI wants the abort procedure set before the document
        // starts.
        OkToPrint = Setup();
        if (OkToPrint) {
            size_t n = doc ? std::strlen(doc) : 0;
            // STARTDOC takes the length of the title, here cut to what an int16_t can hold.
            result = DoEscape(STARTDOC, int16_t(std::min<size_t>(n, 0x7FFF)), doc, nullptr);
            OkToPrint = result > 0;
        }
        if (!OkToPrint) {
            Cleanup();
            delete[] document;
            document = nullptr;
            DeleteDC(hdc);
            hdc = 0;
        } else {
            // From now on every port and label measures on the printer.
            TLabel::GetPrinterIC();
            if (TLabel::PrinterIC) TLabel::PrinterIC->hdc = hdc;
        }
    }
    if (lib) FreeLibrary(lib);
    return result;
}

// Disabling the parent comes last, so no failure in here leaves it disabled. It makes the modeless
// dialog act as a modal one while the job runs.
BOOL TGPrinter::Setup() {
    if (DoEscape(SETABORTPROC, 0, reinterpret_cast<char*>(&AbortProc), nullptr) <= 0) return 0;
    TApplication* app = GetApplicationObject();
    TAbortDlg* dlg = new TAbortDlg(parent, this);
    if (!dlg) return 0;
    AbortDlg = dlg;
    if (!app) {
        delete dlg;
        AbortDlg = nullptr;
        return 0;
    }
    if (!app->MakeWindow(dlg)) { // which deleted the dialog
        AbortDlg = nullptr;
        return 0;
    }
    if (HWND w = WindowOf(parent)) EnableWindow(w, FALSE);
    return 1;
}

void TGPrinter::Cleanup() {
    HWND w = WindowOf(parent);
    // The parent is enabled before the dialog closes; otherwise Windows would find it disabled and
    // could activate another application's window.
    if (w) EnableWindow(w, TRUE);
    if (TAbortDlg* dlg = AbortDlg) {
        // Cleared before the window goes, so AbortProc no longer offers messages to a dialog that
        // is closing.
        AbortDlg = nullptr;
        dlg->ShutDownWindow();
    }
    if (w) SetFocus(w);
}

int16_t TGPrinter::NextFrame() {
    int16_t result = DoEscape(NEWFRAME, 0, nullptr, nullptr);
    // The user may cancel while the page spools and the escape still succeed; a result of 1 then
    // becomes SP_APPABORT, so the caller sees the stop.
    if (!OkToPrint && result > 0) {
        Error(peEscape, SP_APPABORT);
        return SP_APPABORT;
    }
    return result;
}

int16_t TGPrinter::Finish() {
    int16_t result = 0;
    // If the job was stopped earlier, result stays 0 and ENDDOC is not sent; only the clearing up
    // follows. A stop during this last page gives SP_APPABORT, and ENDDOC is still sent.
    if (OkToPrint) result = NextFrame();
    if (result > 0 || result == SP_APPABORT) result = DoEscape(ENDDOC, 0, nullptr, nullptr);
    Cleanup();
    OkToPrint = 0;
    delete[] document;
    document = nullptr;
    // Labels let go of the printer's context before it is deleted.
    TLabel::ReleasePrinterIC();
    if (hdc) DeleteDC(hdc);
    hdc = 0;
    return result;
}

int16_t TGPrinter::Flush() { return DoEscape(FLUSHOUTPUT, 0, nullptr, nullptr); }

// Only sets the flag: AbortProc acts on it at its next call, and the context stays open until
// Finish.
void TGPrinter::Abort() { OkToPrint = 0; }

void TGPrinter::ClearEnvironment() {
    if (port) SetEnvironment(port, nullptr, 0);
}

// ---- escapes ----

int16_t TGPrinter::DoEscape(int16_t escape, int16_t inSize, char* in, char* out) {
    int16_t result = hdc ? int16_t(Escape(hdc, escape, inSize, in, out)) : int16_t(SP_ERROR);
    // Zero is not treated as a failure: it is passed on without a message and leaves the job
    // running.
    if (result < 0) {
        Error(peEscape, result);
        OkToPrint = 0;
    }
    return result;
}

int16_t TGPrinter::IsEscapeSupported(int16_t escape) {
    // The escape's number is passed by its address, and 2 is its size in bytes.
    return DoEscape(QUERYESCSUPPORT, 2, reinterpret_cast<char*>(&escape), nullptr);
}

int16_t TGPrinter::GetEscapePoint(int16_t escape, char* in, TPoint& point) {
    POINT pt = {0, 0};
    // The escape writes a POINT of device units; a result of 0 or less gives (0, 0), whatever was
    // written.
    int16_t result = DoEscape(escape, 0, in, reinterpret_cast<char*>(&pt));
    if (result > 0)
        point.FromPhysicalPoint(&pt);
    else
        point.SetXY(0, 0);
    return result;
}

void TGPrinter::GetDisplayRect(TMathRect& r) {
    TPoint origin(0, 0), corner(0, 0);
    GetEscapePoint(GETPHYSPAGESIZE, nullptr, corner);
    r.SetOrigin(&origin);
    r.SetCorner(&corner);
}

int16_t TGPrinter::GetPhysicalOffset(TPoint& point) {
    int16_t result = GetEscapePoint(GETPRINTINGOFFSET, nullptr, point);
    if (result == 0 && space) space->DisplayToWorld(&point, point);
    return result;
}

int16_t TGPrinter::GetScaleFactor(TPoint& point) {
    return GetEscapePoint(GETSCALINGFACTOR, nullptr, point);
}

// ---- spaces ----

void TGPrinter::SetSpace(TGraphSpace* s) {
    if (!s) return;
    // Copied before the old space is deleted, so s may be the printer's own space, and a failed
    // copy leaves the old one in place.
    if (TGraphSpace* c = s->Copy()) {
        delete space;
        space = c;
    }
}

void TGPrinter::SetDisplayMetrics(HDC dc) {
    TPoint pixels(int16_t(GetDeviceCaps(dc, HORZRES)), int16_t(GetDeviceCaps(dc, VERTRES)));
    TPoint mm(int16_t(GetDeviceCaps(dc, HORZSIZE)), int16_t(GetDeviceCaps(dc, VERTSIZE)));
    TGraphSpace::InitStdSpaces(&pixels, &mm);
}

HDC TGPrinter::AttachPort() {
    // The context stays the printer's: a port borrows it, and DetachPort does not delete it.
    if (hdc) SetDisplayMetrics(hdc);
    return hdc;
}

void TGPrinter::DetachPort(HDC) {
    TPoint pixels(0, 0), mm(0, 0);
    TPort::GetDisplayMetrics(pixels, mm);
    TGraphSpace::InitStdSpaces(&pixels, &mm);
}

int16_t TGPrinter::GetPrintArea(int16_t landscape, TMathRect* area) {
    if (!area) return 0;
    TPoint zero(0, 0);
    area->SetOrigin(&zero);
    // The area is emptied first, so a caller can tell failure by an empty rectangle, the answer
    // being 0 either way.
    area->SetCorner(&zero);
    if (!driver || !port || !space) return 0;
    HINSTANCE lib = 0;
    char* block = MakeDeviceMode(landscape, lib);
    HDC dc = CreateDC(driver, device, port, block);
    delete[] block;
    if (dc) {
        // The offset is asked of the temporary context, not of a job's.
        HDC job = hdc;
        hdc = dc;
        TPoint p(0, 0);
        GetPhysicalOffset(p);
        hdc = job;
        // Each axis has its own inch space, since a printer may resolve 360 dots an inch across
        // and 180 down. At 360, an offset of 90 and a width of 2880 give edges at 90 and 2970,
        // that is 0.25 and 8.25 inches, before conversion to the printer's space.
        TGraphSpace inchX(uInches, int16_t(GetDeviceCaps(dc, LOGPIXELSX)));
        TGraphSpace inchY(uInches, int16_t(GetDeviceCaps(dc, LOGPIXELSY)));
        auto x = [&](int32_t v) { return SPACETOSPACE(&inchX, space, int16_t(v)); };
        auto y = [&](int32_t v) { return SPACETOSPACE(&inchY, space, int16_t(v)); };
        TPoint origin(x(p.x), y(p.y));
        TPoint corner(x(p.x + GetDeviceCaps(dc, HORZRES)), y(p.y + GetDeviceCaps(dc, VERTRES)));
        area->SetOrigin(&origin);
        area->SetCorner(&corner);
        DeleteDC(dc);
    }
    if (lib) FreeLibrary(lib);
    return 0;
}

// ---- errors ----

int16_t TGPrinter::Error(int16_t type, int16_t code) {
    UINT id;
    switch (type) {
    case peDriver:
        id = IDS_PRN_NODRIVER;
        break;
    case peDeviceMode:
        id = IDS_PRN_DEVMODE;
        break;
    case peEscape:
        // GDI has told the user already when it cleared this bit.
        if (!(code & SP_NOTREPORTED)) return 0;
        if (code == SP_OUTOFMEMORY)
            id = IDS_PRN_OUTOFMEMORY;
        else if (code == SP_OUTOFDISK)
            id = IDS_PRN_OUTOFDISK;
        else if (code == SP_USERABORT || code == SP_APPABORT)
            id = IDS_PRN_ABORTED;
        else
            id = IDS_PRN_ERROR;
        break;
    default:
        return 0;
    }
    char caption[kTextSize] = "", text[kTextSize] = "";
    // Both buffers start empty, so a missing string shows as blank text rather than stray memory.
    LoadString(AppInstance(), IDS_PRN_CAPTION, caption, sizeof caption);
    LoadString(AppInstance(), id, text, sizeof text);
    return int16_t(MessageBox(WindowOf(parent), text, caption, MB_OKCANCEL));
}
