// Objects stored by OLE 1: a header (version, format, class, topic and item
// names), the native data and a presentation.  An embedded object becomes
// an OLE 2 storage of the class registered for its OLE 1 class name, with
// the native data in its "\1Ole10Native" stream.
#include <cstdio>
#include <string>
#include <vector>

#include <ole2.h>
#include <ole2/regdb.h>

#include "linkobj.h"
#include "presstream.h"

namespace {

constexpr DWORD kFormatLinked = 1, kFormatEmbedded = 2, kFormatStatic = 5;
constexpr DWORD kMaxName = 256; // names longer than this are no OLE 1 names
constexpr DWORD kPiece = 16384; // native data moves in pieces, never trusted whole
constexpr DWORD kMaxPicture = 0x1000000;

struct Reader {
    LPOLESTREAM stream;
    bool Get(void* p, DWORD n) { return !n || stream->lpstbl->Get(stream, p, n) == n; }
    bool Long(DWORD& v) {
        BYTE b[4];
        if (!Get(b, 4)) return false;
        v = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
        return true;
    }
    // A length-prefixed name; the length counts the closing NUL.
    HRESULT Name(std::string& s) {
        DWORD n;
        if (!Long(n)) return CONVERT10_E_OLESTREAM_GET;
        if (n > kMaxName) return CONVERT10_E_OLESTREAM_FMT;
        std::vector<char> buf(n);
        if (!Get(buf.data(), n)) return CONVERT10_E_OLESTREAM_GET;
        s.assign(buf.data(), n && !buf[n - 1] ? n - 1 : n);
        if (s.find('\0') != std::string::npos) return CONVERT10_E_OLESTREAM_FMT;
        return S_OK;
    }
    // Moves n bytes to the stream (or nowhere) in pieces.
    HRESULT Copy(DWORD n, LPSTREAM to) {
        std::vector<BYTE> buf(n < kPiece ? n : kPiece);
        while (n) {
            DWORD piece = n < kPiece ? n : kPiece;
            if (!Get(buf.data(), piece)) return CONVERT10_E_OLESTREAM_GET;
            DWORD put = 0;
            if (to && (FAILED(to->Write(buf.data(), piece, &put)) || put != piece))
                return CONVERT10_E_STG_FMT;
            n -= piece;
        }
        return S_OK;
    }
};

bool ParseClsid(const char* s, CLSID& c) {
    unsigned d1, d2, d3, b[8];
    if (std::sscanf(s, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &b[0], &b[1],
                    &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]) != 11)
        return false;
    c.Data1 = d1;
    c.Data2 = WORD(d2);
    c.Data3 = WORD(d3);
    for (int i = 0; i < 8; ++i)
        c.Data4[i] = BYTE(b[i]);
    return true;
}

// The class registered for an OLE 1 class name, or null.
CLSID ClassOf(const std::string& cls) {
    char value[64] = "";
    LONG cb = sizeof value;
    CLSID clsid = CLSID_NULL;
    if (RegQueryValue(HKEY_CLASSES_ROOT, (cls + "\\CLSID").c_str(), value, &cb) != ERROR_SUCCESS ||
        !ParseClsid(value, clsid))
        return CLSID_NULL;
    return clsid;
}

// A standard presentation after its header: the picture's class name, its
// size in HIMETRIC and its bytes.  Only metafile pictures are kept.
HRESULT ReadPicture(Reader& r, std::string& picture, SIZEL& extent, bool& keep) {
    std::string cls;
    DWORD width, height, size;
    HRESULT hr = r.Name(cls);
    if (FAILED(hr)) return hr;
    if (!r.Long(width) || !r.Long(height) || !r.Long(size)) return CONVERT10_E_OLESTREAM_GET;
    if (size > kMaxPicture) return CONVERT10_E_OLESTREAM_FMT;
    keep = cls == "METAFILEPICT";
    picture.clear();
    std::vector<char> buf(size < kPiece ? size : kPiece);
    for (DWORD left = size; left;) {
        DWORD piece = left < kPiece ? left : kPiece;
        if (!r.Get(buf.data(), piece)) return CONVERT10_E_OLESTREAM_GET;
        if (keep) picture.append(buf.data(), piece);
        left -= piece;
    }
    // the metafile comes after the 8 bytes of the picture block it was copied from
    if (keep && picture.size() >= 8) picture.erase(0, 8);
    extent = {LONG(width), LONG(height) < 0 ? -LONG(height) : LONG(height)};
    return S_OK;
}

// The presentation that follows an object: none (format 0), a standard
// one (5), or another kind that is passed over as none.
bool ReadPresentation(Reader& r, std::string& picture, SIZEL& extent) {
    DWORD version, format;
    if (!r.Long(version) || !r.Long(format) || format != kFormatStatic) return false;
    bool keep = false;
    return SUCCEEDED(ReadPicture(r, picture, extent, keep)) && keep;
}

// A static picture: its presentation is the whole object.
HRESULT ConvertStatic(Reader& r, LPSTORAGE stg) {
    std::string picture;
    SIZEL extent;
    bool keep = false;
    HRESULT hr = ReadPicture(r, picture, extent, keep);
    if (FAILED(hr)) return hr;
    if (!keep) return CONVERT10_E_OLESTREAM_BITMAP_TO_DIB;
    hr = WriteClassStg(stg, CLSID_StaticMetafile);
    if (SUCCEEDED(hr))
        hr =
            ole2::detail::WritePresentation(stg, "\2OlePres000", DVASPECT_CONTENT, extent, picture);
    return FAILED(hr) ? hr : S_OK;
}

// A link: the file (topic) and the item inside it, the network name and
// the update option, then its presentation.
HRESULT ConvertLink(Reader& r, LPSTORAGE stg) {
    std::string cls, topic, item, network;
    HRESULT hr = r.Name(cls);
    if (SUCCEEDED(hr)) hr = r.Name(topic);
    if (SUCCEEDED(hr)) hr = r.Name(item);
    if (SUCCEEDED(hr)) hr = r.Name(network);
    if (FAILED(hr)) return hr;
    DWORD reserved, option;
    if (!r.Long(reserved) || !r.Long(option)) return CONVERT10_E_OLESTREAM_GET;
    if (topic.empty()) return CONVERT10_E_OLESTREAM_FMT;
    LPMONIKER mk = nullptr;
    hr = CreateFileMoniker(topic.c_str(), &mk);
    if (SUCCEEDED(hr) && !item.empty()) {
        LPMONIKER part = nullptr, both = nullptr;
        hr = CreateItemMoniker("!", item.c_str(), &part);
        if (SUCCEEDED(hr)) hr = CreateGenericComposite(mk, part, &both);
        if (part) part->Release();
        mk->Release();
        mk = SUCCEEDED(hr) ? both : nullptr;
    }
    if (FAILED(hr)) return hr;
    std::string picture;
    SIZEL extent = {0, 0};
    bool has = ReadPresentation(r, picture, extent);
    // OLE 1 updated on save or always; on call (3) is manual.
    DWORD update = option == 3 ? OLEUPDATE_ONCALL : OLEUPDATE_ALWAYS;
    hr = ole2::detail::WriteConvertedLink(stg, mk, ClassOf(cls), update, has ? &picture : nullptr,
                                          extent);
    mk->Release();
    if (FAILED(hr)) return hr;
    return has ? S_OK : CONVERT10_S_NO_PRESENTATION;
}

} // namespace

extern "C" {

HRESULT OleConvertOLESTREAMToIStorage(LPOLESTREAM lpolestream, LPSTORAGE pstg,
                                      const DVTARGETDEVICE*) {
    if (!lpolestream || !lpolestream->lpstbl || !lpolestream->lpstbl->Get || !pstg)
        return E_INVALIDARG;
    Reader r = {lpolestream};
    DWORD version, format;
    if (!r.Long(version) || !r.Long(format)) return CONVERT10_E_OLESTREAM_GET;
    if (format == kFormatStatic) return ConvertStatic(r, pstg);
    if (format == kFormatLinked) return ConvertLink(r, pstg);
    if (format != kFormatEmbedded) return CONVERT10_E_OLESTREAM_FMT;
    std::string cls, topic, item;
    HRESULT hr = r.Name(cls);
    if (SUCCEEDED(hr)) hr = r.Name(topic);
    if (SUCCEEDED(hr)) hr = r.Name(item);
    if (FAILED(hr)) return hr;
    if (cls.empty()) return CONVERT10_E_OLESTREAM_FMT;
    CLSID clsid = ClassOf(cls);
    if (clsid == CLSID_NULL) return REGDB_E_CLASSNOTREG;

    DWORD size;
    if (!r.Long(size)) return CONVERT10_E_OLESTREAM_GET;
    LPSTREAM native = nullptr;
    hr = pstg->CreateStream("\1Ole10Native", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                            0, &native);
    if (FAILED(hr)) return hr;
    BYTE head[4] = {BYTE(size), BYTE(size >> 8), BYTE(size >> 16), BYTE(size >> 24)};
    DWORD put = 0;
    hr = native->Write(head, 4, &put);
    if (SUCCEEDED(hr)) hr = r.Copy(size, native);
    native->Release();
    if (FAILED(hr)) {
        pstg->DestroyElement("\1Ole10Native");
        return hr;
    }
    hr = WriteClassStg(pstg, clsid);
    if (FAILED(hr)) return hr;

    // The picture the object showed, kept as its presentation.
    std::string picture;
    SIZEL extent;
    if (!ReadPresentation(r, picture, extent)) return CONVERT10_S_NO_PRESENTATION;
    hr = ole2::detail::WritePresentation(pstg, "\2OlePres000", DVASPECT_CONTENT, extent, picture);
    return FAILED(hr) ? hr : S_OK;
}

} // extern "C"
