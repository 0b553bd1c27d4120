/*
 * Renders characters to one-bit bitmaps with FreeType and keeps them in one engine for the whole
 * process. Design and GlyphOf both go through Face, which opens a font file on first use, so a
 * file that fails to load shows as false or null there. Renderings are cached by face, size, slant
 * and character, and the cache is emptied whole once it passes its limit. A Glyph pointer is
 * therefore good only until a later GlyphOf call empties it.
 */
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

namespace win16::detail {

namespace {

// Indexed by the value of FaceId, so the rows must stay in the order of that enum.
constexpr FaceInfo kFaces[] = {
    {"DejaVu Sans", "Book", "DejaVuSans.ttf", false, false, 0x20},
    {"DejaVu Sans", "Bold", "DejaVuSans-Bold.ttf", true, false, 0x20},
    {"DejaVu Sans Mono", "Book", "DejaVuSansMono.ttf", false, true, 0x30},
    {"DejaVu Sans Mono", "Bold", "DejaVuSansMono-Bold.ttf", true, true, 0x30},
    {"DejaVu Serif", "Book", "DejaVuSerif.ttf", false, false, 0x10},
    {"DejaVu Serif", "Bold", "DejaVuSerif-Bold.ttf", true, false, 0x10},
};

// Nothing here takes a lock, so callers must not let calls overlap.
struct Engine {
    FT_Library lib = nullptr;
    std::array<FT_Face, size_t(FaceId::Count)> faces{};
    // Set before the file is opened, so a face that failed to load is not tried again.
    std::array<bool, size_t(FaceId::Count)> tried{};
    std::array<FaceDesign, size_t(FaceId::Count)> design{};
    using Key = std::tuple<int, int, int, bool, uint32_t>;
    std::map<Key, std::unique_ptr<Glyph>> glyphs;
    std::size_t bytes = 0; // held by the renderings; the cache starts again past a limit

    Engine() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }

    FT_Face Face(FaceId id) {
        size_t i = size_t(id);
        if (!tried[i] && lib) {
            tried[i] = true;
            std::string path = FontFolder() + "/" + kFaces[i].file;
            FT_Face f = nullptr;
            if (FT_New_Face(lib, path.c_str(), 0, &f) == 0) {
                faces[i] = f;
                FaceDesign& d = design[i];
                d.unitsPerEm = f->units_per_EM;
                d.maxWidth = int(f->bbox.xMax - f->bbox.xMin);
                auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
                auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
                // Without an OS/2 table the face's own metrics stand in. FreeType gives the
                // descender as negative below the baseline, while winDescent counts downwards,
                // hence the sign change.
                if (os2) {
                    d.winAscent = os2->usWinAscent;
                    d.winDescent = os2->usWinDescent;
                    d.avgWidth = os2->xAvgCharWidth;
                } else {
                    d.winAscent = f->ascender;
                    d.winDescent = -f->descender;
                    d.avgWidth = d.unitsPerEm / 2;
                }
                if (hhea) {
                    // Descender is negative, so subtracting it adds depth. With 1900, -500 and a
                    // gap of 0 the line is 2400; if the win metrics sum to 2380, lineGap is 20.
                    int line = hhea->Ascender - hhea->Descender + hhea->Line_Gap;
                    d.lineGap = std::max(0, line - (d.winAscent + d.winDescent));
                }
            }
        }
        return faces[i];
    }
};

Engine& TheEngine() {
    static Engine* e = new Engine; // glyphs may be drawn from exit handlers
    return *e;
}

} // namespace

const FaceInfo& Info(FaceId id) { return kFaces[size_t(id)]; }

const std::string& FontFolder() {
    // The variable is read once, at the first call; an unset or empty one selects the default
    // folder.
    static const std::string* folder = [] {
        const char* env = std::getenv("KJ_FONT_DIR");
        return new std::string(env && *env ? env : "/usr/share/fonts/truetype/dejavu");
    }();
    return *folder;
}

bool Design(FaceId id, FaceDesign& out) {
    Engine& e = TheEngine();
    // Face has to run first, because loading is what fills the design entry.
    if (!e.Face(id)) return false;
    out = e.design[size_t(id)];
    return true;
}

const Glyph* GlyphOf(FaceId id, int ppemX, int ppemY, bool oblique, uint32_t ch) {
    Engine& e = TheEngine();
    FT_Face f = e.Face(id);
    if (!f || ppemX <= 0 || ppemY <= 0) return nullptr;
    Engine::Key key{int(id), ppemX, ppemY, oblique, ch};
    auto it = e.glyphs.find(key);
    if (it != e.glyphs.end()) return it->second.get();
    // A glyph that fails to load or render is still cached, blank, so the caller gets a non-null
    // pointer and the work is not repeated.
    auto g = std::make_unique<Glyph>();
    if (FT_Set_Pixel_Sizes(f, FT_UInt(ppemX), FT_UInt(ppemY)) == 0) {
        // The entries are 16.16 fixed point: 0x3333 is about 0.2, so a point 10 pixels above the
        // baseline moves 2 to the right.
        FT_Matrix shear{0x10000, oblique ? 0x3333 : 0, 0, 0x10000}; // about 11 degrees
        FT_Set_Transform(f, oblique ? &shear : nullptr, nullptr);
        FT_UInt index = FT_Get_Char_Index(f, ch);
        if (FT_Load_Glyph(f, index, FT_LOAD_TARGET_MONO) == 0) {
            // The advance is in 64ths of a pixel and is rounded to the nearest: 480, or 7.5
            // pixels, gives 512 >> 6 = 8.
            g->advance = int((f->glyph->advance.x + 32) >> 6);
            if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) == 0) {
                const FT_Bitmap& b = f->glyph->bitmap;
                g->left = f->glyph->bitmap_left;
                g->top = f->glyph->bitmap_top;
                g->width = int(b.width);
                g->height = int(b.rows);
                g->on.resize(size_t(g->width) * size_t(g->height));
                for (int y = 0; y < g->height; ++y) {
                    const unsigned char* row = b.buffer + y * b.pitch;
                    // Eight pixels share a byte, leftmost in the highest bit: x = 10 is bit 5 of
                    // byte 1.
                    for (int x = 0; x < g->width; ++x)
                        g->on[size_t(y * g->width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
                }
            }
        }
        FT_Set_Transform(f, nullptr, nullptr);
    }
    // Tested before the new glyph goes in, so the pointer about to be returned survives the
    // clearing.
    if (e.bytes > (std::size_t(64) << 20)) {
        e.glyphs.clear();
        e.bytes = 0;
    }
    e.bytes += g->on.size() + sizeof(Glyph);
    const Glyph* out = g.get();
    e.glyphs.emplace(key, std::move(g));
    return out;
}

} // namespace win16::detail
