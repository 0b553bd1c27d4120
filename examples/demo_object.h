// The sample host's report document with an OLE object in it: the OLE
// application object on the main window, a document over a new compound
// file, a chart inserted through the Insert Object dialog (answered by a
// script, as a user would pick "Tabulon Chart") and filled with the report's
// totals, drawn on the first page, and the whole document stored in the
// host's file beside the first page's picture and read back.  Beside it, a
// link to a chart file, pasted from what the chart server put on the
// clipboard.
#pragma once

#include <windows.h>

#include <ole2uidlg.h>
#include <oleapp.h>
#include <oledlgs.h>
#include <oledoc.h>
#include <olenotify.h>
#include <oleobj.h>

#include <picture.h>
#include <port.h>
#include <space.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "demo_chart.h"
#include "demo_report.h"

namespace demoobject {

const CLSID kHostClass = {
    0x7AB01A70, 0x1995, 0x0001, {0x80, 0x54, 0x41, 0x42, 0x55, 0x4C, 0x4F, 0x4E}};

// The chart's lines: the first numeric column summed by the first text
// column, at most eight labels, largest first.
inline std::string Totals(const demoreport::Table& table) {
    int label = -1, value = -1;
    for (size_t c = 0; c < table.headings.size(); ++c) {
        if (!table.numeric[c] && label < 0 && c > 0) label = int(c);
        if (table.numeric[c] && c > 0 && (value < 0 || table.headings[c] == "amount"))
            value = int(c);
    }
    if (label < 0 || value < 0) return "";
    std::map<std::string, double> sums;
    for (const auto& row : table.rows) {
        std::string digits;
        for (char ch : row[size_t(value)].text)
            if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-') digits += ch;
        if (digits.empty() || row[size_t(label)].text == "-") continue;
        sums[row[size_t(label)].text] += std::strtod(digits.c_str(), nullptr);
    }
    std::multimap<double, std::string, std::greater<>> order;
    for (const auto& [name, sum] : sums)
        order.emplace(sum, name);
    std::string text;
    int n = 0;
    for (const auto& [sum, name] : order) {
        if (n++ == 8) break;
        char line[128];
        std::snprintf(line, sizeof line, "%s\t%.2f\n", name.c_str(), sum);
        text += line;
    }
    return text;
}

// The place of the object on a page drawn through port, in its device units.
inline RECT OnDevice(TPort* port, const RECT& world) {
    TPoint a(world.left, world.top), b(world.right, world.bottom), da(0, 0), db(0, 0);
    port->space->WorldToDisplay(&a, da);
    port->space->WorldToDisplay(&b, db);
    return RECT{da.x, da.y, db.x, db.y};
}

// The OLE side of the host: its application object, the chart server, and
// one report document with its chart.
class ReportDocument {
public:
    ReportDocument(HINSTANCE inst, HWND frame, HWND docWindow)
        : app_(std::make_unique<OleClientApp>(inst, kHostClass, frame, 4, "Tabulon")) {
        chartServer_.Register();
        OLEDOCINFO info = {app_.get(), "REPORT.TAB", docWindow, FALSE, 10000, 10000, &notify_};
        doc_ = std::make_unique<OleClientDoc>(&info, HFILE(0), "REPORT.TAB");
        info_ = info;
    }
    ~ReportDocument() {
        link_.reset();
        object_.reset();
        doc_.reset();
        app_.reset();
        chartServer_.Revoke();
    }

    bool Ready() const { return app_->m_status == S_OK && doc_ && doc_->m_status == S_OK; }

    // Insert Object, the chart class picked by a script; the new object is
    // filled with the lines.  The dialog's name, or "" when nothing came.
    std::string Insert(HWND owner, const std::string& lines) {
        ole2uitest::AnswerDialog([](const char*, void* record) -> UINT {
            static_cast<OLEUIINSERTOBJECT*>(record)->clsid = demochart::kChartClass;
            return OLEUI_OK;
        });
        InsoDialog dlg(owner);
        ole2uitest::AnswerDialog(nullptr);
        if (!dlg.m_ok) return "";
        POINT pos = {0, 0};
        OLEOBJINFO info = {doc_.get(), &pos};
        object_ = std::make_unique<OleClientObj>(&info, GUID(dlg.m_clsid), lines.c_str());
        if (object_->m_status != S_OK) {
            object_.reset();
            return "";
        }
        char name[80] = "";
        object_->GetClassName(name, sizeof name);
        return name;
    }

    // Paste Link of what source offers, put on the clipboard as its server
    // would: true when the link was made.
    bool PasteLink(LPDATAOBJECT source) {
        if (FAILED(OleSetClipboard(source))) return false;
        LPDATAOBJECT offered = nullptr;
        bool canLink = SUCCEEDED(OleGetClipboard(&offered)) && offered &&
                       OleQueryLinkFromData(offered) == S_OK;
        if (offered) offered->Release();
        if (canLink) {
            POINT pos = {0, 0};
            OLEOBJINFO info = {doc_.get(), &pos};
            link_ = std::make_unique<OleClientObj>(&info, OBJECTTYPE(OT_LINKED), HGLOBAL(0));
            if (link_->m_status != S_OK) link_.reset();
        }
        OleSetClipboard(nullptr);
        return link_ != nullptr;
    }

    OleClientObj* Object() const { return object_.get(); }
    OleClientObj* Link() const { return link_.get(); }

    // The link's source as the user sees it, or "".
    std::string LinkSource() const {
        LPOLELINK ol = nullptr;
        if (!link_ || !link_->m_pOleObject ||
            FAILED(
                link_->m_pOleObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&ol))))
            return "";
        LPSTR name = nullptr;
        std::string out;
        if (SUCCEEDED(ol->GetSourceDisplayName(&name)) && name) out = name;
        OleStdFreeString(name, nullptr);
        ol->Release();
        return out;
    }

    // The lines of the picture the link last took from its source, as it
    // keeps them (asking does not update it).
    std::string LinkedLines() const {
        LPDATAOBJECT data = nullptr;
        if (!link_ || !link_->m_pOleObject ||
            FAILED(link_->m_pOleObject->QueryInterface(IID_IDataObject,
                                                       reinterpret_cast<void**>(&data))))
            return "";
        FORMATETC fe = {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
        STGMEDIUM m = {};
        std::string out;
        if (SUCCEEDED(data->GetData(&fe, &m)) && m.hGlobal) {
            const char* p = static_cast<const char*>(GlobalLock(m.hGlobal));
            if (p) out.assign(p, strnlen(p, GlobalSize(m.hGlobal)));
            GlobalUnlock(m.hGlobal);
            ReleaseStgMedium(&m);
        }
        data->Release();
        return out;
    }

    // True when the link is bound to its running source.
    bool LinkBound() const {
        LPOLELINK ol = nullptr;
        if (!link_ || !link_->m_pOleObject ||
            FAILED(
                link_->m_pOleObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&ol))))
            return false;
        LPUNKNOWN bound = nullptr;
        bool yes = SUCCEEDED(ol->GetBoundSource(&bound)) && bound;
        if (bound) bound->Release();
        ol->Release();
        return yes;
    }

    // Draws the object at world and the link at linkWorld (page
    // coordinates) on what port draws.
    void DrawOn(TPort* port, const RECT& world, const RECT& linkWorld) const {
        if (!port || !port->hdc || !port->space) return;
        if (object_) {
            RECT rc = OnDevice(port, world);
            object_->Draw(port->hdc, &rc, TRUE);
        }
        if (link_) {
            RECT rc = OnDevice(port, linkWorld);
            link_->Draw(port->hdc, &rc, TRUE);
        }
    }

    // The host's file: the first page's picture in the picture exchange
    // format, the object's and the link's storage names, then the
    // document's compound file framed.  True when all of it was written.
    bool Save(const std::string& path, TGraphSpace* space, TPicture* firstPage) {
        std::filebuf fb;
        if (!fb.open(path, std::ios::out | std::ios::binary | std::ios::trunc)) return false;
        opstream os(&fb);
        WRITEGSTREAMHEADER(os);
        os << static_cast<TStreamable*>(space) << static_cast<TStreamable*>(firstPage);
        os.writeString(object_ ? object_->m_storageName : "");
        os.writeString(link_ ? link_->m_storageName : "");
        return os.good() && doc_->Save(&os) == S_OK && os.good();
    }

    // Reads a file that Save wrote into a new document: the page, the
    // object loaded from its storage and the link bound to its source again.
    // Null when the file is not such a file; *page holds the picture.
    static std::unique_ptr<ReportDocument> Open(const std::string& path, HINSTANCE inst, HWND frame,
                                                HWND docWindow, std::unique_ptr<TPicture>* page) {
        std::filebuf fb;
        if (!fb.open(path, std::ios::in | std::ios::binary)) return nullptr;
        ipstream is(&fb);
        char header[130];
        if (!READGSTREAMHEADER(is, header)) return nullptr;
        TGraphSpace* s = nullptr;
        TPicture* p = nullptr;
        is >> s >> p;
        std::unique_ptr<TGraphSpace> keepSpace(s);
        page->reset(p);
        char name[32] = "", linkName[32] = "";
        is.readString(name, sizeof name);
        is.readString(linkName, sizeof linkName);
        if (!is.good() || !p) return nullptr;
        auto back = std::unique_ptr<ReportDocument>(new ReportDocument(inst, frame));
        OLEDOCINFO info = {back->app_.get(), "REPORT.TAB", docWindow, FALSE, 10000, 10000,
                           &back->notify_};
        back->doc_ = std::make_unique<OleClientDoc>(&info, &is, "REPORT.TAB");
        back->info_ = info;
        if (back->doc_->m_status != S_OK || !back->doc_->m_pStorage) return back;
        back->object_ = back->Load(name);
        back->link_ = back->Load(linkName);
        if (back->link_) back->doc_->ReestablishLinks();
        return back;
    }

private:
    std::unique_ptr<OleClientObj> Load(const char* name) {
        if (!name[0]) return nullptr;
        LPSTORAGE child = doc_->OpenChildStorage(doc_->m_pStorage, name);
        if (!child) return nullptr;
        POINT pos = {0, 0};
        OLEOBJINFO oi = {doc_.get(), &pos};
        auto obj = std::make_unique<OleClientObj>(&oi, child);
        child->Release();
        if (obj->m_status != S_OK) obj.reset();
        return obj;
    }

    ReportDocument(HINSTANCE inst, HWND frame)
        : app_(std::make_unique<OleClientApp>(inst, kHostClass, frame, 4, "Tabulon")) {
        chartServer_.Register();
    }

    demochart::Factory chartServer_;
    OleClientNotify notify_;
    std::unique_ptr<OleClientApp> app_;
    std::unique_ptr<OleClientDoc> doc_;
    std::unique_ptr<OleClientObj> object_, link_;
    OLEDOCINFO info_{};
};

} // namespace demoobject
