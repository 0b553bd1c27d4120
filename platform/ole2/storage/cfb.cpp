// Compound files: a header, a sector allocation table, a mini table for
// small streams, and a directory of 128-byte entries whose siblings form a
// red-black tree ordered by name length, then by upper-cased name.
#include "cfb.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace ole2::cfb {

namespace {

// Turns a compound file held in memory into a tree of nodes and back. Parse checks the header,
// gathers the allocation table, loads the directory and the mini stream, then walks the directory
// links and copies the stream bytes into nodes, so the tree keeps no pointer into the input.
// Serialize numbers the elements, builds the sibling trees, settles how many sectors each part
// takes and then writes them out. Both use the field tables below for byte offsets. Sector and
// entry numbers read by Parse are compared with a limit before they serve as an index.
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// These marks share the number space of real sectors, so a link is checked before it is followed.
// kFree and kNoStream have the same bits but belong to different tables: unused sectors and absent
// directory links.
constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD,
                   kDifSect = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;
// A stream shorter than kMiniCutoff lives in 64-byte pieces of the mini stream; one of exactly
// 4096 bytes gets sectors of its own. Parse and Serialize must agree on this border, since only
// the size tells which table an entry's start refers to.
constexpr uint32_t kMiniCutoff = 4096, kMiniSector = 64;
constexpr size_t kSector = 512;

// A little-endian field: where it lies and how many bytes it has.
struct Field {
    uint16_t at, size;
    constexpr uint16_t end() const { return uint16_t(at + size); }
};

// The header, the file's first 512 bytes.
constexpr struct {
    Field signature{0, 8}, clsid{8, 16}, minorVersion{24, 2}, majorVersion{26, 2}, byteOrder{28, 2},
        sectorShift{30, 2}, miniSectorShift{32, 2}, reserved{34, 6}, dirSectors{40, 4},
        fatSectors{44, 4}, firstDirSector{48, 4}, transaction{52, 4}, miniCutoff{56, 4},
        firstMiniFatSector{60, 4}, miniFatSectors{64, 4}, firstDifatSector{68, 4},
        difatSectors{72, 4}, difat{76, 4 * 109};
} kHeader;
// Sector numbers: in the header, in a sector of the allocation table, and
// in a sector of the extra table, whose last place links to the next one.
constexpr uint32_t kHeaderDifat = kHeader.difat.size / 4, kPerSector = kSector / 4,
                   kPerDifat = kPerSector - 1;
// The last field ends at 76 + 4 * 109 = 512, so the table covers the header up to its last byte.
static_assert(kHeader.difat.end() == kSector);

// A directory entry.
constexpr struct {
    Field name{0, 64}, nameLength{64, 2}, type{66, 1}, color{67, 1}, left{68, 4}, right{72, 4},
        child{76, 4}, clsid{80, 16}, stateBits{96, 4}, created{100, 8}, modified{108, 8},
        start{116, 4}, size{120, 4}, sizeHigh{124, 4};
} kEntry;
constexpr size_t kEntrySize = kEntry.sizeHigh.end();
constexpr Field kUnit{0, 2}; // one code unit of a name
// 124 + 4 = 128, so four entries fill a 512-byte sector and none straddles two.
static_assert(kEntrySize == 128);

constexpr uint16_t kByteOrder = 0xFFFE, kMiniShift = 6, kMinorVersion = 0x3E, kMajorVersion = 3;
// Sectors of 512 bytes (version 3, which we write) or 4096 (version 4).
constexpr uint16_t kShift3 = 9, kShift4 = 12;
static_assert(size_t(1) << kShift3 == kSector);

// Built from single bytes, so neither the alignment of p nor the byte order of the host matters.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
// A field of one, two or four bytes.
uint32_t Get(const uint8_t* base, Field f) {
    const uint8_t* p = base + f.at;
    // Sizes other than 1 and 2 are read as four bytes; times and class identifiers are wider and
    // go through GetTime and memcpy instead.
    return f.size == 1 ? p[0] : f.size == 2 ? uint32_t(p[0] | p[1] << 8) : Get32(p);
}
void Put(uint8_t* base, Field f, uint32_t v) {
    // v holds four bytes at most, so the rest of a wider field would stay as it was.
    for (uint16_t i = 0; i < f.size && i < 4; ++i)
        base[f.at + i] = uint8_t(v >> (8 * i));
}
FILETIME GetTime(const uint8_t* base, Field f) {
    return {Get32(base + f.at), Get32(base + f.at + 4)};
}
void PutTime(uint8_t* base, Field f, const FILETIME& t) {
    Put32(base + f.at, t.dwLowDateTime);
    Put32(base + f.at + 4, t.dwHighDateTime);
}

// The input seen as sectors, with the tables that link them. Parse fills it in stages: sector size
// and count, then fat, then miniFat and mini, because each stage reads through the ones before it.
// The bytes at p belong to the caller and must stay in place while sectors are read.
struct Reader {
    const uint8_t* p;
    size_t size;
    size_t sector = kSector;
    uint32_t nSectors = 0;
    std::vector<uint32_t> fat, miniFat;
    std::vector<uint8_t> mini;

    // The header takes up a whole sector, so sector 0 starts at byte 512, or at 4096 with the
    // larger sectors. The caller must have checked s against nSectors.
    const uint8_t* At(uint32_t s) const { return p + (size_t(s) + 1) * sector; }

    // Lists the sectors of a chain in order, for either table: fat with nSectors as the limit, or
    // miniFat with the number of whole mini sectors. A chain without repeats cannot be longer than
    // limit, so one that reaches it and still goes on is refused as a loop. The special marks lie
    // above the limits in use and fail the same test. A start of kEnd gives an empty list and
    // success.
    bool Chain(uint32_t start, std::vector<uint32_t>& out, const std::vector<uint32_t>& table,
               uint32_t limit) const {
        out.clear();
        uint32_t s = start;
        while (s != kEnd) {
            if (s >= limit || s >= table.size() || out.size() >= limit) return false;
            out.push_back(s);
            s = table[s];
        }
        return true;
    }
    // The result is a whole number of sectors; a caller that knows the exact size compares and
    // cuts it.
    bool ReadChain(uint32_t start, std::vector<uint8_t>& out) const {
        std::vector<uint32_t> chain;
        if (!Chain(start, chain, fat, nSectors)) return false;
        out.resize(chain.size() * sector);
        for (size_t i = 0; i < chain.size(); ++i)
            std::memcpy(out.data() + i * sector, At(chain[i]), sector);
        return true;
    }
};

} // namespace

// Recurses together with Assign, one level for each level of the tree. Name and type are copied
// here because Assign leaves them alone; the open count is not copied and starts at 0.
NodePtr DeepCopy(const Node& node) {
    auto copy = std::make_shared<Node>();
    copy->name = node.name;
    copy->type = node.type;
    Assign(*copy, node);
    return copy;
}

// Keeps the name, type and open count of the target. Its children are dropped before those of the
// source are read, so the source must be neither the target itself nor an element below it.
void Assign(Node& to, const Node& from) {
    to.clsid = from.clsid;
    to.stateBits = from.stateBits;
    to.ctime = from.ctime;
    to.mtime = from.mtime;
    to.data = from.data;
    to.children.clear();
    for (auto& [key, child] : from.children)
        to.children[key] = DeepCopy(*child);
}

bool HasSignature(const uint8_t* bytes, size_t size) {
    return size >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

// rootOut is set only on success. Input under 512 bytes or without the signature gives
// STG_E_FILEALREADYEXISTS, which tells it apart from a file that has the signature but breaks a
// later rule and gives STG_E_INVALIDHEADER.
HRESULT Parse(const uint8_t* bytes, size_t size, NodePtr& rootOut) {
    if (size < kSector || !HasSignature(bytes, size)) return STG_E_FILEALREADYEXISTS;
    const uint8_t* h = bytes;
    uint32_t shift = Get(h, kHeader.sectorShift);
    if (Get(h, kHeader.byteOrder) != kByteOrder || (shift != kShift3 && shift != kShift4) ||
        Get(h, kHeader.miniSectorShift) != kMiniShift)
        return STG_E_INVALIDHEADER;
    Reader r;
    r.sector = size_t(1) << shift;
    // A short last sector reads as if padded with zeros.
    std::vector<uint8_t> padded(bytes, bytes + size);
    // Rounds up to whole sectors, so 1000 bytes become 1024 with 512-byte sectors. ReadChain can
    // then copy a full sector for any number below nSectors.
    padded.resize((size + r.sector - 1) / r.sector * r.sector, 0);
    r.p = padded.data();
    r.size = padded.size();
    if (r.size < 2 * r.sector) return STG_E_INVALIDHEADER;
    uint64_t count = r.size / r.sector - 1;
    // The header is not counted: 1024 bytes hold just sector 0. The cap keeps real sector numbers
    // well below the special marks.
    if (count > 0x7FFFFFF0) return STG_E_INVALIDHEADER;
    r.nSectors = uint32_t(count);

    uint32_t nFat = Get(h, kHeader.fatSectors), firstDir = Get(h, kHeader.firstDirSector),
             firstMiniFat = Get(h, kHeader.firstMiniFatSector),
             nMiniFat = Get(h, kHeader.miniFatSectors),
             firstDifat = Get(h, kHeader.firstDifatSector), nDifat = Get(h, kHeader.difatSectors);
    // A table cannot have more sectors than the file, which also bounds the loops below.
    if (nFat > r.nSectors || nDifat > r.nSectors || nMiniFat > r.nSectors)
        return STG_E_INVALIDHEADER;

    std::vector<uint32_t> fatSectors;
    for (uint32_t i = 0; i < kHeaderDifat && fatSectors.size() < nFat; ++i)
        fatSectors.push_back(Get32(h + kHeader.difat.at + 4 * i));
    // The header names the first 109 table sectors; the others come from linked extra sectors,
    // each with 127 numbers (1023 in a 4096-byte sector) and the link in its last place. Counting
    // them in seen ends a list that links back to itself.
    uint32_t difat = firstDifat, perDifat = uint32_t(r.sector / 4 - 1), seen = 0;
    while (fatSectors.size() < nFat) {
        if (difat >= r.nSectors || ++seen > nDifat) return STG_E_INVALIDHEADER;
        const uint8_t* d = r.At(difat);
        for (uint32_t i = 0; i < perDifat && fatSectors.size() < nFat; ++i)
            fatSectors.push_back(Get32(d + 4 * i));
        difat = Get32(d + 4 * perDifat);
    }
    for (uint32_t s : fatSectors) {
        if (s >= r.nSectors) return STG_E_INVALIDHEADER;
        const uint8_t* f = r.At(s);
        // Places past the file's last sector describe nothing and are dropped. If the table covers
        // fewer sectors than the file has, fat stays shorter and Chain refuses numbers beyond its
        // end.
        for (size_t i = 0; i < r.sector / 4 && r.fat.size() < r.nSectors; ++i)
            r.fat.push_back(Get32(f + 4 * i));
    }

    std::vector<uint8_t> dir;
    if (!r.ReadChain(firstDir, dir) || dir.size() < kEntrySize) return STG_E_INVALIDHEADER;
    size_t nEntries = dir.size() / kEntrySize;
    // Does not check i; apart from entry 0, numbers are tested in addSiblings first.
    auto entry = [&](uint32_t i) { return dir.data() + size_t(i) * kEntrySize; };
    if (Get(entry(0), kEntry.type) != kRoot) return STG_E_INVALIDHEADER;

    auto entrySize = [&](const uint8_t* e, uint64_t& out) {
        out = Get(e, kEntry.size);
        // With 512-byte sectors the upper half of the size is ignored, whatever it holds.
        if (shift == kShift4) out |= uint64_t(Get(e, kEntry.sizeHigh)) << 32;
        return out <= r.size; // no stream is larger than the file
    };

    if (firstMiniFat != kEnd || nMiniFat) {
        std::vector<uint8_t> mf;
        if (!r.ReadChain(firstMiniFat, mf)) return STG_E_INVALIDHEADER;
        for (size_t i = 0; i + 4 <= mf.size(); i += 4)
            r.miniFat.push_back(Get32(mf.data() + i));
    }
    uint64_t rootSize;
    if (!entrySize(entry(0), rootSize)) return STG_E_INVALIDHEADER;
    if (rootSize) {
        // The root entry's start and size describe the mini stream, from which small streams are
        // cut. Trimming it to its recorded size makes Chain refuse mini sectors that lie beyond
        // that size.
        if (!r.ReadChain(Get(entry(0), kEntry.start), r.mini) || r.mini.size() < rootSize)
            return STG_E_INVALIDHEADER;
        r.mini.resize(rootSize);
    }

    // The name ends at its terminator, which must fit in the field.
    auto readName = [&](const uint8_t* e, Name& name) {
        // The length counts bytes, so it must be even; a four-letter name with its terminator
        // gives 10. Text that reaches its length without a terminator is accepted if it is no
        // longer than kMaxName.
        uint32_t len = Get(e, kEntry.nameLength);
        if (len > kEntry.name.size || len % 2) return false;
        name.clear();
        for (uint32_t i = 0; i + 2 <= len; i += 2) {
            char16_t u = char16_t(Get(e + kEntry.name.at + i, kUnit));
            if (u == 0) return true;
            name.push_back(u);
        }
        return name.size() <= kMaxName;
    };
    auto fill = [&](Node& n, const uint8_t* e) {
        std::memcpy(&n.clsid, e + kEntry.clsid.at, kEntry.clsid.size);
        n.stateBits = Get(e, kEntry.stateBits);
        n.ctime = GetTime(e, kEntry.created);
        n.mtime = GetTime(e, kEntry.modified);
    };

    // An entry may be reached only once, and the root counts as reached from the start. This
    // refuses links that form a loop and children shared by two storages, and it bounds the whole
    // walk by nEntries.
    std::set<uint32_t> visited{0};
    // Declared ahead because addSiblings and addTree call each other. Siblings are handled by the
    // explicit stack, so the recursion deepens only with nested storages, which depth limits. The
    // visiting order does not matter, as the children map sorts by name; the colors are not read.
    std::function<HRESULT(uint32_t, Node&, int)> addTree;
    std::function<HRESULT(Node&, uint32_t, int)> addSiblings = [&](Node& parent, uint32_t id,
                                                                   int depth) -> HRESULT {
        if (depth > kMaxNesting) return STG_E_INVALIDHEADER;
        // Walked with an explicit stack: a lying tree may be deep.
        std::vector<uint32_t> stack;
        if (id != kNoStream) stack.push_back(id);
        while (!stack.empty()) {
            uint32_t i = stack.back();
            stack.pop_back();
            if (i >= nEntries || !visited.insert(i).second) return STG_E_INVALIDHEADER;
            const uint8_t* e = entry(i);
            uint32_t left = Get(e, kEntry.left), right = Get(e, kEntry.right);
            if (left != kNoStream) stack.push_back(left);
            if (right != kNoStream) stack.push_back(right);
            HRESULT hr = addTree(i, parent, depth);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    };
    // Makes one node, hangs it under parent, then loads its data or descends to its children.
    // After a fault the half-built tree is dropped, since rootOut has not been set yet.
    addTree = [&](uint32_t i, Node& parent, int depth) -> HRESULT {
        const uint8_t* e = entry(i);
        uint32_t type = Get(e, kEntry.type);
        if (type != kStorage && type != kStream) return STG_E_INVALIDHEADER;
        auto n = std::make_shared<Node>();
        n->type = uint8_t(type);
        if (!readName(e, n->name) || n->name.empty()) return STG_E_INVALIDHEADER;
        fill(*n, e);
        // Two siblings with names that compare equal make the file invalid.
        if (!parent.children.emplace(n->name, n).second) return STG_E_INVALIDHEADER;
        if (type == kStream) {
            uint64_t sz;
            if (!entrySize(e, sz)) return STG_E_INVALIDHEADER;
            uint32_t start = Get(e, kEntry.start);
            if (sz < kMiniCutoff) {
                std::vector<uint32_t> chain;
                uint32_t limit = uint32_t(r.mini.size() / kMiniSector);
                // The start of an empty stream is not looked at; its chain is simply empty.
                if (!r.Chain(sz ? start : kEnd, chain, r.miniFat, limit))
                    return STG_E_INVALIDHEADER;
                if (uint64_t(chain.size()) * kMiniSector < sz) return STG_E_INVALIDHEADER;
                n->data.resize(sz);
                // A chain longer than the size needs is accepted and its surplus left unread. A
                // stream of 100 bytes is copied in pieces of 64 and 36.
                for (size_t k = 0; k < chain.size() && k * kMiniSector < sz; ++k) {
                    size_t piece = std::min<size_t>(kMiniSector, sz - k * kMiniSector);
                    std::memcpy(n->data.data() + k * kMiniSector,
                                r.mini.data() + size_t(chain[k]) * kMiniSector, piece);
                }
            } else {
                if (!r.ReadChain(start, n->data) || n->data.size() < sz) return STG_E_INVALIDHEADER;
                n->data.resize(sz);
            }
            return S_OK;
        }
        return addSiblings(*n, Get(e, kEntry.child), depth + 1);
    };

    auto root = std::make_shared<Node>();
    root->type = kRoot;
    // The result is left unused: an odd root name does not fail the file, and Serialize writes a
    // fixed one.
    readName(entry(0), root->name);
    fill(*root, entry(0));
    HRESULT hr = addSiblings(*root, Get(entry(0), kEntry.child), 0);
    if (FAILED(hr)) return hr;
    rootOut = root;
    return S_OK;
}

// The parts follow the header in this order: directory, mini table, mini stream, large streams,
// allocation table, extra table. Each lies in consecutive sectors, so its first sector number is
// enough to place it. The output buffer starts zeroed, which supplies the padding and the header
// fields that are not set.
std::vector<uint8_t> Serialize(const Node& root) {
    struct Entry {
        const Node* node;
        uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
        uint8_t color = 1; // black
        uint32_t start = kEnd;
        uint64_t size = 0;
    };
    std::vector<Entry> entries;
    entries.push_back({&root});
    // Each storage's children become a balanced tree: the full levels black,
    // the last, partial level red, which keeps every black height equal.
    std::function<void(size_t)> addChildren = [&](size_t parent) {
        std::vector<const Node*> kids;
        for (auto& [key, child] : entries[parent].node->children)
            kids.push_back(child.get());
        std::sort(kids.begin(), kids.end(),
                  [](const Node* a, const Node* b) { return CompareNames(a->name, b->name) < 0; });
        size_t n = kids.size();
        int blackLevels = 0;
        // Counts the levels that n nodes fill completely. For n = 5 it stops at 2, as 3 <= 5 but 7
        // > 5: the top three nodes become black and the two on the third level red.
        while ((size_t(1) << (blackLevels + 1)) - 1 <= n)
            ++blackLevels;
        std::vector<size_t> ids(n);
        for (size_t i = 0; i < n; ++i) {
            // Positions are kept instead of references, because entries may move whenever it
            // grows.
            ids[i] = entries.size();
            entries.push_back({kids[i]});
        }
        std::function<uint32_t(size_t, size_t, int)> build = [&](size_t lo, size_t hi,
                                                                 int depth) -> uint32_t {
            if (lo >= hi) return kNoStream;
            // The middle name goes on top, with smaller names to the left. The halves differ by at
            // most one node, so only the last level can be partial: of five children, 2 is on top,
            // 1 and 4 come next, 0 and 3 are last.
            size_t mid = lo + (hi - lo) / 2;
            Entry& e = entries[ids[mid]];
            e.color = depth >= blackLevels ? 0 : 1;
            uint32_t l = build(lo, mid, depth + 1), r = build(mid + 1, hi, depth + 1);
            entries[ids[mid]].left = l;
            entries[ids[mid]].right = r;
            return uint32_t(ids[mid]);
        };
        entries[parent].child = build(0, n, 0);
        for (size_t i = 0; i < n; ++i)
            if (kids[i]->type != kStream) addChildren(ids[i]);
    };
    addChildren(0);

    // Small streams into the mini stream, the others into sectors of their own.
    std::vector<uint8_t> mini;
    std::vector<uint32_t> miniFat;
    // Pointers into entries hold from here on, because the vector no longer grows once
    // addChildren(0) has returned.
    std::vector<Entry*> big;
    for (auto& e : entries) {
        if (e.node->type != kStream) continue;
        e.size = e.node->data.size();
        // An empty stream takes no space and keeps kEnd as its start.
        if (e.size == 0) continue;
        if (e.size < kMiniCutoff) {
            // A stream of 100 bytes takes two mini sectors: the first links to the second, the
            // second holds kEnd, and mini grows by 128 bytes with the padding. The start counts
            // mini sectors, not sectors of the file.
            uint32_t first = uint32_t(miniFat.size()),
                     count = uint32_t((e.size + kMiniSector - 1) / kMiniSector);
            for (uint32_t k = 0; k < count; ++k)
                miniFat.push_back(k + 1 < count ? first + k + 1 : kEnd);
            e.start = first;
            mini.insert(mini.end(), e.node->data.begin(), e.node->data.end());
            mini.resize(miniFat.size() * kMiniSector, 0);
        } else {
            big.push_back(&e);
        }
    }
    auto sectorsFor = [](uint64_t bytes) { return uint32_t((bytes + kSector - 1) / kSector); };
    uint32_t nDir = sectorsFor(entries.size() * kEntrySize),
             nMiniFat = sectorsFor(miniFat.size() * 4), nMini = sectorsFor(mini.size()), nBig = 0;
    for (auto* e : big)
        nBig += sectorsFor(e->size);
    uint32_t data = nDir + nMiniFat + nMini + nBig, nFat = 1, nDifat = 0;
    // The table must also cover its own sectors and the extra ones, so its size is raised until it
    // fits. With 1000 data sectors, one table sector leads to a need of 8, and 8 still suffice for
    // the 1008 in total.
    for (;;) {
        nDifat = nFat > kHeaderDifat ? (nFat - kHeaderDifat + kPerDifat - 1) / kPerDifat : 0;
        uint32_t need = (data + nFat + nDifat + kPerSector - 1) / kPerSector;
        if (need <= nFat) break;
        nFat = need;
    }
    uint32_t total = data + nFat + nDifat;
    std::vector<uint32_t> fat(size_t(nFat) * kPerSector, kFree);
    uint32_t next = 0;
    // Hands out the next count sectors, linked in a row, or kEnd for none. The order of the calls
    // fixes the layout, and together they must use exactly the sectors counted in data.
    auto chain = [&](uint32_t count) {
        if (!count) return kEnd;
        uint32_t first = next;
        for (uint32_t k = 0; k < count; ++k)
            fat[first + k] = k + 1 < count ? first + k + 1 : kEnd;
        next += count;
        return first;
    };
    uint32_t dirStart = chain(nDir), miniFatStart = chain(nMiniFat), miniStart = chain(nMini);
    for (auto* e : big)
        e->start = chain(sectorsFor(e->size));
    // Table sectors belong to no chain; they are marked with values of their own so that they do
    // not look free.
    uint32_t fatStart = next;
    for (uint32_t k = 0; k < nFat; ++k)
        fat[next++] = kFatSect;
    uint32_t difatStart = next;
    for (uint32_t k = 0; k < nDifat; ++k)
        fat[next++] = kDifSect;
    // The counterpart of what Parse reads from the root entry: where the mini stream starts and
    // how long it is.
    entries[0].start = miniStart;
    entries[0].size = mini.size();

    std::vector<uint8_t> out((size_t(total) + 1) * kSector, 0);
    auto sector = [&](uint32_t s) { return out.data() + (size_t(s) + 1) * kSector; };
    uint8_t* h = out.data();
    std::memcpy(h + kHeader.signature.at, kSignature, kHeader.signature.size);
    Put(h, kHeader.minorVersion, kMinorVersion);
    Put(h, kHeader.majorVersion, kMajorVersion);
    Put(h, kHeader.byteOrder, kByteOrder);
    Put(h, kHeader.sectorShift, kShift3);
    Put(h, kHeader.miniSectorShift, kMiniShift);
    Put(h, kHeader.fatSectors, nFat);
    Put(h, kHeader.firstDirSector, dirStart);
    Put(h, kHeader.miniCutoff, kMiniCutoff);
    Put(h, kHeader.firstMiniFatSector, nMiniFat ? miniFatStart : kEnd);
    Put(h, kHeader.miniFatSectors, nMiniFat);
    Put(h, kHeader.firstDifatSector, nDifat ? difatStart : kEnd);
    Put(h, kHeader.difatSectors, nDifat);
    for (uint32_t i = 0; i < kHeaderDifat; ++i)
        Put32(h + kHeader.difat.at + 4 * i, i < nFat ? fatStart + i : kFree);
    for (uint32_t d = 0; d < nDifat; ++d) {
        uint8_t* p = sector(difatStart + d);
        for (uint32_t i = 0; i < kPerDifat; ++i) {
            // Numbering goes on where the header stops: the first extra sector begins with table
            // sector 109, the second with 236.
            uint32_t f = kHeaderDifat + d * kPerDifat + i;
            Put32(p + 4 * i, f < nFat ? fatStart + f : kFree);
        }
        Put32(p + 4 * kPerDifat, d + 1 < nDifat ? difatStart + d + 1 : kEnd);
    }
    for (uint32_t k = 0; k < nFat; ++k)
        for (uint32_t i = 0; i < kPerSector; ++i)
            Put32(sector(fatStart + k) + 4 * i, fat[size_t(k) * kPerSector + i]);

    std::vector<uint8_t> dir(size_t(nDir) * kSector, 0);
    for (size_t i = 0; i < dir.size() / kEntrySize; ++i) {
        uint8_t* e = dir.data() + i * kEntrySize;
        // Set for the unused entries at the end of the last sector too, where a zero link would
        // mean entry 0.
        Put(e, kEntry.left, kNoStream);
        Put(e, kEntry.right, kNoStream);
        Put(e, kEntry.child, kNoStream);
        if (i >= entries.size()) continue;
        const Entry& en = entries[i];
        // The length written below includes the terminator, so the root's ten characters give 22
        // bytes.
        Name name = i == 0 ? u"Root Entry" : en.node->name.substr(0, kMaxName);
        for (size_t k = 0; k < name.size(); ++k)
            Put(e + kEntry.name.at + 2 * k, kUnit, name[k]);
        Put(e, kEntry.nameLength, uint32_t(2 * (name.size() + 1)));
        Put(e, kEntry.type, en.node->type);
        Put(e, kEntry.color, en.color);
        Put(e, kEntry.left, en.left);
        Put(e, kEntry.right, en.right);
        Put(e, kEntry.child, en.child);
        std::memcpy(e + kEntry.clsid.at, &en.node->clsid, kEntry.clsid.size);
        Put(e, kEntry.stateBits, en.node->stateBits);
        if (en.node->type != kRoot) PutTime(e, kEntry.created, en.node->ctime);
        PutTime(e, kEntry.modified, en.node->mtime);
        // A storage has no data of its own, so its start is 0; the root and the streams carry a
        // real start or kEnd.
        Put(e, kEntry.start, en.node->type == kStorage ? 0 : en.start);
        Put(e, kEntry.size, uint32_t(en.size));
    }
    // Relies on chain having given out consecutive sectors. A short last piece leaves zeros behind
    // it.
    auto place = [&](uint32_t start, const uint8_t* src, size_t n) {
        for (size_t off = 0; off < n; off += kSector)
            std::memcpy(sector(start + uint32_t(off / kSector)), src + off,
                        std::min(kSector, n - off));
    };
    place(dirStart, dir.data(), dir.size());
    std::vector<uint8_t> mf(miniFat.size() * 4);
    for (size_t i = 0; i < miniFat.size(); ++i)
        Put32(mf.data() + 4 * i, miniFat[i]);
    if (nMiniFat) {
        // Four bytes of 0xFF read as kFree, so places past the last mini sector count as unused.
        mf.resize(size_t(nMiniFat) * kSector, 0xFF);
        place(miniFatStart, mf.data(), mf.size());
    }
    if (nMini) place(miniStart, mini.data(), mini.size());
    for (auto* e : big)
        place(e->start, e->node->data.data(), e->node->data.size());
    return out;
}

} // namespace ole2::cfb
