// Memory metafiles: a context that records the calls made on it as records
// in the public layout, and the player that makes those calls again on any
// context.  A metafile handle is the global block of its bytes.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dib.h"
#include "gdistate.h"

namespace win16::detail {
namespace {

// Nine 16-bit words; CloseMetaFile writes that count into the header and CheckedEnd insists on it.
constexpr size_t kHeaderBytes = 18;

// A slot's position in the table is the number by which select and delete records name the object.
// Freed slots stay in place, so later numbers do not shift.
struct Slot {
    bool used = false;
    HGDIOBJ handle = 0;
    std::vector<uint16_t> create; // the creating record's function and parameters
};

struct Recorder {
    std::vector<uint16_t> words; // the records so far, without the header and META_EOF
    std::vector<Slot> slots;     // the object table as a player will build it
    // Counted in words. It starts at 3, the size of the META_EOF record that ends each metafile.
    size_t maxRecord = 3;
};

// One table for all contexts being recorded, built on first use. Pointers to its entries hold
// until that entry is erased, since a std::map does not move its nodes.
std::map<HDC, Recorder>& Recorders() {
    static std::map<HDC, Recorder> recorders;
    return recorders;
}

Recorder* Find(HDC hdc) {
    auto& all = Recorders();
    if (all.empty()) return nullptr;
    auto it = all.find(hdc);
    return it == all.end() ? nullptr : &it->second;
}

// The size is in words and includes the three of the record head, low word first. A SetMapMode
// record is 4, 0, function, mode.
void Add(Recorder& r, uint16_t function, const uint16_t* params, size_t n) {
    size_t size = 3 + n;
    r.words.push_back(uint16_t(size & 0xFFFF));
    r.words.push_back(uint16_t(size >> 16));
    r.words.push_back(function);
    r.words.insert(r.words.end(), params, params + n);
    r.maxRecord = std::max(r.maxRecord, size);
}

void Delete(Recorder& r, size_t index) {
    uint16_t p = uint16_t(index);
    Add(r, META_DELETEOBJECT, &p, 1);
    // Cleared but not removed: the player frees the same place on the delete record, so both
    // tables stay alike.
    r.slots[index] = Slot{};
}

// Low word first, as Player::Color reads it.
void PushColor(std::vector<uint16_t>& w, COLORREF c) {
    w.push_back(LOWORD(c));
    w.push_back(HIWORD(c));
}

// The creating record of an object, function first; empty for what a
// metafile does not keep.
std::vector<uint16_t> CreationOf(HGDIOBJ h) {
    GdiObject* o = FindObject(h);
    std::vector<uint16_t> w;
    if (!o) return w;
    if (o->kind == GdiKind::Pen) {
        const LOGPEN& lp = static_cast<PenData*>(o->data.get())->log;
        // The 0 is the y part of the width. With the colour that makes the five parameter words
        // the player asks for.
        w = {META_CREATEPENINDIRECT, uint16_t(lp.lopnStyle), uint16_t(lp.lopnWidth.x), 0};
        PushColor(w, lp.lopnColor);
    } else if (o->kind == GdiKind::Brush) {
        const LOGBRUSH& lb = static_cast<BrushData*>(o->data.get())->log;
        // a pattern has no place in this record: its colour stands in
        UINT style =
            lb.lbStyle == BS_PATTERN || lb.lbStyle == BS_DIBPATTERN ? UINT(BS_SOLID) : lb.lbStyle;
        w = {META_CREATEBRUSHINDIRECT, uint16_t(style)};
        PushColor(w, lb.lbColor);
        // The hatch is kept only with its own style. For a pattern brush this field holds a
        // handle, which means nothing at playback.
        w.push_back(uint16_t(style == lb.lbStyle ? lb.lbHatch : 0));
    } else if (o->kind == GdiKind::Font) {
        const LOGFONT& lf = static_cast<FontData*>(o->data.get())->log;
        uint16_t f[sizeof(LOGFONT) / 2];
        // 50 bytes make exactly 25 words, so the structure is copied whole and the player can copy
        // it back.
        static_assert(sizeof(LOGFONT) == 50);
        std::memcpy(f, &lf, sizeof f);
        w.push_back(META_CREATEFONTINDIRECT);
        w.insert(w.end(), f, f + sizeof(LOGFONT) / 2);
    }
    return w;
}

// Read byte by byte, low byte first, so p needs no alignment.
uint32_t Dword(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Plays the records of a checked metafile; false at a record that cannot be.
class Player {
public:
    // The table has the size the header gives and never grows; Keep fails when it is full.
    Player(HDC hdc, size_t objects) : m_hdc(hdc), m_objects(objects) {}
    // Deletes what the metafile created and did not delete itself. The context must have let go of
    // these objects first, which PlayMetaFile sees to.
    ~Player() {
        for (const Object& o : m_objects)
            if (o.owned) DeleteObject(o.handle);
    }

    // Here n counts parameter words, without the record head. False means a malformed record and
    // stops the play; a drawing call that fails does not, as its result is dropped.
    bool Record(uint16_t function, const uint8_t* params, size_t n) {
        m_p = params;
        m_n = n;
        switch (function) {
        case META_SAVEDC:
            // Only saves that succeeded are counted, so m_depth matches what can be restored.
            if (SaveDC(m_hdc)) ++m_depth;
            return true;
        case META_RESTOREDC: {
            if (!Need(1)) return false;
            // Relative and negative: with two states saved, -2 restores both and leaves a depth of
            // 0, while -3 or a positive level is skipped. Otherwise a metafile could undo the
            // state of its player.
            int back = P(0);
            // only back to what the metafile saved itself
            if (back < 0 && -back <= m_depth && RestoreDC(m_hdc, back)) m_depth += back;
            return true;
        }
        case META_SETBKMODE:
            // The comma drops the call's own result: a record with enough words counts as played.
            return Need(1) && (SetBkMode(m_hdc, P(0)), true);
        case META_SETMAPMODE:
            return Need(1) && (SetMapMode(m_hdc, P(0)), true);
        case META_SETROP2:
            return Need(1) && (SetROP2(m_hdc, P(0)), true);
        case META_SETPOLYFILLMODE:
            return Need(1) && (SetPolyFillMode(m_hdc, P(0)), true);
        case META_SETSTRETCHBLTMODE:
            return Need(1) && (SetStretchBltMode(m_hdc, P(0)), true);
        case META_SETTEXTALIGN:
            return Need(1) && (SetTextAlign(m_hdc, U(0)), true);
        case META_SETBKCOLOR:
            return Need(2) && (SetBkColor(m_hdc, Color(0)), true);
        case META_SETTEXTCOLOR:
            return Need(2) && (SetTextColor(m_hdc, Color(0)), true);
        case META_SETWINDOWORG:
            // Parameters are stored last argument first, so x is P(1) and y is P(0). The calls
            // below follow the same order.
            return Need(2) && (SetWindowOrg(m_hdc, P(1), P(0)), true);
        case META_SETWINDOWEXT:
            return Need(2) && (SetWindowExt(m_hdc, P(1), P(0)), true);
        case META_SETVIEWPORTORG:
            return Need(2) && (SetViewportOrg(m_hdc, P(1), P(0)), true);
        case META_SETVIEWPORTEXT:
            return Need(2) && (SetViewportExt(m_hdc, P(1), P(0)), true);
        case META_OFFSETWINDOWORG:
            return Need(2) && (OffsetWindowOrg(m_hdc, P(1), P(0)), true);
        case META_OFFSETVIEWPORTORG:
            return Need(2) && (OffsetViewportOrg(m_hdc, P(1), P(0)), true);
        case META_MOVETO:
            return Need(2) && (MoveTo(m_hdc, P(1), P(0)), true);
        case META_LINETO:
            return Need(2) && (LineTo(m_hdc, P(1), P(0)), true);
        case META_SETPIXEL:
            // The colour is the last argument and takes the first two words, which puts y at 2 and
            // x at 3.
            return Need(4) && (SetPixel(m_hdc, P(3), P(2), Color(0)), true);
        case META_RECTANGLE:
            return Need(4) && (Rectangle(m_hdc, P(3), P(2), P(1), P(0)), true);
        case META_ELLIPSE:
            return Need(4) && (Ellipse(m_hdc, P(3), P(2), P(1), P(0)), true);
        case META_INTERSECTCLIPRECT:
            return Need(4) && (IntersectClipRect(m_hdc, P(3), P(2), P(1), P(0)), true);
        case META_EXCLUDECLIPRECT:
            return Need(4) && (ExcludeClipRect(m_hdc, P(3), P(2), P(1), P(0)), true);
        case META_ROUNDRECT:
            return Need(6) && (RoundRect(m_hdc, P(5), P(4), P(3), P(2), P(1), P(0)), true);
        case META_PATBLT:
            return Need(6) && (PatBlt(m_hdc, P(5), P(4), P(3), P(2), Color(0)), true);
        case META_ARC:
        case META_PIE:
        case META_CHORD: {
            if (!Need(8)) return false;
            auto call = function == META_ARC ? Arc : function == META_PIE ? Pie : Chord;
            call(m_hdc, P(7), P(6), P(5), P(4), P(3), P(2), P(1), P(0));
            return true;
        }
        case META_POLYGON:
        case META_POLYLINE: {
            // The count may be read only after the first check; the second covers the points.
            // Three points need 1 + 3 * 2 = 7 words.
            if (!Need(1) || !Need(1 + size_t(U(0)) * 2)) return false;
            std::vector<POINT> pts = Points(1, U(0));
            (function == META_POLYGON ? Polygon : Polyline)(m_hdc, pts.data(), int(pts.size()));
            return true;
        }
        case META_POLYPOLYGON:
            return PolyPolygon();
        case META_TEXTOUT: {
            if (!Need(1)) return false;
            // The text is padded to whole words. Five characters take words 1 to 3, so y is word 4
            // and x word 5.
            size_t count = U(0), words = (count + 1) / 2;
            if (!Need(1 + words + 2)) return false;
            std::string s(reinterpret_cast<const char*>(m_p + 2), count);
            TextOut(m_hdc, P(2 + words), P(1 + words), s.data(), int(count));
            return true;
        }
        case META_EXTTEXTOUT:
            return ExtText();
        case META_STRETCHDIB:
            return StretchDib();
        case META_SELECTOBJECT: {
            // The place must be taken, but may hold no handle when the player could not make the
            // object. Selecting it then leaves the current object in force.
            if (!Need(1) || U(0) >= m_objects.size() || !m_objects[U(0)].used) return false;
            if (HGDIOBJ h = m_objects[U(0)].handle) SelectObject(m_hdc, h);
            return true;
        }
        case META_DELETEOBJECT: {
            if (!Need(1) || U(0) >= m_objects.size() || !m_objects[U(0)].used) return false;
            Object& o = m_objects[U(0)];
            if (o.owned) DeleteObject(o.handle);
            // Frees the place for Keep, which gives it to the next object created.
            o = Object{};
            return true;
        }
        case META_CREATEPENINDIRECT: {
            // Word 2, the y part of the width, is required but not used.
            if (!Need(5)) return false;
            LOGPEN lp{};
            lp.lopnStyle = U(0);
            lp.lopnWidth.x = P(1);
            lp.lopnColor = Color(3);
            return Keep(CreatePenIndirect(&lp));
        }
        case META_CREATEBRUSHINDIRECT: {
            if (!Need(4)) return false;
            LOGBRUSH lb{};
            lb.lbStyle = U(0);
            lb.lbColor = Color(1);
            lb.lbHatch = P(3);
            bool simple =
                lb.lbStyle == BS_SOLID || lb.lbStyle == BS_HOLLOW || lb.lbStyle == BS_HATCHED;
            // Any other style gets an empty place, so that the numbers of later objects still
            // agree.
            return Keep(simple ? CreateBrushIndirect(&lb) : 0);
        }
        case META_CREATEFONTINDIRECT: {
            // Nine words are the 18 bytes of LOGFONT before the face name, so a record may cut the
            // name short.
            if (!Need(9)) return false;
            LOGFONT lf{};
            // Copies no more than the structure holds; whatever a short record leaves out stays
            // zero.
            std::memcpy(&lf, m_p, std::min(sizeof lf, m_n * 2));
            // The name in the record may fill the whole field, so the terminator is forced.
            lf.lfFaceName[LF_FACESIZE - 1] = 0;
            return Keep(CreateFontIndirect(&lf));
        }
        // objects this player does not make still take their place in the table
        case 0x00F7: // META_CREATEPALETTE
        case 0x0142: // META_DIBCREATEPATTERNBRUSH
        case 0x01F9: // META_CREATEPATTERNBRUSH
        case 0x06FF: // META_CREATEREGION
            // Without an entry here each later object would land one place too low, and select
            // records would pick the wrong one.
            return Keep(0);
        default:
            return true; // a record it does not know draws nothing
        }
    }

    // How many of its own saved states the metafile left.
    int Depth() const { return m_depth; }

private:
    // A place can be used and yet hold handle 0, for an object that was not made. Only owned
    // handles are deleted.
    struct Object {
        bool used = false, owned = false;
        HGDIOBJ handle = 0;
    };

    // The readers below do not check bounds themselves, so each use must be covered by a Need
    // first.
    bool Need(size_t words) const { return m_n >= words; }
    uint16_t U(size_t i) const { return Word(m_p + 2 * i); }
    int16_t P(size_t i) const { return int16_t(U(i)); }
    COLORREF Color(size_t i) const { return COLORREF(U(i) | uint32_t(U(i + 1)) << 16); }
    std::vector<POINT> Points(size_t at, size_t count) const {
        std::vector<POINT> pts(count);
        for (size_t k = 0; k < count; ++k)
            pts[k] = {P(at + 2 * k), P(at + 2 * k + 1)};
        return pts;
    }

    // The new object takes the lowest free place; none left is damage.
    bool Keep(HGDIOBJ h) {
        for (Object& o : m_objects)
            if (!o.used) {
                // Lowest first is a rule shared with MetaSelect, which numbers objects the same
                // way while recording. A change to one must be made to the other.
                o = {true, h != 0, h};
                return true;
            }
        // The caller has given up the handle, so it is deleted here or it would leak.
        if (h) DeleteObject(h);
        return false;
    }

    bool PolyPolygon() {
        if (!Need(1)) return false;
        size_t polys = U(0), total = 0;
        if (!Need(1 + polys)) return false;
        for (size_t i = 0; i < polys; ++i)
            total += U(1 + i);
        // All the counts come before the first point. Two polygons of 3 and 4 points need 1 + 2 +
        // 7 * 2 = 17 words.
        if (!Need(1 + polys + total * 2)) return false;
        size_t at = 1 + polys;
        for (size_t i = 0; i < polys; ++i) {
            std::vector<POINT> pts = Points(at, U(1 + i));
            Polygon(m_hdc, pts.data(), int(pts.size()));
            // Points are two words each, so this is where the next polygon begins.
            at += pts.size() * 2;
        }
        return true;
    }

    // The bitmap follows the eleven words; all of it must lie in the record.
    bool StretchDib() {
        // The eleven fixed words and at least one of the bitmap, so that avail is not zero.
        if (!Need(12)) return false;
        const uint8_t* dib = m_p + 22;
        size_t avail = (m_n - 11) * 2;
        DibLayout l;
        if (!ParseDib(dib, avail, l)) return false;
        uint64_t info = DibInfoBytes(l, U(2));
        // Header, colour table and pixels must all fit before pointers to them are handed on.
        if (info + l.imageBytes > avail) return false;
        StretchDIBits(m_hdc, P(10), P(9), P(8), P(7), P(6), P(5), P(4), P(3), dib + info,
                      reinterpret_cast<const BITMAPINFO*>(dib), U(2), Color(0));
        return true;
    }

    bool ExtText() {
        if (!Need(4)) return false;
        // The fixed part is y, x, count, options; at walks over the optional parts that follow.
        size_t count = U(2), at = 4;
        UINT options = U(3);
        RECT rc{};
        bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
        // The rectangle is in the record only if one of these two options is set. Reading it
        // regardless would take text for coordinates.
        if (hasRect) {
            if (!Need(at + 4)) return false;
            rc = {P(at), P(at + 1), P(at + 2), P(at + 3)};
            at += 4;
        }
        size_t words = (count + 1) / 2;
        if (!Need(at + words)) return false;
        std::string s(reinterpret_cast<const char*>(m_p + 2 * at), count);
        at += words;
        std::vector<int16_t> dx;
        // Spacing is optional: when the record has too few words left, the text is drawn with
        // default widths. With a rectangle and 3 characters, the text is words 8 and 9 and the
        // spacing words 10 to 12.
        if (count && Need(at + count))
            for (size_t k = 0; k < count; ++k)
                dx.push_back(P(at + k));
        ExtTextOut(m_hdc, P(1), P(0), options, hasRect ? &rc : nullptr, s.data(), UINT(count),
                   dx.empty() ? nullptr : dx.data());
        return true;
    }

    HDC m_hdc;
    std::vector<Object> m_objects;
    int m_depth = 0;
    const uint8_t* m_p = nullptr;
    size_t m_n = 0;
};

// Where the records end (the byte after META_EOF), or 0 when the metafile
// is damaged: a bad header, a record past the end or none ending it.
size_t CheckedEnd(const uint8_t* b, size_t size) {
    if (size < kHeaderBytes) return 0;
    uint16_t type = Word(b), header = Word(b + 2), version = Word(b + 4);
    // The total is counted in words, header included. Held in 64 bits, it can be doubled below
    // without overflow.
    uint64_t words = Dword(b + 6);
    if ((type != MEMORYMETAFILE && type != DISKMETAFILE) || header != 9 ||
        (version != 0x0100 && version != 0x0300) || words * 2 > size || words < 9)
        return 0;
    size_t limit = size_t(words * 2), pos = kHeaderBytes;
    // Six bytes are a record head, so the size and function can be read inside the limit.
    while (limit - pos >= 6) {
        uint64_t rec = Dword(b + pos);
        // A size of at least 3 keeps the loop moving, and the upper bound keeps pos from passing
        // limit, where the unsigned difference would wrap.
        if (rec < 3 || rec > (limit - pos) / 2) return 0;
        // The end is taken from the position of META_EOF and not from the size it claims.
        if (Word(b + pos + 4) == META_EOF) return pos + 6;
        pos += size_t(rec * 2);
    }
    return 0;
}

} // namespace

bool IsMetaDC(HDC hdc) { return Find(hdc) != nullptr; }

// Does nothing on a context that is not recording, so callers need not ask first. Parameters are
// written in the order given, each cut to its low 16 bits.
void MetaRecord(HDC hdc, uint16_t function, std::initializer_list<int32_t> params) {
    Recorder* r = Find(hdc);
    if (!r) return;
    std::vector<uint16_t> w;
    for (int32_t v : params)
        w.push_back(uint16_t(v));
    Add(*r, function, w.data(), w.size());
}

void MetaRecordWords(HDC hdc, uint16_t function, const std::vector<uint16_t>& params) {
    if (Recorder* r = Find(hdc)) Add(*r, function, params.data(), params.size());
}

// True on an ordinary context, where there is nothing to record; false when the object has no
// creating record or the table is full.
bool MetaSelect(HDC hdc, HGDIOBJ h) {
    Recorder* r = Find(hdc);
    if (!r) return true;
    std::vector<uint16_t> create = CreationOf(h);
    if (create.empty()) return false;
    size_t index = r->slots.size();
    for (size_t i = 0; i < r->slots.size(); ++i) {
        Slot& s = r->slots[i];
        if (s.used && s.handle == h) {
            // The handle alone proves nothing, since a number can be used again. Only equal
            // creating words let the earlier table entry serve.
            if (s.create == create) {
                index = i;
                break;
            }
            Delete(*r, i); // the handle now names another object
        }
    }
    if (index == r->slots.size()) {
        // The lowest free place, as Player::Keep will choose when it meets the creating record.
        index = size_t(
            std::find_if(r->slots.begin(), r->slots.end(), [](const Slot& s) { return !s.used; }) -
            r->slots.begin());
        if (index == r->slots.size()) r->slots.emplace_back();
        // Select and delete records hold the number in one word.
        if (index > 0xFFFF) return false;
        r->slots[index] = {true, h, create};
        // The creating record must come before the select record that names it. Selecting the same
        // object again adds only the select record.
        Add(*r, create[0], create.data() + 1, create.size() - 1);
    }
    uint16_t p = uint16_t(index);
    Add(*r, META_SELECTOBJECT, &p, 1);
    return true;
}

// Goes through all recorders, since one object may have been selected into several. Delete clears
// slots in place and removes none, so the loops stay valid.
void MetaForget(HGDIOBJ h) {
    for (auto& [hdc, r] : Recorders())
        for (size_t i = 0; i < r.slots.size(); ++i)
            if (r.slots[i].used && r.slots[i].handle == h) Delete(r, i);
}

void MetaDrop(HDC hdc) { Recorders().erase(hdc); }

int MetaFillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    HBRUSH made = 0;
    // What is not an object is taken as a system colour number plus one: 6 gives a brush of
    // GetSysColor(5). Only a brush made here is deleted below.
    if (!FindObject(brush)) { // COLOR_x + 1
        made = CreateSolidBrush(GetSysColor(int(brush) - 1));
        brush = made;
    }
    HGDIOBJ old = SelectObject(hdc, brush);
    if (!old) {
        if (made) DeleteObject(made);
        return 0;
    }
    PatBlt(hdc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, PATCOPY);
    // The old brush goes back before the made one is deleted, so that no context still holds it.
    SelectObject(hdc, old);
    if (made) DeleteObject(made);
    return 1;
}

} // namespace win16::detail

using namespace win16::detail;

extern "C" HDC WINAPI CreateMetaFile(LPCSTR lpszFile) {
    if (lpszFile) return 0; // memory metafiles only
    // A memory context stands behind the recording, so that calls on it find attributes to read
    // and change.
    HDC hdc = CreateCompatibleDC(0);
    if (hdc) Recorders()[hdc] = Recorder{};
    return hdc;
}

extern "C" HMETAFILE WINAPI CloseMetaFile(HDC hdc) {
    Recorder* r = Find(hdc);
    if (!r) return 0;
    // Moved out first, because MetaDrop destroys the entry r points to. The context is deleted
    // last, when it no longer counts as recording.
    Recorder rec = std::move(*r);
    MetaDrop(hdc);
    DeleteDC(hdc);
    uint16_t eof[3] = {3, 0, META_EOF};
    // Header, records and META_EOF. A metafile with just one SetMapMode has 9 + 4 + 3 = 16 words,
    // 32 bytes.
    size_t words = kHeaderBytes / 2 + rec.words.size() + 3;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(words * 2));
    auto* b = static_cast<uint8_t*>(GlobalLock(h));
    if (!b) {
        if (h) GlobalFree(h);
        return 0;
    }
    // Low byte first, matching how Word and Dword read.
    auto put16 = [&b](size_t at, uint16_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, uint16_t(v));
        put16(at + 2, uint16_t(v >> 16));
    };
    put16(0, MEMORYMETAFILE);
    put16(2, 9);
    put16(4, 0x0300);
    put32(6, uint32_t(words));
    // The most places in use at one time, not the number of objects created, since freed slots are
    // used again. The player sizes its table by it.
    put16(10, uint16_t(rec.slots.size()));
    put32(12, uint32_t(rec.maxRecord));
    put16(16, 0);
    size_t at = kHeaderBytes;
    for (uint16_t w : rec.words) {
        put16(at, w);
        at += 2;
    }
    for (uint16_t w : eof) {
        put16(at, w);
        at += 2;
    }
    GlobalUnlock(h);
    return HMETAFILE(h);
}

extern "C" BOOL WINAPI DeleteMetaFile(HMETAFILE hmf) {
    // GlobalFree answers 0 on success, hence the negation.
    return hmf && GlobalSize(hmf) && !GlobalFree(hmf);
}

extern "C" HMETAFILE WINAPI CopyMetaFile(HMETAFILE hmf, LPCSTR lpszFile) {
    if (lpszFile || !GlobalSize(hmf)) return 0;
    DWORD size = GlobalSize(hmf);
    const void* src = GlobalLock(hmf);
    // The source must stay locked until the bytes are copied.
    HMETAFILE copy = src ? SetMetaFileBitsEx(UINT(size), static_cast<const BYTE*>(src)) : 0;
    GlobalUnlock(hmf);
    return copy;
}

// Hands back the same handle without a copy, so the block and the metafile remain one and must be
// freed only once.
extern "C" HGLOBAL WINAPI GetMetaFileBits(HMETAFILE hmf) { return GlobalSize(hmf) ? hmf : 0; }

extern "C" HMETAFILE WINAPI SetMetaFileBits(HGLOBAL hMem) { return GlobalSize(hMem) ? hMem : 0; }

// Copies the caller's bytes into a new block. Only the length is checked here; the records are
// checked when the metafile is played.
extern "C" HMETAFILE WINAPI SetMetaFileBitsEx(UINT cbBuffer, const BYTE FAR* lpData) {
    if (!lpData || cbBuffer < kHeaderBytes) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, cbBuffer);
    void* p = GlobalLock(h);
    if (!p) {
        if (h) GlobalFree(h);
        return 0;
    }
    std::memcpy(p, lpData, cbBuffer);
    GlobalUnlock(h);
    return h;
}

extern "C" UINT WINAPI GetMetaFileBitsEx(HMETAFILE hmf, UINT cbBuffer, void FAR* lpvData) {
    DWORD size = GlobalSize(hmf);
    if (!size) return 0;
    // Without a buffer the call answers the size needed. One that is too small gets nothing, not a
    // part.
    if (!lpvData) return UINT(size);
    if (cbBuffer < size) return 0;
    const void* p = GlobalLock(hmf);
    if (p) std::memcpy(lpvData, p, size);
    GlobalUnlock(hmf);
    return p ? UINT(size) : 0;
}

extern "C" BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf) {
    if (!FindDc(hdc)) return FALSE;
    DWORD size = GlobalSize(hmf);
    const auto* p = static_cast<const uint8_t*>(size ? GlobalLock(hmf) : nullptr);
    if (!p) return FALSE;
    // a copy: the calls played may move global blocks
    std::vector<uint8_t> bytes(p, p + size);
    GlobalUnlock(hmf);
    // The whole chain of records is checked before the context is touched, so a damaged chain
    // draws nothing.
    size_t end = CheckedEnd(bytes.data(), bytes.size());
    if (!end) return FALSE;
    // Play ends by restoring this level and any the metafile left open: with two left, RestoreDC
    // gets -3.
    int level = SaveDC(hdc);
    bool ok = true;
    {
        // Byte 10 of the header holds the number of objects. The block ends the player's life only
        // after RestoreDC has put the caller's objects back.
        Player player(hdc, Word(bytes.data() + 10));
        // META_EOF begins at end - 6, so the loop stops before it.
        for (size_t pos = kHeaderBytes; ok && pos + 6 < end;) {
            size_t words = Dword(bytes.data() + pos);
            ok = player.Record(Word(bytes.data() + pos + 4), bytes.data() + pos + 6, words - 3);
            pos += words * 2;
        }
        // the player's objects are deselected before they go; relative, so
        // that a metafile recording this play can play it back
        if (level) RestoreDC(hdc, -1 - player.Depth());
    }
    // After a bad record the play stops with FALSE, but what was already drawn remains.
    return ok ? TRUE : FALSE;
}
