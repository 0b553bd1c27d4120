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

// Turns a compound file held in memory into a tree of Node elements and back. Parse checks the
// header, gathers the sector allocation table, then reads the directory, the mini table and the
// mini stream, and only then walks the entries, because each stream needs those tables to find its
// bytes. Serialize goes the other way: it numbers the entries, sizes every part, hands out sectors
// in one run and fills the image last. Both work on whole buffers and leave no state behind. Parse
// hands over its tree only when everything has succeeded.
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// kFree and kNoStream share one value but belong to different tables: the first marks an unused
// sector in an allocation table, the second an absent link between directory entries.
constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD,
                   kDifSect = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;
constexpr uint32_t kMiniCutoff = 4096, kMiniSector = 64;
// The sector size used for writing, and the least size of a header. Reading goes by
// Reader::sector, which Parse takes from the header and which may also be 4096.
constexpr size_t kSector = 512;
constexpr int kMaxDepth = 256;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened to uint32_t before its shift, since a byte of 0x80 or more shifted by 24 as
// a plain int would run into the sign bit. Assembling by bytes also makes the result independent
// of the host's byte order and alignment.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Folds only a to z, so bytes above 127 compare as they stand. Key and NameLess both rely on it,
// which keeps lookup and directory order in agreement about case.
std::string UpperAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Directory order: shorter names first, then by upper-cased code units.
bool NameLess(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return UpperAscii(a) < UpperAscii(b);
}

// What Parse knows of the file while it reads. The bytes behind p belong to Parse's padded copy,
// so a Reader must not outlive that call.
struct Reader {
    const uint8_t* p;
    size_t size;
    size_t sector = kSector;
    uint32_t nSectors = 0;
    std::vector<uint32_t> fat, miniFat;
    std::vector<uint8_t> mini;

    // Sector 0 follows the header, which takes up one full sector, hence the plus one: with
    // 512-byte sectors, sector 2 starts at byte 1536. There is no range check here, so callers
    // must first make sure that s is below nSectors.
    const uint8_t* At(uint32_t s) const { return p + (size_t(s) + 1) * sector; }

    // Follows the links from start to kEnd and lists the sectors met. The same walk serves both
    // the main and the mini table. A chain without loops cannot have more than limit members, so
    // reaching that length proves a loop and ends the walk. The free and special markers fail the
    // range test, as they are far above any limit.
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
    // Yields whole sectors, so the result is usually longer than the stream and the caller cuts it
    // to the recorded size. Chain has already held every number below nSectors, which is what At
    // needs.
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

std::string Key(const std::string& name) { return UpperAscii(name); }

// Name and type are set here because Assign leaves them alone. The count of opens is not carried
// over, so a copy starts with none. Assign calls back into this function for each child, and the
// whole subtree is duplicated.
NodePtr DeepCopy(const Node& node) {
    auto copy = std::make_shared<Node>();
    copy->name = node.name;
    copy->type = node.type;
    Assign(*copy, node);
    return copy;
}

// The name, type and open count of `to` stay as they are. `from` must be neither `to` itself nor
// an element below it, because the children of `to` are dropped before those of `from` are read.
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

HRESULT Parse(const uint8_t* bytes, size_t size, NodePtr& rootOut) {
    // Bytes without the signature get a different status from a damaged compound file, so callers
    // can tell the two apart.
    if (size < kSector || !HasSignature(bytes, size)) return STG_E_FILEALREADYEXISTS;
    const uint8_t* h = bytes;
    uint16_t shift = Get16(h + 30);
    if (Get16(h + 28) != 0xFFFE || (shift != 9 && shift != 12) || Get16(h + 32) != 6)
        return STG_E_INVALIDHEADER;
    Reader r;
    r.sector = size_t(1) << shift;
    // A short last sector reads as if padded with zeros.
    std::vector<uint8_t> padded(bytes, bytes + size);
    // Rounds up to whole sectors, so that At can always be copied from in full: 1300 bytes with
    // 512-byte sectors become 1536, which is the header and two sectors.
    padded.resize((size + r.sector - 1) / r.sector * r.sector, 0);
    r.p = padded.data();
    r.size = padded.size();
    if (r.size < 2 * r.sector) return STG_E_INVALIDHEADER;
    uint64_t count = r.size / r.sector - 1;
    // Keeps sector numbers within 32 bits and well below the special markers.
    if (count > 0x7FFFFFF0) return STG_E_INVALIDHEADER;
    r.nSectors = uint32_t(count);

    uint32_t nFat = Get32(h + 44), firstDir = Get32(h + 48), firstMiniFat = Get32(h + 60),
             nMiniFat = Get32(h + 64), firstDifat = Get32(h + 68), nDifat = Get32(h + 72);
    // These counts come from the file and steer the loops below, so they are held to the number of
    // sectors that exist before anything is sized by them.
    if (nFat > r.nSectors || nDifat > r.nSectors || nMiniFat > r.nSectors)
        return STG_E_INVALIDHEADER;

    std::vector<uint32_t> fatSectors;
    // The header has room for the first 109 table sector numbers, from byte 76 up to byte 512.
    // Further ones come from the chained sectors read next.
    for (uint32_t i = 0; i < 109 && fatSectors.size() < nFat; ++i)
        fatSectors.push_back(Get32(h + 76 + 4 * i));
    // Each of these sectors holds table sector numbers and, in its last slot, the number of the
    // next such sector: 127 numbers and one link for 512 bytes. Counting them in seen against
    // nDifat stops a chain that loops.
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
        // Entries past the last real sector are dropped. If the table is shorter than the file,
        // Chain refuses the sectors it does not cover.
        for (size_t i = 0; i < r.sector / 4 && r.fat.size() < r.nSectors; ++i)
            r.fat.push_back(Get32(f + 4 * i));
    }

    std::vector<uint8_t> dir;
    if (!r.ReadChain(firstDir, dir) || dir.size() < 128) return STG_E_INVALIDHEADER;
    size_t nEntries = dir.size() / 128;
    auto entry = [&](uint32_t i) { return dir.data() + size_t(i) * 128; };
    if (entry(0)[66] != kRoot) return STG_E_INVALIDHEADER;

    // The upper half of the size is read only with 4096-byte sectors; with 512-byte ones it is
    // ignored. The bound on the file size also keeps the resize calls further down from asking for
    // absurd amounts.
    auto entrySize = [&](const uint8_t* e, uint64_t& out) {
        out = Get32(e + 120);
        if (r.sector == 4096) out |= uint64_t(Get32(e + 124)) << 32;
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
    // The root entry's own stream is the mini stream, the store from which all small streams are
    // cut. It has to be loaded before the tree is walked.
    if (rootSize) {
        if (!r.ReadChain(Get32(entry(0) + 116), r.mini) || r.mini.size() < rootSize)
            return STG_E_INVALIDHEADER;
        r.mini.resize(rootSize);
    }

    // The stored length counts bytes and includes the terminator, so 64 stands for 31 characters
    // and a zero. Units above 255 do not fit the narrow names and become question marks.
    auto readName = [&](const uint8_t* e, std::string& name) {
        uint16_t len = Get16(e + 64);
        if (len > 64 || len % 2) return false;
        name.clear();
        for (uint16_t i = 0; i + 2 <= len; i += 2) {
            uint16_t u = Get16(e + i);
            if (u == 0) break;
            name.push_back(u < 256 ? char(u) : '?');
        }
        return true;
    };
    auto fill = [&](Node& n, const uint8_t* e) {
        std::memcpy(&n.clsid, e + 80, 16);
        n.stateBits = Get32(e + 96);
        n.ctime = {Get32(e + 100), Get32(e + 104)};
        n.mtime = {Get32(e + 108), Get32(e + 112)};
    };

    // One set for the whole directory: an entry reached twice, by a loop or from two parents,
    // fails the parse. Entry 0 is in it from the start, so no link can lead back to the root.
    std::set<uint32_t> visited{0};
    // Declared ahead of its body because the two functions call each other: addSiblings goes
    // through one storage's entries, and addTree descends into each storage it finds.
    std::function<HRESULT(uint32_t, Node&, int)> addTree;
    std::function<HRESULT(Node&, uint32_t, int)> addSiblings = [&](Node& parent, uint32_t id,
                                                                   int depth) -> HRESULT {
        // Storages nest only so deep, so that a lying file cannot exhaust the stack.
        if (depth > kMaxDepth) return STG_E_INVALIDHEADER;
        // Walked with an explicit stack: a lying tree may be deep.
        std::vector<uint32_t> stack;
        if (id != kNoStream) stack.push_back(id);
        while (!stack.empty()) {
            uint32_t i = stack.back();
            stack.pop_back();
            if (i >= nEntries || !visited.insert(i).second) return STG_E_INVALIDHEADER;
            const uint8_t* e = entry(i);
            uint32_t left = Get32(e + 68), right = Get32(e + 72);
            // The order of the visits does not matter, and neither the colours nor the sort order
            // of the stored tree are checked, since the children end up in a map keyed by name.
            if (left != kNoStream) stack.push_back(left);
            if (right != kNoStream) stack.push_back(right);
            HRESULT hr = addTree(i, parent, depth);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    };
    addTree = [&](uint32_t i, Node& parent, int depth) -> HRESULT {
        const uint8_t* e = entry(i);
        uint8_t type = e[66];
        if (type != kStorage && type != kStream) return STG_E_INVALIDHEADER;
        auto n = std::make_shared<Node>();
        n->type = type;
        if (!readName(e, n->name) || n->name.empty()) return STG_E_INVALIDHEADER;
        fill(*n, e);
        std::string key = Key(n->name);
        // Names that differ only in case give the same key, and a second one is refused rather
        // than replacing the first.
        if (parent.children.count(key)) return STG_E_INVALIDHEADER;
        parent.children[key] = n;
        if (type == kStream) {
            uint64_t sz;
            if (!entrySize(e, sz)) return STG_E_INVALIDHEADER;
            uint32_t start = Get32(e + 116);
            // The size alone decides where a stream lives: below 4096 bytes start is an index into
            // the mini table, from 4096 on it is a sector number.
            if (sz < kMiniCutoff) {
                std::vector<uint32_t> chain;
                // Counts only the whole mini sectors that were loaded, so the copy below cannot
                // pass the end of the mini stream.
                uint32_t limit = uint32_t(r.mini.size() / kMiniSector);
                // An empty stream's start field is not looked at; kEnd gives an empty chain.
                if (!r.Chain(sz ? start : kEnd, chain, r.miniFat, limit))
                    return STG_E_INVALIDHEADER;
                if (uint64_t(chain.size()) * kMiniSector < sz) return STG_E_INVALIDHEADER;
                n->data.resize(sz);
                // A stream of 100 bytes takes 64 from its first mini sector and 36 from the
                // second. A chain longer than needed is accepted and its rest left unread.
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
        return addSiblings(*n, Get32(e + 76), depth + 1);
    };

    auto root = std::make_shared<Node>();
    root->type = kRoot;
    readName(entry(0), root->name);
    fill(*root, entry(0));
    HRESULT hr = addSiblings(*root, Get32(entry(0) + 76), 0);
    if (FAILED(hr)) return hr;
    rootOut = root;
    return S_OK;
}

std::vector<uint8_t> Serialize(const Node& root) {
    struct Entry {
        const Node* node;
        uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
        uint8_t color = 1; // black
        uint32_t start = kEnd;
        uint64_t size = 0;
    };
    // Positions in this vector become the entry numbers in the file, with the root as 0. It may
    // move while it grows, so addChildren passes indices around and not references.
    std::vector<Entry> entries;
    entries.push_back({&root});
    // Each storage's children become a balanced tree: the full levels black,
    // the last, partial level red, which keeps every black height equal.
    std::function<void(size_t)> addChildren = [&](size_t parent) {
        std::vector<const Node*> kids;
        for (auto& [key, child] : entries[parent].node->children)
            kids.push_back(child.get());
        // The map's order is not the directory's: the map has AA before B, while the directory
        // wants the shorter B first. Readers that search the tree depend on this order.
        std::sort(kids.begin(), kids.end(),
                  [](const Node* a, const Node* b) { return NameLess(a->name, b->name); });
        size_t n = kids.size();
        int blackLevels = 0;
        // Counts the levels that n entries fill completely. For five, 1 and 3 fit but 7 does not,
        // so there are two black levels, and the two entries on the third level become red.
        while ((size_t(1) << (blackLevels + 1)) - 1 <= n)
            ++blackLevels;
        std::vector<size_t> ids(n);
        for (size_t i = 0; i < n; ++i) {
            ids[i] = entries.size();
            entries.push_back({kids[i]});
        }
        std::function<uint32_t(size_t, size_t, int)> build = [&](size_t lo, size_t hi,
                                                                 int depth) -> uint32_t {
            if (lo >= hi) return kNoStream;
            // Taking the middle keeps the halves within one entry of each other, so only the
            // deepest level can be partly filled, as the colouring assumes.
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
    // Pointers into entries, valid because nothing is added to that vector from here on.
    std::vector<Entry*> big;
    for (auto& e : entries) {
        if (e.node->type != kStream) continue;
        e.size = e.node->data.size();
        if (e.size == 0) continue;
        if (e.size < kMiniCutoff) {
            // A stream of 100 bytes gets two mini sectors, the first linked to the second and the
            // second to kEnd. Padding the mini stream to the table's length makes the next stream
            // start exactly at its own index.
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
    uint32_t nDir = sectorsFor(entries.size() * 128), nMiniFat = sectorsFor(miniFat.size() * 4),
             nMini = sectorsFor(mini.size()), nBig = 0;
    for (auto* e : big)
        nBig += sectorsFor(e->size);
    uint32_t data = nDir + nMiniFat + nMini + nBig, nFat = 1, nDifat = 0;
    // The table must also describe its own sectors, so its size is raised until it fits. With 128
    // data sectors, one table sector leaves 129 to describe, which needs two; two leave 130, which
    // still fits. Past 109 table sectors, the extra ones that list them are counted in as well.
    for (;;) {
        nDifat = nFat > 109 ? (nFat - 109 + 126) / 127 : 0;
        uint32_t need = (data + nFat + nDifat + 127) / 128;
        if (need <= nFat) break;
        nFat = need;
    }
    uint32_t total = data + nFat + nDifat;
    std::vector<uint32_t> fat(size_t(nFat) * 128, kFree);
    uint32_t next = 0;
    // Gives out the next count sectors as one consecutive run and links them. place depends on the
    // runs being consecutive. A count of zero takes nothing and returns kEnd.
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
    uint32_t fatStart = next;
    // Table sectors are marked but not linked, because readers find them through the header's
    // list. They come after all data, and their order must match the reckoning of fatStart and
    // difatStart.
    for (uint32_t k = 0; k < nFat; ++k)
        fat[next++] = kFatSect;
    uint32_t difatStart = next;
    for (uint32_t k = 0; k < nDifat; ++k)
        fat[next++] = kDifSect;
    entries[0].start = miniStart;
    entries[0].size = mini.size();

    std::vector<uint8_t> out((size_t(total) + 1) * kSector, 0);
    auto sector = [&](uint32_t s) { return out.data() + (size_t(s) + 1) * kSector; };
    uint8_t* h = out.data();
    std::memcpy(h, kSignature, 8);
    Put16(h + 24, 0x003E);
    Put16(h + 26, 3);
    Put16(h + 28, 0xFFFE);
    // Shifts of 9 and 6 stand for 512 and 64 bytes, so they have to change together with kSector
    // and kMiniSector.
    Put16(h + 30, 9);
    Put16(h + 32, 6);
    Put32(h + 44, nFat);
    Put32(h + 48, dirStart);
    Put32(h + 56, kMiniCutoff);
    Put32(h + 60, nMiniFat ? miniFatStart : kEnd);
    Put32(h + 64, nMiniFat);
    Put32(h + 68, nDifat ? difatStart : kEnd);
    Put32(h + 72, nDifat);
    for (uint32_t i = 0; i < 109; ++i)
        Put32(h + 76 + 4 * i, i < nFat ? fatStart + i : kFree);
    for (uint32_t d = 0; d < nDifat; ++d) {
        uint8_t* p = sector(difatStart + d);
        for (uint32_t i = 0; i < 127; ++i) {
            // The header covers numbers 0 to 108, so the first of these sectors starts at 109 and
            // the second at 236.
            uint32_t f = 109 + d * 127 + i;
            Put32(p + 4 * i, f < nFat ? fatStart + f : kFree);
        }
        Put32(p + 508, d + 1 < nDifat ? difatStart + d + 1 : kEnd);
    }
    for (uint32_t k = 0; k < nFat; ++k)
        for (uint32_t i = 0; i < 128; ++i)
            Put32(sector(fatStart + k) + 4 * i, fat[size_t(k) * 128 + i]);

    std::vector<uint8_t> dir(size_t(nDir) * kSector, 0);
    for (size_t i = 0; i < dir.size() / 128; ++i) {
        uint8_t* e = dir.data() + i * 128;
        // Done for unused entries too: a link left at zero would name the root entry.
        Put32(e + 68, kNoStream);
        Put32(e + 72, kNoStream);
        Put32(e + 76, kNoStream);
        if (i >= entries.size()) continue;
        const Entry& en = entries[i];
        // The root has a fixed name in the file, whatever the tree calls it; OpenOn and CreateOn
        // put the caller's name there. For the others, 31 characters and the terminator fill the
        // 64-byte field.
        std::string name = i == 0 ? std::string("Root Entry") : en.node->name.substr(0, 31);
        for (size_t k = 0; k < name.size(); ++k)
            Put16(e + 2 * k, uint8_t(name[k]));
        Put16(e + 64, uint16_t(2 * (name.size() + 1)));
        e[66] = en.node->type;
        e[67] = en.color;
        Put32(e + 68, en.left);
        Put32(e + 72, en.right);
        Put32(e + 76, en.child);
        std::memcpy(e + 80, &en.node->clsid, 16);
        Put32(e + 96, en.node->stateBits);
        if (en.node->type != kRoot) {
            Put32(e + 100, en.node->ctime.dwLowDateTime);
            Put32(e + 104, en.node->ctime.dwHighDateTime);
        }
        Put32(e + 108, en.node->mtime.dwLowDateTime);
        Put32(e + 112, en.node->mtime.dwHighDateTime);
        // For the root, start is that of the mini stream, set above. A storage has no stream of
        // its own.
        Put32(e + 116, en.node->type == kStorage ? 0 : en.start);
        Put32(e + 120, uint32_t(en.size));
    }
    // Copies into a consecutive run from chain. A last piece shorter than a sector leaves the rest
    // at zero: 600 bytes go as 512 and 88.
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
        // Filling with 0xFF turns the unused slots into kFree; zeros would read as links to mini
        // sector 0.
        mf.resize(size_t(nMiniFat) * kSector, 0xFF);
        place(miniFatStart, mf.data(), mf.size());
    }
    if (nMini) place(miniStart, mini.data(), mini.size());
    for (auto* e : big)
        place(e->start, e->node->data.data(), e->node->data.size());
    return out;
}

} // namespace ole2::cfb
