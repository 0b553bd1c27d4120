// Exporting an object's data to a file: through the server's own file
// (IPersistFile), or as one of the global-memory formats it offers.
#include <commdlg.h>

#include <cctype>
#include <cstring>
#include <string>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "oleobj.h"
#include "olestr.h"

namespace {

constexpr int kMaxFormats = 10;

// The filter's pairs: "name (*.*)" and "*.*", within its 256 bytes.
class Filter {
public:
    bool Add(const std::string& name) {
        std::string pair = name + " (*.*)" + '\0' + "*.*" + '\0';
        if (m_text.size() + pair.size() + 1 > 256) return false;
        m_text += pair;
        return true;
    }
    bool Empty() const { return m_text.empty(); }
    const char* Text() {
        m_final = m_text + '\0';
        return m_final.c_str();
    }

private:
    std::string m_text, m_final;
};

// Moves over a NUL-terminated text of the block; false past its end.
bool SkipText(const BYTE* p, DWORD size, DWORD& at) {
    while (at < size && p[at])
        ++at;
    if (at >= size) return false;
    ++at;
    return true;
}

// A package names itself by the second text after its 2-byte header.
std::string PackageName(const BYTE* p, DWORD size) {
    DWORD at = 2;
    if (size < 2 || !SkipText(p, size, at)) return "";
    DWORD start = at;
    if (!SkipText(p, size, at)) return "";
    std::string name(reinterpret_cast<const char*>(p + start));
    name.resize(name.size() > 4 ? name.size() - 4 : 0); // ".EXE"
    AnsiLower(name.data());
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name + " File";
}

// Where a package's contents begin: after its header fields.
DWORD PackageData(const BYTE* p, DWORD size) {
    DWORD at = 2;
    for (int i = 0; i < 3; ++i)
        if (!SkipText(p, size, at)) return size;
    at += 2 + 2 + 2 + 1;
    if (at > size || !SkipText(p, size, at)) return size;
    at += 2 + 2;
    return at > size ? size : at;
}

} // namespace

HRESULT OleClientObj::ExportAsFile() {
    if (!m_pOleObject || !m_pApp || !m_pDoc) return E_FAIL;
    char className[64] = "";
    GetClassName(className, sizeof className);
    HRESULT run = m_pApp->CacheRun(this);
    OLECHECK(run, "cannot CacheRun");
    LPPERSISTFILE pf = nullptr;
    if (FAILED(m_pOleObject->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))))
        pf = nullptr;
    LPDATAOBJECT data = nullptr;
    Filter filter;
    FORMATETC kept[kMaxFormats];
    bool package[kMaxFormats] = {};
    int count = 0;
    if (pf) {
        filter.Add(className);
    } else if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IDataObject,
                                                      reinterpret_cast<void**>(&data))) &&
               data) {
        IEnumFORMATETC* e = nullptr;
        HRESULT hr = data->EnumFormatEtc(DATADIR_GET, &e);
        OLECHECK(hr, "cannot IDataObject::EnumFormatEtc");
        FORMATETC fe;
        bool last = false;
        while (SUCCEEDED(hr) && e && !last && e->Next(1, &fe, nullptr) == S_OK) {
            if (!fe.cfFormat || !(fe.tymed & TYMED_HGLOBAL)) continue;
            char name[80] = "";
            bool isPackage = false;
            if (fe.cfFormat >= 1 && fe.cfFormat <= 12) {
                LoadString(g_hInstOle2c, IDS_CFNAMES + fe.cfFormat, name, sizeof name);
            } else {
                GetClipboardFormatName(fe.cfFormat, name, 60);
                if (!lstrcmp(name, "Native")) {
                    lstrcpyn(name, className, sizeof name);
                } else if (!lstrcmp(name, "Package")) {
                    isPackage = true;
                    STGMEDIUM m = {};
                    if (SUCCEEDED(data->GetData(&fe, &m))) {
                        DWORD size = m.tymed == TYMED_HGLOBAL ? GlobalSize(m.hGlobal) : 0;
                        const BYTE* p =
                            size ? static_cast<const BYTE*>(GlobalLock(m.hGlobal)) : nullptr;
                        std::string named = p ? PackageName(p, size) : "";
                        if (p) GlobalUnlock(m.hGlobal);
                        if (!named.empty()) lstrcpyn(name, named.c_str(), sizeof name);
                        ReleaseStgMedium(&m);
                    } else {
                        last = true; // listed as it is, and the last
                    }
                }
            }
            if (!name[0]) continue;
            // Beyond the kept formats or the filter's room, none are offered.
            if (count == kMaxFormats || !filter.Add(name)) break;
            kept[count] = fe;
            package[count++] = isPackage;
        }
        if (e) e->Release();
    }
    HRESULT result = S_FALSE;
    char file[256] = "";
    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_pDoc->m_hwndDoc;
    ofn.lpstrFilter = filter.Text();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Export File...";
    ofn.Flags = OFN_PATHMUSTEXIST;
    if (!filter.Empty() && GetSaveFileName(&ofn)) {
        if (pf) {
            result = pf->Save(file, FALSE);
            OLECHECK(result, "cannot IPersistFile::Save");
        } else {
            OFSTRUCT of;
            HFILE hf = OpenFile(file, &of, OF_CREATE | OF_WRITE);
            DWORD index = ofn.nFilterIndex ? ofn.nFilterIndex - 1 : 0;
            if (hf != HFILE_ERROR && index < DWORD(count)) {
                STGMEDIUM m = {};
                HRESULT hr = data->GetData(&kept[index], &m);
                OLECHECK(hr, "cannot IDataObject::GetData");
                if (SUCCEEDED(hr)) {
                    if (m.tymed == TYMED_HGLOBAL) {
                        DWORD size = GlobalSize(m.hGlobal);
                        const BYTE* p = static_cast<const BYTE*>(GlobalLock(m.hGlobal));
                        if (p) {
                            DWORD skip = package[index] ? PackageData(p, size) : 0;
                            _hwrite(hf, p + skip, LONG(size - skip));
                            GlobalUnlock(m.hGlobal);
                            result = S_OK;
                        }
                    }
                    ReleaseStgMedium(&m);
                }
            }
            if (hf != HFILE_ERROR) _lclose(hf);
        }
    }
    if (pf) pf->Release();
    if (data) data->Release();
    if (SUCCEEDED(run)) m_pApp->CacheClose(this, 1);
    return result;
}

HRESULT OleClientObj::ExportAsFile(LPCSTR lpszFileName) {
    if (!m_pOleObject || !m_pApp) return E_FAIL;
    HRESULT hr = m_pApp->CacheRun(this);
    OLECHECK(hr, "cannot CacheRun");
    LPPERSISTFILE pf = nullptr;
    hr = m_pOleObject->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (FAILED(hr) || !pf) return FAILED(hr) ? hr : E_FAIL;
    hr = pf->Save(lpszFileName, FALSE);
    OLECHECK(hr, "cannot IPersistFile::Save");
    pf->Release();
    return hr;
}
