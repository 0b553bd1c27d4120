// A small in-process OLE server the tests embed: objects that keep a text,
// save it in a "Contents" stream, draw nothing, take CF_TEXT, tell their
// advise sinks what happens, and count their references so that a test can
// see none leak.  And a data source that offers such an object to paste.
#pragma once

#include <ole2.h>
#include <ole2/regdb.h>
#include <ole2ui.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace oletest {

class InPlaceObject;
// The same value is spelled out as a string where Register writes the registry, and in tests that
// rename the class. The two forms must be changed together.
const CLSID kServerClass = {0x5EB0F00D, 0x0001, 0x0002, {0x80, 1, 2, 3, 4, 5, 6, 7}};

// State shared by all server objects: some fields record what was done to them, others set how
// they answer. A test reads and writes it through Log(), and ServerFactory::Register puts
// everything back to these defaults, so settings belong after that call.
struct ServerLog {
    // One list for all objects, in the order of the calls. An entry doesn't say which object it
    // came from, so tests clear the list just before the step they check.
    std::vector<std::string> calls;
    // Raised by the constructor of ServerObject and lowered by its destructor. Resetting the log
    // while an object is alive would let the count fall below 0 later.
    int live = 0;   // objects alive
    DWORD misc = 0; // what GetMiscStatus answers
    // Returned by IOleObject::Update after the call has been noted, so a failing update still
    // shows in the list.
    HRESULT updateResult = S_OK;
    // In HIMETRIC, 2540 to the inch: at 96 pixels per inch this is 96 by 48 pixels.
    SIZEL extent = {2540, 1270}; // 1 by 0.5 inch
    // One flag for all objects: Run sets it and Close clears it. DoVerb leaves it alone, so a
    // "Run" in the list comes from an explicit call.
    bool running = false;
    // Answers the short form of the user type; the full form stays fixed.
    std::string shortType = "Test Server Sheet";
    RECTL drawn = {0, 0, 0, 0};           // the bounds of the last Draw
    int drawMode = 0;                     // and the context's mapping mode then
    IOleInPlaceObject* inPlace = nullptr; // what the objects answer for in-place work
    bool isLink = false;                  // the objects answer IOleLink
    std::string picture;                  // offered as CF_METAFILEPICT when not empty
    // A width of 0 counts as not set and hides IViewObject2; the height isn't looked at.
    SIZEL viewExtent = {0, 0};            // answered through IViewObject2 when set
    bool noFiles = false;                 // the objects answer no IPersistFile
    std::string package;                  // offered as "Package" when not empty
    bool redPictures = false;             // documents and items show a recorded red box
};
// A metafile that fills its whole window (4 x 2 units) with red.
inline std::string RedBox() {
    HDC mdc = CreateMetaFile(nullptr);
    // Origin and extent are recorded with the picture, so the 4 x 2 units stretch to whatever
    // viewport it is played into.
    SetWindowOrg(mdc, 0, 0);
    SetWindowExt(mdc, 4, 2);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(mdc, red);
    PatBlt(mdc, 0, 0, 4, 2, PATCOPY);
    // A brush must not be deleted while it is selected, so another one takes its place first.
    SelectObject(mdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    // Closing ends the metafile context; from here on only the metafile handle is valid.
    HMETAFILE mf = CloseMetaFile(mdc);
    // The first call has no buffer and just returns the size; the second fills the string made to
    // that size. The bytes are a copy, so the metafile itself can be deleted.
    std::string bytes(GetMetaFileBitsEx(mf, 0, nullptr), '\0');
    GetMetaFileBitsEx(mf, UINT(bytes.size()), bytes.data());
    DeleteMetaFile(mf);
    return bytes;
}

// The static inside an inline function is one object for the whole program, so every test source
// that includes this header sees the same log.
inline ServerLog& Log() {
    static ServerLog log;
    return log;
}

// Reads a whole stream into out, leaving out its first skip bytes. If the stream can't be opened,
// out keeps its old content, and the caller can try another name.
inline HRESULT ReadContents(LPSTORAGE stg, const char* name, std::string& out, DWORD skip = 0) {
    LPSTREAM s = nullptr;
    HRESULT hr = stg->OpenStream(name, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s);
    if (FAILED(hr)) return hr;
    out.clear();
    char buf[256];
    DWORD got = 0;
    // The skipped bytes are read into the buffer and thrown away, so skip must not exceed its 256
    // bytes. Load passes 4 to step over a size field.
    if (skip) s->Read(buf, skip, &got);
    // The end of the stream shows as a read of 0 bytes. A failed read ends the loop too, and what
    // was read so far is kept.
    while (SUCCEEDED(s->Read(buf, sizeof buf, &got)) && got)
        out.append(buf, got);
    s->Release();
    return S_OK;
}

// An enumerator over a fixed list (of formats, of cache entries).
template <class Enum, class Item, const IID& kIid> class ListEnum final : public Enum {
public:
    // Keeps its own copy of the list, so entries added to or taken from the source later don't
    // disturb a walk under way.
    explicit ListEnum(std::vector<Item> list) : m_list(std::move(list)) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == kIid) {
            *ppv = this;
            ++m_refs;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }
    // Copies up to celt items and moves on past them. With 2 items left and 3 asked for, it copies
    // 2, sets fetched to 2 and returns S_FALSE. A null fetched is accepted.
    HRESULT Next(DWORD celt, Item* out, DWORD* fetched) override {
        DWORD n = 0;
        while (n < celt && m_at < m_list.size())
            out[n++] = m_list[m_at++];
        if (fetched) *fetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(DWORD n) override {
        // The position may pass the end: with 2 items, Skip(3) leaves it at 3 and returns S_FALSE.
        // Next then finds nothing, and Reset makes the list usable again.
        m_at += n;
        return m_at <= m_list.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_at = 0;
        return S_OK;
    }
    HRESULT Clone(Enum** out) override {
        *out = new ListEnum(m_list);
        return S_OK;
    }

private:
    // Starts at 1 for the caller that receives the new enumerator.
    DWORD m_refs = 1;
    size_t m_at = 0;
    std::vector<Item> m_list;
};
using FormatList = ListEnum<IEnumFORMATETC, FORMATETC, IID_IEnumFORMATETC>;
using CacheList = ListEnum<IEnumSTATDATA, STATDATA, IID_IEnumSTATDATA>;

// One class plays several parts: an embedded object, a document loaded from a file, an item of
// such a document, and a link. Which interfaces it admits to depends on the log's settings and on
// whether it has a file. All parts share one reference count and one text.
class ServerObject final : public IOleObject,
                           public IPersistStorage,
                           public IDataObject,
                           public IViewObject2,
                           public IPersistFile,
                           public IOleItemContainer,
                           public IRunnableObject,
                           public IOleLink {
public:
    std::string text;
    // The first reference belongs to whoever creates the object; code that hands out an interface
    // releases it afterwards.
    LONG refs = 1;
    // The site and both sinks are counted references, taken when they are set and dropped on
    // replacement or at the last Release.
    LPOLECLIENTSITE site = nullptr;
    LPADVISESINK sink = nullptr, viewSink = nullptr;

    ServerObject() { ++Log().live; }
    ~ServerObject() {
        --Log().live;
        // An item holds a reference on its document, while the document lists its items without
        // counting them; counting both ways would keep both alive for good. The item leaves the
        // list first, because releasing the document may destroy that list.
        if (doc) {
            auto& list = doc->items;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            doc->Release();
        }
    }
    void Note(const std::string& s) { Log().calls.push_back(s); }

    // The casts matter, since each base has its own part of the object and ppv takes an untyped
    // pointer. IUnknown is answered with the IOleObject part each time, so comparing identities
    // works. The in-place object is a separate one that counts its own references, hence that
    // branch returns before the count here is raised.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IPersistStorage || riid == IID_IPersist)
            *ppv = static_cast<IPersistStorage*>(this);
        else if (riid == IID_IDataObject)
            *ppv = static_cast<IDataObject*>(this);
        else if (riid == IID_IPersistFile && !Log().noFiles)
            *ppv = static_cast<IPersistFile*>(this);
        else if ((riid == IID_IOleItemContainer || riid == IID_IOleContainer ||
                  riid == IID_IParseDisplayName) &&
                 !file.empty())
            *ppv = static_cast<IOleItemContainer*>(this);
        else if (riid == IID_IViewObject)
            *ppv = static_cast<IViewObject*>(this);
        else if (riid == IID_IViewObject2 && Log().viewExtent.cx)
            *ppv = static_cast<IViewObject2*>(this);
        else if (riid == IID_IOleCache)
            *ppv = static_cast<IOleCache*>(&cachePart);
        else if (riid == IID_IRunnableObject)
            *ppv = static_cast<IRunnableObject*>(this);
        else if (riid == IID_IOleLink && Log().isLink)
            *ppv = static_cast<IOleLink*>(this);
        else if (riid == IID_IOleInPlaceObject && Log().inPlace)
            return Log().inPlace->QueryInterface(riid, ppv);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        ++refs;
        return S_OK;
    }
    DWORD AddRef() override { return DWORD(++refs); }
    DWORD Release() override {
        LONG r = --refs;
        if (r == 0) {
            // The destructor doesn't release these, so they have to go before the delete.
            if (site) site->Release();
            if (sink) sink->Release();
            if (viewSink) viewSink->Release();
            delete this;
        }
        return DWORD(r);
    }

    // IOleObject
    HRESULT SetClientSite(LPOLECLIENTSITE s) override {
        Note(s ? "SetClientSite" : "SetClientSite null");
        // The new site is counted before the old one is released, so setting the same site again
        // can't destroy it. A null site just drops the old one.
        if (s) s->AddRef();
        if (site) site->Release();
        site = s;
        return S_OK;
    }
    HRESULT GetClientSite(LPOLECLIENTSITE* out) override {
        *out = site;
        // The caller gets a reference of its own and must release it.
        if (site) site->AddRef();
        return S_OK;
    }
    HRESULT SetHostNames(LPCSTR app, LPCSTR obj) override {
        Note(std::string("SetHostNames ") + app + " " + obj);
        return S_OK;
    }
    HRESULT Close(DWORD opt) override {
        Note("Close " + std::to_string(opt));
        // The flag is cleared before the sink is told, so a sink that asks during OnClose finds
        // the object stopped. The option is only logged; nothing is saved here.
        Log().running = false;
        if (sink) sink->OnClose();
        return S_OK;
    }
    HRESULT SetMoniker(DWORD which, LPMONIKER) override {
        Note("SetMoniker " + std::to_string(which));
        return S_OK;
    }
    HRESULT GetMoniker(DWORD, DWORD, LPMONIKER* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT InitFromData(LPDATAOBJECT, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(DWORD, LPDATAOBJECT* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DoVerb(LONG verb, MSG*, LPOLECLIENTSITE s, LONG, HWND, LPCRECT r) override {
        // The rectangle must not be null. "site" means the caller passed the same site as it had
        // set before, so a primary verb on a 192 by 96 area gives "DoVerb 0 site 192x96".
        Note("DoVerb " + std::to_string(verb) + " " + (s == site ? "site" : "other") + " " +
             std::to_string(r->right - r->left) + "x" + std::to_string(r->bottom - r->top));
        return S_OK;
    }
    HRESULT EnumVerbs(LPENUMOLEVERB* out) override {
        *out = nullptr;
        return OLEOBJ_E_NOVERBS;
    }
    HRESULT Update() override {
        Note("Update");
        return Log().updateResult;
    }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID* c) override {
        *c = kServerClass;
        return S_OK;
    }
    HRESULT GetUserType(DWORD form, char** out) override {
        // The application's name and the short type can be told apart, which lets a test see which
        // of them a host fell back on. Any form other than these two gives the full name.
        std::string t = form == USERCLASSTYPE_APPNAME ? "Server"
                        : form == USERCLASSTYPE_SHORT ? Log().shortType
                                                      : "Test Server Sheet";
        *out = OleStdCopyString(const_cast<LPSTR>(t.c_str()), nullptr);
        return S_OK;
    }
    HRESULT SetExtent(DWORD, LPSIZEL s) override {
        // The size is logged but not kept: GetExtent goes on answering the log's extent until a
        // test changes it.
        Note("SetExtent " + std::to_string(s->cx) + " " + std::to_string(s->cy));
        return S_OK;
    }
    HRESULT GetExtent(DWORD, LPSIZEL s) override {
        *s = Log().extent;
        return S_OK;
    }
    // Holds one sink at a time. A second call replaces the first sink, and the connection number
    // is 7 either way.
    HRESULT Advise(LPADVISESINK s, DWORD* conn) override {
        Note("Advise");
        if (s) s->AddRef();
        if (sink) sink->Release();
        sink = s;
        *conn = 7;
        return S_OK;
    }
    HRESULT Unadvise(DWORD conn) override {
        Note("Unadvise " + std::to_string(conn));
        if (sink) sink->Release();
        sink = nullptr;
        return S_OK;
    }
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(DWORD, DWORD* misc) override {
        *misc = Log().misc;
        return S_OK;
    }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage
    HRESULT GetClassID(LPCLSID c) override {
        *c = kServerClass;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(LPSTORAGE) override {
        // Nothing is written to the new storage; it gets its "Contents" stream at the first Save.
        Note("InitNew");
        return S_OK;
    }
    HRESULT Load(LPSTORAGE stg) override {
        Note("Load");
        // A failed open leaves the old text in place, so the next name can be tried. An object
        // that is loaded a second time needs the clear at the end for the same reason.
        if (SUCCEEDED(ReadContents(stg, "Contents", text))) return S_OK;
        // An object converted from OLE 1: its native data after a size.
        if (SUCCEEDED(ReadContents(stg, "\1Ole10Native", text, 4))) return S_OK;
        text.clear(); // never saved: empty
        return S_OK;
    }
    HRESULT Save(LPSTORAGE stg, BOOL same) override {
        Note("Save " + std::to_string(same));
        LPSTREAM s = nullptr;
        // STGM_CREATE replaces an earlier stream, so a shorter text leaves no tail of a longer
        // one. The class isn't written here; that is up to the caller.
        HRESULT hr = stg->CreateStream(
            "Contents", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s);
        if (FAILED(hr)) return hr;
        DWORD put;
        s->Write(text.data(), DWORD(text.size()), &put);
        s->Release();
        return S_OK;
    }
    // The storage isn't kept between calls, so there is nothing to take up again here or to let go
    // of in HandsOffStorage.
    HRESULT SaveCompleted(LPSTORAGE) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    // IPersistFile: a document is a text file, its text the object's.
    std::string file;
    // Having a file is what turns the object into a document: it then answers as an item container
    // and shows its text as a picture. The name is set after the reading, so a file that can't be
    // opened leaves both name and text as they were.
    HRESULT Load(LPCSTR name, DWORD) override {
        Note(std::string("Load ") + name);
        OFSTRUCT of;
        HFILE hf = OpenFile(name, &of, OF_READ);
        if (hf == HFILE_ERROR) return STG_E_FILENOTFOUND;
        text.clear();
        char buf[256];
        UINT got;
        // An error comes back as HFILE_ERROR, which is a large positive number once unsigned, so
        // testing for more than 0 wouldn't stop the loop.
        while ((got = _lread(hf, buf, sizeof buf)) > 0 && got != UINT(HFILE_ERROR))
            text.append(buf, got);
        _lclose(hf);
        file = name;
        return S_OK;
    }
    // A null name means the object's own file and is logged as "(own)". The new name is kept only
    // if remember is set and the file could be created; an export therefore leaves the object
    // where it was.
    HRESULT Save(LPCSTR name, BOOL remember) override {
        Note(std::string("Save ") + (name ? name : "(own)") + " " + std::to_string(remember));
        std::string to = name ? name : file;
        OFSTRUCT of;
        HFILE hf = OpenFile(to.c_str(), &of, OF_CREATE | OF_WRITE);
        if (hf == HFILE_ERROR) return STG_E_CANTSAVE;
        _lwrite(hf, text.data(), UINT(text.size()));
        _lclose(hf);
        if (remember) file = to;
        return S_OK;
    }
    HRESULT SaveCompleted(LPCSTR) override { return S_OK; }
    HRESULT GetCurFile(LPSTR* out) override {
        *out = OleStdCopyString(const_cast<LPSTR>(file.c_str()), nullptr);
        // An object without a file still gives a string, an empty one, and S_FALSE tells the
        // difference.
        return file.empty() ? S_FALSE : S_OK;
    }

    // IOleItemContainer: a document's items are its lines "name=value".
    ServerObject* doc = nullptr; // the document of an item
    // Empty except in an object handed out by GetObject.
    std::string item;
    // Pointers that aren't counted; each item takes itself out when it is destroyed.
    std::vector<ServerObject*> items; // the document's items handed out
    // 0 while the document isn't in the running object table.
    DWORD rotCookie = 0;
    // Finds the first line that begins with the name and "=". In "a=1\nb=22\n", looking for "b"
    // passes the first line, goes on at 4 and gives the value "22" and the position 4. The "=" is
    // part of the comparison, so "a" doesn't match a line "ab=1". Either result pointer may be
    // null.
    bool Value(const std::string& name, std::string* value = nullptr, size_t* at = nullptr) {
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            // A last line without a line break ends with the text.
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(pos, end - pos);
            if (line.compare(0, name.size() + 1, name + "=") == 0) {
                if (value) *value = line.substr(name.size() + 1);
                if (at) *at = pos;
                return true;
            }
            pos = end + 1;
        }
        return false;
    }
    HRESULT ParseDisplayName(LPBC, LPSTR, DWORD*, LPMONIKER* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT EnumObjects(DWORD, LPENUMUNKNOWN* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT LockContainer(BOOL) override { return S_OK; }
    // Makes a new object on each call, even for a name already handed out. The item gets a copy of
    // the value, which SetItem renews later. A name not in the text gives MK_E_NOOBJECT and leaves
    // no log entry.
    HRESULT GetObject(LPSTR name, DWORD, LPBC, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        std::string value;
        if (!Value(name, &value)) return MK_E_NOOBJECT;
        Note(std::string("GetObject ") + name);
        auto* obj = new ServerObject;
        obj->doc = this;
        // This reference belongs to the item, which gives it back in its destructor.
        AddRef();
        obj->item = name;
        obj->text = value;
        items.push_back(obj);
        HRESULT hr = obj->QueryInterface(riid, ppv);
        // Drops the creator's reference, so the caller's is the one left. If the interface was
        // refused, this destroys the item, which also takes it off the list again.
        obj->Release();
        return hr;
    }
    HRESULT GetObjectStorage(LPSTR, LPBC, REFIID, void** ppv) override {
        *ppv = nullptr;
        return MK_E_NOSTORAGE;
    }
    HRESULT IsRunning(LPSTR name) override { return Value(name) ? S_OK : MK_E_NOOBJECT; }

    // As the user edits a document open in the server: the item changes,
    // the document is saved, and the items handed out tell their sinks.
    void SetItem(const std::string& name, const std::string& value) {
        size_t at = 0;
        // Replaces the line up to its line break, which stays: in "a=1\nb=22\n", setting "a" to
        // "5" swaps the 3 characters at 0 for "a=5".
        if (Value(name, nullptr, &at)) {
            size_t end = text.find('\n', at);
            text.replace(at, end == std::string::npos ? std::string::npos : end - at,
                         name + "=" + value);
        } else {
            text += name + "=" + value + "\n";
        }
        // The cast picks the file version of Save, as a bare null would fit the storage version
        // too. Saving comes before the notices below, so whoever reacts to them by reading the
        // file finds the new text.
        Save(static_cast<LPCSTR>(nullptr), FALSE);
        // The table learns of the change (finer than the file's own time).
        if (rotCookie) {
            auto t = std::chrono::system_clock::now().time_since_epoch();
            // Nanoseconds divided by 100 give the 100-nanosecond steps a FILETIME counts in. They
            // are then split into its low and high 32 bits.
            uint64_t ticks =
                uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(t).count()) / 100;
            FILETIME ft = {DWORD(ticks), DWORD(ticks >> 32)};
            LPRUNNINGOBJECTTABLE rot = nullptr;
            GetRunningObjectTable(0, &rot);
            rot->NoteChangeTime(rotCookie, &ft);
        }
        // Walks a copy, since a sink that gets or releases an item during its notice changes the
        // list itself.
        std::vector<ServerObject*> now = items;
        for (ServerObject* i : now)
            if (i->item == name) {
                // The text changes before the sinks hear of it, so one that fetches the data at
                // once gets the new value.
                i->text = value;
                if (i->viewSink) i->viewSink->OnViewChange(DVASPECT_CONTENT, -1);
                if (i->sink) i->sink->OnSave();
            }
    }
    // A document the user opened in the server: running, so links find it.
    static ServerObject* OpenDocument(const std::string& path) {
        auto* d = new ServerObject;
        // A file that can't be read gives null, and nothing is entered in the table. Otherwise the
        // caller owns the reference and gives it back through CloseDocument.
        if (FAILED(d->Load(path.c_str(), 0))) {
            d->Release();
            return nullptr;
        }
        LPMONIKER mk = nullptr;
        CreateFileMoniker(path.c_str(), &mk);
        LPRUNNINGOBJECTTABLE rot = nullptr;
        GetRunningObjectTable(0, &rot);
        // Flags of 0 make a weak registration: the table doesn't keep the document alive. The cast
        // names one base, because several of them lead to IUnknown.
        rot->Register(0, static_cast<IOleObject*>(d), mk, &d->rotCookie);
        mk->Release();
        return d;
    }
    void CloseDocument() {
        LPRUNNINGOBJECTTABLE rot = nullptr;
        GetRunningObjectTable(0, &rot);
        // The entry is revoked before the reference is dropped, while the object surely exists.
        // Items still held by others keep the document alive after this, but links no longer find
        // it in the table.
        if (rotCookie) rot->Revoke(rotCookie);
        rotCookie = 0;
        Release();
    }

    // IDataObject: takes CF_TEXT.  Documents and their items show their text.
    std::string PictureBytes() {
        // The red box is for documents and items only. A plain embedded object gives the log's
        // picture, and an empty one means that it offers none.
        if (Log().redPictures && (!item.empty() || !file.empty())) return RedBox();
        // An item whose value is "22" shows as "PIC 22", so a test can read from the picture which
        // text it was made from.
        return !item.empty() || !file.empty() ? "PIC " + text : Log().picture;
    }
    bool Picture(LPFORMATETC fe) {
        return !PictureBytes().empty() && fe->cfFormat == CF_METAFILEPICT &&
               (fe->tymed & TYMED_MFPICT);
    }
    // The number of a registered format is settled at run time, but the same name gives the same
    // number each time.
    static CLIPFORMAT PackageFormat() { return CLIPFORMAT(RegisterClipboardFormat("Package")); }
    // Each format is copied into a new block. With pUnkForRelease null, releasing the medium frees
    // that block, so the caller owns it and later changes to the text don't reach it.
    HRESULT GetData(LPFORMATETC fe, LPSTGMEDIUM m) override {
        if (!Log().package.empty() && fe->cfFormat == PackageFormat() &&
            (fe->tymed & TYMED_HGLOBAL)) {
            const std::string& p = Log().package;
            m->tymed = TYMED_HGLOBAL;
            m->hGlobal = GlobalAlloc(GMEM_MOVEABLE, DWORD(p.size()));
            std::memcpy(GlobalLock(m->hGlobal), p.data(), p.size());
            GlobalUnlock(m->hGlobal);
            m->pUnkForRelease = nullptr;
            return S_OK;
        }
        if (fe->cfFormat == CF_TEXT && (fe->tymed & TYMED_HGLOBAL)) {
            m->tymed = TYMED_HGLOBAL;
            // One byte more than the text, for the closing zero that CF_TEXT requires. The package
            // and the picture are copied at their bare size.
            m->hGlobal = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
            std::memcpy(GlobalLock(m->hGlobal), text.c_str(), text.size() + 1);
            GlobalUnlock(m->hGlobal);
            m->pUnkForRelease = nullptr;
            return S_OK;
        }
        if (!Picture(fe)) return DV_E_FORMATETC;
        const std::string pic = PictureBytes();
        m->tymed = TYMED_MFPICT;
        m->hGlobal = GlobalAlloc(GMEM_MOVEABLE, DWORD(pic.size()));
        std::memcpy(GlobalLock(m->hGlobal), pic.data(), pic.size());
        GlobalUnlock(m->hGlobal);
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(LPFORMATETC, LPSTGMEDIUM) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(LPFORMATETC fe) override {
        return Picture(fe) || (fe->cfFormat == CF_TEXT && (fe->tymed & TYMED_HGLOBAL))
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC) override { return E_NOTIMPL; }
    HRESULT SetData(LPFORMATETC fe, LPSTGMEDIUM m, BOOL release) override {
        if (fe->cfFormat != CF_TEXT || m->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
        const char* p = static_cast<const char*>(GlobalLock(m->hGlobal));
        // The text ends at the first zero or at the end of the block, whichever comes first, so a
        // block without a zero isn't read past its end.
        text.assign(p, strnlen(p, GlobalSize(m->hGlobal)));
        GlobalUnlock(m->hGlobal);
        // Logs the size of the block, which may be larger than the text. It must be asked for
        // before the block is freed.
        Note("SetData " + std::to_string(GlobalSize(m->hGlobal)));
        // With release set, the block belongs to the object once it is accepted. Data refused
        // above stays the caller's.
        if (release) GlobalFree(m->hGlobal);
        return S_OK;
    }
    HRESULT EnumFormatEtc(DWORD dir, IEnumFORMATETC** out) override {
        std::vector<FORMATETC> list = {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
        // Setting accepts plain text alone, so the package and the picture are listed just for
        // getting.
        if (dir == DATADIR_GET && !Log().package.empty())
            list.push_back({PackageFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        if (dir == DATADIR_GET && !PictureBytes().empty())
            list.push_back({CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT});
        *out = new FormatList(list);
        return S_OK;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, LPADVISESINK, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    // IViewObject
    HRESULT Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, LPCRECTL bounds, LPCRECTL,
                 BOOL(FAR PASCAL*)(DWORD), DWORD) override {
        Note("Draw");
        // The rectangle is copied, as the pointer is good only during the call. The mapping mode
        // is read now because the host restores its context afterwards.
        Log().drawn = *bounds;
        Log().drawMode = GetMapMode(hdc);
        return S_OK;
    }
    HRESULT GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT SetAdvise(DWORD aspects, DWORD, LPADVISESINK s) override {
        Note("SetAdvise " + std::to_string(aspects) + (s ? " sink" : " none"));
        // Counted before the old sink is released, as with the client site. A null sink ends the
        // notices.
        if (s) s->AddRef();
        if (viewSink) viewSink->Release();
        viewSink = s;
        return S_OK;
    }
    HRESULT GetAdvise(DWORD*, DWORD*, LPADVISESINK*) override { return E_NOTIMPL; }
    // The extent of IViewObject2, told from IOleObject's by its parameters. Hosts reach it once
    // viewExtent is set, as the interface is refused before.
    HRESULT GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL s) override {
        *s = Log().viewExtent;
        return S_OK;
    }

    // IOleCache (apart: its SetData is not the data object's): the entries
    // asked for, one per format and aspect.
    std::vector<STATDATA> cache;
    // Hands every IUnknown call to its owner, so it counts as part of the same object. It is a
    // member of the owner and is destroyed with it.
    struct CachePart final : IOleCache {
        // Not counted: a reference to the object that contains it would keep that object from ever
        // being destroyed.
        ServerObject* o;
        DWORD nextConn = 1;
        explicit CachePart(ServerObject* owner) : o(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override {
            return o->QueryInterface(riid, ppv);
        }
        DWORD AddRef() override { return o->AddRef(); }
        DWORD Release() override { return o->Release(); }
        // Asking again for the same format and aspect gives the first connection and
        // CACHE_S_SAMECACHE, which is a success code, and adds neither an entry nor a log line.
        // The same format under another aspect is a new entry.
        HRESULT Cache(LPFORMATETC fe, DWORD advf, DWORD* conn) override {
            for (const STATDATA& sd : o->cache)
                if (sd.formatetc.cfFormat == fe->cfFormat &&
                    sd.formatetc.dwAspect == fe->dwAspect) {
                    *conn = sd.dwConnection;
                    return CACHE_S_SAMECACHE;
                }
            o->Note("Cache " + std::to_string(fe->cfFormat) + " " + std::to_string(fe->dwAspect));
            *conn = nextConn++;
            o->cache.push_back({*fe, advf, nullptr, *conn});
            return S_OK;
        }
        HRESULT Uncache(DWORD conn) override {
            for (auto it = o->cache.begin(); it != o->cache.end(); ++it)
                if (it->dwConnection == conn) {
                    // Erasing makes the iterator invalid, so the loop is left at once.
                    o->cache.erase(it);
                    return S_OK;
                }
            return OLE_E_NOCONNECTION;
        }
        HRESULT EnumCache(IEnumSTATDATA** out) override {
            *out = new CacheList(o->cache);
            return S_OK;
        }
        HRESULT InitCache(LPDATAOBJECT) override { return E_NOTIMPL; }
        HRESULT SetData(LPFORMATETC fe, STGMEDIUM* m, BOOL) override {
            char label[128];
            // The icon arrives as a metafile with its label drawn in. Reading the label back lets
            // a test see which name was used, as in "SetData cache 4 Test Sheet".
            OleUIMetafilePictExtractLabel(m->hGlobal, label, sizeof label, nullptr);
            o->Note("SetData cache " + std::to_string(fe->dwAspect) + " " + label);
            return S_OK;
        }
    } cachePart{this};

    // IRunnableObject
    HRESULT GetRunningClass(LPCLSID c) override {
        *c = kServerClass;
        return S_OK;
    }
    HRESULT Run(LPBC) override {
        Note("Run");
        // Counts for all objects, because IsRunning reads the same flag whichever object is asked.
        Log().running = true;
        return S_OK;
    }
    BOOL IsRunning() override { return Log().running; }
    HRESULT LockRunning(BOOL, BOOL) override { return S_OK; }
    HRESULT SetContainedObject(BOOL f) override {
        Note("SetContainedObject " + std::to_string(f));
        return S_OK;
    }

    // IOleLink
    DWORD updateOptions = OLEUPDATE_ALWAYS;
    // Kept per object and not logged; a test checks it by reading the options back.
    HRESULT SetUpdateOptions(DWORD o) override {
        updateOptions = o;
        return S_OK;
    }
    HRESULT GetUpdateOptions(DWORD* o) override {
        *o = updateOptions;
        return S_OK;
    }
    HRESULT SetSourceMoniker(LPMONIKER, REFCLSID) override { return E_NOTIMPL; }
    HRESULT GetSourceMoniker(LPMONIKER* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT SetSourceDisplayName(LPCSTR) override { return E_NOTIMPL; }
    HRESULT GetSourceDisplayName(LPSTR* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT BindToSource(DWORD, LPBC) override { return E_NOTIMPL; }
    HRESULT BindIfRunning() override {
        Note("BindIfRunning");
        return S_OK;
    }
    HRESULT GetBoundSource(LPUNKNOWN* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT UnbindSource() override { return S_OK; }
    // The link's own update isn't logged, so an "Update" in the list is IOleObject's.
    HRESULT Update(LPBC) override { return S_OK; }
};

// The counts it returns are fixed and it doesn't delete itself. Its owner decides how long it
// lives, and it must exist for as long as the class may be asked for.
class ServerFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return 2; }
    DWORD Release() override { return 1; }
    HRESULT CreateInstance(LPUNKNOWN outer, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        // The objects can't be made part of an outer one.
        if (outer) return E_NOINTERFACE;
        auto* obj = new ServerObject;
        HRESULT hr = obj->QueryInterface(riid, ppv);
        // Leaves the caller's reference as the only one. If the interface was refused, the object
        // is destroyed here and the live count goes back down.
        obj->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

    // Registers the class and its documents' extension, ".TSD", for the
    // test; the reset forgets them.
    void Register() {
        // Wipes both records and settings, so this has to run before a test prepares the log and
        // while no server object is alive.
        Log() = ServerLog();
        DWORD cookie = 0;
        CoRegisterClassObject(kServerClass, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                              &cookie);
        // The extension leads to the name and the name to the class. The lengths leave out the
        // closing zero: 16 for "TestServer.Sheet", 38 for the class with its braces.
        RegSetValue(HKEY_CLASSES_ROOT, ".tsd", REG_SZ, "TestServer.Sheet", 16);
        RegSetValue(HKEY_CLASSES_ROOT, "TestServer.Sheet\\CLSID", REG_SZ,
                    "{5EB0F00D-0001-0002-8001-020304050607}", 38);
    }
};

// Data that offers an object of the server as "Embed Source".
class EmbedSource final : public IDataObject {
public:
    // With a moniker, the source also offers itself as "Link Source".
    explicit EmbedSource(std::string text, LPMONIKER link = nullptr)
        : m_text(std::move(text)), m_link(link) {
        if (m_link) m_link->AddRef();
    }
    ~EmbedSource() {
        if (m_link) m_link->Release();
    }
    // Release lowers this but doesn't delete, so a source can live on the stack, and a test can
    // compare the count with 1 to find a reference left behind.
    LONG refs = 1;
    bool Linkable(LPFORMATETC fe) {
        return m_link && fe->cfFormat == CLIPFORMAT(RegisterClipboardFormat("Link Source")) &&
               (fe->tymed & TYMED_ISTREAM);
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDataObject) {
            *ppv = this;
            ++refs;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return DWORD(++refs); }
    DWORD Release() override { return DWORD(--refs); }
    bool Offered(LPFORMATETC fe) {
        return fe->cfFormat == CLIPFORMAT(RegisterClipboardFormat("Embed Source")) &&
               (fe->tymed & TYMED_ISTORAGE);
    }
    // Gives the link; the embedded object goes through GetDataHere, into a storage the caller
    // provides.
    HRESULT GetData(LPFORMATETC fe, LPSTGMEDIUM m) override {
        if (!Linkable(fe)) return DV_E_FORMATETC;
        LPSTREAM s = nullptr;
        // A handle of 0 lets the stream allocate its own memory, and TRUE frees that memory
        // together with the stream.
        CreateStreamOnHGlobal(0, TRUE, &s);
        IPersistStream* ps = nullptr;
        m_link->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&ps));
        // The moniker comes first in the stream, with its class ahead of it, and the class of the
        // linked object follows. A reader has to take them in this order.
        OleSaveToStream(ps, s);
        ps->Release();
        WriteClassStm(s, kServerClass);
        m->tymed = TYMED_ISTREAM;
        // The stream's first reference passes to the caller with the medium, so it isn't released
        // here.
        m->pstm = s;
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(LPFORMATETC fe, LPSTGMEDIUM m) override {
        // Both the format asked for and the medium passed in must be a storage.
        if (!Offered(fe) || m->tymed != TYMED_ISTORAGE) return DV_E_FORMATETC;
        // The class in the storage tells a loader which server to create, and "Contents" is the
        // stream that ServerObject::Load tries first.
        WriteClassStg(m->pstg, kServerClass);
        LPSTREAM s = nullptr;
        HRESULT hr = m->pstg->CreateStream(
            "Contents", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s);
        if (FAILED(hr)) return hr;
        DWORD put;
        s->Write(m_text.data(), DWORD(m_text.size()), &put);
        s->Release();
        return S_OK;
    }
    HRESULT QueryGetData(LPFORMATETC fe) override {
        return Offered(fe) || Linkable(fe) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC) override { return E_NOTIMPL; }
    HRESULT SetData(LPFORMATETC, LPSTGMEDIUM, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, LPADVISESINK, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::string m_text;
    LPMONIKER m_link;
};

} // namespace oletest

namespace oletest {

// The server's in-place object and active object, as one, recording what
// the container tells it.
class InPlaceObject final : public IOleInPlaceObject, public IOleInPlaceActiveObject {
public:
    // Release doesn't delete the object; the test that makes it owns it and can check the count. A
    // server object answers with it once the log's inPlace points to it.
    LONG refs = 1;
    HWND hwnd = 0;
    RECT pos = {0, 0, 0, 0}, clip = {0, 0, 0, 0};
    std::vector<std::string> calls;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        // IUnknown and IOleWindow are both reached through the first base, so the object shows one
        // identity.
        if (riid == IID_IUnknown || riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else if (riid == IID_IOleInPlaceActiveObject)
            *ppv = static_cast<IOleInPlaceActiveObject*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        ++refs;
        return S_OK;
    }
    DWORD AddRef() override { return DWORD(++refs); }
    DWORD Release() override { return DWORD(--refs); }
    HRESULT GetWindow(HWND* out) override {
        *out = hwnd;
        return S_OK;
    }
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT InPlaceDeactivate() override {
        // Only recorded: the site isn't called back, so a test that needs the container's side of
        // it has to make those calls itself.
        calls.push_back("InPlaceDeactivate");
        return S_OK;
    }
    HRESULT UIDeactivate() override {
        calls.push_back("UIDeactivate");
        return S_OK;
    }
    HRESULT SetObjectRects(LPCRECT p, LPCRECT c) override {
        // Copied, since the caller's rectangles need not outlast the call.
        pos = *p;
        clip = *c;
        calls.push_back("SetObjectRects");
        return S_OK;
    }
    HRESULT ReactivateAndUndo() override {
        calls.push_back("ReactivateAndUndo");
        return S_OK;
    }
    // S_FALSE says the key wasn't used, which leaves it to the container.
    HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
    HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT OnDocWindowActivate(BOOL a) override {
        calls.push_back("OnDocWindowActivate " + std::to_string(a));
        return S_OK;
    }
    HRESULT ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT EnableModeless(BOOL) override { return S_OK; }
};

} // namespace oletest
