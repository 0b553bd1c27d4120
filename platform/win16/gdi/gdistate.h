// State shared between the GDI topics: devices, device contexts, the table
// of logical objects, and the hooks the window manager draws through.
//
// Contexts and objects made before the first win16test::Reset (while the
// libraries a program links run their start-up) live on across every Reset,
// as the libraries keep them for their whole life; those made later belong
// to one test and go with its Reset (LastingTable).
#pragma once

#include <win16test.h>
#include <windows.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../kernel/handles.h"
#include "drvinfo.h"
#include "raster/bands.h"
#include "raster/surface.h"

namespace win16::detail {

using win16test::Device;

// ---- devices (devcaps.cpp) ----

// The current value of one capability of a device; 0 for an unknown index.
int DeviceCap(Device device, int index);
void SetDeviceCap(Device device, int index, int value);
// Whether a test set this capability of the printer, which every printer
// context then answers in place of its driver's value.
bool PrinterCapSet(int index);
// The block GDI hands a printer driver to fill: a colour page printer.
void PrinterDefaults(DriverInfo& info);

struct Dc;
// One capability as a context answers it: a printer context made with a
// landscape device mode has its page turned (printing.cpp).
int ContextCap(const Dc& dc, int index);

// ---- logical objects (object.cpp) ----

enum class GdiKind : uint8_t { Pen = 1, Brush, Font, Bitmap, Region, Palette };

// What each kind keeps beyond the common part.
struct GdiData {
    virtual ~GdiData() = default;
};

struct GdiObject {
    GdiKind kind;
    int16_t stock = -1; // the stock index, or -1
    std::unique_ptr<GdiData> data;
    int selected = 0;           // contexts (and their saved states) holding it
    bool deletePending = false; // DeleteObject came while it was selected
    bool lasting = false;       // made before the first Reset: outlives them all
};

struct PenData : GdiData {
    LOGPEN log{};
};

struct BrushData : GdiData {
    LOGBRUSH log{};
    // BS_PATTERN: the 8 x 8 pixels, rows from the top; a monochrome pattern
    // takes the text colour for 0 and the background colour for 1.
    std::array<uint32_t, 64> pattern{};
    bool monoPattern = false;
};

struct FontData : GdiData {
    LOGFONT log{};
};

struct BitmapData : GdiData {
    SurfacePtr surface;
    int bitsPixel = 1; // as created: 1 for monochrome, the device's otherwise
    int planes = 1;
    HDC selectedIn = 0; // a bitmap lives in one memory context at a time
};

struct RegionData : GdiData {
    Region region;
};

struct PaletteData : GdiData {
    std::vector<PALETTEENTRY> entries;
};

// The object of a live handle, else null; a deleted object that is still
// selected somewhere is not live.
GdiObject* FindObject(HGDIOBJ h);
// Also finds objects whose deletion waits for their deselection.
GdiObject* FindSelectedObject(HGDIOBJ h);
template <class T> T* ObjectData(HGDIOBJ h, GdiKind kind) {
    GdiObject* o = FindSelectedObject(h);
    return o && o->kind == kind ? static_cast<T*>(o->data.get()) : nullptr;
}
// A new object in the table; 0 when the table is full or a failure was
// injected (win16test::FailNextGdiObject).
HGDIOBJ AddObject(GdiKind kind, std::unique_ptr<GdiData> data);
// Whether h is an object that outlives every Reset (stock or made early).
bool LastingObject(HGDIOBJ h);
// Selection counting: Release may delete an object whose deletion waits.
void HoldObject(HGDIOBJ h);
void ReleaseObject(HGDIOBJ h);
// The 1 x 1 monochrome bitmap every new memory context holds.
HBITMAP DefaultBitmap();
// "BLACK_PEN", "Pen(PS_DASH,1,RGB(0,0,0))", ... for the journal.
std::string DescribeObject(HGDIOBJ h);

// ---- contexts (dc.cpp) ----

enum class DcKind : uint8_t { Display, Printer, Info, Memory, Window };

// A printer context's job and abort procedure (printing.cpp).
struct PrintState;

// What SaveDC keeps and RestoreDC brings back.
struct DcAttrs {
    int16_t mapMode = MM_TEXT;
    int32_t winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    int32_t vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0; // memory contexts only
    HPALETTE palette = 0;
    COLORREF text = 0;
    COLORREF bk = 0xFFFFFF;
    int16_t bkMode = OPAQUE;
    int16_t rop2 = R2_COPYPEN;
    int16_t fillMode = ALTERNATE;
    int16_t stretchMode = BLACKONWHITE;
    UINT align = TA_TOP | TA_LEFT | TA_NOUPDATECP;
    int16_t brushOrgX = 0, brushOrgY = 0;
    int16_t posX = 0, posY = 0;         // the current position, logical
    std::shared_ptr<const Region> clip; // the clip region in device units; null: none
};

struct Dc {
    Device device = Device::Display;
    DcKind kind = DcKind::Display;
    bool info = false; // an information context: asked, never drawn on
    std::string driver, name, port;
    int16_t orientation = 0; // printers: DMORIENT_x of the device mode, 0 for none
    std::shared_ptr<const DriverInfo> driverInfo; // printers: what the driver said
    std::shared_ptr<PrintState> print;
    DcAttrs a;
    std::vector<DcAttrs> saved;
    // Where drawing lands: device (0, 0) is (originX, originY) of the
    // surface, and nothing outside `visible` (device units) is touched.
    SurfacePtr surface;
    int32_t originX = 0, originY = 0;
    std::shared_ptr<const Region> visible; // null: the whole surface
    HWND hwnd = 0;
    std::vector<std::string> journal;
    uint32_t styleStep = 0; // where a styled pen's pattern stands
    // visible ∩ clip ∩ surface, in device units; rebuilt when stale
    Region drawable;
    bool drawableStale = true;
    const Surface* drawableOn = nullptr;
    uint32_t epoch = 0; // the Reset its selected objects were last checked after
};

// The context of a live handle, else null.
Dc* FindDc(HDC hdc);
// Adds a line to the context's journal (and its window's).
void Journal(Dc& dc, std::string line);
// The surface drawing goes to; made on first use for a printer page.
Surface* DrawSurface(Dc& dc);
// Where drawing may touch, in device units (empty for an IC).
const Region& Drawable(Dc& dc);
void ClipChanged(Dc& dc);
// The context's objects, or the defaults when a handle is no longer live.
const LOGPEN& CurrentPen(Dc& dc);
BrushData* CurrentBrush(Dc& dc);

// The shared screen surface of display contexts.
SurfacePtr ScreenSurface();

// ---- window contexts (for user/ and gdi/windc.cpp) ----

// A device context over a surface: device (0, 0) lies at (originX,
// originY) of the surface and drawing stays inside visible (device units;
// null for the whole surface).  Journal lines also go to the window's
// journal.  DeleteDC ends it.  0 on failure.
HDC OpenSurfaceDC(SurfacePtr surface, int originX, int originY,
                  std::shared_ptr<const Region> visible, HWND hwnd);
// The area a context made so may draw in, and where its origin lies.
void SetSurfaceDCArea(HDC hdc, int originX, int originY, std::shared_ptr<const Region> visible);
// What the test interface reads for a window: the part of the surface
// from (originX, originY) of the given size.  Surface null forgets it.
void SetWindowView(HWND hwnd, SurfacePtr surface, int originX, int originY, int width, int height);
void DropWindowView(HWND hwnd);
// The part of a surface the test interface reads for a window; null when none.
const Surface* WindowSurfaceView(HWND hwnd, int32_t& originX, int32_t& originY, int32_t& width,
                                 int32_t& height);

// ---- mapping (mapping.cpp) ----

// Logical to device and back, with the platform's rounding.
int32_t ToDeviceX(const Dc& dc, int32_t x);
int32_t ToDeviceY(const Dc& dc, int32_t y);
int32_t ToLogicalX(const Dc& dc, int32_t x);
int32_t ToLogicalY(const Dc& dc, int32_t y);
// Lengths (no origin); always non-negative.
int32_t LengthToDeviceX(const Dc& dc, int32_t v);
int32_t LengthToDeviceY(const Dc& dc, int32_t v);
int32_t LengthToLogicalX(const Dc& dc, int32_t v);
int32_t LengthToLogicalY(const Dc& dc, int32_t v);
// A region in logical units as device units.
Region RegionToDevice(const Dc& dc, const Region& r);
// Sets the extents of a fixed mapping mode from the device.
void ApplyMapMode(Dc& dc, int mode);

// ---- regions (region.cpp) and clipping (clip.cpp) ----

// Makes a copy of r (device units) the clip region, or removes it for
// null; answers the type of the new clip area.
int SelectClip(Dc& dc, const Region* r);

// The region of a live region handle, else null.
Region* FindRegion(HRGN h);
HRGN NewRegionHandle(Region r);

// ---- colours and painting (paint.cpp) ----

// The colour drawn for a COLORREF on dc: palette indexes looked up, flag
// bytes dropped, and black or white on a monochrome surface.
uint32_t ResolveColor(Dc& dc, COLORREF c);

// What fills an area: a solid colour or an 8 x 8 pattern, with the pixels
// that a transparent hatch leaves alone.
struct Paint {
    bool pattern = false;
    uint32_t color = 0;
    std::array<uint32_t, 64> pixels{};
    uint64_t skip = 0; // bit (y * 8 + x): leave that pattern pixel alone
    int orgX = 0, orgY = 0;
};
// The paint of a brush on dc (its colours resolved for the surface); false
// for a hollow brush or none.
bool BrushPaint(Dc& dc, const BrushData* brush, Paint& out);
// A brush handle or COLOR_x + 1.
bool BrushHandlePaint(Dc& dc, HBRUSH h, Paint& out);
// Paints the device-unit region with rop2 (R2_x), inside the drawable area.
void PaintArea(Dc& dc, const Region& area, const Paint& paint, int rop2);
// The same with a ternary operation on pattern and destination.
void PaintAreaRop3(Dc& dc, const Region& area, const Paint& paint, uint8_t rop);

// ---- blits (blit.cpp) ----

// How source pixels become destination pixels.
struct SourceColors {
    enum Kind : uint8_t { Same, MonoToColor, ColorToMono, ToMonoNearest } kind = Same;
    uint32_t zero = 0, one = 0xFFFFFF; // MonoToColor: black and white become these
    uint32_t bk = 0xFFFFFF;            // ColorToMono: this colour becomes white
};
// Copies the source rectangle (surface pixels; a negative size mirrors)
// onto the destination rectangle (device units of dst; likewise) with the
// ternary operation, stretching or shrinking by the stretch mode.  src
// null: the operation must not read a source.
void StretchInto(Dc& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Surface* src,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, const SourceColors& conv,
                 uint32_t rop);
// The conversion between the surfaces of two contexts (src may be null).
SourceColors ConversionBetween(Dc& dst, Dc* src, const Surface* srcSurface);

// ---- fonts (font.cpp) ----

// The metrics of font as realised on dc (logical units); false when font
// is no font.
bool FontMetrics(HFONT font, Dc& dc, TEXTMETRIC& out);
void SetSystemFontMetrics(const TEXTMETRIC& tm);

// ---- journal text (journal.cpp) ----

std::string ColorText(COLORREF c);
std::string QuoteText(const char* s, int n);

// ---- metafiles (metafile.cpp) ----

// Whether hdc records into a metafile; its calls still run on the context
// under it, which answers the questions asked of it.
bool IsMetaDC(HDC hdc);
// Adds a record to hdc's metafile, the parameters in the file's order (the
// last argument first); nothing for other contexts.
void MetaRecord(HDC hdc, uint16_t function, std::initializer_list<int32_t> params);
void MetaRecordWords(HDC hdc, uint16_t function, const std::vector<uint16_t>& params);
// Records the object's creation unless the metafile holds it, then its
// selection; false for what a metafile cannot select (bitmaps, regions).
bool MetaSelect(HDC hdc, HGDIOBJ h);
// The object deleted: every metafile holding it records the deletion.
void MetaForget(HGDIOBJ h);
// A metafile context deleted without closing: its records go.
void MetaDrop(HDC hdc);
// FillRect on a metafile context, as the brush selected for a PatBlt.
int MetaFillRect(HDC hdc, const RECT* rc, HBRUSH brush);

} // namespace win16::detail
