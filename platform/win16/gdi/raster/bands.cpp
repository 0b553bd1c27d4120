/*
 * Does set algebra on pixel areas kept as bands that index into one shared array of x edges.
 * Results grow from the top down through AppendBand, which joins equal neighbours; operator==
 * relies on that single form. Combine cuts both operands into strips at their band edges and
 * merges the x lists of each strip. RegionBuilder turns loose spans into bands a row at a time and
 * needs its rows in rising order, which SpanSet provides by sorting before it feeds one.
 */
#include "bands.h"

#include <windows.h>

namespace win16::detail {

Region Region::FromRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    Region out;
    // A flat rectangle must leave no band at all, since Empty and Type look only at whether bands_
    // has elements.
    if (l == r || t == b) return out;
    int32_t xs[2] = {l, r};
    out.AppendBand(t, b, xs, 2);
    return out;
}

// The caller must append below all earlier bands and pass sorted edges in pairs; neither is
// checked. xs must not point into this region's own xs_, because the insert may move that storage.
void Region::AppendBand(int32_t top, int32_t bottom, const int32_t* xs, uint32_t count) {
    if (count == 0 || top >= bottom) return;
    if (!bands_.empty()) {
        Band& last = bands_.back();
        // Rows 3 to 4 with edges {0, 8} followed by rows 4 to 5 with {0, 8} become one band 3 to
        // 5. A gap between them or a different list starts a new band.
        if (last.bottom == top && last.count == count &&
            std::equal(xs, xs + count, xs_.begin() + last.first)) {
            last.bottom = bottom;
            return;
        }
    }
    bands_.push_back(Band{top, bottom, uint32_t(xs_.size()), count});
    xs_.insert(xs_.end(), xs, xs + count);
}

Box Region::Bounds() const {
    if (bands_.empty()) return Box{};
    // Bands are in order, so the first and last give top and bottom. The widest band can be
    // anywhere, so left and right need the scan.
    Box b{INT32_MAX, bands_.front().top, INT32_MIN, bands_.back().bottom};
    for (const Band& band : bands_) {
        b.left = std::min(b.left, xs_[band.first]);
        b.right = std::max(b.right, xs_[band.first + band.count - 1]);
    }
    return b;
}

int Region::Type() const {
    if (bands_.empty()) return NULLREGION;
    return IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int32_t x, int32_t y) const {
    // Finds the first band that ends below y. As y may still fall in a gap above that band, its
    // top is tested next.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int32_t v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || y < it->top) return false;
    const int32_t* first = xs_.data() + it->first;
    const int32_t* last = first + it->count;
    // the number of edges at or before x is odd inside a span
    auto pos = std::upper_bound(first, last, x) - first;
    // With edges {2, 5, 8, 10}, x = 5 has two edges at or before it and is outside; x = 8 has
    // three and is inside.
    return pos & 1;
}

bool Region::Intersects(const Box& box) const {
    if (box.Empty()) return false;
    bool hit = false;
    Region r = FromBox(box);
    ForEachSpanIn(r, [&](int32_t, int32_t, int32_t, int32_t) { hit = true; });
    return hit;
}

bool Region::operator==(const Region& o) const {
    if (bands_.size() != o.bands_.size()) return false;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const Band &a = bands_[i], &b = o.bands_[i];
        if (a.top != b.top || a.bottom != b.bottom || a.count != b.count) return false;
        if (!std::equal(xs_.begin() + a.first, xs_.begin() + a.first + a.count,
                        o.xs_.begin() + b.first))
            return false;
    }
    return true;
}

namespace {

// Each mode gives false when both inputs are false, which lets Combine skip strips that neither
// region covers. An unknown mode keeps a.
bool Apply(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    default:
        return a;
    }
}

// Merges two span lists under mode into out.
void MergeSpans(int mode, const int32_t* a, uint32_t na, const int32_t* b, uint32_t nb,
                std::vector<int32_t>& out) {
    // Sweeps x over both sorted lists, flipping inA or inB at each edge, and writes an edge only
    // where the result changes. For {0, 10} and {5, 15}, RGN_AND gives {5, 10} and RGN_XOR gives
    // {0, 5, 10, 15}.
    out.clear();
    uint32_t i = 0, j = 0;
    bool inA = false, inB = false, inOut = false;
    while (i < na || j < nb) {
        int32_t x;
        if (j >= nb || (i < na && a[i] <= b[j]))
            x = a[i];
        else
            x = b[j];
        // Edges at x are used up in both lists before the mode is applied, so RGN_OR of {0, 5} and
        // {5, 9} sees no change at 5 and yields {0, 9}.
        while (i < na && a[i] == x) {
            inA = !inA;
            ++i;
        }
        while (j < nb && b[j] == x) {
            inB = !inB;
            ++j;
        }
        bool now = Apply(mode, inA, inB);
        if (now != inOut) {
            if (!out.empty() && out.back() == x)
                out.pop_back(); // a span ending where the next begins
            else
                out.push_back(x);
            inOut = now;
        }
    }
}

} // namespace

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    if (mode == RGN_AND && (a.Empty() || b.Empty())) return Region{};
    if (b.Empty() && mode != RGN_AND) return a;
    if (a.Empty()) return (mode == RGN_OR || mode == RGN_XOR) ? b : Region{};

    std::vector<int32_t> edges;
    edges.reserve(2 * (a.bands_.size() + b.bands_.size()));
    for (const Band& x : a.bands_) {
        edges.push_back(x.top);
        edges.push_back(x.bottom);
    }
    for (const Band& x : b.bands_) {
        edges.push_back(x.top);
        edges.push_back(x.bottom);
    }
    // Between two neighbouring edges neither operand changes its spans. Rows 0 to 10 and 5 to 20
    // give the edges 0, 5, 10, 20 and so three strips.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    Region out;
    std::vector<int32_t> merged;
    std::size_t ia = 0, ib = 0;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        int32_t top = edges[e], bottom = edges[e + 1];
        while (ia < a.bands_.size() && a.bands_[ia].bottom <= top)
            ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].bottom <= top)
            ++ib;
        const int32_t* xa = nullptr;
        uint32_t na = 0;
        // The band ends below top and its own bottom is among the edges, so a band that has
        // started by top covers the whole strip.
        if (ia < a.bands_.size() && a.bands_[ia].top <= top) {
            xa = a.xs_.data() + a.bands_[ia].first;
            na = a.bands_[ia].count;
        }
        const int32_t* xb = nullptr;
        uint32_t nb = 0;
        if (ib < b.bands_.size() && b.bands_[ib].top <= top) {
            xb = b.xs_.data() + b.bands_[ib].first;
            nb = b.bands_[ib].count;
        }
        if (na == 0 && nb == 0) continue;
        MergeSpans(mode, xa, na, xb, nb, merged);
        // AppendBand drops a strip whose merged list is empty and rejoins strips that were cut
        // apart but came out equal.
        out.AppendBand(top, bottom, merged.data(), uint32_t(merged.size()));
    }
    return out;
}

void Region::Offset(int32_t dx, int32_t dy) {
    for (Band& b : bands_) {
        b.top += dy;
        b.bottom += dy;
    }
    for (int32_t& x : xs_)
        x += dx;
}

void RegionBuilder::Add(int32_t y, int32_t x1, int32_t x2) {
    if (x1 >= x2) return;
    if (open_ && y != rowY_) FlushRow();
    if (!open_) {
        open_ = true;
        rowY_ = y;
    }
    row_.push_back(x1);
    row_.push_back(x2);
}

void RegionBuilder::FlushRow() {
    if (!open_) return;
    open_ = false;
    if (row_.size() == 2) { // one span: nothing to sort or join
        out_.AppendBand(rowY_, rowY_ + 1, row_.data(), 2);
        row_.clear();
        return;
    }
    // sort the spans by their start and join overlapping ones
    spans_.clear();
    for (std::size_t i = 0; i < row_.size(); i += 2)
        spans_.emplace_back(row_[i], row_[i + 1]);
    row_.clear();
    std::sort(spans_.begin(), spans_.end());
    merged_.clear();
    for (auto [l, r] : spans_) {
        // Touching spans are joined too: (0, 4) and (4, 9) become {0, 9}. Keeping the 4 twice
        // would give equal areas different lists. The max keeps a long span that contains a
        // shorter one.
        if (!merged_.empty() && merged_.back() >= l)
            merged_.back() = std::max(merged_.back(), r);
        else {
            merged_.push_back(l);
            merged_.push_back(r);
        }
    }
    out_.AppendBand(rowY_, rowY_ + 1, merged_.data(), uint32_t(merged_.size()));
}

Region RegionBuilder::Finish() {
    FlushRow();
    Region r = std::move(out_);
    // A moved-from region has no promised contents, so it is replaced to let the builder start
    // again.
    out_ = Region{};
    return r;
}

void SpanSet::Add(int32_t y, int32_t x1, int32_t x2) {
    if (x1 < x2) spans_.push_back(Span{y, x1, x2});
}

Region SpanSet::Finish() {
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x1 < b.x1; });
    RegionBuilder b;
    for (const Span& s : spans_)
        b.Add(s.y, s.x1, s.x2);
    spans_.clear();
    return b.Finish();
}

} // namespace win16::detail
