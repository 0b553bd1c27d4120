// Logical GDI objects, the stock objects, selection and deletion.
#include <win16test.h>
#include <windows.h>

#include <array>
#include <cstring>

#include "../kernel/state.h"
#include "gdistate.h"

namespace {

using namespace win16::detail;

// Keeps the logical GDI objects in one handle table and answers the calls that select, delete,
// describe and read them. Stock objects are made once with the table; others come in through
// AddObject. SelectObject swaps a handle into a context's slot, and HoldObject and ReleaseObject
// count how many slots hold it. DeleteObject on a held object just marks it, and the last
// ReleaseObject takes it out of the table. FindObject hides marked objects while
// FindSelectedObject still sees them, so code acting for a context that may hold a deleted object
// needs the latter.
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

std::unique_ptr<GdiData> Pen(UINT style, COLORREF c) {
    auto d = std::make_unique<PenData>();
    d->log.lopnStyle = style;
    // The width travels in x; DescribeObject prints x alone.
    d->log.lopnWidth = POINT{1, 0};
    d->log.lopnColor = c;
    return d;
}

std::unique_ptr<GdiData> Brush(UINT style, COLORREF c) {
    auto d = std::make_unique<BrushData>();
    d->log.lbStyle = style;
    d->log.lbColor = c;
    return d;
}

std::unique_ptr<GdiData> StockFont(const char* face, int height, int weight, BYTE charset,
                                   BYTE pitchFamily) {
    auto d = std::make_unique<FontData>();
    d->log.lfHeight = int16_t(height);
    d->log.lfWeight = int16_t(weight);
    d->log.lfCharSet = charset;
    d->log.lfPitchAndFamily = pitchFamily;
    // At most LF_FACESIZE - 1 characters are copied, so a long name never takes the array's last
    // byte, which is left for the terminator.
    std::strncpy(d->log.lfFaceName, face, LF_FACESIZE - 1);
    return d;
}

// The twenty colours a palette device reserves.
constexpr std::array<PALETTEENTRY, 20> kStaticColors = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

// Indexed by stock number, so the order must follow the constants. Number 9 belongs to no stock
// object: its name is null, its handle stays 0, and DescribeObject tests for null before it uses a
// name.
const char* const kStockNames[kStockCount] = {
    "WHITE_BRUSH",     "LTGRAY_BRUSH",      "GRAY_BRUSH",    "DKGRAY_BRUSH", "BLACK_BRUSH",
    "NULL_BRUSH",      "WHITE_PEN",         "BLACK_PEN",     "NULL_PEN",     nullptr,
    "OEM_FIXED_FONT",  "ANSI_FIXED_FONT",   "ANSI_VAR_FONT", "SYSTEM_FONT",  "DEVICE_DEFAULT_FONT",
    "DEFAULT_PALETTE", "SYSTEM_FIXED_FONT",
};

struct Objects {
    // Values 3 mod 4, apart from the contexts' 1 mod 4.
    LastingTable<GdiObject> table{0xF003, 0x2003, 4};
    std::array<HGDIOBJ, kStockCount> stock{};
    HBITMAP defaultBitmap = 0;
    // One-shot: the next AddObject fails and clears it.
    bool failNext = false;
    bool started = false; // the first Reset has come

    // The index is stored in the object as well as in the array, so that DescribeObject can get
    // from a handle back to its name and DeleteObject can tell that the object must stay.
    void Stock(int index, GdiKind kind, std::unique_ptr<GdiData> data) {
        GdiObject o{kind, int16_t(index), std::move(data)};
        o.lasting = true;
        stock[index] = table.AddLasting(std::move(o));
    }

    // Objects go straight into the table here. AddObject would call TheObjects, whose static is
    // still being initialised while this constructor runs.
    Objects() {
        // Stock objects are made once and shared by every test.
        Stock(WHITE_BRUSH, GdiKind::Brush, Brush(BS_SOLID, RGB(255, 255, 255)));
        Stock(LTGRAY_BRUSH, GdiKind::Brush, Brush(BS_SOLID, RGB(192, 192, 192)));
        Stock(GRAY_BRUSH, GdiKind::Brush, Brush(BS_SOLID, RGB(128, 128, 128)));
        Stock(DKGRAY_BRUSH, GdiKind::Brush, Brush(BS_SOLID, RGB(64, 64, 64)));
        Stock(BLACK_BRUSH, GdiKind::Brush, Brush(BS_SOLID, RGB(0, 0, 0)));
        Stock(NULL_BRUSH, GdiKind::Brush, Brush(BS_NULL, 0));
        Stock(WHITE_PEN, GdiKind::Pen, Pen(PS_SOLID, RGB(255, 255, 255)));
        Stock(BLACK_PEN, GdiKind::Pen, Pen(PS_SOLID, RGB(0, 0, 0)));
        Stock(NULL_PEN, GdiKind::Pen, Pen(PS_NULL, 0));
        Stock(OEM_FIXED_FONT, GdiKind::Font,
              StockFont("Terminal", 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN));
        Stock(ANSI_FIXED_FONT, GdiKind::Font,
              StockFont("Courier", 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN));
        Stock(ANSI_VAR_FONT, GdiKind::Font,
              StockFont("MS Sans Serif", 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS));
        Stock(SYSTEM_FONT, GdiKind::Font,
              StockFont("System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS));
        Stock(DEVICE_DEFAULT_FONT, GdiKind::Font,
              StockFont("System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS));
        auto pal = std::make_unique<PaletteData>();
        pal->entries.assign(kStaticColors.begin(), kStaticColors.end());
        Stock(DEFAULT_PALETTE, GdiKind::Palette, std::move(pal));
        Stock(SYSTEM_FIXED_FONT, GdiKind::Font,
              StockFont("Fixedsys", 15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN));
        auto bm = std::make_unique<BitmapData>();
        bm->surface = NewSurface(1, 1, true, 0xFFFFFF);
        // The default bitmap is no stock object, but must outlive DeleteObject like one. With -2
        // it differs from the -1 of ordinary objects, which protects it, and it is below 0, so
        // DescribeObject looks for no name and prints its size.
        GdiObject o{GdiKind::Bitmap, -2, std::move(bm)};
        o.lasting = true;
        defaultBitmap = table.AddLasting(std::move(o));
    }
};

Objects& TheObjects() {
    static Objects* objects = new Objects; // exit handlers may still select stock objects
    return *objects;
}

// Clears a failure that was armed but never used, so it can't hit the next test. From the first
// reset on, AddObject stops marking new objects as lasting.
void ResetObjects() {
    TheObjects().table.Reset();
    TheObjects().failNext = false;
    TheObjects().started = true;
}

const ResetHook resetObjects(ResetObjects);

// The table is indexed by the style value. A style of 7 or more is printed as its number, so
// PS_INSIDEFRAME (6) is the last with a name.
std::string PenStyleName(UINT s) {
    static const char* const k[] = {"PS_SOLID",      "PS_DASH", "PS_DOT",        "PS_DASHDOT",
                                    "PS_DASHDOTDOT", "PS_NULL", "PS_INSIDEFRAME"};
    return s < 7 ? k[s] : std::to_string(s);
}

// The colour appears just for solid and hatched brushes. A hatch outside 0 to 5 is printed as a
// number instead of indexing past the table.
std::string BrushText(const LOGBRUSH& b) {
    static const char* const hatch[] = {"HS_HORIZONTAL", "HS_VERTICAL", "HS_FDIAGONAL",
                                        "HS_BDIAGONAL",  "HS_CROSS",    "HS_DIAGCROSS"};
    switch (b.lbStyle) {
    case BS_SOLID:
        return "Brush(BS_SOLID," + ColorText(b.lbColor) + ")";
    case BS_NULL:
        return "Brush(BS_NULL)";
    case BS_HATCHED:
        return "Brush(BS_HATCHED," + ColorText(b.lbColor) + "," +
               (b.lbHatch >= 0 && b.lbHatch < 6 ? hatch[b.lbHatch] : std::to_string(b.lbHatch)) +
               ")";
    case BS_PATTERN:
        return "Brush(BS_PATTERN)";
    default:
        return "Brush(" + std::to_string(b.lbStyle) + ")";
    }
}

} // namespace

namespace win16::detail {

// Also finds objects whose deletion is pending, since a context may still draw with them. Handle 0
// gives null without a lookup.
GdiObject* FindSelectedObject(HGDIOBJ h) { return h ? TheObjects().table.Find(h) : nullptr; }

// The lookup for handles that come from the application: once DeleteObject has accepted a handle,
// it counts as gone here even while a context still holds the object.
GdiObject* FindObject(HGDIOBJ h) {
    GdiObject* o = FindSelectedObject(h);
    return o && !o->deletePending ? o : nullptr;
}

// Takes ownership of data, and on an injected failure frees it by returning. Callers must be ready
// for a 0 handle.
HGDIOBJ AddObject(GdiKind kind, std::unique_ptr<GdiData> data) {
    Objects& objs = TheObjects();
    if (objs.failNext) {
        objs.failNext = false;
        return 0;
    }
    GdiObject o{kind, -1, std::move(data)};
    // Objects made before the first reset belong to no single test, so they are marked as lasting.
    o.lasting = !objs.started;
    return objs.table.Add(std::move(o));
}

bool LastingObject(HGDIOBJ h) {
    GdiObject* o = FindSelectedObject(h);
    return o && o->lasting;
}

void HoldObject(HGDIOBJ h) {
    if (GdiObject* o = FindSelectedObject(h)) ++o->selected;
}

// Must use FindSelectedObject: a pending object is invisible to FindObject and could then never be
// removed. An unknown handle is ignored, and the count stops at 0.
void ReleaseObject(HGDIOBJ h) {
    GdiObject* o = FindSelectedObject(h);
    if (!o) return;
    if (o->selected > 0) --o->selected;
    // Completes a postponed DeleteObject. Any GdiObject pointer for h is invalid after this.
    if (o->selected == 0 && o->deletePending) TheObjects().table.Remove(h);
}

HBITMAP DefaultBitmap() { return TheObjects().defaultBitmap; }

// Works for pending objects too. A stock object gives its name, an unknown handle its number, and
// the rest a text built from their data, such as Pen(PS_SOLID,1,...) for a pen of width 1.
std::string DescribeObject(HGDIOBJ h) {
    GdiObject* o = FindSelectedObject(h);
    if (!o) return std::to_string(h);
    if (o->stock >= 0 && o->stock < kStockCount && kStockNames[o->stock])
        return kStockNames[o->stock];
    switch (o->kind) {
    case GdiKind::Pen: {
        const LOGPEN& p = static_cast<PenData*>(o->data.get())->log;
        return "Pen(" + PenStyleName(p.lopnStyle) + "," + std::to_string(p.lopnWidth.x) + "," +
               ColorText(p.lopnColor) + ")";
    }
    case GdiKind::Brush:
        return BrushText(static_cast<BrushData*>(o->data.get())->log);
    case GdiKind::Font: {
        const LOGFONT& f = static_cast<FontData*>(o->data.get())->log;
        std::string s = "Font(" + QuoteText(f.lfFaceName, -1) + "," + std::to_string(f.lfHeight) +
                        "," + std::to_string(f.lfWeight);
        if (f.lfItalic) s += ",italic";
        if (f.lfUnderline) s += ",underline";
        if (f.lfStrikeOut) s += ",strikeout";
        return s + ")";
    }
    case GdiKind::Bitmap: {
        const BitmapData* b = static_cast<BitmapData*>(o->data.get());
        return "Bitmap(" + std::to_string(b->surface->width) + "," +
               std::to_string(b->surface->height) + "," + std::to_string(b->bitsPixel) + ")";
    }
    case GdiKind::Region: {
        Box b = static_cast<RegionData*>(o->data.get())->region.Bounds();
        return "Region(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
               std::to_string(b.right) + "," + std::to_string(b.bottom) + ")";
    }
    case GdiKind::Palette:
        return "Palette(" +
               std::to_string(static_cast<PaletteData*>(o->data.get())->entries.size()) + ")";
    }
    return std::to_string(h);
}

} // namespace win16::detail

namespace {

// Puts h into slot, holding the new object and letting go of the old one.
HGDIOBJ Swap(HANDLE& slot, HGDIOBJ h) {
    HGDIOBJ old = slot;
    // Hold before release: if h is already in the slot, its count goes 1, 2, 1 and never touches
    // 0. The old handle is returned as a number, and its object may already have left the table if
    // its deletion was pending.
    HoldObject(h);
    slot = h;
    ReleaseObject(old);
    return old;
}

} // namespace

// Answers 0 for numbers out of range and for the unused number 9.
extern "C" HGDIOBJ WINAPI GetStockObject(int fnObject) {
    const auto& stock = TheObjects().stock;
    return fnObject >= 0 && fnObject < int(stock.size()) ? stock[fnObject] : 0;
}

extern "C" HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    Dc* dc = FindDc(hdc);
    GdiObject* o = FindObject(hgdiobj);
    if (!dc || !o) return 0;
    // A refusal by MetaSelect ends the call before anything is journaled or swapped.
    if (!MetaSelect(hdc, hgdiobj)) return 0;
    Journal(*dc, "SelectObject(" + DescribeObject(hgdiobj) + ")");
    switch (o->kind) {
    case GdiKind::Pen:
        return Swap(dc->a.pen, hgdiobj);
    case GdiKind::Brush:
        return Swap(dc->a.brush, hgdiobj);
    case GdiKind::Font:
        return Swap(dc->a.font, hgdiobj);
    case GdiKind::Region:
        // A region takes no slot and is not held, so its selected count doesn't change and it can
        // be deleted at once. The result is SelectClip's answer, not a previous handle.
        return HGDIOBJ(SelectClip(*dc, &static_cast<RegionData*>(o->data.get())->region));
    case GdiKind::Bitmap: {
        if (dc->kind != DcKind::Memory) return 0;
        auto* bm = static_cast<BitmapData*>(o->data.get());
        bool shared = hgdiobj == DefaultBitmap();
        // A bitmap can be in one context at a time, tracked by selectedIn. The default bitmap is
        // exempt, because many memory contexts may hold it at once.
        if (!shared && bm->selectedIn && bm->selectedIn != hdc) return 0;
        // Selecting the current bitmap again changes nothing; its count and the clip stay as they
        // are.
        if (dc->a.bitmap == hgdiobj) return hgdiobj;
        // The old bitmap is freed for other contexts before Swap, whose release may remove it from
        // the table.
        if (auto* old = ObjectData<BitmapData>(dc->a.bitmap, GdiKind::Bitmap)) old->selectedIn = 0;
        if (!shared) bm->selectedIn = hdc;
        // The context now points at the bitmap's own surface, so drawing lands in the bitmap.
        // ClipChanged follows because the new surface may differ in size.
        dc->surface = bm->surface;
        ClipChanged(*dc);
        return Swap(dc->a.bitmap, hgdiobj);
    }
    case GdiKind::Palette:
        return 0; // SelectPalette's
    }
    return 0;
}

extern "C" BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj) {
    GdiObject* o = FindObject(hgdiobj);
    if (!o) return FALSE;
    // Ordinary objects carry -1; stock numbers and the default bitmap's -2 both stop here. The
    // caller is told that the deletion succeeded.
    if (o->stock != -1) return TRUE; // stock objects stay
    MetaForget(hgdiobj);
    // A context still uses the object, so its data must stay. From here on FindObject denies the
    // handle, and ReleaseObject does the removal when the count reaches 0.
    if (o->selected > 0) {
        o->deletePending = true;
        return TRUE;
    }
    return TheObjects().table.Remove(hgdiobj) ? TRUE : FALSE;
}

extern "C" int WINAPI GetObject(HGDIOBJ hgdiobj, int cbBuffer, void FAR* lpvObject) {
    GdiObject* o = FindObject(hgdiobj);
    if (!o || cbBuffer < 0) return 0;
    const void* src = nullptr;
    int size = 0;
    // bm and count are declared outside the switch because src may point at them until the copy at
    // the end.
    BITMAP bm{};
    WORD count = 0;
    switch (o->kind) {
    case GdiKind::Pen:
        src = &static_cast<PenData*>(o->data.get())->log;
        size = sizeof(LOGPEN);
        break;
    case GdiKind::Brush:
        src = &static_cast<BrushData*>(o->data.get())->log;
        size = sizeof(LOGBRUSH);
        break;
    case GdiKind::Font:
        src = &static_cast<FontData*>(o->data.get())->log;
        size = sizeof(LOGFONT);
        break;
    // A BITMAP is put together from the surface, with no pointer to the bits. For the row size, 17
    // pixels at 1 bit give (17 + 15) / 16 * 2 = 4 bytes.
    case GdiKind::Bitmap: {
        const BitmapData* b = static_cast<BitmapData*>(o->data.get());
        bm.bmType = 0;
        bm.bmWidth = int16_t(b->surface->width);
        bm.bmHeight = int16_t(b->surface->height);
        // rows of device bitmaps are padded to words
        bm.bmWidthBytes = int16_t((b->surface->width * b->bitsPixel + 15) / 16 * 2);
        bm.bmPlanes = BYTE(b->planes);
        bm.bmBitsPixel = BYTE(b->bitsPixel);
        bm.bmBits = nullptr;
        src = &bm;
        size = sizeof(BITMAP);
        break;
    }
    case GdiKind::Palette:
        count = WORD(static_cast<PaletteData*>(o->data.get())->entries.size());
        src = &count;
        size = sizeof(WORD);
        break;
    case GdiKind::Region:
        return 0;
    }
    // A null buffer asks for the size needed. Otherwise the copy is cut to the smaller of buffer
    // and structure, so a short buffer gets the leading bytes and their count.
    if (!lpvObject) return size;
    int n = cbBuffer < size ? cbBuffer : size;
    std::memcpy(lpvObject, src, size_t(n));
    return n;
}

extern "C" BOOL WINAPI UnrealizeObject(HGDIOBJ hgdiobj) {
    // Brushes take the brush origin when drawn, palettes need no mapping.
    GdiObject* o = FindObject(hgdiobj);
    return o && (o->kind == GdiKind::Brush || o->kind == GdiKind::Palette) ? TRUE : FALSE;
}

// An object deleted while selected answers FALSE, although its data still exists.
extern "C" BOOL WINAPI IsGDIObject(HGDIOBJ hobj) { return FindObject(hobj) ? TRUE : FALSE; }

namespace win16test {

// Calls don't add up: two in a row still fail one creation. A reset also disarms it.
void FailNextGdiObject() { TheObjects().failNext = true; }

int GdiObjectCount() { return int(TheObjects().table.FreshSize()); }

} // namespace win16test
