// IStorage and IStream.  A transacted storage works on a copy of its
// element; Commit puts the copy back into the parent's element (or, for the
// root, writes the whole compound file to its byte array) and Revert takes
// a fresh copy.  Streams write straight into their storage's working tree.
#include "stgobj.h"

#include <cstring>

namespace ole2 {

using cfb::Node;
using cfb::NodePtr;

// Copies the text with its closing zero into memory from the task allocator, so whoever receives
// the pointer frees it through that allocator. Returns null when the allocator cannot be had or
// has no room.
char* TaskString(const std::string& s) {
    IMalloc* m = nullptr;
    if (FAILED(CoGetMalloc(MEMCTX_TASK, &m))) return nullptr;
    char* p = static_cast<char*>(m->Alloc(DWORD(s.size() + 1)));
    if (p) std::memcpy(p, s.c_str(), s.size() + 1);
    m->Release();
    return p;
}

namespace {

bool ValidName(const char* name) {
    if (!name || !*name) return false;
    size_t n = std::strlen(name);
    if (n > 31) return false;
    return std::strpbrk(name, "\\/:!") == nullptr;
}

// The low two bits of the mode hold the access: 0 is read, 1 write, 2 read and write. Sharing and
// transaction bits are masked off, so they never make a mode writable.
bool Writable(DWORD mode) { return (mode & 3) != STGM_READ; }

// Current time as a FILETIME (100 ns units since 1601).
FILETIME Now() {
    int64_t secs;
    uint32_t micros;
    win16::CurrentDateTime(&secs, &micros);
    // 11644473600 is the number of seconds from 1601 to 1970, and a microsecond is ten units. With
    // secs and micros both 0 the sum is 116444736000000000, split into low half 0xD53E8000 and
    // high half 0x019DB1DE.
    uint64_t t = (uint64_t(secs) + 11644473600ULL) * 10000000ULL + uint64_t(micros) * 10;
    return {DWORD(t), DWORD(t >> 32)};
}

// Serves Stat on streams and storages as well as the enumerator. Unless STATFLAG_NONAME is given,
// the name is a fresh task allocation that the receiver must free; otherwise the memset leaves it
// null. The root reports itself as a plain storage, and storages have size 0.
void FillStat(STATSTG* st, const Node& n, DWORD mode, DWORD flag) {
    std::memset(st, 0, sizeof *st);
    if (flag != STATFLAG_NONAME) st->pwcsName = TaskString(n.type == cfb::kRoot ? n.name : n.name);
    st->type = n.type == cfb::kStream ? STGTY_STREAM : STGTY_STORAGE;
    st->cbSize.QuadPart = n.type == cfb::kStream ? n.data.size() : 0;
    st->mtime = n.mtime;
    st->ctime = n.ctime;
    st->grfMode = mode;
    st->clsid = n.clsid;
    st->grfStateBits = n.stateBits;
}

// Declared ahead because a Stream keeps a pointer to its Storage. The Stream constructor and
// destructor call into Storage, so their bodies stand below that class.
class Storage;

// A position over the data of one node. Writes change the node at once, so they belong to the
// owning storage's working tree and share its fate on Commit. While the object lives, the node's
// opens count keeps the element from being opened again, replaced, renamed or destroyed through
// the storage.
class Stream final : public IStream {
public:
    Stream(NodePtr node, Storage* owner, DWORD mode);
    ~Stream();
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IStream) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }
    HRESULT Read(void* pv, DWORD cb, DWORD* pcbRead) override {
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        auto& d = m_node->data;
        DWORD n = 0;
        // Reading at or past the end gives 0 bytes and still S_OK. With 10 bytes of data, position
        // 8 and cb 5, n is 2 and the position ends at 10.
        if (m_pos < d.size()) n = DWORD(std::min<uint64_t>(cb, d.size() - m_pos));
        if (n) std::memcpy(pv, d.data() + m_pos, n);
        m_pos += n;
        if (pcbRead) *pcbRead = n;
        return S_OK;
    }
    HRESULT Write(const void* pv, DWORD cb, DWORD* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        auto& d = m_node->data;
        // The sum is done in 64 bits, so a far position plus cb cannot wrap round and slip under
        // the limit of 2 GB less one byte.
        if (m_pos + cb > 0x7FFFFFFF) return STG_E_MEDIUMFULL;
        // A write past the end fills the gap with zeros: with 10 bytes of data, position 20 and cb
        // 4, the data grows to 24 bytes and bytes 10 to 19 are 0.
        if (m_pos + cb > d.size()) d.resize(m_pos + cb, 0);
        if (cb) std::memcpy(d.data() + m_pos, pv, cb);
        m_pos += cb;
        m_node->mtime = Now();
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override {
        int64_t base;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = int64_t(m_pos);
            break;
        case STREAM_SEEK_END:
            base = int64_t(m_node->data.size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        int64_t p = base + move.QuadPart;
        // Only a position before the start is refused, and m_pos then keeps its old value. A
        // position past the end is allowed and does not grow the data by itself.
        if (p < 0) return STG_E_INVALIDFUNCTION;
        m_pos = uint64_t(p);
        if (newPos) newPos->QuadPart = m_pos;
        return S_OK;
    }
    HRESULT SetSize(ULARGE_INTEGER size) override {
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        if (size.QuadPart > 0x7FFFFFFF) return STG_E_MEDIUMFULL;
        // Growth is filled with zeros. The position stays put even when the data is cut off before
        // it; reads there then give nothing.
        m_node->data.resize(size.QuadPart, 0);
        return S_OK;
    }
    // Copies from the current position and moves it along, as Read does the work. It stops early
    // at the end of the data, so a very large cb means the whole rest. For cb 10000 and enough
    // data the pieces are 4096, 4096 and 1808 bytes.
    HRESULT CopyTo(IStream* dest, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten) override {
        if (!dest) return STG_E_INVALIDPOINTER;
        uint64_t left = cb.QuadPart, read = 0, written = 0;
        uint8_t buf[4096];
        while (left) {
            DWORD got = 0, put = 0;
            Read(buf, DWORD(std::min<uint64_t>(left, sizeof buf)), &got);
            if (!got) break;
            read += got;
            HRESULT hr = dest->Write(buf, got, &put);
            written += put;
            if (FAILED(hr)) return hr;
            left -= got;
        }
        if (pcbRead) pcbRead->QuadPart = read;
        if (pcbWritten) pcbWritten->QuadPart = written;
        return S_OK;
    }
    // Nothing is buffered here: Write has already changed the node, so the storage's own Commit
    // and Revert decide what becomes of it.
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT Stat(STATSTG* st, DWORD flag) override {
        if (!st) return STG_E_INVALIDPOINTER;
        FillStat(st, *m_node, m_mode, flag);
        return S_OK;
    }
    HRESULT Clone(IStream** out) override {
        if (out) *out = nullptr;
        return STG_E_INVALIDFUNCTION;
    }

private:
    DWORD m_refs = 1;
    NodePtr m_node;
    // A counted reference, taken in the constructor and given back in the destructor, so the
    // storage outlives its streams.
    Storage* m_owner;
    DWORD m_mode;
    uint64_t m_pos = 0;
};

// Walks a list of nodes fixed when the enumerator was made: elements added or removed later do not
// change it. The nodes themselves are shared, so their sizes and times are read afresh at each
// Next, and they stay alive without a reference to the storage.
class Enum final : public IEnumSTATSTG {
public:
    explicit Enum(std::vector<NodePtr> items) : m_items(std::move(items)) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IEnumSTATSTG) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }
    // Answers S_FALSE when fewer than celt entries were left: with 5 items, m_at 3 and celt 4, it
    // fills 2. Each entry carries its own allocated name, which the caller frees.
    HRESULT Next(DWORD celt, STATSTG* rgelt, DWORD* fetched) override {
        DWORD n = 0;
        while (n < celt && m_at < m_items.size())
            FillStat(&rgelt[n++], *m_items[m_at++], 0, STATFLAG_DEFAULT);
        if (fetched) *fetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(DWORD celt) override {
        // Clamped to the size, so m_at never passes the end of the list.
        m_at = std::min(m_items.size(), m_at + celt);
        return m_at < m_items.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_at = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumSTATSTG** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        // The clone has its own list and position but points to the same nodes; after this the two
        // advance separately.
        auto* e = new Enum(m_items);
        e->m_at = m_at;
        *out = e;
        return S_OK;
    }

private:
    DWORD m_refs = 1;
    std::vector<NodePtr> m_items;
    size_t m_at = 0;
};

// One open storage, over two trees. m_base is the element as the parent (or the root's last
// commit) has it, and m_work is what the methods read and change. In direct mode both are the same
// node, so changes reach the parent's tree at once; in transacted mode m_work is a deep copy until
// Commit. Streams and child storages each hold a reference to their storage, so a parent is
// destroyed only after everything opened from it.
class Storage final : public IStorage {
public:
    // A child: base is the element in the parent's working tree.
    Storage(NodePtr base, Storage* parent, DWORD mode)
        : m_base(std::move(base)), m_parent(parent), m_mode(mode) {
        m_parent->AddRef();
        // Marks the element as in use in the parent's tree; Get, Make, DestroyElement and
        // RenameElement refuse a node whose count is not 0.
        m_base->opens++;
        m_work = Transacted() ? cfb::DeepCopy(*m_base) : m_base;
    }
    // The root over a byte array.
    Storage(NodePtr tree, ILockBytes* lb, DWORD mode)
        : m_base(tree), m_lockBytes(lb), m_mode(mode) {
        m_lockBytes->AddRef();
        m_work = Transacted() ? cfb::DeepCopy(*m_base) : m_base;
    }
    ~Storage() {
        if (m_lockBytes) {
            // A root in direct mode is written out here at the latest. Because streams and
            // children hold references, their last writes are in the tree by now. A transacted
            // root is not written, so changes without a Commit are dropped.
            if (!Transacted() && Writable(m_mode)) Flush();
            m_lockBytes->Release();
        }
        if (m_parent) {
            m_base->opens--;
            m_parent->Release();
        }
    }
    bool Transacted() const { return (m_mode & STGM_TRANSACTED) != 0; }

    // Writes the whole working tree as a new file image, not just what changed. The size is set
    // first so that no tail of a longer, older image remains, and a short write counts as a
    // failure.
    HRESULT Flush() {
        std::vector<uint8_t> bytes = cfb::Serialize(*m_work);
        ULARGE_INTEGER size, zero;
        size.QuadPart = bytes.size();
        zero.QuadPart = 0;
        HRESULT hr = m_lockBytes->SetSize(size);
        if (FAILED(hr)) return hr;
        DWORD written = 0;
        hr = m_lockBytes->WriteAt(zero, bytes.data(), DWORD(bytes.size()), &written);
        if (FAILED(hr)) return hr;
        if (written != bytes.size()) return STG_E_WRITEFAULT;
        return m_lockBytes->Flush();
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IStorage) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }

    // Children are filed under cfb::Key of the name, not the name itself, so each lookup,
    // insertion and removal has to go through that function. Answers null when there is no such
    // child.
    NodePtr Find(const char* name) {
        auto it = m_work->children.find(cfb::Key(name));
        return it == m_work->children.end() ? nullptr : it->second;
    }
    // Makes a new element in place of any old one when STGM_CREATE is given.
    HRESULT Make(const char* name, DWORD mode, uint8_t type, NodePtr& out) {
        if (!ValidName(name)) return STG_E_INVALIDNAME;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        if (NodePtr old = Find(name)) {
            if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
            // An element that is still open cannot be replaced, or its user would go on working on
            // a node no longer in the tree.
            if (old->opens) return STG_E_ACCESSDENIED;
        }
        auto n = std::make_shared<Node>();
        n->name = name;
        n->type = type;
        n->ctime = n->mtime = Now();
        // Takes the place of an old element under the same key, whatever its type; an old storage
        // drops out with all its contents.
        m_work->children[cfb::Key(name)] = n;
        out = n;
        return S_OK;
    }
    HRESULT Get(const char* name, uint8_t type, NodePtr& out) {
        if (!ValidName(name)) return STG_E_INVALIDNAME;
        NodePtr n = Find(name);
        // An element of the wrong type is reported as missing, so OpenStream on a storage's name
        // gives STG_E_FILENOTFOUND.
        if (!n || n->type != type) return STG_E_FILENOTFOUND;
        // An element has one opener at a time, whatever modes are asked for; a second open has to
        // wait until the first object is released.
        if (n->opens) return STG_E_ACCESSDENIED;
        out = n;
        return S_OK;
    }

    HRESULT CreateStream(const char* name, DWORD mode, DWORD, DWORD, IStream** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        NodePtr n;
        HRESULT hr = Make(name, mode, cfb::kStream, n);
        if (FAILED(hr)) return hr;
        *out = new Stream(n, this, mode);
        return S_OK;
    }
    HRESULT OpenStream(const char* name, void*, DWORD mode, DWORD, IStream** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        // A storage opened for reading hands out no writable children, as in direct mode their
        // changes would land in its own tree. The two Create calls get the like check from Make.
        if (Writable(mode) && !Writable(m_mode)) return STG_E_ACCESSDENIED;
        NodePtr n;
        HRESULT hr = Get(name, cfb::kStream, n);
        if (FAILED(hr)) return hr;
        *out = new Stream(n, this, mode);
        return S_OK;
    }
    HRESULT CreateStorage(const char* name, DWORD mode, DWORD, DWORD, IStorage** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        NodePtr n;
        HRESULT hr = Make(name, mode, cfb::kStorage, n);
        if (FAILED(hr)) return hr;
        *out = new Storage(n, this, mode);
        return S_OK;
    }
    HRESULT OpenStorage(const char* name, IStorage*, DWORD mode, SNB, DWORD,
                        IStorage** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (Writable(mode) && !Writable(m_mode)) return STG_E_ACCESSDENIED;
        NodePtr n;
        HRESULT hr = Get(name, cfb::kStorage, n);
        if (FAILED(hr)) return hr;
        *out = new Storage(n, this, mode);
        return S_OK;
    }
    // Copies the class and then each child by MoveElementTo, which comes back here for child
    // storages and so walks the tree depth first. Elements of dest with the same names are
    // replaced and its others stay. The first failure ends the copy, leaving what was already
    // copied.
    HRESULT CopyTo(DWORD, const IID*, SNB, IStorage* dest) override {
        if (!dest) return STG_E_INVALIDPOINTER;
        if (dest == this) return STG_E_ACCESSDENIED;
        dest->SetClass(m_work->clsid);
        for (auto& [key, child] : m_work->children) {
            HRESULT hr =
                MoveElementTo(child->name.c_str(), dest, child->name.c_str(), STGMOVE_COPY);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }
    HRESULT MoveElementTo(const char* name, IStorage* dest, const char* newName,
                          DWORD flags) override {
        if (!dest || !ValidName(name) || !ValidName(newName)) return STG_E_INVALIDPARAMETER;
        NodePtr n = Find(name);
        if (!n) return STG_E_FILENOTFOUND;
        HRESULT hr;
        // A stream's bytes are taken straight from the node, without opening it. A child storage
        // does have to be opened, so the copy fails with STG_E_ACCESSDENIED while someone else has
        // it open.
        if (n->type == cfb::kStream) {
            IStream* s = nullptr;
            hr = dest->CreateStream(newName, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                    0, &s);
            if (FAILED(hr)) return hr;
            DWORD w = 0;
            hr = s->Write(n->data.data(), DWORD(n->data.size()), &w);
            s->Release();
        } else {
            IStorage* child = nullptr;
            hr = OpenStorage(name, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0, &child);
            if (FAILED(hr)) return hr;
            IStorage* target = nullptr;
            hr = dest->CreateStorage(newName, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                     0, 0, &target);
            if (SUCCEEDED(hr)) {
                hr = child->CopyTo(0, nullptr, nullptr, target);
                if (SUCCEEDED(hr)) hr = target->Commit(STGC_DEFAULT);
                target->Release();
            }
            child->Release();
        }
        // A move is a copy followed by a delete, so the source goes only after the copy has
        // succeeded.
        if (SUCCEEDED(hr) && flags == STGMOVE_MOVE) hr = DestroyElement(name);
        return hr;
    }
    // A root writes its file; a transacted child only puts its copy into m_base, which lies in the
    // parent's working tree. The change therefore reaches the file only when each transacted
    // storage above commits too. A child in direct mode has nothing left to do, since m_work is
    // m_base.
    HRESULT Commit(DWORD) override {
        if (!Writable(m_mode)) return S_OK;
        if (m_lockBytes) {
            HRESULT hr = Flush();
            // What was written is what a later Revert goes back to.
            if (SUCCEEDED(hr) && Transacted()) cfb::Assign(*m_base, *m_work);
            return hr;
        }
        if (Transacted()) {
            cfb::Assign(*m_base, *m_work);
            m_base->mtime = Now();
        }
        return S_OK;
    }
    HRESULT Revert() override {
        // In direct mode there is no separate copy to go back to, so the call succeeds and changes
        // nothing.
        if (Transacted()) m_work = cfb::DeepCopy(*m_base);
        return S_OK;
    }
    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        std::vector<NodePtr> items;
        for (auto& [key, child] : m_work->children)
            items.push_back(child);
        *out = new Enum(std::move(items));
        return S_OK;
    }
    HRESULT DestroyElement(const char* name) override {
        if (!ValidName(name)) return STG_E_INVALIDNAME;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        auto it = m_work->children.find(cfb::Key(name));
        if (it == m_work->children.end()) return STG_E_FILENOTFOUND;
        // Checking this one node is enough for a whole storage: anything open deeper inside holds
        // its parent storage object alive, and that object keeps this count above 0.
        if (it->second->opens) return STG_E_ACCESSDENIED;
        m_work->children.erase(it);
        return S_OK;
    }
    HRESULT RenameElement(const char* oldName, const char* newName) override {
        if (!ValidName(oldName) || !ValidName(newName)) return STG_E_INVALIDNAME;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        auto it = m_work->children.find(cfb::Key(oldName));
        if (it == m_work->children.end()) return STG_E_FILENOTFOUND;
        if (it->second->opens) return STG_E_ACCESSDENIED;
        if (Find(newName)) return STG_E_FILEALREADYEXISTS;
        // Keeps the node alive across the erase, which drops the map's reference and makes the
        // iterator unusable.
        NodePtr n = it->second;
        m_work->children.erase(it);
        n->name = newName;
        m_work->children[cfb::Key(newName)] = n;
        return S_OK;
    }
    HRESULT SetElementTimes(const char* name, const FILETIME* c, const FILETIME*,
                            const FILETIME* m) override {
        // A null name means this storage itself. A null time leaves the stored one as it is, and
        // the access time is ignored.
        NodePtr n = name ? Find(name) : m_work;
        if (!n) return STG_E_FILENOTFOUND;
        if (c) n->ctime = *c;
        if (m) n->mtime = *m;
        return S_OK;
    }
    HRESULT SetClass(REFCLSID clsid) override {
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        m_work->clsid = clsid;
        return S_OK;
    }
    HRESULT SetStateBits(DWORD bits, DWORD mask) override {
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        // Only the bits set in mask change. Old bits 0xF0 with bits 0x0F and mask 0x3C give 0xC0 |
        // 0x0C, that is 0xCC.
        m_work->stateBits = (m_work->stateBits & ~mask) | (bits & mask);
        return S_OK;
    }
    HRESULT Stat(STATSTG* st, DWORD flag) override {
        if (!st) return STG_E_INVALIDPOINTER;
        FillStat(st, *m_work, m_mode, flag);
        return S_OK;
    }

    NodePtr m_base, m_work;
    // Each constructor sets just one of m_parent and m_lockBytes, so a byte array marks the root.
    // Both are counted references.
    Storage* m_parent = nullptr;
    ILockBytes* m_lockBytes = nullptr;
    DWORD m_mode;
    DWORD m_refs = 1;
};

Stream::Stream(NodePtr node, Storage* owner, DWORD mode)
    : m_node(std::move(node)), m_owner(owner), m_mode(mode) {
    m_owner->AddRef();
    m_node->opens++;
}
Stream::~Stream() {
    m_node->opens--;
    m_owner->Release();
}

} // namespace

// Makes the root object and hands its single reference to the caller. lockBytes and out must not
// be null. With writeNow the image is written before the caller sees the storage, and if that
// fails the object is released and *out is null.
HRESULT MakeRootStorage(ILockBytes* lockBytes, NodePtr tree, DWORD grfMode, bool writeNow,
                        IStorage** out) {
    auto* s = new Storage(std::move(tree), lockBytes, grfMode);
    if (writeNow) {
        HRESULT hr = s->Flush();
        if (FAILED(hr)) {
            s->Release();
            *out = nullptr;
            return hr;
        }
    }
    *out = s;
    return S_OK;
}

} // namespace ole2
