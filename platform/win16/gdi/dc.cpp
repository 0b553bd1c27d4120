// Device and information contexts: display, printer, memory and window
// contexts, their attributes, SaveDC and RestoreDC.
#include <win16test.h>
#include <windows.h>

#include <strings.h>

#include <map>

#include "../kernel/state.h"
#include "gdistate.h"

namespace {

using namespace win16::detail;

// A journal keeps its latest lines; the oldest half goes when it is full.
constexpr std::size_t kJournalLines = 1u << 16;

// What is known of a window: its surface, its place on it, and the lines drawn through its
// contexts. Journal may create an entry before SetWindowView gives it a surface, so a null surface
// is a normal state.
struct WindowView {
    SurfacePtr surface;
    int32_t originX = 0, originY = 0, width = 0, height = 0;
    std::vector<std::string> journal;
};

struct Contexts {
    // Values 1 mod 4: apart from global memory (2 mod 4), GDI objects
    // (3 mod 4) and modules (multiples of 8).
    LastingTable<Dc> table{0xE001, 0x0C01, 4};
    // Set by FailNextDC and used up by the next open that gets as far as Add. One that fails
    // earlier, on an empty driver name or a printer driver that does not load, leaves it set.
    bool failNext = false;
    uint32_t epoch = 0; // counts the Resets
    SurfacePtr screen;
    std::map<HWND, WindowView> windows;
};

Contexts& TheContexts() {
    static Contexts* contexts = new Contexts; // exit handlers may still delete contexts
    return *contexts;
}

// A DcAttrs, current or saved, carries one hold on each of its objects. A copy of the attributes
// therefore needs its own HoldAll, and dropping one needs one ReleaseAll; SaveDC, RestoreDC and
// Close keep that count in balance.
void HoldAll(const DcAttrs& a) {
    for (HGDIOBJ h : {a.pen, a.brush, a.font, a.bitmap, a.palette})
        HoldObject(h);
}

void ReleaseAll(const DcAttrs& a) {
    for (HGDIOBJ h : {a.pen, a.brush, a.font, a.bitmap, a.palette})
        ReleaseObject(h);
}

void ForgetBitmap(HDC hdc, HBITMAP h) {
    if (auto* bm = ObjectData<BitmapData>(h, GdiKind::Bitmap))
        if (bm->selectedIn == hdc) bm->selectedIn = 0;
}

void Close(HDC hdc, Dc& dc) {
    ForgetBitmap(hdc, dc.a.bitmap);
    ReleaseAll(dc.a);
    for (const DcAttrs& s : dc.saved)
        ReleaseAll(s);
}

// The contexts are closed first, since Close needs their entries in the table. Those that
// ForEachFresh does not visit are not repaired here; raising epoch makes FindDc do that when each
// is next used.
void ResetContexts() {
    Contexts& c = TheContexts();
    c.table.ForEachFresh([](WORD h, Dc& dc) { Close(h, dc); });
    c.table.Reset();
    c.failNext = false;
    ++c.epoch;
    c.screen.reset();
    c.windows.clear();
}

const ResetHook resetContexts(ResetContexts);

void Defaults(Dc& dc) {
    dc.a.pen = GetStockObject(BLACK_PEN);
    dc.a.brush = GetStockObject(WHITE_BRUSH);
    dc.a.font = GetStockObject(SYSTEM_FONT);
    dc.a.palette = GetStockObject(DEFAULT_PALETTE);
    if (dc.kind == DcKind::Memory) {
        dc.a.bitmap = DefaultBitmap();
        if (auto* bm = ObjectData<BitmapData>(dc.a.bitmap, GdiKind::Bitmap))
            dc.surface = bm->surface;
    }
    HoldAll(dc.a);
}

// A context that outlives a Reset may still name objects of the test
// before, which are gone and whose values come round again: it takes the
// defaults in their place.
void Forget(HDC hdc, Dc& dc) {
    // Run for the current attributes and for each saved set, as a later RestoreDC could bring a
    // dead handle back. The two arrays must keep the same order. A zero slot stays zero; a
    // replaced handle gets a new hold, while the old one is not released because its object is
    // gone.
    auto fix = [&](DcAttrs& a) {
        HANDLE* slots[] = {&a.pen, &a.brush, &a.font, &a.bitmap, &a.palette};
        HGDIOBJ defaults[] = {GetStockObject(BLACK_PEN), GetStockObject(WHITE_BRUSH),
                              GetStockObject(SYSTEM_FONT),
                              dc.kind == DcKind::Memory ? DefaultBitmap() : HGDIOBJ(0),
                              GetStockObject(DEFAULT_PALETTE)};
        for (int i = 0; i < 5; ++i)
            if (*slots[i] && !LastingObject(*slots[i])) {
                *slots[i] = defaults[i];
                HoldObject(defaults[i]);
            }
    };
    fix(dc.a);
    for (DcAttrs& s : dc.saved)
        fix(s);
    if (dc.kind == DcKind::Memory)
        if (auto* bm = ObjectData<BitmapData>(dc.a.bitmap, GdiKind::Bitmap)) {
            dc.surface = bm->surface;
            if (dc.a.bitmap != DefaultBitmap()) bm->selectedIn = hdc;
        }
    dc.drawableStale = true;
    dc.journal.clear(); // each test reads its own lines
    dc.epoch = TheContexts().epoch;
}

// The common end of the ways to open a context: the caller fills in kind, device and surface, and
// Add selects the default objects and takes a handle. Without the epoch stamp, FindDc could take a
// new context for one left from an earlier test.
HDC Add(Dc dc) {
    Contexts& c = TheContexts();
    if (c.failNext) {
        c.failNext = false;
        return 0;
    }
    dc.epoch = c.epoch;
    Defaults(dc);
    HDC h = c.table.Add(std::move(dc));
    if (!h) ReleaseAll(dc.a);
    return h;
}

// GDI asks the printer's driver ("<driver>.DRV") what the device is like
// under the device mode given; a driver that cannot be loaded or set up
// gives no context.
std::shared_ptr<const DriverInfo> AskDriver(LPCSTR driver, LPCSTR device, LPCSTR port,
                                            const void* init) {
    std::string file = std::string(driver) + ".DRV";
    HINSTANCE lib = LoadLibrary(file.c_str());
    // In Win16 LoadLibrary reports failure as a value below 32, so a test for zero would miss the
    // other errors.
    if (lib < HINSTANCE(32)) return nullptr;
    auto info = std::make_shared<DriverInfo>();
    // The defaults go in before the driver is called, so what Enable does not write keeps the
    // built-in printer's values.
    PrinterDefaults(*info);
    auto enable =
        reinterpret_cast<DRIVERENABLE>(reinterpret_cast<void*>(GetProcAddress(lib, "Enable")));
    bool ok = enable && enable(info.get(), kInquireInfo, device, port, init) != 0;
    FreeLibrary(lib);
    return ok ? info : nullptr;
}

// A printer's driver is asked even for an information context, and if it gives no data no handle
// is made. A driver name other than DISPLAY, in whatever letter case, means a printer.
HDC Open(LPCSTR driver, LPCSTR device, LPCSTR port, const void* init, bool info) {
    if (!driver || !*driver) return 0;
    Dc dc;
    dc.device = strcasecmp(driver, "DISPLAY") == 0 ? Device::Display : Device::Printer;
    dc.info = info;
    dc.kind =
        info ? DcKind::Info : (dc.device == Device::Display ? DcKind::Display : DcKind::Printer);
    dc.driver = driver;
    dc.name = device ? device : "";
    dc.port = port ? port : "";
    if (dc.device == Device::Printer) {
        dc.driverInfo = AskDriver(driver, device, port, init);
        if (!dc.driverInfo) return 0;
        dc.orientation = dc.driverInfo->orientation;
    }
    return Add(std::move(dc));
}

// Called before a line is added, which keeps a journal to kJournalLines: at 65536 lines the oldest
// 32768 go, and the new line becomes number 32769. Cutting half at a time saves moving the rest
// for every line.
void Trim(std::vector<std::string>& j) {
    if (j.size() >= kJournalLines) j.erase(j.begin(), j.begin() + kJournalLines / 2);
}

const LOGPEN kBlackPen = {PS_SOLID, {1, 0}, 0};

} // namespace

namespace win16::detail {

// Returns null for zero or an unknown handle, and repairs a context left from before the last
// Reset. Code that took a Dc straight from the table would skip that repair and could use handles
// of objects that are gone.
Dc* FindDc(HDC hdc) {
    Dc* dc = hdc ? TheContexts().table.Find(hdc) : nullptr;
    if (dc && dc->epoch != TheContexts().epoch) Forget(hdc, *dc);
    return dc;
}

// A window context's line goes to two journals: its own, and the window's, which stays after the
// context is deleted. Only the last push may move the string, so the window's copy is made first.
void Journal(Dc& dc, std::string line) {
    if (dc.hwnd) {
        auto& w = TheContexts().windows[dc.hwnd].journal;
        Trim(w);
        w.push_back(line);
    }
    Trim(dc.journal);
    dc.journal.push_back(std::move(line));
}

// The size is read from the display's capabilities once, when the surface is made. A later change
// of HORZRES or VERTRES has no effect on it until a Reset drops the surface.
SurfacePtr ScreenSurface() {
    Contexts& c = TheContexts();
    if (!c.screen)
        c.screen =
            NewSurface(DeviceCap(Device::Display, HORZRES), DeviceCap(Device::Display, VERTRES));
    return c.screen;
}

Surface* DrawSurface(Dc& dc) {
    switch (dc.kind) {
    case DcKind::Info:
        return nullptr;
    case DcKind::Display:
        return ScreenSurface().get();
    case DcKind::Printer:
        // the page is made when something is first drawn on it
        if (!dc.surface) {
            dc.surface = NewSurface(ContextCap(dc, HORZRES), ContextCap(dc, VERTRES));
            dc.drawableStale = true;
        }
        return dc.surface.get();
    default:
        return dc.surface.get();
    }
}

void ClipChanged(Dc& dc) { dc.drawableStale = true; }

// The region open to drawing, in coordinates relative to the context's origin, cached until
// drawableStale is set or the surface changes. With the origin at (10,20) on a 640 x 480 surface
// it starts as (-10,-20) to (630,460) and is then cut down to visible and clip. Code that changes
// the origin, visible or clip must call ClipChanged, or the old region is returned.
const Region& Drawable(Dc& dc) {
    Surface* s = DrawSurface(dc);
    if (s != dc.drawableOn) dc.drawableStale = true; // a new bitmap, page or screen
    if (!dc.drawableStale) return dc.drawable;
    dc.drawableStale = false;
    dc.drawableOn = s;
    if (!s) {
        dc.drawable = Region{};
        return dc.drawable;
    }
    Region r =
        Region::FromRect(-dc.originX, -dc.originY, s->width - dc.originX, s->height - dc.originY);
    if (dc.visible) r = Region::Combine(r, *dc.visible, RGN_AND);
    if (dc.a.clip) r = Region::Combine(r, *dc.a.clip, RGN_AND);
    dc.drawable = std::move(r);
    return dc.drawable;
}

const LOGPEN& CurrentPen(Dc& dc) {
    if (auto* p = ObjectData<PenData>(dc.a.pen, GdiKind::Pen)) return p->log;
    return kBlackPen;
}

BrushData* CurrentBrush(Dc& dc) {
    if (auto* b = ObjectData<BrushData>(dc.a.brush, GdiKind::Brush)) return b;
    return ObjectData<BrushData>(GetStockObject(WHITE_BRUSH), GdiKind::Brush);
}

HDC OpenSurfaceDC(SurfacePtr surface, int originX, int originY,
                  std::shared_ptr<const Region> visible, HWND hwnd) {
    if (!surface) return 0;
    Dc dc;
    dc.kind = DcKind::Window;
    dc.driver = "DISPLAY";
    dc.surface = std::move(surface);
    dc.originX = originX;
    dc.originY = originY;
    dc.visible = std::move(visible);
    dc.hwnd = hwnd;
    return Add(std::move(dc));
}

void SetSurfaceDCArea(HDC hdc, int originX, int originY, std::shared_ptr<const Region> visible) {
    Dc* dc = FindDc(hdc);
    if (!dc) return;
    dc->originX = originX;
    dc->originY = originY;
    dc->visible = std::move(visible);
    ClipChanged(*dc);
}

void SetWindowView(HWND hwnd, SurfacePtr surface, int originX, int originY, int width, int height) {
    if (!surface) {
        DropWindowView(hwnd);
        return;
    }
    // Finds or creates the entry, so lines journalled before the window had a surface, or before
    // it moved, are kept. A null surface, handled above, erases the journal with the entry.
    WindowView& v = TheContexts().windows[hwnd];
    v.surface = std::move(surface);
    v.originX = originX;
    v.originY = originY;
    v.width = width;
    v.height = height;
}

void DropWindowView(HWND hwnd) { TheContexts().windows.erase(hwnd); }

} // namespace win16::detail

extern "C" HDC WINAPI CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                               const void FAR* lpvInitData) {
    return Open(lpszDriver, lpszDevice, lpszOutput, lpvInitData, false);
}

extern "C" HDC WINAPI CreateIC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                               const void FAR* lpvInitData) {
    return Open(lpszDriver, lpszDevice, lpszOutput, lpvInitData, true);
}

extern "C" HDC WINAPI CreateCompatibleDC(HDC hdc) {
    Dc dc;
    if (hdc) {
        const Dc* other = FindDc(hdc);
        if (!other) return 0;
        dc.device = other->device;
        dc.driverInfo = other->driverInfo;
        dc.orientation = other->orientation;
        dc.driver = other->driver;
        dc.name = other->name;
        dc.port = other->port;
    } else {
        dc.driver = "DISPLAY";
    }
    dc.kind = DcKind::Memory;
    return Add(std::move(dc));
}

extern "C" BOOL WINAPI DeleteDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    MetaDrop(hdc);
    Close(hdc, *dc);
    return TheContexts().table.Remove(hdc) ? TRUE : FALSE;
}

extern "C" int WINAPI SaveDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    MetaRecord(hdc, META_SAVEDC, {});
    Journal(*dc, "SaveDC()");
    // The saved copy names the same objects as the current attributes, so they get a second hold;
    // without it, RestoreDC would release objects it is about to use.
    HoldAll(dc->a);
    dc->saved.push_back(dc->a);
    return int(dc->saved.size());
}

extern "C" BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    int depth = int(dc->saved.size());
    // With three levels saved, -1 gives 3 - 1 + 1 = 3, the latest, -3 gives level 1, and -4 gives
    // 0, which is refused. A positive number is the depth that SaveDC returned.
    int target = nSavedDC < 0 ? depth + nSavedDC + 1 : nSavedDC; // the level to bring back
    if (nSavedDC == 0 || target < 1 || target > depth) return FALSE;
    MetaRecord(hdc, META_RESTOREDC, {nSavedDC});
    Journal(*dc, "RestoreDC(" + std::to_string(nSavedDC) + ")");
    HBITMAP oldBitmap = dc->a.bitmap;
    // The current attributes lose their holds, and so do the levels above the target. The target's
    // own holds are not touched: they pass to dc->a with the move. Restoring level 1 of 3 releases
    // the current set and levels 3 and 2, then leaves saved empty.
    ReleaseAll(dc->a);
    for (int i = depth - 1; i >= target; --i)
        ReleaseAll(dc->saved[size_t(i)]);
    dc->a = std::move(dc->saved[size_t(target - 1)]);
    dc->saved.resize(size_t(target - 1));
    // A memory context draws on its bitmap's surface, so a restore that changes the bitmap must
    // move both the surface and the selectedIn mark.
    if (dc->kind == DcKind::Memory && dc->a.bitmap != oldBitmap) {
        ForgetBitmap(hdc, oldBitmap);
        if (auto* bm = ObjectData<BitmapData>(dc->a.bitmap, GdiKind::Bitmap)) {
            dc->surface = bm->surface;
            if (dc->a.bitmap != DefaultBitmap()) bm->selectedIn = hdc;
        }
    }
    ClipChanged(*dc);
    return TRUE;
}

// ---- attributes ----

extern "C" int WINAPI SetBkMode(HDC hdc, int fnBkMode) {
    Dc* dc = FindDc(hdc);
    // The setters that follow share one order: check, record, journal, then store the new value
    // and return the old one. A value out of range returns 0 before the metafile or journal is
    // written, so a refused call leaves no line.
    if (!dc || (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE)) return 0;
    MetaRecord(hdc, META_SETBKMODE, {fnBkMode});
    Journal(*dc, "SetBkMode(" + std::to_string(fnBkMode) + ")");
    int old = dc->a.bkMode;
    dc->a.bkMode = int16_t(fnBkMode);
    return old;
}

extern "C" int WINAPI GetBkMode(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.bkMode : 0;
}

extern "C" COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref) {
    Dc* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    MetaRecord(hdc, META_SETBKCOLOR, {LOWORD(clrref), HIWORD(clrref)});
    Journal(*dc, "SetBkColor(" + ColorText(clrref) + ")");
    COLORREF old = dc->a.bk;
    dc->a.bk = clrref;
    return old;
}

extern "C" COLORREF WINAPI GetBkColor(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.bk : CLR_INVALID;
}

extern "C" COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref) {
    Dc* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    MetaRecord(hdc, META_SETTEXTCOLOR, {LOWORD(clrref), HIWORD(clrref)});
    Journal(*dc, "SetTextColor(" + ColorText(clrref) + ")");
    COLORREF old = dc->a.text;
    dc->a.text = clrref;
    return old;
}

extern "C" COLORREF WINAPI GetTextColor(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.text : CLR_INVALID;
}

extern "C" int WINAPI SetROP2(HDC hdc, int fnDrawMode) {
    Dc* dc = FindDc(hdc);
    if (!dc || fnDrawMode < R2_BLACK || fnDrawMode > R2_WHITE) return 0;
    MetaRecord(hdc, META_SETROP2, {fnDrawMode});
    Journal(*dc, "SetROP2(" + std::to_string(fnDrawMode) + ")");
    int old = dc->a.rop2;
    dc->a.rop2 = int16_t(fnDrawMode);
    return old;
}

extern "C" int WINAPI GetROP2(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.rop2 : 0;
}

extern "C" int WINAPI SetPolyFillMode(HDC hdc, int fnMode) {
    Dc* dc = FindDc(hdc);
    if (!dc || (fnMode != ALTERNATE && fnMode != WINDING)) return 0;
    MetaRecord(hdc, META_SETPOLYFILLMODE, {fnMode});
    Journal(*dc, "SetPolyFillMode(" + std::to_string(fnMode) + ")");
    int old = dc->a.fillMode;
    dc->a.fillMode = int16_t(fnMode);
    return old;
}

extern "C" int WINAPI GetPolyFillMode(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.fillMode : 0;
}

extern "C" int WINAPI SetStretchBltMode(HDC hdc, int fnStretchMode) {
    Dc* dc = FindDc(hdc);
    if (!dc || fnStretchMode < BLACKONWHITE || fnStretchMode > COLORONCOLOR) return 0;
    MetaRecord(hdc, META_SETSTRETCHBLTMODE, {fnStretchMode});
    Journal(*dc, "SetStretchBltMode(" + std::to_string(fnStretchMode) + ")");
    int old = dc->a.stretchMode;
    dc->a.stretchMode = int16_t(fnStretchMode);
    return old;
}

extern "C" int WINAPI GetStretchBltMode(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.stretchMode : 0;
}

extern "C" UINT WINAPI SetTextAlign(HDC hdc, UINT fuAlign) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    MetaRecord(hdc, META_SETTEXTALIGN, {int32_t(fuAlign)});
    Journal(*dc, "SetTextAlign(" + std::to_string(fuAlign) + ")");
    UINT old = dc->a.align;
    dc->a.align = fuAlign;
    return old;
}

extern "C" UINT WINAPI GetTextAlign(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.align : 0;
}

extern "C" DWORD WINAPI SetBrushOrg(HDC hdc, int nXOrg, int nYOrg) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    Journal(*dc, "SetBrushOrg(" + std::to_string(nXOrg) + "," + std::to_string(nYOrg) + ")");
    DWORD old = DWORD(MAKELONG(dc->a.brushOrgX, dc->a.brushOrgY));
    // Only the place within an 8 x 8 pattern matters, so the origin is kept modulo 8: 10 becomes 2
    // and -1 becomes 7. The journal line has the numbers as given.
    dc->a.brushOrgX = int16_t(nXOrg & 7);
    dc->a.brushOrgY = int16_t(nYOrg & 7);
    return old;
}

extern "C" DWORD WINAPI GetBrushOrg(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? DWORD(MAKELONG(dc->a.brushOrgX, dc->a.brushOrgY)) : 0;
}

extern "C" DWORD WINAPI GetCurrentPosition(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? DWORD(MAKELONG(dc->a.posX, dc->a.posY)) : 0;
}

extern "C" COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF clrref) {
    Dc* dc = FindDc(hdc);
    return dc ? ResolveColor(*dc, clrref) : CLR_INVALID;
}

namespace win16test {

void FailNextDC() { TheContexts().failNext = true; }

int OpenDCs() { return int(TheContexts().table.FreshSize()); }

std::vector<std::string> Journal(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->journal : std::vector<std::string>{};
}

void ClearJournal(HDC hdc) {
    if (Dc* dc = FindDc(hdc)) dc->journal.clear();
}

std::vector<std::string> WindowJournal(HWND hwnd) {
    auto& w = TheContexts().windows;
    auto it = w.find(hwnd);
    return it == w.end() ? std::vector<std::string>{} : it->second.journal;
}

void ClearWindowJournal(HWND hwnd) {
    auto& w = TheContexts().windows;
    auto it = w.find(hwnd);
    if (it != w.end()) it->second.journal.clear();
}

} // namespace win16test

namespace win16::detail {

// The out parameters are written only on success. The plain pointer returned does not keep the
// surface alive, so it should not be held across DropWindowView or a Reset.
const Surface* WindowSurfaceView(HWND hwnd, int32_t& originX, int32_t& originY, int32_t& width,
                                 int32_t& height) {
    auto& w = TheContexts().windows;
    auto it = w.find(hwnd);
    if (it == w.end() || !it->second.surface) return nullptr;
    originX = it->second.originX;
    originY = it->second.originY;
    width = it->second.width;
    height = it->second.height;
    return it->second.surface.get();
}

} // namespace win16::detail
