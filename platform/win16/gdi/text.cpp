// Text output and measurement: TextOut, ExtTextOut, TabbedTextOut,
// DrawText, GetTextExtent, GetTabbedTextExtent.
#include <windows.h>

#include <cstring>

#include "font.h"

namespace {

using namespace win16::detail;

// One output line of DrawText. LayOut fills text with the prefix characters already removed and
// keeps underline the same length as text, one flag per byte, because Ink reads both by the same
// index.
struct Line {
    std::string text;
    std::vector<bool> underline; // the prefix-marked characters
    int32_t width = 0;           // device pixels
};

// Device advances of every character; tabs jump to the next stop past
// x0 + origin when stops are given (stops in device pixels from origin).
struct Tabs {
    // While this is false, a tab is measured through Advance like any other character.
    bool expand = false;
    int32_t origin = 0;
    std::vector<int32_t> stops; // one entry: every so many pixels
};

// Finds where a tab ends, strictly beyond x, so a pen already on a stop moves to the following
// one. With origin 10 and a single stop of 40, x = 50 gives 90, and x = 95 gives 85 / 40 = 2, so
// 10 + 3 * 40 = 130.
int32_t NextStop(const Tabs& t, int32_t x) {
    if (t.stops.empty()) return x;
    if (t.stops.size() == 1) {
        // A stop can scale down to 0 pixels; the minimum of 1 keeps the division below valid.
        int32_t step = std::max<int32_t>(1, t.stops[0]);
        int32_t rel = x - t.origin;
        return t.origin + (rel / step + 1) * step;
    }
    // The list is searched in the order given, and the first stop beyond x wins.
    for (int32_t s : t.stops)
        if (t.origin + s > x) return t.origin + s;
    return -1; // past the last stop: a tab is a blank
}

// Walks the pen from x0 in absolute positions, because a tab's width depends on where the pen
// stands, and answers only the distance covered. When adv is given it is emptied first and
// receives one entry per byte, which Ink relies on. Null tabs measure a tab as a plain character.
int32_t Measure(const RealFont& f, const char* s, int n, const Tabs* tabs, int32_t x0,
                std::vector<int32_t>* adv) {
    int32_t x = x0;
    if (adv) adv->clear();
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int32_t a;
        if (c == '\t' && tabs && tabs->expand) {
            int32_t next = NextStop(*tabs, x);
            a = next < 0 ? Advance(f, ' ') : next - x;
        } else {
            a = Advance(f, c);
        }
        if (adv) adv->push_back(a);
        x += a;
    }
    return x - x0;
}

// Adds the inked pixels of a run of text with its pen at (x, baseline);
// glyphs that fall outside the limit are not drawn.
void Ink(const RealFont& f, int32_t x, int32_t baseline, const char* s, int n,
         const std::vector<int32_t>& adv, const std::vector<bool>* marks, SpanSet& ink,
         const Box& limit) {
    // A generous margin around the run, so that the tests against the limit keep a glyph whose ink
    // leaves its own cell.
    int32_t reach = f.tm.tmMaxCharWidth + f.tm.tmHeight; // what a glyph may overhang
    if (baseline - f.tm.tmAscent - reach >= limit.bottom ||
        baseline + f.tm.tmDescent + reach <= limit.top)
        return;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int32_t a = adv[size_t(i)];
        // Characters outside the limit skip the glyph lookup, but the pen below still moves by
        // their advance, so later characters land in the right place.
        bool seen = x - reach < limit.right && x + a + reach > limit.left;
        if (seen && c != '\t' && c != ' ') {
            if (const Glyph* g = GlyphFor(f, c)) {
                int32_t gx = x + g->left;
                // For example, a glyph 6 pixels wide in a cell of 8 moves right by 1.
                if (f.stock) gx += (f.cell - g->advance) / 2; // centred in the cell
                for (int y = 0; y < g->height; ++y) {
                    const uint8_t* row = g->on.data() + size_t(y) * size_t(g->width);
                    // g->top counts upwards from the baseline while surface rows count downwards:
                    // with the baseline at 20 and top = 9, the glyph's first row is 11.
                    int32_t py = baseline - g->top + y;
                    for (int xx = 0; xx < g->width; ++xx) {
                        if (!row[xx]) continue;
                        int start = xx;
                        // Joins neighbouring inked pixels into one span whose right end is left
                        // out. The loop stops on a blank pixel or the row's end, so the outer
                        // increment loses no ink.
                        while (xx < g->width && row[xx])
                            ++xx;
                        ink.Add(py, gx + start, gx + xx);
                    }
                }
            }
        }
        // A prefix mark spans the character's whole advance, and it stands outside the test above,
        // so a marked blank gets its line too.
        if (marks && (*marks)[size_t(i)]) ink.Add(baseline + 1, x, x + a);
        x += a;
    }
}

// Adds the font's own underline and strikeout over the full width of the run, blanks included. The
// thickness grows with the font: a height of 31 gives 1 pixel, 32 gives 2. The strikeout starts a
// third of the ascent above the baseline, so 4 rows up for an ascent of 12.
void Decorate(const RealFont& f, int32_t x, int32_t baseline, int32_t width, SpanSet& ink) {
    int32_t thick = std::max(1, f.tm.tmHeight / 16);
    if (f.underline)
        for (int32_t k = 0; k < thick; ++k)
            ink.Add(baseline + 1 + k, x, x + width);
    if (f.strikeout)
        for (int32_t k = 0; k < thick; ++k)
            ink.Add(baseline - f.tm.tmAscent / 3 + k, x, x + width);
}

// Turns the collected spans into one region and paints it in the text colour. A null clip adds no
// restriction here.
void PaintInk(Dc& dc, SpanSet& ink, const Region* clip) {
    Region area = ink.Finish();
    if (clip) area = Region::Combine(area, *clip, RGN_AND);
    Paint p;
    p.color = ResolveColor(dc, dc.a.text);
    PaintArea(dc, area, p, R2_COPYPEN); // text ignores the raster mode
}

// Fills a box, in device pixels, with the background colour. Callers paint it before the ink,
// which would otherwise be covered.
void PaintBox(Dc& dc, const Box& b, const Region* clip) {
    Region area = Region::FromBox(b);
    if (clip) area = Region::Combine(area, *clip, RGN_AND);
    Paint p;
    p.color = ResolveColor(dc, dc.a.bk);
    PaintArea(dc, area, p, R2_COPYPEN);
}

// Where the cell's top left lands for a reference point, by the alignment.
void Place(const Dc& dc, const RealFont& f, int32_t px, int32_t py, int32_t width, int32_t& left,
           int32_t& top) {
    // Both alignments are two-bit fields and must be compared as whole values: TA_CENTER contains
    // the TA_RIGHT bit, and TA_BASELINE contains the TA_BOTTOM bit, so testing a single bit would
    // confuse them.
    UINT h = dc.a.align & (TA_CENTER), v = dc.a.align & TA_BASELINE;
    left = h == TA_CENTER ? px - width / 2 : (h == TA_RIGHT ? px - width : px);
    top = v == TA_BASELINE ? py - f.tm.tmAscent : (v == TA_BOTTOM ? py - f.tm.tmHeight : py);
}

// Draws at the logical reference point (or the current position), moving
// it along with TA_UPDATECP.  Answers the width drawn in device pixels.
int32_t Output(Dc& dc, int x, int y, const char* s, int n, const Tabs* tabs, const int16_t* dx,
               UINT options, const Region* clipRect) {
    const RealFont& f = Realize(dc);
    // With TA_UPDATECP the caller's x and y are ignored and the current position is the reference
    // point.
    bool cp = dc.a.align & TA_UPDATECP;
    int32_t px = ToDeviceX(dc, cp ? dc.a.posX : x), py = ToDeviceY(dc, cp ? dc.a.posY : y);
    std::vector<int32_t> adv;
    int32_t width;
    // Spacing given by the caller replaces the font's advances. Each entry is converted to pixels
    // separately and the rounded values are summed, so width agrees with where the pen ends up in
    // Ink.
    if (dx) {
        adv.clear();
        width = 0;
        for (int i = 0; i < n; ++i) {
            adv.push_back(LengthToDeviceX(dc, dx[i]));
            width += adv.back();
        }
    } else {
        width = Measure(f, s, n, tabs, px, &adv);
    }
    int32_t left, top;
    Place(dc, f, px, py, width, left, top);
    // Placing needs a width before the start is known, so the first measurement supposes that the
    // text begins at px. Centred or right-aligned text begins elsewhere, which changes how far its
    // tabs reach; left itself stays as placed.
    if (dx == nullptr && tabs && left != px) {
        // tab stops stand where they stand: measure again from where the text starts
        width = Measure(f, s, n, tabs, left, &adv);
    }
    // With ETO_OPAQUE the caller has already filled its own rectangle, so the text cell is not
    // filled as well.
    if (dc.a.bkMode == OPAQUE && !(options & ETO_OPAQUE))
        PaintBox(dc, Box{left, top, left + width, top + f.tm.tmHeight}, clipRect);
    SpanSet ink;
    Ink(f, left, top + f.tm.tmAscent, s, n, adv, nullptr, ink, Drawable(dc).Bounds());
    Decorate(f, left, top + f.tm.tmAscent, width, ink);
    PaintInk(dc, ink, clipRect);
    // The position moves to the end the next text should continue from: the right end for
    // left-aligned text, the left end for right-aligned text. Centred text leaves it alone, and
    // the vertical position does not change.
    if (cp) {
        int32_t end = (dc.a.align & TA_CENTER) == TA_RIGHT ? left : left + width;
        if ((dc.a.align & TA_CENTER) != TA_CENTER) dc.a.posX = int16_t(ToLogicalX(dc, end));
    }
    return width;
}

// Begins a journal entry with the point in device pixels. The bracket is left open; callers append
// their further arguments and close it.
std::string Pos(const char* name, const Dc& dc, int x, int y) {
    return std::string(name) + "(" + std::to_string(ToDeviceX(dc, x)) + "," +
           std::to_string(ToDeviceY(dc, y));
}

// Converts logical stops to pixels. Without a usable list there is one stop of eight average
// character widths, which NextStop repeats: an average of 7 gives a stop every 56 pixels. A
// caller's list of one entry repeats in the same way.
Tabs TabsOf(const Dc& dc, const RealFont& f, int n, const int16_t* stops, int origin) {
    Tabs t;
    t.expand = true;
    t.origin = ToDeviceX(dc, origin);
    if (n <= 0 || !stops)
        t.stops.push_back(8 * std::max<int32_t>(1, f.tm.tmAveCharWidth));
    else
        for (int i = 0; i < n; ++i)
            t.stops.push_back(LengthToDeviceX(dc, stops[i]));
    return t;
}

// Packs the size in logical units, width in the low word and height in the high word, each cut to
// 16 bits. Where a logical unit is one pixel, 100 x 16 gives 0x00100064.
DWORD Extent(Dc& dc, int32_t width, const RealFont& f) {
    return DWORD(MAKELONG(int16_t(LengthToLogicalX(dc, width)),
                          int16_t(LengthToLogicalY(dc, f.tm.tmHeight))));
}

// The string as text records keep it: padded to whole words.
void AppendText(std::vector<uint16_t>& w, const char* s, size_t n) {
    // The first byte of each pair goes into the low half, and an odd last byte gets a zero above
    // it: "ABC" becomes 0x4241, 0x0043.
    for (size_t i = 0; i < n; i += 2)
        w.push_back(uint16_t(uint8_t(s[i]) | (i + 1 < n ? uint8_t(s[i + 1]) << 8 : 0)));
}

} // namespace

extern "C" BOOL WINAPI TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
    Dc* dc = FindDc(hdc);
    if (!dc || cbString < 0 || (cbString > 0 && !lpszString)) return FALSE;
    // Recording does not end the call; the journal entry and Output follow for a metafile context
    // too. The record holds the count, the padded text, then y before x.
    if (IsMetaDC(hdc)) {
        std::vector<uint16_t> w = {uint16_t(cbString)};
        AppendText(w, lpszString, size_t(cbString));
        w.push_back(uint16_t(nYStart));
        w.push_back(uint16_t(nXStart));
        MetaRecordWords(hdc, META_TEXTOUT, w);
    }
    Journal(*dc,
            Pos("TextOut", *dc, nXStart, nYStart) + "," + QuoteText(lpszString, cbString) + ")");
    Output(*dc, nXStart, nYStart, lpszString, cbString, nullptr, nullptr, 0, nullptr);
    return TRUE;
}

extern "C" BOOL WINAPI ExtTextOut(HDC hdc, int nXStart, int nYStart, UINT fuOptions,
                                  const RECT FAR* lprc, LPCSTR lpszString, UINT cbString,
                                  const int16_t FAR* lpDx) {
    Dc* dc = FindDc(hdc);
    if (!dc || (cbString > 0 && !lpszString)) return FALSE;
    if (IsMetaDC(hdc)) {
        // In the record these two flags announce that a rectangle follows, so they are dropped
        // when there is none to write.
        UINT options = lprc ? fuOptions : fuOptions & ~UINT(ETO_OPAQUE | ETO_CLIPPED);
        std::vector<uint16_t> w = {uint16_t(nYStart), uint16_t(nXStart), uint16_t(cbString),
                                   uint16_t(options)};
        if (options & (ETO_OPAQUE | ETO_CLIPPED))
            for (int v : {lprc->left, lprc->top, lprc->right, lprc->bottom})
                w.push_back(uint16_t(v));
        AppendText(w, lpszString, cbString);
        // The spacing goes last, one word per character, and is left out altogether when the
        // caller gave none.
        for (UINT i = 0; lpDx && i < cbString; ++i)
            w.push_back(uint16_t(lpDx[i]));
        MetaRecordWords(hdc, META_EXTTEXTOUT, w);
    }
    std::string line = Pos("ExtTextOut", *dc, nXStart, nYStart) + "," + std::to_string(fuOptions);
    Region box;
    if (lprc) {
        box = Region::FromRect(ToDeviceX(*dc, lprc->left), ToDeviceY(*dc, lprc->top),
                               ToDeviceX(*dc, lprc->right), ToDeviceY(*dc, lprc->bottom));
        Box b = box.Bounds();
        line += "," + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
                std::to_string(b.right) + "," + std::to_string(b.bottom);
    }
    Journal(*dc, line + "," + QuoteText(lpszString, int(cbString)) + ")");
    // This happens before the length is looked at, so a call with an empty string and ETO_OPAQUE
    // still fills the rectangle.
    if (lprc && (fuOptions & ETO_OPAQUE)) PaintBox(*dc, box.Bounds(), nullptr);
    const Region* clip = lprc && (fuOptions & ETO_CLIPPED) ? &box : nullptr;
    if (cbString > 0)
        Output(*dc, nXStart, nYStart, lpszString, int(cbString), nullptr, lpDx,
               lprc ? fuOptions : 0, clip);
    return TRUE;
}

extern "C" LONG WINAPI TabbedTextOut(HDC hdc, int xPosStart, int yPosStart, LPCSTR lpszString,
                                     int cbString, int cTabStops,
                                     const int16_t FAR* lpnTabPositions, int nTabOrigin) {
    Dc* dc = FindDc(hdc);
    if (!dc || cbString < 0 || (cbString > 0 && !lpszString)) return 0;
    Journal(*dc, Pos("TabbedTextOut", *dc, xPosStart, yPosStart) + "," +
                     QuoteText(lpszString, cbString) + ")");
    const RealFont& f = Realize(*dc);
    // The stops count from nTabOrigin, not from where the text starts, so several pieces of one
    // row can share the same columns.
    Tabs t = TabsOf(*dc, f, cTabStops, lpnTabPositions, nTabOrigin);
    int32_t w = Output(*dc, xPosStart, yPosStart, lpszString, cbString, &t, nullptr, 0, nullptr);
    return LONG(Extent(*dc, w, Realize(*dc)));
}

extern "C" DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString) {
    Dc* dc = FindDc(hdc);
    if (!dc || cbString < 0 || (cbString > 0 && !lpszString)) return 0;
    const RealFont& f = Realize(*dc);
    return Extent(*dc, Measure(f, lpszString, cbString, nullptr, 0, nullptr), f);
}

extern "C" DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR lpszString, int cChars, int cTabStops,
                                            const int16_t FAR* lpnTabStopPositions) {
    Dc* dc = FindDc(hdc);
    if (!dc || cChars < 0 || (cChars > 0 && !lpszString)) return 0;
    const RealFont& f = Realize(*dc);
    Tabs t = TabsOf(*dc, f, cTabStops, lpnTabStopPositions, 0);
    // The text is measured from pixel 0, so the stops must count from there as well; TabsOf maps
    // logical 0 to a device position, which need not be 0.
    t.origin = 0;
    return Extent(*dc, Measure(f, lpszString, cChars, &t, 0, nullptr), f);
}

namespace {

// Splits text into lines as DrawText lays it out.
std::vector<Line> LayOut(const RealFont& f, const char* s, int n, UINT fmt, int32_t maxWidth,
                         const Tabs& tabs) {
    std::vector<Line> lines;
    bool prefix = !(fmt & DT_NOPREFIX);
    bool single = fmt & DT_SINGLELINE;
    // paragraphs first, with the prefix characters taken out
    std::vector<Line> paragraphs(1);
    for (int i = 0; i < n; ++i) {
        char c = s[i];
        // CR, LF and the pair CR LF each end one paragraph, so "a\n\nb" gives three, the middle
        // one empty. In single-line mode these characters stay in the text.
        if (!single && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
            paragraphs.emplace_back();
            continue;
        }
        bool mark = false;
        // "&File" becomes "File" with the F marked, "A&&B" becomes "A&B" without a mark, and a
        // lone & at the very end is dropped.
        if (prefix && c == '&') {
            if (i + 1 >= n) break;
            c = s[++i];
            mark = c != '&';
        }
        paragraphs.back().text += c;
        paragraphs.back().underline.push_back(mark);
    }
    bool wrap = (fmt & DT_WORDBREAK) && !single;
    for (Line& p : paragraphs) {
        if (!wrap) {
            p.width = Measure(f, p.text.data(), int(p.text.size()), &tabs, 0, nullptr);
            lines.push_back(std::move(p));
            continue;
        }
        std::size_t start = 0;
        const std::string& t = p.text;
        // Fills lines greedily. With characters 10 pixels wide and a limit of 50, "one two three"
        // gives "one" (adding " two" makes 70), then "two", then "three", which at exactly 50
        // still fits.
        while (true) {
            // the longest run of whole words from start that fits
            std::size_t end = start, lastFit = std::string::npos;
            while (end < t.size()) {
                // The blanks before a word count towards its width, so a word joins the line only
                // if the gap fits too.
                std::size_t wordEnd = end;
                while (wordEnd < t.size() && t[wordEnd] == ' ')
                    ++wordEnd;
                while (wordEnd < t.size() && t[wordEnd] != ' ')
                    ++wordEnd;
                int32_t w = Measure(f, t.data() + start, int(wordEnd - start), &tabs, 0, nullptr);
                if (w > maxWidth && lastFit != std::string::npos) break;
                lastFit = wordEnd;
                end = wordEnd;
                if (w > maxWidth) break; // a word longer than the line stands alone
            }
            // Reached only for an empty paragraph, which thus still yields one empty line and
            // keeps its height.
            if (lastFit == std::string::npos) lastFit = t.size();
            Line l;
            // Blanks at the end of a line are cut before it is measured, so that they do not shift
            // centred or right-aligned text.
            std::size_t stop = lastFit;
            while (stop > start && t[stop - 1] == ' ')
                --stop;
            l.text = t.substr(start, stop - start);
            l.underline.assign(p.underline.begin() + long(start), p.underline.begin() + long(stop));
            l.width = Measure(f, l.text.data(), int(l.text.size()), &tabs, 0, nullptr);
            lines.push_back(std::move(l));
            // The blanks at the break belong to neither line. Each pass takes at least one
            // character of the remaining text, so the loop ends.
            start = lastFit;
            while (start < t.size() && t[start] == ' ')
                ++start;
            if (start >= t.size()) break;
        }
    }
    return lines;
}

} // namespace

extern "C" int WINAPI DrawText(HDC hdc, LPCSTR lpsz, int cb, RECT FAR* lprc, UINT fuFormat) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return 0;
    // A null string is treated as empty text; setting the count also keeps a negative one from
    // reaching strlen.
    if (!lpsz) cb = 0;
    int n = cb < 0 ? int(std::strlen(lpsz)) : cb;
    int32_t l = ToDeviceX(*dc, lprc->left), t = ToDeviceY(*dc, lprc->top);
    int32_t r = ToDeviceX(*dc, lprc->right), b = ToDeviceY(*dc, lprc->bottom);
    Journal(*dc, "DrawText(" + std::to_string(l) + "," + std::to_string(t) + "," +
                     std::to_string(r) + "," + std::to_string(b) + "," + std::to_string(fuFormat) +
                     "," + QuoteText(lpsz, n) + ")");
    // Depending on the mapping, the logical corners can arrive in reverse order in device space.
    // The layout below needs l <= r and t <= b.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const RealFont& f = Realize(*dc);
    Tabs tabs;
    if (fuFormat & DT_EXPANDTABS) {
        tabs.expand = true;
        // With DT_TABSTOP, bits 8 to 15 of the format hold the tab size in characters: 0x04C0
        // means 4, so 28 pixels at an average width of 7.
        int count = (fuFormat & DT_TABSTOP) ? int((fuFormat >> 8) & 0xFF) : 8;
        tabs.stops.push_back(std::max(1, count) * std::max<int32_t>(1, f.tm.tmAveCharWidth));
    }
    // The tab size shares its bits with other flags, which must not be read then: a size of 4 is
    // 0x0400, the same bit as DT_CALCRECT.
    UINT flags = (fuFormat & DT_TABSTOP) ? (fuFormat & 0xFF) : fuFormat;
    std::vector<Line> lines = LayOut(f, lpsz, n, flags, r - l, tabs);
    int32_t lineHeight =
        f.tm.tmHeight + ((flags & DT_EXTERNALLEADING) ? f.tm.tmExternalLeading : 0);
    // LayOut answers at least one line, so even empty text is one line high.
    int32_t height = lineHeight * int32_t(lines.size());
    int32_t widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    // Only measures: the rectangle's right and bottom are set from the text, and nothing is
    // painted or recorded in a metafile.
    if (flags & DT_CALCRECT) {
        lprc->right = int16_t(ToLogicalX(*dc, l + widest));
        lprc->bottom = int16_t(ToLogicalY(*dc, t + height));
        return LengthToLogicalY(*dc, height);
    }
    int32_t y = t;
    // Vertical placement applies to single lines alone. For t = 10, b = 40 and a line height of
    // 16, centring gives y = 17 and the bottom gives 24.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = t + (b - t - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            y = b - lineHeight;
    }
    Region box = Region::FromRect(l, t, r, b);
    const Region* clip = (flags & DT_NOCLIP) ? nullptr : &box;
    // a metafile keeps each line as text placed from its top left corner
    bool meta = IsMetaDC(hdc);
    UINT align = dc->a.align & ~UINT(TA_UPDATECP);
    // DrawText places its lines itself, whatever the context's alignment, so the metafile is
    // switched to top left for these records and given the context's own value again after the
    // last line.
    if (meta && align != (TA_TOP | TA_LEFT)) MetaRecord(hdc, META_SETTEXTALIGN, {TA_TOP | TA_LEFT});
    // The ink of all lines is gathered here and painted after the loop, so the background box of
    // one line cannot cover strokes that hang down from the line above.
    SpanSet ink;
    std::vector<int32_t> adv;
    for (const Line& line : lines) {
        int32_t x = l;
        if (flags & DT_CENTER)
            x = l + (r - l - line.width) / 2;
        else if (flags & DT_RIGHT)
            x = r - line.width;
        int count = int(line.text.size());
        Tabs lineTabs = tabs;
        // LayOut counted the stops from 0; here the pen runs in device pixels, so they count from
        // the rectangle's left edge.
        lineTabs.origin = l;
        Measure(f, line.text.data(), count, &lineTabs, x, &adv);
        if (meta) {
            std::vector<uint16_t> w = {uint16_t(ToLogicalY(*dc, y)), uint16_t(ToLogicalX(*dc, x)),
                                       uint16_t(count), uint16_t(clip ? ETO_CLIPPED : 0)};
            if (clip)
                for (int v : {lprc->left, lprc->top, lprc->right, lprc->bottom})
                    w.push_back(uint16_t(v));
            AppendText(w, line.text.data(), size_t(count));
            MetaRecordWords(hdc, META_EXTTEXTOUT, w);
        }
        // The box is as high as the font, not the line: with DT_EXTERNALLEADING the gap between
        // lines keeps what was there.
        if (dc->a.bkMode == OPAQUE)
            PaintBox(*dc, Box{x, y, x + line.width, y + f.tm.tmHeight}, clip);
        Ink(f, x, y + f.tm.tmAscent, line.text.data(), count, adv, &line.underline, ink,
            Drawable(*dc).Bounds());
        Decorate(f, x, y + f.tm.tmAscent, line.width, ink);
        y += lineHeight;
    }
    PaintInk(*dc, ink, clip);
    if (meta && align != (TA_TOP | TA_LEFT))
        MetaRecord(hdc, META_SETTEXTALIGN, {int32_t(dc->a.align)});
    // The height of all lines laid out, in logical units, even where the rectangle clipped some of
    // them.
    return LengthToLogicalY(*dc, height);
}
