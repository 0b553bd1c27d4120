// The sample host's own OLE server, in process: "Tabulon Chart" objects
// that keep lines of "label<TAB>value", take and give them as CF_TEXT, save
// them in a "Contents" stream and draw them as a bar chart.  Chart files
// (".TCH") hold the lines; a chart the user saved to its file is running
// under the file's name, and a chart on a file offers it as "Link Source".  The host embeds one
// chart in its report through Insert Object and links another through Paste Link.
#pragma once

#include <ole2.h>
#include <ole2/regdb.h>
#include <ole2ui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace demochart {

// Has to spell the same class as the text {7AB01A70-1995-0007-8054-4142554C4F4E} that
// Factory::Register writes. The registration database finds the class by that text, while the
// class object, the answers about the class and the link data use this constant.
const CLSID kChartClass = {
    0x7AB01A70, 0x1995, 0x0007, {0x80, 0x54, 0x41, 0x42, 0x55, 0x4C, 0x4F, 0x4E}};

// Objects alive, so that the host can tell none was left behind.
inline int& Live() {
    // A static inside an inline function is one object for the whole program, so all sources that
    // include the header share the count.
    static int live = 0;
    return live;
}

// text_ is the whole content: storage, file and SetData fill it, and Draw parses it afresh on each
// call, so no parsed state can fall out of step. file_ names the chart file, and rotCookie_ is
// nonzero while the chart stands in the running object table. The two are separate: a chart loaded
// from a file has a name but no entry until a Save that remembers the name. The object starts with
// one reference, owned by whoever created it, and deletes itself in Release.
class Chart final : public IOleObject,
                    public IPersistStorage,
                    public IDataObject,
                    public IViewObject2,
                    public IPersistFile,
                    public IRunnableObject {
public:
    Chart() { ++Live(); }
    ~Chart() { --Live(); }

    // The chart as the user edits it in the server: new lines, saved to its
    // file when it has one, and its links told.
    HRESULT SetLines(const std::string& lines) {
        // The new text must be in place first, because both the save and the view's redraw read
        // it.
        text_ = lines;
        // The cast picks the file version of Save, since a bare nullptr would fit the storage
        // version as well. A null name means file_, and FALSE leaves the table entry as it is,
        // though Save still notes the change time if there is one.
        HRESULT hr = file_.empty() ? S_OK : Save(static_cast<LPCSTR>(nullptr), FALSE);
        if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
        // Walks a copy because a sink may call Advise from inside the call, which could move the
        // vector's memory. Slots emptied by Unadvise are null and are skipped.
        std::vector<LPADVISESINK> now = sinks_;
        for (LPADVISESINK s : now)
            if (s) s->OnSave();
        // A failed save is reported only here: the new lines stay in text_ and the sinks have been
        // told anyway.
        return hr;
    }
    // The user closes the chart's file: it is no longer running.
    void CloseFile() {
        // Only the table entry goes. file_ stays, so the chart still offers "Link Source", and a
        // later SetLines writes the file without registering it again.
        if (rotCookie_) {
            LPRUNNINGOBJECTTABLE rot = nullptr;
            if (SUCCEEDED(GetRunningObjectTable(0, &rot))) rot->Revoke(rotCookie_);
            rotCookie_ = 0;
        }
        std::vector<LPADVISESINK> now = sinks_;
        for (LPADVISESINK s : now)
            if (s) s->OnClose();
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        // IUnknown is answered through the IOleObject base every time, because COM compares
        // IUnknown pointers to tell whether two interfaces belong to one object.
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IPersistStorage || riid == IID_IPersist)
            *ppv = static_cast<IPersistStorage*>(this);
        else if (riid == IID_IDataObject)
            *ppv = static_cast<IDataObject*>(this);
        else if (riid == IID_IViewObject || riid == IID_IViewObject2)
            *ppv = static_cast<IViewObject2*>(this);
        else if (riid == IID_IPersistFile)
            *ppv = static_cast<IPersistFile*>(this);
        else if (riid == IID_IRunnableObject)
            *ppv = static_cast<IRunnableObject*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        ++refs_;
        return S_OK;
    }
    DWORD AddRef() override { return DWORD(++refs_); }
    DWORD Release() override {
        // The count is kept in a local because the member no longer exists after delete this.
        LONG r = --refs_;
        if (r == 0) {
            if (site_) site_->Release();
            for (LPADVISESINK s : sinks_)
                if (s) s->Release();
            if (viewSink_) viewSink_->Release();
            delete this;
        }
        return DWORD(r);
    }

    // IOleObject
    HRESULT SetClientSite(LPOLECLIENTSITE s) override {
        // The new site is counted before the old one is released, so passing the same site again
        // cannot drop its last reference in between. Null just clears the site.
        if (s) s->AddRef();
        if (site_) site_->Release();
        site_ = s;
        return S_OK;
    }
    HRESULT GetClientSite(LPOLECLIENTSITE* out) override {
        *out = site_;
        // The caller receives a reference of its own and must release it; with no site the answer
        // is null and still S_OK.
        if (site_) site_->AddRef();
        return S_OK;
    }
    HRESULT SetHostNames(LPCSTR, LPCSTR) override { return S_OK; }
    HRESULT Close(DWORD) override {
        // Affects only the flag that Run sets and IsRunning reports; the running object table
        // entry is left to CloseFile.
        running_ = false;
        std::vector<LPADVISESINK> now = sinks_;
        for (LPADVISESINK s : now)
            if (s) s->OnClose();
        return S_OK;
    }
    HRESULT SetMoniker(DWORD, LPMONIKER) override { return S_OK; }
    HRESULT GetMoniker(DWORD, DWORD, LPMONIKER* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT InitFromData(LPDATAOBJECT, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(DWORD, LPDATAOBJECT* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // Accepts whatever verb it is given and does nothing, so inserting or activating the object
    // opens no window.
    HRESULT DoVerb(LONG, MSG*, LPOLECLIENTSITE, LONG, HWND, LPCRECT) override { return S_OK; }
    HRESULT EnumVerbs(LPENUMOLEVERB* out) override {
        *out = nullptr;
        return OLEOBJ_E_NOVERBS;
    }
    HRESULT Update() override {
        if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
        return S_OK;
    }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID* c) override {
        *c = kChartClass;
        return S_OK;
    }
    HRESULT GetUserType(DWORD form, char** out) override {
        // Forms other than the application name and the short name get the full type name.
        const char* t = form == USERCLASSTYPE_APPNAME ? "Tabulon"
                        : form == USERCLASSTYPE_SHORT ? "Chart"
                                                      : "Tabulon Chart";
        *out = OleStdCopyString(const_cast<LPSTR>(t), nullptr);
        return S_OK;
    }
    HRESULT SetExtent(DWORD, LPSIZEL s) override {
        // Kept only as the size to report: Draw scales to the bounds it is given and never reads
        // extent_.
        extent_ = *s;
        return S_OK;
    }
    HRESULT GetExtent(DWORD, LPSIZEL s) override {
        *s = extent_;
        return S_OK;
    }
    // A chart file may be linked more than once: a sink for each.
    HRESULT Advise(LPADVISESINK s, DWORD* conn) override {
        if (!s || !conn) return E_INVALIDARG;
        s->AddRef();
        // The connection number is the slot's index plus one, so 0 is never a valid number: the
        // third sink gets 3 and sits in sinks_[2].
        sinks_.push_back(s);
        *conn = DWORD(sinks_.size());
        return S_OK;
    }
    HRESULT Unadvise(DWORD conn) override {
        if (!conn || conn > sinks_.size() || !sinks_[conn - 1]) return OLE_E_NOCONNECTION;
        sinks_[conn - 1]->Release();
        // The slot is emptied, not erased, since erasing would shift later sinks and make their
        // connection numbers wrong. The null also makes a second Unadvise with the same number
        // fail with OLE_E_NOCONNECTION.
        sinks_[conn - 1] = nullptr;
        return S_OK;
    }
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(DWORD, DWORD* misc) override {
        *misc = 0;
        return S_OK;
    }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage
    HRESULT GetClassID(LPCLSID c) override {
        *c = kChartClass;
        return S_OK;
    }
    // S_OK here means changed, so a container that asks will save the chart each time.
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(LPSTORAGE) override { return S_OK; }
    HRESULT Load(LPSTORAGE stg) override {
        LPSTREAM s = nullptr;
        // Cleared before the stream is opened, so a storage without "Contents" gives an empty
        // chart and not the previous lines.
        text_.clear();
        if (FAILED(stg->OpenStream("Contents", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s)))
            return S_OK; // never saved: no bars
        char buf[256];
        DWORD got = 0;
        // The stream holds the bare characters with no length or terminator, so reading goes on
        // until a read brings no bytes.
        while (SUCCEEDED(s->Read(buf, sizeof buf, &got)) && got)
            text_.append(buf, got);
        s->Release();
        return S_OK;
    }
    HRESULT Save(LPSTORAGE stg, BOOL) override {
        LPSTREAM s = nullptr;
        // STGM_CREATE replaces an existing stream, so a shorter text leaves no tail of the longer
        // one behind.
        HRESULT hr = stg->CreateStream(
            "Contents", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s);
        if (FAILED(hr)) return hr;
        DWORD put = 0;
        hr = s->Write(text_.data(), DWORD(text_.size()), &put);
        s->Release();
        return hr;
    }
    HRESULT SaveCompleted(LPSTORAGE) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    // IPersistFile: a chart file holds the lines.
    HRESULT Load(LPCSTR name, DWORD) override {
        if (!name) return E_INVALIDARG;
        OFSTRUCT of;
        HFILE hf = OpenFile(name, &of, OF_READ);
        if (hf == HFILE_ERROR) return STG_E_FILENOTFOUND;
        // Gathered in a local so that a read error leaves both the old lines and the old file name
        // untouched.
        std::string text;
        char buf[256];
        UINT got;
        // got is unsigned, so the error value also counts as greater than 0 and needs its own
        // test. After the loop 0 means the end of the file, and the error value is still there to
        // be checked once the file is closed.
        while ((got = _lread(hf, buf, sizeof buf)) > 0 && got != UINT(HFILE_ERROR))
            text.append(buf, got);
        _lclose(hf);
        if (got == UINT(HFILE_ERROR)) return STG_E_READFAULT;
        text_ = text;
        file_ = name;
        return S_OK;
    }
    HRESULT Save(LPCSTR name, BOOL remember) override {
        // A null name saves to the current file; with neither a name nor a file there is nowhere
        // to write.
        std::string to = name ? name : file_;
        if (to.empty()) return E_INVALIDARG;
        OFSTRUCT of;
        HFILE hf = OpenFile(to.c_str(), &of, OF_CREATE | OF_WRITE);
        if (hf == HFILE_ERROR) return STG_E_CANTSAVE;
        UINT put = _lwrite(hf, text_.data(), UINT(text_.size()));
        _lclose(hf);
        if (put != UINT(text_.size())) return STG_E_WRITEFAULT;
        // Without remember the call writes a copy and file_ keeps its name. With it the chart is
        // registered when the name is new or when it has no entry yet, as after Load. This comes
        // before the change time below so that a fresh entry gets one too.
        if (remember && (to != file_ || !rotCookie_)) Running(to);
        if (rotCookie_) {
            // Links ask the table when the file last changed.
            auto t = std::chrono::system_clock::now().time_since_epoch();
            // FILETIME counts in steps of 100 nanoseconds, hence the division: 1,500 ns become 15
            // ticks. The 64-bit count is then split into a low and a high half.
            uint64_t ticks =
                uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(t).count()) / 100;
            FILETIME now = {DWORD(ticks), DWORD(ticks >> 32)};
            LPRUNNINGOBJECTTABLE rot = nullptr;
            if (SUCCEEDED(GetRunningObjectTable(0, &rot))) rot->NoteChangeTime(rotCookie_, &now);
        }
        return S_OK;
    }
    HRESULT SaveCompleted(LPCSTR) override { return S_OK; }
    HRESULT GetCurFile(LPSTR* out) override {
        if (!out) return E_INVALIDARG;
        *out = OleStdCopyString(const_cast<LPSTR>(file_.c_str()), nullptr);
        // A chart without a file still hands out a string, an empty one, and S_FALSE marks the
        // case.
        return file_.empty() ? S_FALSE : S_OK;
    }

    // IDataObject: the lines as CF_TEXT, and as the picture a link keeps
    // (the platform's pictures are their bytes); a chart on a file offers a
    // link to the file.
    static bool IsText(LPFORMATETC fe) {
        return fe->cfFormat == CF_TEXT && (fe->tymed & TYMED_HGLOBAL);
    }
    static bool IsPicture(LPFORMATETC fe) {
        return fe->cfFormat == CF_METAFILEPICT && (fe->tymed & TYMED_MFPICT) &&
               fe->dwAspect == DVASPECT_CONTENT;
    }
    bool IsLinkSource(LPFORMATETC fe) const {
        // RegisterClipboardFormat returns the same number each time for the same name, so asking
        // on every call adds no new format.
        return !file_.empty() &&
               fe->cfFormat == CLIPFORMAT(RegisterClipboardFormat("Link Source")) &&
               (fe->tymed & TYMED_ISTREAM);
    }
    HRESULT LinkSource(LPSTGMEDIUM m) {
        LPMONIKER mk = nullptr;
        HRESULT hr = CreateFileMoniker(file_.c_str(), &mk);
        if (FAILED(hr)) return hr;
        LPSTREAM s = nullptr;
        // With TRUE the stream owns its memory and frees it on the last Release, so no handle
        // needs tracking here.
        hr = CreateStreamOnHGlobal(0, TRUE, &s);
        IPersistStream* ps = nullptr;
        if (SUCCEEDED(hr))
            hr = mk->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&ps));
        // The order is the layout a "Link Source" reader expects: the moniker with its own class
        // first, then the class of the linked object.
        if (SUCCEEDED(hr)) hr = OleSaveToStream(ps, s);
        if (ps) ps->Release();
        mk->Release();
        if (SUCCEEDED(hr)) hr = WriteClassStm(s, kChartClass);
        if (FAILED(hr)) {
            if (s) s->Release();
            return hr;
        }
        m->tymed = TYMED_ISTREAM;
        m->pstm = s;
        // Null means no other object owns the medium: the receiver frees it, and with it the
        // stream.
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetData(LPFORMATETC fe, LPSTGMEDIUM m) override {
        if (!fe || !m) return E_INVALIDARG;
        if (IsLinkSource(fe)) return LinkSource(m);
        if (!IsText(fe) && !IsPicture(fe)) return DV_E_FORMATETC;
        m->tymed = IsText(fe) ? TYMED_HGLOBAL : TYMED_MFPICT;
        // One byte more than the text for the terminating zero, so three characters take four
        // bytes. For a picture request the same bytes go out, marked TYMED_MFPICT.
        m->hGlobal = GlobalAlloc(GMEM_MOVEABLE, DWORD(text_.size() + 1));
        if (!m->hGlobal) return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(m->hGlobal), text_.c_str(), text_.size() + 1);
        GlobalUnlock(m->hGlobal);
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(LPFORMATETC, LPSTGMEDIUM) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(LPFORMATETC fe) override {
        return fe && (IsText(fe) || IsPicture(fe) || IsLinkSource(fe)) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC) override { return E_NOTIMPL; }
    HRESULT SetData(LPFORMATETC fe, LPSTGMEDIUM m, BOOL release) override {
        if (!IsText(fe) || m->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
        const char* p = static_cast<const char*>(GlobalLock(m->hGlobal));
        // GlobalSize bounds the search because the block may be larger than the text or hold no
        // terminating zero.
        text_.assign(p, strnlen(p, GlobalSize(m->hGlobal)));
        GlobalUnlock(m->hGlobal);
        // When release is set the medium belongs to this object once the call succeeds. The
        // refusal above returns before that, leaving it with the caller.
        if (release) GlobalFree(m->hGlobal);
        return S_OK;
    }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, LPADVISESINK, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    // IViewObject2: the bars, each as long as its value against the
    // largest, with its label and value.
    HRESULT Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, LPCRECTL bounds, LPCRECTL,
                 BOOL(FAR PASCAL*)(DWORD), DWORD) override {
        if (!bounds) return E_INVALIDARG;
        struct Bar {
            std::string label;
            double value;
        };
        std::vector<Bar> bars;
        std::istringstream in(text_);
        for (std::string line; std::getline(in, line);) {
            size_t tab = line.find('\t');
            // A line without a tab is no bar. Text after the tab that does not start with a number
            // counts as 0, and anything following the number is ignored.
            if (tab == std::string::npos) continue;
            bars.push_back({line.substr(0, tab), std::strtod(line.c_str() + tab + 1, nullptr)});
        }
        // The bounds may run upwards in the context's mapping: steps keep
        // their sign.
        const LONG x0 = bounds->left, y0 = bounds->top;
        const LONG w = bounds->right - bounds->left, h = bounds->bottom - bounds->top;
        HBRUSH frame = CreateSolidBrush(RGB(245, 245, 235));
        // Ordered by min and max because FillRect wants left below right and top below bottom,
        // whichever way the bounds run.
        RECT all = {int16_t(std::min(x0, bounds->right)), int16_t(std::min(y0, bounds->bottom)),
                    int16_t(std::max(x0, bounds->right)), int16_t(std::max(y0, bounds->bottom))};
        FillRect(hdc, &all, frame);
        DeleteObject(frame);
        if (bars.empty()) return S_OK;
        double top = 0;
        for (const Bar& b : bars)
            top = std::max(top, b.value);
        // Keeps the division for the bar length away from zero when no value is positive.
        if (top <= 0) top = 1;
        // The cast keeps the division signed: with h = -300 and three bars the step is -100, while
        // dividing by the unsigned size would turn it into a huge number.
        const LONG step = h / LONG(bars.size());
        HBRUSH fill = CreateSolidBrush(RGB(40, 90, 160));
        // Type as tall as half a bar's step, whatever the context's mapping,
        // smaller when the longest label would take more than half the
        // width; the bars start after the longest label.
        auto makeFont = [](LONG height) {
            // A negative height asks for the character height without internal leading. At least 1
            // is passed because 0 would mean a default size.
            return CreateFont(-int16_t(std::max<LONG>(1, height)), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                              ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
        };
        auto widest = [&] {
            LONG most = 0;
            for (const Bar& b : bars)
                most = std::max<LONG>(
                    most, LOWORD(GetTextExtent(hdc, b.label.c_str(), int(b.label.size()))));
            return most;
        };
        LONG height = std::labs(step) / 2;
        HFONT font = makeFont(height);
        HGDIOBJ oldFont = SelectObject(hdc, font);
        LONG most = widest();
        if (most > w / 2 && most > 0) {
            // Multiplies before dividing to keep the precision: with w = 600, a height of 50 and a
            // longest label of 400, the new height is 50 * 300 / 400 = 37.
            height = height * (w / 2) / most;
            // A font must not be deleted while a context has it selected, so the old one goes back
            // first.
            SelectObject(hdc, oldFont);
            DeleteObject(font);
            font = makeFont(height);
            SelectObject(hdc, font);
            most = widest();
        }
        // The space kept for labels, with a small gap. For w = 600 and a longest label of 200 it
        // is 200 + 20 + 4 = 224. The second term caps it at 320, should the rescaled type still
        // come out slightly too wide.
        const LONG labels = std::min(most + w / 30 + 4, w / 2 + w / 30);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(20, 30, 80));
        for (size_t i = 0; i < bars.size(); ++i) {
            const LONG y = y0 + LONG(i) * step;
            // The type is half a step tall and starts a quarter in, which centres it on the bar:
            // for a step of 100 it spans about 25 to 75.
            TextOut(hdc, int16_t(x0 + 4), int16_t(y + step / 4), bars[i].label.c_str(),
                    int16_t(bars[i].label.size()));
            // Uses the largest value, so it must stand before the next line, whose own top hides
            // it. With w = 600 and labels = 224 the largest value gets 368, ending 8 short of the
            // right edge, and half of it gets 184. Negative values give no length.
            const LONG len = LONG((w - labels - 8) * std::max(0.0, bars[i].value) / top);
            // Leaves a sixth of the step free on either side: a step of 100 gives 16 to 84, and a
            // step of -100 gives -16 to -84, which the min and max below put in order.
            const LONG top = y + step / 6, bottom = y + step - step / 6;
            RECT bar = {int16_t(x0 + labels), int16_t(std::min(top, bottom)),
                        int16_t(x0 + labels + len), int16_t(std::max(top, bottom))};
            FillRect(hdc, &bar, fill);
        }
        SelectObject(hdc, oldFont);
        DeleteObject(font);
        DeleteObject(fill);
        return S_OK;
    }
    HRESULT GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT SetAdvise(DWORD, DWORD, LPADVISESINK s) override {
        // Same order as in SetClientSite. There is one view sink at a time, unlike the list kept
        // by Advise, and null removes it.
        if (s) s->AddRef();
        if (viewSink_) viewSink_->Release();
        viewSink_ = s;
        return S_OK;
    }
    HRESULT GetAdvise(DWORD*, DWORD*, LPADVISESINK*) override { return E_NOTIMPL; }
    HRESULT GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL s) override {
        *s = extent_;
        return S_OK;
    }

    // IRunnableObject
    HRESULT GetRunningClass(LPCLSID c) override {
        *c = kChartClass;
        return S_OK;
    }
    HRESULT Run(LPBC) override {
        running_ = true;
        return S_OK;
    }
    BOOL IsRunning() override { return running_; }
    HRESULT LockRunning(BOOL, BOOL) override { return S_OK; }
    HRESULT SetContainedObject(BOOL) override { return S_OK; }

private:
    // Under the file's name in the running object table.
    void Running(const std::string& name) {
        LPRUNNINGOBJECTTABLE rot = nullptr;
        if (FAILED(GetRunningObjectTable(0, &rot))) return;
        // The old entry goes first, so the chart stands in the table under one name only.
        if (rotCookie_) rot->Revoke(rotCookie_);
        rotCookie_ = 0;
        file_ = name;
        LPMONIKER mk = nullptr;
        if (SUCCEEDED(CreateFileMoniker(name.c_str(), &mk))) {
            rot->Register(0, static_cast<IOleObject*>(this), mk, &rotCookie_);
            // Drops only this function's reference; the table keeps its own on the moniker.
            mk->Release();
        }
    }

    LONG refs_ = 1;
    LPOLECLIENTSITE site_ = nullptr;
    std::vector<LPADVISESINK> sinks_;
    LPADVISESINK viewSink_ = nullptr;
    std::string text_, file_;
    DWORD rotCookie_ = 0;
    SIZEL extent_ = {12700, 6350}; // 5 by 2.5 inches, in HIMETRIC
    bool running_ = false;
};

// Makes charts for OLE once Register has announced it. It keeps no count of its references and
// never deletes itself, so its owner must keep it alive until Revoke has been called.
class Factory final : public IClassFactory {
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
        // A chart cannot be part of an aggregate, so an outer object is refused.
        if (outer) return E_NOINTERFACE;
        auto* chart = new Chart;
        HRESULT hr = chart->QueryInterface(riid, ppv);
        // The new chart starts with one reference and a successful QueryInterface adds the
        // caller's, so this leaves exactly that one. If the interface is not supported, the count
        // falls to 0 and the chart is deleted here.
        chart->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

    // The class in the registration database and its class object in the
    // table of running servers.
    bool Register() {
        // The last argument is the length of the text without its zero, so it must change with the
        // string: 13 for the names, 38 for the class text with its braces.
        RegSetValue(HKEY_CLASSES_ROOT, "Tabulon.Chart", REG_SZ, "Tabulon Chart", 13);
        RegSetValue(HKEY_CLASSES_ROOT, "Tabulon.Chart\\CLSID", REG_SZ,
                    "{7AB01A70-1995-0007-8054-4142554C4F4E}", 38);
        RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{7AB01A70-1995-0007-8054-4142554C4F4E}", REG_SZ,
                    "Tabulon Chart", 13);
        RegSetValue(HKEY_CLASSES_ROOT, ".tch", REG_SZ, "Tabulon.Chart", 13);
        // Only this result decides the answer; the results of the registry writes are not looked
        // at. REGCLS_MULTIPLEUSE lets the one registration serve any number of creations.
        return SUCCEEDED(CoRegisterClassObject(kChartClass, this, CLSCTX_INPROC_SERVER,
                                               REGCLS_MULTIPLEUSE, &cookie_));
    }
    void Revoke() {
        if (cookie_) CoRevokeClassObject(cookie_);
        // Cleared so that a second Revoke does nothing.
        cookie_ = 0;
    }

private:
    DWORD cookie_ = 0;
};

} // namespace demochart
