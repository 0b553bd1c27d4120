// IStorage and IStream.  A transacted storage works on a copy of its
// element; Commit puts the copy back into the parent's element (or, for the
// root, writes the whole compound file to its byte array) and Revert takes
// a fresh copy.  Streams write straight into their storage's working tree.
// An object whose element is no longer in its parent's working tree (a
// storage above it was reverted) answers STG_E_REVERTED to everything.
#include "stgobj.h"

#include "../com/unknown.h"

#include <cstring>

namespace ole2 {

using cfb::Name;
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

bool ValidName(const Name& name) {
    if (name.empty() || name.size() > cfb::kMaxName) return false;
    return name.find_first_of(u"\\/:!") == Name::npos;
}

// The API's name as the file holds it; empty for a null or invalid one.
Name Element(const char* name) {
    if (!name) return {};
    Name n = cfb::FromNarrow(name);
    return ValidName(n) ? n : Name();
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

// The root answers the name it was opened by, as it was given.
void FillStat(STATSTG* st, const Node& n, DWORD mode, DWORD flag,
              const std::string* rootName = nullptr) {
    std::memset(st, 0, sizeof *st);
    if (flag != STATFLAG_NONAME)
        st->pwcsName = TaskString(rootName ? *rootName : cfb::ToNarrow(n.name));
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

class Stream final : public Unknown<IStream> {
public:
    Stream(NodePtr node, Storage* owner, DWORD mode);
    ~Stream();
    HRESULT Read(void* pv, DWORD cb, DWORD* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        if (Reverted()) return STG_E_REVERTED;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        auto& d = m_node->data;
        DWORD n = 0;
        if (m_pos < d.size()) n = DWORD(std::min<uint64_t>(cb, d.size() - m_pos));
        if (n) std::memcpy(pv, d.data() + m_pos, n);
        m_pos += n;
        if (pcbRead) *pcbRead = n;
        return S_OK;
    }
    HRESULT Write(const void* pv, DWORD cb, DWORD* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (Reverted()) return STG_E_REVERTED;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        auto& d = m_node->data;
        if (m_pos + cb > 0x7FFFFFFF) return STG_E_MEDIUMFULL;
        if (m_pos + cb > d.size()) d.resize(m_pos + cb, 0);
        if (cb) std::memcpy(d.data() + m_pos, pv, cb);
        m_pos += cb;
        m_node->mtime = Now();
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override {
        if (Reverted()) return STG_E_REVERTED;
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
        if (p < 0) return STG_E_INVALIDFUNCTION;
        m_pos = uint64_t(p);
        if (newPos) newPos->QuadPart = m_pos;
        return S_OK;
    }
    HRESULT SetSize(ULARGE_INTEGER size) override {
        if (Reverted()) return STG_E_REVERTED;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        if (size.QuadPart > 0x7FFFFFFF) return STG_E_MEDIUMFULL;
        m_node->data.resize(size.QuadPart, 0);
        return S_OK;
    }
    HRESULT CopyTo(IStream* dest, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten) override {
        if (Reverted()) return STG_E_REVERTED;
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
    HRESULT Commit(DWORD) override { return Reverted() ? STG_E_REVERTED : S_OK; }
    HRESULT Revert() override { return Reverted() ? STG_E_REVERTED : S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT Stat(STATSTG* st, DWORD flag) override {
        if (!st) return STG_E_INVALIDPOINTER;
        if (Reverted()) return STG_E_REVERTED;
        FillStat(st, *m_node, m_mode, flag);
        return S_OK;
    }
    HRESULT Clone(IStream** out) override {
        if (out) *out = nullptr;
        return STG_E_INVALIDFUNCTION;
    }

private:
    bool Reverted() const;

    NodePtr m_node;
    // A counted reference, taken in the constructor and given back in the destructor, so the
    // storage outlives its streams.
    Storage* m_owner;
    DWORD m_mode;
    uint64_t m_pos = 0;
};

class Enum final : public Unknown<IEnumSTATSTG> {
public:
    explicit Enum(std::vector<NodePtr> items)
        : Unknown(IID_IEnumSTATSTG), m_items(std::move(items)) {}
    HRESULT Next(DWORD celt, STATSTG* rgelt, DWORD* fetched) override {
        DWORD n = 0;
        while (n < celt && m_at < m_items.size())
            FillStat(&rgelt[n++], *m_items[m_at++], 0, STATFLAG_DEFAULT);
        if (fetched) *fetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(DWORD celt) override {
        m_at = std::min(m_items.size(), m_at + celt);
        return m_at < m_items.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_at = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumSTATSTG** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        auto* e = new Enum(m_items);
        e->m_at = m_at;
        *out = e;
        return S_OK;
    }

private:
    std::vector<NodePtr> m_items;
    size_t m_at = 0;
};

class Storage final : public Unknown<IStorage> {
public:
    // A child: base is the element in the parent's working tree.
    Storage(NodePtr base, Storage* parent, DWORD mode)
        : Unknown(IID_IStorage), m_base(std::move(base)), m_parent(parent), m_mode(mode),
          m_level(parent->m_level + 1) {
        m_parent->AddRef();
        m_base->opens++;
        m_work = Transacted() ? cfb::DeepCopy(*m_base) : m_base;
    }
    // The root over a byte array.
    Storage(NodePtr tree, ILockBytes* lb, DWORD mode, std::string name)
        : Unknown(IID_IStorage), m_base(tree), m_lockBytes(lb), m_mode(mode),
          m_name(std::move(name)) {
        m_lockBytes->AddRef();
        m_work = Transacted() ? cfb::DeepCopy(*m_base) : m_base;
    }
    ~Storage() {
        if (m_lockBytes) {
            if (!Transacted() && Writable(m_mode)) Flush();
            m_lockBytes->Release();
        }
        if (m_parent) {
            m_base->opens--;
            m_parent->Release();
        }
    }
    bool Transacted() const { return (m_mode & STGM_TRANSACTED) != 0; }

    // True while this element is the one of that name in the working tree.
    bool Holds(const NodePtr& n) const {
        auto it = m_work->children.find(n->name);
        return it != m_work->children.end() && it->second == n;
    }
    bool Reverted() const { return m_parent && (m_parent->Reverted() || !m_parent->Holds(m_base)); }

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

    NodePtr Find(const Name& name) {
        auto it = m_work->children.find(name);
        return it == m_work->children.end() ? nullptr : it->second;
    }
    // Makes a new element in place of any old one when STGM_CREATE is given.
    HRESULT Make(const char* narrow, DWORD mode, uint8_t type, NodePtr& out) {
        if (Reverted()) return STG_E_REVERTED;
        Name name = Element(narrow);
        if (name.empty()) return STG_E_INVALIDNAME;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        if (NodePtr old = Find(name)) {
            if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
            if (old->opens) return STG_E_ACCESSDENIED;
            m_work->children.erase(name);
        }
        auto n = std::make_shared<Node>();
        n->name = name;
        n->type = type;
        n->ctime = n->mtime = Now();
        m_work->children.emplace(name, n);
        out = n;
        return S_OK;
    }
    HRESULT Get(const char* narrow, uint8_t type, NodePtr& out) {
        if (Reverted()) return STG_E_REVERTED;
        Name name = Element(narrow);
        if (name.empty()) return STG_E_INVALIDNAME;
        NodePtr n = Find(name);
        if (!n || n->type != type) return STG_E_FILENOTFOUND;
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
        // Deeper storages would make a file that does not open again.
        if (m_level >= cfb::kMaxNesting) return STG_E_INSUFFICIENTMEMORY;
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
    HRESULT CopyTo(DWORD, const IID*, SNB, IStorage* dest) override {
        if (Reverted()) return STG_E_REVERTED;
        if (!dest) return STG_E_INVALIDPOINTER;
        if (dest == this) return STG_E_ACCESSDENIED;
        dest->SetClass(m_work->clsid);
        for (auto& [key, child] : m_work->children) {
            std::string name = cfb::ToNarrow(child->name);
            HRESULT hr = MoveElementTo(name.c_str(), dest, name.c_str(), STGMOVE_COPY);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }
    HRESULT MoveElementTo(const char* name, IStorage* dest, const char* newName,
                          DWORD flags) override {
        if (Reverted()) return STG_E_REVERTED;
        Name from = Element(name), to = Element(newName);
        if (!dest || from.empty() || to.empty()) return STG_E_INVALIDPARAMETER;
        NodePtr n = Find(from);
        if (!n) return STG_E_FILENOTFOUND;
        // Made anew in its own place, the element would be lost.
        if (dest == this && cfb::CompareNames(from, to) == 0) return STG_E_ACCESSDENIED;
        HRESULT hr;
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
        if (SUCCEEDED(hr) && flags == STGMOVE_MOVE) hr = DestroyElement(name);
        return hr;
    }
    HRESULT Commit(DWORD) override {
        if (Reverted()) return STG_E_REVERTED;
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
        if (Reverted()) return STG_E_REVERTED;
        if (Transacted()) m_work = cfb::DeepCopy(*m_base);
        return S_OK;
    }
    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (Reverted()) return STG_E_REVERTED;
        std::vector<NodePtr> items;
        for (auto& [key, child] : m_work->children)
            items.push_back(child);
        *out = new Enum(std::move(items));
        return S_OK;
    }
    HRESULT DestroyElement(const char* narrow) override {
        if (Reverted()) return STG_E_REVERTED;
        Name name = Element(narrow);
        if (name.empty()) return STG_E_INVALIDNAME;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        auto it = m_work->children.find(name);
        if (it == m_work->children.end()) return STG_E_FILENOTFOUND;
        if (it->second->opens) return STG_E_ACCESSDENIED;
        m_work->children.erase(it);
        return S_OK;
    }
    HRESULT RenameElement(const char* oldNarrow, const char* newNarrow) override {
        if (Reverted()) return STG_E_REVERTED;
        Name oldName = Element(oldNarrow), newName = Element(newNarrow);
        if (oldName.empty() || newName.empty()) return STG_E_INVALIDNAME;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        auto it = m_work->children.find(oldName);
        if (it == m_work->children.end()) return STG_E_FILENOTFOUND;
        if (it->second->opens) return STG_E_ACCESSDENIED;
        if (Find(newName)) return STG_E_FILEALREADYEXISTS;
        NodePtr n = it->second;
        m_work->children.erase(it);
        n->name = newName;
        m_work->children.emplace(newName, n);
        return S_OK;
    }
    HRESULT SetElementTimes(const char* name, const FILETIME* c, const FILETIME*,
                            const FILETIME* m) override {
        if (Reverted()) return STG_E_REVERTED;
        NodePtr n = name ? Find(Element(name)) : m_work;
        if (!n) return STG_E_FILENOTFOUND;
        if (c) n->ctime = *c;
        if (m) n->mtime = *m;
        return S_OK;
    }
    HRESULT SetClass(REFCLSID clsid) override {
        if (Reverted()) return STG_E_REVERTED;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        m_work->clsid = clsid;
        return S_OK;
    }
    HRESULT SetStateBits(DWORD bits, DWORD mask) override {
        if (Reverted()) return STG_E_REVERTED;
        if (!Writable(m_mode)) return STG_E_ACCESSDENIED;
        m_work->stateBits = (m_work->stateBits & ~mask) | (bits & mask);
        return S_OK;
    }
    HRESULT Stat(STATSTG* st, DWORD flag) override {
        if (!st) return STG_E_INVALIDPOINTER;
        if (Reverted()) return STG_E_REVERTED;
        FillStat(st, *m_work, m_mode, flag, m_lockBytes ? &m_name : nullptr);
        return S_OK;
    }

    NodePtr m_base, m_work;
    Storage* m_parent = nullptr;
    ILockBytes* m_lockBytes = nullptr;
    DWORD m_mode;
    int m_level = 0;    // storages above this one
    std::string m_name; // the root's
};

Stream::Stream(NodePtr node, Storage* owner, DWORD mode)
    : Unknown(IID_IStream), m_node(std::move(node)), m_owner(owner), m_mode(mode) {
    m_owner->AddRef();
    m_node->opens++;
}
Stream::~Stream() {
    m_node->opens--;
    m_owner->Release();
}
bool Stream::Reverted() const { return m_owner->Reverted() || !m_owner->Holds(m_node); }

} // namespace

HRESULT MakeRootStorage(ILockBytes* lockBytes, NodePtr tree, DWORD grfMode, bool writeNow,
                        const std::string& name, IStorage** out) {
    auto* s = new Storage(std::move(tree), lockBytes, grfMode, name);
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
