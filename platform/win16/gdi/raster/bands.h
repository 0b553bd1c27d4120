// Regions as band lists: horizontal bands, top to bottom, each with its
// sorted, disjoint spans [x1, x2).  Right and bottom edges lie outside, as
// in every GDI rectangle.  Bands never overlap or touch with equal spans
// (they are coalesced), so two equal areas have equal lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace win16::detail {

struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
};

class Region {
public:
    Region() = default;
    // The rectangle with its corners put in order; empty when flat.
    static Region FromRect(int32_t l, int32_t t, int32_t r, int32_t b);
    static Region FromBox(const Box& b) { return FromRect(b.left, b.top, b.right, b.bottom); }

    bool Empty() const { return bands_.empty(); }
    Box Bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    bool IsRect() const { return bands_.size() == 1 && bands_[0].count == 2; }
    bool Contains(int32_t x, int32_t y) const;
    bool Intersects(const Box& b) const;
    bool operator==(const Region& o) const;

    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; RGN_COPY answers a.
    static Region Combine(const Region& a, const Region& b, int mode);
    void Offset(int32_t dx, int32_t dy);
    // Every edge passed through a monotonic map of each axis (a mapping mode).
    template <class FX, class FY> Region Mapped(FX fx, FY fy) const;
    // Keeps the pixels for which keep(x, y) holds.
    template <class F> Region Filtered(F keep) const;

    // f(top, bottom, x1, x2) for each span of each band, in order.
    template <class F> void ForEachSpan(F f) const {
        for (const Band& b : bands_)
            for (uint32_t i = 0; i < b.count; i += 2)
                f(b.top, b.bottom, xs_[b.first + i], xs_[b.first + i + 1]);
    }
    // f(top, bottom, x1, x2) for each part of this region inside clip.
    template <class F> void ForEachSpanIn(const Region& clip, F f) const;

    std::size_t BandCount() const { return bands_.size(); }

private:
    friend class RegionBuilder;
    struct Band {
        int32_t top, bottom;
        uint32_t first, count; // count x values from xs_[first], in pairs
    };
    std::vector<Band> bands_;
    std::vector<int32_t> xs_;

    void AppendBand(int32_t top, int32_t bottom, const int32_t* xs, uint32_t count);
};

// Builds a region row by row, from the top down: each row's spans may come
// in any order and overlap; they are merged.
class RegionBuilder {
public:
    // Adds the span [x1, x2) to row y; rows must come in increasing order
    // (a row may be added to until the next one starts).
    void Add(int32_t y, int32_t x1, int32_t x2);
    Region Finish();

private:
    Region out_;
    bool open_ = false;
    int32_t rowY_ = 0;
    std::vector<int32_t> row_; // pairs
    std::vector<int32_t> merged_;
    std::vector<std::pair<int32_t, int32_t>> spans_;
    void FlushRow();
};

// Collects spans in any row order (points of lines, discs), then builds.
class SpanSet {
public:
    void Add(int32_t y, int32_t x1, int32_t x2);
    void AddPoint(int32_t x, int32_t y) { Add(y, x, x + 1); }
    Region Finish();
    bool Empty() const { return spans_.empty(); }

private:
    struct Span {
        int32_t y, x1, x2;
    };
    std::vector<Span> spans_;
};

template <class FX, class FY> Region Region::Mapped(FX fx, FY fy) const {
    // Each band maps to a band and each span to a span; a falling map turns
    // the order round.  Rounding may empty or join some of them.
    struct Piece {
        int32_t top, bottom;
        std::vector<int32_t> xs;
    };
    std::vector<Piece> pieces;
    for (const Band& b : bands_) {
        int32_t t = fy(b.top), u = fy(b.bottom);
        if (t > u) std::swap(t, u);
        if (t == u) continue;
        Piece p{t, u, {}};
        for (uint32_t i = 0; i < b.count; i += 2) {
            int32_t l = fx(xs_[b.first + i]), r = fx(xs_[b.first + i + 1]);
            if (l > r) std::swap(l, r);
            if (l < r) {
                p.xs.push_back(l);
                p.xs.push_back(r);
            }
        }
        pieces.push_back(std::move(p));
    }
    if (pieces.size() > 1 && pieces.front().top > pieces.back().top)
        std::reverse(pieces.begin(), pieces.end());
    Region out;
    for (Piece& p : pieces) {
        // spans in order, joined where they meet
        std::sort(p.xs.begin(), p.xs.end()); // spans stay disjoint and ordered
        std::vector<int32_t> joined;
        for (std::size_t i = 0; i < p.xs.size(); i += 2) {
            if (!joined.empty() && joined.back() >= p.xs[i])
                joined.back() = std::max(joined.back(), p.xs[i + 1]);
            else {
                joined.push_back(p.xs[i]);
                joined.push_back(p.xs[i + 1]);
            }
        }
        if (!joined.empty())
            out.AppendBand(p.top, p.bottom, joined.data(), uint32_t(joined.size()));
    }
    return out;
}

template <class F> Region Region::Filtered(F keep) const {
    RegionBuilder b;
    for (const Band& band : bands_)
        for (int32_t y = band.top; y < band.bottom; ++y)
            for (uint32_t i = 0; i < band.count; i += 2) {
                int32_t run = 0;
                bool in = false;
                int32_t x2 = xs_[band.first + i + 1];
                for (int32_t x = xs_[band.first + i]; x < x2; ++x) {
                    bool k = keep(x, y);
                    if (k && !in) run = x;
                    if (!k && in) b.Add(y, run, x);
                    in = k;
                }
                if (in) b.Add(y, run, x2);
            }
    return b.Finish();
}

template <class F> void Region::ForEachSpanIn(const Region& clip, F f) const {
    std::size_t j = 0;
    for (const Band& a : bands_) {
        while (j < clip.bands_.size() && clip.bands_[j].bottom <= a.top)
            ++j;
        for (std::size_t k = j; k < clip.bands_.size() && clip.bands_[k].top < a.bottom; ++k) {
            const Band& c = clip.bands_[k];
            int32_t top = std::max(a.top, c.top), bottom = std::min(a.bottom, c.bottom);
            uint32_t p = 0, q = 0;
            while (p < a.count && q < c.count) {
                int32_t l = std::max(xs_[a.first + p], clip.xs_[c.first + q]);
                int32_t r = std::min(xs_[a.first + p + 1], clip.xs_[c.first + q + 1]);
                if (l < r) f(top, bottom, l, r);
                if (xs_[a.first + p + 1] < clip.xs_[c.first + q + 1])
                    p += 2;
                else
                    q += 2;
            }
        }
    }
}

} // namespace win16::detail
