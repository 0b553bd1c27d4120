// Fonts: the stock fonts with fixed synthetic metrics (tests may set the
// system font's), named faces measured through FreeType, font creation,
// metrics, face names and the enumeration of families.
#include "font.h"

#include <win16test.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "../kernel/state.h"

namespace {

using namespace win16::detail;

// A bold, proportional sans-serif font 16 pixels high, as the system font
// of a VGA screen.
constexpr TEXTMETRIC kSystemFont = {
    16,   // tmHeight
    13,   // tmAscent
    3,    // tmDescent
    3,    // tmInternalLeading
    0,    // tmExternalLeading
    7,    // tmAveCharWidth
    14,   // tmMaxCharWidth
    700,  // tmWeight
    0,    // tmItalic
    0,    // tmUnderlined
    0,    // tmStruckOut
    0x20, // tmFirstChar
    0xFF, // tmLastChar
    0x80, // tmDefaultChar
    0x20, // tmBreakChar
    TMPF_FIXED_PITCH | FF_SWISS,
    ANSI_CHARSET,
    0,  // tmOverhang
    96, // tmDigitizedAspectX
    96, // tmDigitizedAspectY
};

// The other stock fonts; their characters are all one cell wide.
constexpr TEXTMETRIC kFixedSys = {15, 12, 3,    0,    0,    8,    8,         400,          0,
                                  0,  0,  0x20, 0xFF, 0x80, 0x20, FF_MODERN, ANSI_CHARSET, 0,
                                  96, 96};
constexpr TEXTMETRIC kCourier = {13, 11, 2,    0,    0,    8,    8,         400,          0,
                                 0,  0,  0x20, 0xFF, 0x80, 0x20, FF_MODERN, ANSI_CHARSET, 0,
                                 96, 96};
// TMPF_FIXED_PITCH has an inverted sense in Windows: set means variable pitch. It describes this
// font to callers, yet Advance still steps every stock character by tmAveCharWidth, here 6.
constexpr TEXTMETRIC kSansSerif = {13,
                                   11,
                                   2,
                                   2,
                                   0,
                                   6,
                                   12,
                                   400,
                                   0,
                                   0,
                                   0,
                                   0x20,
                                   0xFF,
                                   0x80,
                                   0x20,
                                   TMPF_FIXED_PITCH | FF_SWISS,
                                   ANSI_CHARSET,
                                   0,
                                   96,
                                   96};
// OEM_CHARSET makes CharOf read the upper half of this font's characters through kOemHigh.
constexpr TEXTMETRIC kTerminal = {12, 10,   2,    0,    0,    8,         8,           400, 0,  0,
                                  0,  0x20, 0xFF, 0x80, 0x20, FF_MODERN, OEM_CHARSET, 0,   96, 96};

// The entries in realized are built from system among other things, so whoever changes system must
// also empty the cache.
struct Fonts {
    TEXTMETRIC system = kSystemFont;
    std::unordered_map<std::string, RealFont> realized;
};

// Built on first use and deliberately not deleted, so it stays usable while other static objects
// are being destroyed.
Fonts& TheFonts() {
    static Fonts* f = new Fonts;
    return *f;
}

void ResetFonts() {
    TheFonts().system = kSystemFont;
    TheFonts().realized.clear();
}

const ResetHook resetFonts(ResetFonts);

// Rounds to nearest for non-negative values, halves upward: 7 over 2 gives (7 + 1) / 2 = 4.
// Callers widen their products to 64 bits first, and a zero divisor yields 0.
int RoundDiv(int64_t a, int64_t b) { return b ? int((a + b / 2) / b) : 0; }

struct Alias {
    const char* name;
    FaceId face;
};
// Faces of the platform that the DejaVu families stand in for.
constexpr Alias kAliases[] = {
    {"dejavu sans", FaceId::Sans},      {"dejavu sans mono", FaceId::Mono},
    {"dejavu serif", FaceId::Serif},    {"arial", FaceId::Sans},
    {"helvetica", FaceId::Sans},        {"helv", FaceId::Sans},
    {"ms sans serif", FaceId::Sans},    {"swiss", FaceId::Sans},
    {"system", FaceId::Sans},           {"small fonts", FaceId::Sans},
    {"times new roman", FaceId::Serif}, {"times", FaceId::Serif},
    {"tms rmn", FaceId::Serif},         {"ms serif", FaceId::Serif},
    {"roman", FaceId::Serif},           {"script", FaceId::Serif},
    {"courier new", FaceId::Mono},      {"courier", FaceId::Mono},
    {"modern", FaceId::Mono},           {"fixedsys", FaceId::Mono},
    {"terminal", FaceId::Mono},         {"lucida console", FaceId::Mono},
};

// A known name decides the family, pitch and family bits are the fallback, and weight is applied
// last to either result.
FaceId PickFace(const LOGFONT& lf) {
    char name[LF_FACESIZE];
    // The name may fill the whole array without a terminator, so it is copied and closed before
    // being compared as a string.
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    name[LF_FACESIZE - 1] = 0;
    FaceId face = FaceId::Sans;
    bool named = false;
    for (const Alias& a : kAliases)
        if (strcasecmp(name, a.name) == 0) {
            face = a.face;
            named = true;
            break;
        }
    // Pitch counts just for unknown names: "Arial" asked for with FIXED_PITCH stays Sans, while an
    // unlisted name with it becomes Mono. An empty name also lands here.
    if (!named) {
        int family = lf.lfPitchAndFamily & 0xF0;
        if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN)
            face = FaceId::Mono;
        else if (family == FF_ROMAN || family == FF_SCRIPT)
            face = FaceId::Serif;
    }
    // This relies on FaceId listing each bold face directly after its regular one. Weight 500
    // stays regular, 600 turns bold.
    if (lf.lfWeight >= FW_SEMIBOLD) face = FaceId(int(face) + 1); // the bold file follows
    return face;
}

// The metrics are taken as given and the outline is fitted to them, the reverse of Named. For
// ascent 13 and cell 7, a design with em 1000, ascent 800 and average width 500 gives ppemY 16, an
// average of 8 pixels, and ppemX 116 / 8 = 14.
void Stock(RealFont& f, const TEXTMETRIC& tm, FaceId face) {
    f.stock = true;
    f.tm = tm;
    f.cell = tm.tmAveCharWidth;
    f.face = face;
    f.charset = tm.tmCharSet;
    FaceDesign d;
    f.haveFace = Design(face, d);
    // The metrics and cell are already set here, so text can still be measured without a font
    // file; GlyphFor then returns null.
    if (!f.haveFace || d.winAscent <= 0) return;
    // glyphs as tall as the ascent allows and narrowed to the cell
    f.ppemY = std::max(1, RoundDiv(int64_t(tm.tmAscent) * d.unitsPerEm, d.winAscent));
    int avg = std::max(1, RoundDiv(int64_t(d.avgWidth) * f.ppemY, d.unitsPerEm));
    // The upper limit of ppemY means glyphs are squeezed to fit the cell but not stretched.
    f.ppemX = std::clamp(RoundDiv(int64_t(f.ppemY) * std::max<int>(1, f.cell), avg), 1, f.ppemY);
}

// Turns a requested LOGFONT into a face, a pixel size for each axis and the metrics. Lengths in
// the request are logical, so the result depends on the context's mapping as well as on the font.
void Named(RealFont& f, const LOGFONT& lf, Dc& dc) {
    f.face = PickFace(lf);
    // The name kept is that of the substitute family, and this is what GetTextFace reports, not
    // the name asked for.
    f.faceName = Info(f.face).family;
    f.oblique = lf.lfItalic != 0;
    f.underline = lf.lfUnderline != 0;
    f.strikeout = lf.lfStrikeOut != 0;
    // DEFAULT_CHARSET is resolved here so that CharOf and tmCharSet work with a definite set.
    f.charset = lf.lfCharSet == DEFAULT_CHARSET ? BYTE(ANSI_CHARSET) : lf.lfCharSet;
    FaceDesign d;
    f.haveFace = Design(f.face, d);
    if (!f.haveFace) {
        // no font file: plain figures from the size asked
        d = FaceDesign{};
        // These figures make the cell as tall as the em: a height of 20 gives ppemY 20, ascent 16
        // and descent 4.
        d.unitsPerEm = 1000;
        d.winAscent = 800;
        d.winDescent = 200;
        d.avgWidth = 500;
        d.maxWidth = 1000;
    }
    int cellDesign = d.winAscent + d.winDescent;
    int cell = 0; // a cell height asked for, which the metrics then keep exactly
    // A negative height asks for the em size and a positive one for the whole cell. With em 1000
    // and a design cell of 1200, -16 gives ppemY 16 but 16 gives 16600 / 1200 = 13.
    if (lf.lfHeight < 0) {
        f.ppemY = LengthToDeviceY(dc, -int32_t(lf.lfHeight));
    } else {
        // a positive height is the cell's; 0 asks for the default cell of 16 pixels
        cell = std::max(1, lf.lfHeight > 0 ? LengthToDeviceY(dc, lf.lfHeight) : 16);
        f.ppemY = RoundDiv(int64_t(cell) * d.unitsPerEm, cellDesign);
    }
    f.ppemY = std::clamp(f.ppemY, 1, 2048);
    f.ppemX = f.ppemY;
    // A width of 0 keeps the natural proportions. Otherwise it is the average character width
    // wanted, its sign ignored: ppemY 20 with an average of 10 and 5 wanted gives ppemX 10. Unlike
    // in Stock, the result may exceed ppemY.
    if (lf.lfWidth != 0) {
        int want = LengthToDeviceX(dc, std::abs(int32_t(lf.lfWidth)));
        int avg = std::max(1, RoundDiv(int64_t(d.avgWidth) * f.ppemY, d.unitsPerEm));
        f.ppemX = std::clamp(RoundDiv(int64_t(f.ppemY) * want, avg), 1, 2048);
    }
    TEXTMETRIC& tm = f.tm;
    if (cell) {
        tm.tmAscent = int16_t(RoundDiv(int64_t(cell) * d.winAscent, cellDesign));
        // The descent is the remainder, so both parts add up to the cell. For a cell of 10 split
        // 750 to 250, separate rounding would give 8 and 3; this gives 8 and 2.
        tm.tmDescent = int16_t(cell - tm.tmAscent);
    } else {
        tm.tmAscent = int16_t(RoundDiv(int64_t(d.winAscent) * f.ppemY, d.unitsPerEm));
        tm.tmDescent = int16_t(RoundDiv(int64_t(d.winDescent) * f.ppemY, d.unitsPerEm));
    }
    tm.tmHeight = int16_t(tm.tmAscent + tm.tmDescent);
    // The part of the height beyond the em, held at 0 for designs whose cell is smaller than their
    // em.
    tm.tmInternalLeading = int16_t(std::max(0, tm.tmHeight - f.ppemY));
    tm.tmExternalLeading = int16_t(RoundDiv(int64_t(d.lineGap) * f.ppemY, d.unitsPerEm));
    tm.tmAveCharWidth = int16_t(RoundDiv(int64_t(d.avgWidth) * f.ppemX, d.unitsPerEm));
    tm.tmMaxCharWidth = int16_t(RoundDiv(int64_t(d.maxWidth) * f.ppemX, d.unitsPerEm));
    // Reports the weight of the face in use, so a request for 600 or 900 comes back as 700.
    tm.tmWeight = int16_t(Info(f.face).bold ? FW_BOLD : FW_NORMAL);
    tm.tmItalic = f.oblique ? 1 : 0;
    tm.tmUnderlined = f.underline ? 1 : 0;
    tm.tmStruckOut = f.strikeout ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    // Set for faces that are not fixed, following the inverted sense of TMPF_FIXED_PITCH.
    tm.tmPitchAndFamily = BYTE((Info(f.face).fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                               TMPF_TRUETYPE | Info(f.face).family16);
    tm.tmCharSet = f.charset;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = int16_t(DeviceCap(dc.device, LOGPIXELSX));
    tm.tmDigitizedAspectY = int16_t(DeviceCap(dc.device, LOGPIXELSY));
}

// Builds a font from scratch; Realize caches the result. Stock objects get prepared metrics that
// ignore the mapping, other fonts go through Named.
RealFont Make(HFONT h, Dc& dc) {
    RealFont f;
    GdiObject* o = FindSelectedObject(h);
    // A handle that is gone or is not a font falls back to the system font. Realize picks its key
    // by the same rule, and the two must stay in step.
    if (!o || o->kind != GdiKind::Font) o = FindSelectedObject(GetStockObject(SYSTEM_FONT));
    switch (o->stock) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        Stock(f, TheFonts().system, FaceId::SansBold);
        f.faceName = "System";
        return f;
    case SYSTEM_FIXED_FONT:
        Stock(f, kFixedSys, FaceId::Mono), f.faceName = "Fixedsys";
        return f;
    case ANSI_FIXED_FONT:
        Stock(f, kCourier, FaceId::Mono), f.faceName = "Courier";
        return f;
    case ANSI_VAR_FONT:
        Stock(f, kSansSerif, FaceId::Sans), f.faceName = "MS Sans Serif";
        return f;
    case OEM_FIXED_FONT:
        Stock(f, kTerminal, FaceId::Mono), f.faceName = "Terminal";
        return f;
    default:
        break;
    }
    // The cast depends on GdiKind::Font objects holding FontData, as CreateFontIndirect stores
    // them.
    Named(f, static_cast<FontData*>(o->data.get())->log, dc);
    return f;
}

// Windows-1252 from 0x80 to 0x9F; the rest of the ANSI set is Latin-1.
constexpr uint16_t kAnsiHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 437, the OEM set, from 0x80.
constexpr uint16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

} // namespace

namespace win16::detail {

// The reference points into the cache. It survives later insertions, but not a clearing by the
// size limit below, ResetFonts or SetSystemFontMetrics, so use it at once and do not store it.
const RealFont& Realize(Dc& dc) {
    // keyed by the font and by how the context scales lengths
    std::string key;
    GdiObject* o = FindSelectedObject(dc.a.font);
    if (o && o->kind == GdiKind::Font && o->stock < 0) {
        const LOGFONT& lf = static_cast<FontData*>(o->data.get())->log;
        // The key holds the contents of the request rather than the handle, so equal fonts share
        // an entry and a reused handle cannot find an old one.
        key.assign(reinterpret_cast<const char*>(&lf), sizeof lf);
        // Converting a long length captures the scale finely: a factor of 1.5 shows as 15000,
        // where a length of 1 would lose the fraction.
        key += std::to_string(LengthToDeviceY(dc, 10000)) + "," +
               std::to_string(LengthToDeviceX(dc, 10000)) + "," +
               std::to_string(DeviceCap(dc.device, LOGPIXELSX));
    } else {
        // Stock metrics do not vary with the mapping, so the index alone is enough.
        key = "stock" + std::to_string(o && o->kind == GdiKind::Font ? o->stock : SYSTEM_FONT);
    }
    auto& cache = TheFonts().realized;
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Cleared before the insertion, so the entry about to be returned is not lost.
        if (cache.size() > 4096) cache.clear();
        it = cache.emplace(key, Make(dc.a.font, dc)).first;
    }
    return it->second;
}

// Maps a byte to the code point used for glyph lookup. Byte 0xE9 stays 0x00E9 in the ANSI set but
// becomes 0x0398 in the OEM set; symbol fonts keep their byte values.
uint32_t CharOf(const RealFont& f, unsigned char c) {
    if (c < 0x80) return c;
    if (f.charset == OEM_CHARSET) return kOemHigh[c - 0x80];
    if (f.charset == SYMBOL_CHARSET) return c;
    return c < 0xA0 ? kAnsiHigh[c - 0x80] : c;
}

// Width in device pixels. Stock fonts step by their cell whatever the glyph; others fall back to
// the average width if the face or the glyph is absent.
int Advance(const RealFont& f, unsigned char c) {
    if (f.stock) return f.cell;
    if (!f.haveFace) return f.tm.tmAveCharWidth;
    // Measured upright even for an oblique font, so slanting does not change the spacing.
    const Glyph* g = GlyphOf(f.face, f.ppemX, f.ppemY, false, CharOf(f, c));
    return g ? g->advance : f.tm.tmAveCharWidth;
}

// Null means there is nothing to draw, so callers must check for it.
const Glyph* GlyphFor(const RealFont& f, unsigned char c) {
    if (!f.haveFace) return nullptr;
    return GlyphOf(f.face, f.ppemX, f.ppemY, f.oblique, CharOf(f, c));
}

// Returns false and leaves out untouched if the handle is not a font.
bool FontMetrics(HFONT font, Dc& dc, TEXTMETRIC& out) {
    const GdiObject* obj = FindSelectedObject(font);
    if (!obj || obj->kind != GdiKind::Font) return false;
    HFONT keep = dc.a.font;
    // Realize reads the font from the context, so this one is put in for the call and the former
    // one restored right after.
    dc.a.font = font;
    const RealFont& f = Realize(dc);
    dc.a.font = keep;
    // Copies everything, then the lengths are overwritten; weight, flags, character range and
    // aspect are not lengths and stay as they are.
    out = f.tm;
    // the device's pixels in the context's logical units
    out.tmHeight = int16_t(LengthToLogicalY(dc, f.tm.tmHeight));
    out.tmAscent = int16_t(LengthToLogicalY(dc, f.tm.tmAscent));
    out.tmDescent = int16_t(LengthToLogicalY(dc, f.tm.tmDescent));
    out.tmInternalLeading = int16_t(LengthToLogicalY(dc, f.tm.tmInternalLeading));
    out.tmExternalLeading = int16_t(LengthToLogicalY(dc, f.tm.tmExternalLeading));
    out.tmAveCharWidth = int16_t(LengthToLogicalX(dc, f.tm.tmAveCharWidth));
    out.tmMaxCharWidth = int16_t(LengthToLogicalX(dc, f.tm.tmMaxCharWidth));
    out.tmOverhang = int16_t(LengthToLogicalX(dc, f.tm.tmOverhang));
    return true;
}

void SetSystemFontMetrics(const TEXTMETRIC& tm) {
    TheFonts().system = tm;
    // The key of a stock font does not include its metrics, so an entry made earlier would go on
    // returning the old ones.
    TheFonts().realized.clear();
}

} // namespace win16::detail

// Stores just the request. Face and size are chosen when Realize first meets the font in a
// context, so one handle can give different pixel sizes under different mappings.
extern "C" HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lplf) {
    if (!lplf) return 0;
    auto d = std::make_unique<FontData>();
    d->log = *lplf;
    d->log.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddObject(GdiKind::Font, std::move(d));
}

extern "C" HFONT WINAPI CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation,
                                   int fnWeight, BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut,
                                   BYTE fbCharSet, BYTE fbOutputPrecision, BYTE fbClipPrecision,
                                   BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    // Zeroing leaves the face name empty if none is given, and supplies the terminator when a long
    // name fills the 31 copied characters.
    LOGFONT lf{};
    lf.lfHeight = int16_t(nHeight);
    lf.lfWidth = int16_t(nWidth);
    lf.lfEscapement = int16_t(nEscapement);
    lf.lfOrientation = int16_t(nOrientation);
    lf.lfWeight = int16_t(fnWeight);
    lf.lfItalic = fbItalic;
    lf.lfUnderline = fbUnderline;
    lf.lfStrikeOut = fbStrikeOut;
    lf.lfCharSet = fbCharSet;
    lf.lfOutPrecision = fbOutputPrecision;
    lf.lfClipPrecision = fbClipPrecision;
    lf.lfQuality = fbQuality;
    lf.lfPitchAndFamily = fbPitchAndFamily;
    if (lpszFace) std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

extern "C" BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lptm) return FALSE;
    HFONT font = dc->a.font;
    // FontMetrics refuses a missing object, so the system font is substituted first.
    if (!FindSelectedObject(font)) font = GetStockObject(SYSTEM_FONT);
    return FontMetrics(font, *dc, *lptm) ? TRUE : FALSE;
}

extern "C" int WINAPI GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lpszFace || cbBuffer <= 0) return 0;
    const std::string& name = Realize(*dc).faceName;
    // One byte is kept for the terminator, which the result does not count: "Courier" into a
    // buffer of 4 gives "Cou" and 3.
    int n = std::min<int>(int(name.size()), cbBuffer - 1);
    std::memcpy(lpszFace, name.data(), size_t(n));
    lpszFace[n] = 0;
    return n;
}

namespace {

// One family or style as EnumFontFamilies hands it over, measured on dc.
int Report(Dc& dc, const LOGFONT& want, int type, DWORD flags, FaceId face, FONTENUMPROC proc,
           LPARAM lParam) {
    // An empty name marks the raster system font. That handle is a stock object, so the deletion
    // further down leaves it out.
    HFONT font = want.lfFaceName[0] == 0 ? GetStockObject(SYSTEM_FONT) : CreateFontIndirect(&want);
    if (!font) return 0;
    TEXTMETRIC tm;
    FontMetrics(font, dc, tm);
    NEWTEXTMETRIC ntm{};
    // NEWTEXTMETRIC begins with the same fields as TEXTMETRIC, so copying that length fills the
    // shared part and leaves the ntm additions for below.
    std::memcpy(&ntm, &tm, sizeof tm);
    ntm.ntmFlags = flags;
    // The callback gets the request completed with measured values. The TrueType requests carry
    // height 0, so they are measured at the default 16-pixel cell.
    LOGFONT lf = want;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfPitchAndFamily =
        BYTE(((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH) |
             (tm.tmPitchAndFamily & 0xF0));
    if (type == TRUETYPE_FONTTYPE) {
        FaceDesign d;
        if (Design(face, d)) {
            // These are in the font's design units, not in the logical units of the fields above.
            ntm.ntmSizeEM = UINT(d.unitsPerEm);
            ntm.ntmCellHeight = UINT(d.winAscent + d.winDescent);
            ntm.ntmAvgWidth = UINT(d.avgWidth);
        }
    } else {
        std::strncpy(lf.lfFaceName, "System", LF_FACESIZE - 1);
    }
    // Deleted before the callback runs; what it receives are local copies that do not need the
    // font.
    if (want.lfFaceName[0] != 0) DeleteObject(font);
    return proc(&lf, &ntm, type, lParam);
}

} // namespace

extern "C" int WINAPI EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROC proc,
                                       LPARAM lParam) {
    Dc* dc = FindDc(hdc);
    if (!dc || !proc) return 0;
    int last = 0;
    bool any = false;
    static const FaceId kBooks[] = {FaceId::Sans, FaceId::Mono, FaceId::Serif};
    for (FaceId book : kBooks) {
        FaceDesign d;
        if (!Design(book, d)) continue; // only faces whose files are there
        const char* family = Info(book).family;
        // Compared with the real family name, not with kAliases, so an alias that fonts can be
        // created by is not necessarily found here.
        if (lpszFamily && strcasecmp(lpszFamily, family) != 0) continue;
        // all families: one entry each; one family: each of its styles
        for (FaceId face : {book, FaceId(int(book) + 1)}) {
            if (face != book && !lpszFamily) break;
            // A missing bold file drops that style alone, whereas a missing regular file above
            // drops the whole family.
            if (face != book && !Design(face, d)) continue;
            LOGFONT lf{};
            lf.lfWeight = int16_t(Info(face).bold ? FW_BOLD : FW_NORMAL);
            lf.lfPitchAndFamily =
                BYTE((Info(face).fixed ? FIXED_PITCH : VARIABLE_PITCH) | Info(face).family16);
            lf.lfOutPrecision = OUT_TT_PRECIS;
            std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
            any = true;
            last = Report(*dc, lf, TRUETYPE_FONTTYPE, Info(face).bold ? NTM_BOLD : NTM_REGULAR,
                          face, proc, lParam);
            // A 0 from the callback ends the enumeration, including the system font that would
            // follow.
            if (last == 0) return 0;
        }
    }
    if (!lpszFamily || strcasecmp(lpszFamily, "System") == 0) {
        LOGFONT lf{}; // the raster system font, at its one size
        any = true;
        last = Report(*dc, lf, RASTER_FONTTYPE, 0, FaceId::SansBold, proc, lParam);
    }
    // The callback's last value, or 0 if no family matched and it was not called.
    return any ? last : 0;
}
