// The "\1CompObj" stream: the clipboard format and user type recorded with
// an object in its storage.  Its layout is the public one: a 28-byte header
// (1, 0xFFFE, version, 0xFFFFFFFF, class), the user type as a counted text
// (length with the NUL), the format as 0, as -1 and a standard format
// number, or as the counted name of a registered format.
#include <cstring>
#include <string>

#include "stgobj.h"

namespace {

const char kCompObj[] = "\1CompObj";
const DWORD kVersion = 0x00000B01;

void PutDword(std::string& out, DWORD v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const char* s) {
    if (!s || !*s) {
        PutDword(out, 0);
        return;
    }
    DWORD n = DWORD(std::strlen(s)) + 1;
    PutDword(out, n);
    out.append(s, n);
}

class Reader {
public:
    explicit Reader(LPSTREAM s) : m_s(s) {}
    bool Dword(DWORD& v) {
        BYTE b[4];
        DWORD got = 0;
        if (FAILED(m_s->Read(b, 4, &got)) || got != 4) return false;
        v = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
        return true;
    }
    bool Skip(DWORD n) {
        BYTE b[32];
        while (n) {
            DWORD want = n < sizeof b ? n : DWORD(sizeof b), got = 0;
            if (FAILED(m_s->Read(b, want, &got)) || got != want) return false;
            n -= got;
        }
        return true;
    }
    // A counted text; lengths beyond what a name can be are bad data.
    bool Text(std::string& out) {
        DWORD n;
        return Dword(n) && Chars(n, out);
    }
    bool Chars(DWORD n, std::string& out) {
        if (n > 0x10000) return false;
        out.assign(n, '\0');
        DWORD got = 0;
        if (n && (FAILED(m_s->Read(out.data(), n, &got)) || got != n)) return false;
        out.resize(strnlen(out.data(), n));
        return true;
    }

private:
    LPSTREAM m_s;
};

} // namespace

extern "C" {

HRESULT WriteFmtUserTypeStg(LPSTORAGE pstg, CLIPFORMAT cf, LPSTR lpszUserType) {
    if (!pstg) return E_INVALIDARG;
    CLSID clsid = CLSID_NULL;
    ReadClassStg(pstg, &clsid);
    std::string out;
    PutDword(out, 0xFFFE0001);
    PutDword(out, kVersion);
    PutDword(out, 0xFFFFFFFF);
    out.append(reinterpret_cast<const char*>(&clsid), sizeof clsid);
    PutText(out, lpszUserType);
    if (!cf) {
        PutDword(out, 0);
    } else if (cf < 0xC000) {
        PutDword(out, 0xFFFFFFFF);
        PutDword(out, cf);
    } else {
        char name[256] = "";
        if (!GetClipboardFormatName(cf, name, sizeof name)) return DV_E_CLIPFORMAT;
        PutText(out, name);
    }
    PutDword(out, 0); // no programmatic identifier
    LPSTREAM s = nullptr;
    HRESULT hr =
        pstg->CreateStream(kCompObj, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s);
    if (FAILED(hr)) return hr;
    DWORD put = 0;
    hr = s->Write(out.data(), DWORD(out.size()), &put);
    s->Release();
    return FAILED(hr) ? hr : put == out.size() ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadFmtUserTypeStg(LPSTORAGE pstg, CLIPFORMAT* pcf, LPSTR* lplpszUserType) {
    if (pcf) *pcf = 0;
    if (lplpszUserType) *lplpszUserType = nullptr;
    if (!pstg) return E_INVALIDARG;
    LPSTREAM s = nullptr;
    HRESULT hr = pstg->OpenStream(kCompObj, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s);
    if (FAILED(hr)) return hr;
    Reader r(s);
    DWORD head, marker, cfNumber = 0;
    std::string userType, cfName;
    bool ok =
        r.Dword(head) && (head & 0xFFFF) == 1 && r.Skip(24) && r.Text(userType) && r.Dword(marker);
    if (ok && (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE))
        ok = r.Dword(cfNumber) && cfNumber && cfNumber < 0xC000;
    else if (ok && marker) {
        // The marker was the length of the format's name.
        ok = r.Chars(marker, cfName);
        if (ok && !cfName.empty()) cfNumber = RegisterClipboardFormat(cfName.c_str());
    }
    s->Release();
    if (!ok) return STG_E_READFAULT;
    if (pcf) *pcf = CLIPFORMAT(cfNumber);
    if (lplpszUserType && !userType.empty()) {
        *lplpszUserType = ole2::TaskString(userType);
        if (!*lplpszUserType) return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // extern "C"
