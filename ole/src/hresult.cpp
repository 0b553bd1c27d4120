// Result-code names and the assertion line.  The line is composed but not
// shown: a failed OLE call is not an error the user sees.
#include "hresult.h"

#include <cstring>

namespace {

// Turns a result code into its symbolic name and a one-line diagnostic. AssertHresult reduces the
// code with StatusCode, has HresultString look the name up in the table, splits the code into
// severity, facility and number, and leaves the text in one static buffer. Every call replaces
// that text, a success with an empty string, so LastAssertLine tells only about the latest check.
struct Name {
    uint32_t code;
    const char* name;
};

// Takes value and text from the same token, so the two cannot drift apart.
#define N(x)                                                                                       \
    { uint32_t(x), #x }
// Searched from the front, so if two names share a value the earlier one is reported. An entry
// with any of bits 20 to 30 set could never match, because the lookup clears them first.
const Name kNames[] = {
    N(S_OK),
    N(S_FALSE),
    N(STG_S_CONVERTED),
    N(OLE_S_USEREG),
    N(OLE_S_STATIC),
    N(OLE_S_MAC_CLIPFORMAT),
    N(DRAGDROP_S_DROP),
    N(DRAGDROP_S_CANCEL),
    N(DRAGDROP_S_USEDEFAULTCURSORS),
    N(DATA_S_SAMEFORMATETC),
    N(VIEW_S_ALREADY_FROZEN),
    N(CACHE_S_FORMATETC_NOTSUPPORTED),
    N(CACHE_S_SAMECACHE),
    N(CACHE_S_SOMECACHES_NOTUPDATED),
    N(OLEOBJ_S_INVALIDVERB),
    N(OLEOBJ_S_CANNOT_DOVERB_NOW),
    N(OLEOBJ_S_INVALIDHWND),
    N(INPLACE_S_TRUNCATED),
    N(CONVERT10_S_NO_PRESENTATION),
    N(E_OUTOFMEMORY),
    N(E_INVALIDARG),
    N(E_NOINTERFACE),
    N(E_POINTER),
    N(E_HANDLE),
    N(E_ABORT),
    N(E_FAIL),
    N(E_ACCESSDENIED),
    N(E_UNEXPECTED),
    N(RPC_E_CALL_REJECTED),
    N(RPC_E_CALL_CANCELED),
    N(RPC_E_CANTPOST_INSENDCALL),
    N(RPC_E_CANTCALLOUT_INASYNCCALL),
    N(RPC_E_CANTCALLOUT_INEXTERNALCALL),
    N(RPC_E_CONNECTION_TERMINATED),
    N(RPC_E_SERVER_DIED),
    N(RPC_E_CLIENT_DIED),
    N(RPC_E_INVALID_DATAPACKET),
    N(RPC_E_CANTTRANSMIT_CALL),
    N(RPC_E_CLIENT_CANTMARSHAL_DATA),
    N(RPC_E_CLIENT_CANTUNMARSHAL_DATA),
    N(RPC_E_SERVER_CANTMARSHAL_DATA),
    N(RPC_E_SERVER_CANTUNMARSHAL_DATA),
    N(RPC_E_INVALID_DATA),
    N(RPC_E_INVALID_PARAMETER),
    N(RPC_E_CANTCALLOUT_AGAIN),
    N(RPC_E_UNEXPECTED),
    N(STG_E_INVALIDFUNCTION),
    N(STG_E_FILENOTFOUND),
    N(STG_E_PATHNOTFOUND),
    N(STG_E_TOOMANYOPENFILES),
    N(STG_E_ACCESSDENIED),
    N(STG_E_INVALIDHANDLE),
    N(STG_E_INSUFFICIENTMEMORY),
    N(STG_E_INVALIDPOINTER),
    N(STG_E_NOMOREFILES),
    N(STG_E_DISKISWRITEPROTECTED),
    N(STG_E_SEEKERROR),
    N(STG_E_WRITEFAULT),
    N(STG_E_READFAULT),
    N(STG_E_SHAREVIOLATION),
    N(STG_E_LOCKVIOLATION),
    N(STG_E_FILEALREADYEXISTS),
    N(STG_E_INVALIDPARAMETER),
    N(STG_E_MEDIUMFULL),
    N(STG_E_ABNORMALAPIEXIT),
    N(STG_E_INVALIDHEADER),
    N(STG_E_INVALIDNAME),
    N(STG_E_UNKNOWN),
    N(STG_E_UNIMPLEMENTEDFUNCTION),
    N(STG_E_INVALIDFLAG),
    N(STG_E_INUSE),
    N(STG_E_NOTCURRENT),
    N(STG_E_REVERTED),
    N(STG_E_CANTSAVE),
    N(STG_E_OLDFORMAT),
    N(STG_E_OLDDLL),
    N(STG_E_SHAREREQUIRED),
    N(STG_E_NOTFILEBASEDSTORAGE),
    N(STG_E_EXTANTMARSHALLINGS),
    N(OLE_E_OLEVERB),
    N(OLE_E_ADVF),
    N(OLE_E_ENUM_NOMORE),
    N(OLE_E_ADVISENOTSUPPORTED),
    N(OLE_E_NOCONNECTION),
    N(OLE_E_NOTRUNNING),
    N(OLE_E_NOCACHE),
    N(OLE_E_BLANK),
    N(OLE_E_CLASSDIFF),
    N(OLE_E_CANT_GETMONIKER),
    N(OLE_E_CANT_BINDTOSOURCE),
    N(OLE_E_STATIC),
    N(OLE_E_PROMPTSAVECANCELLED),
    N(OLE_E_INVALIDRECT),
    N(OLE_E_WRONGCOMPOBJ),
    N(OLE_E_INVALIDHWND),
    N(OLE_E_NOT_INPLACEACTIVE),
    N(OLE_E_CANTCONVERT),
    N(OLE_E_NOSTORAGE),
    N(DV_E_FORMATETC),
    N(DV_E_DVTARGETDEVICE),
    N(DV_E_STGMEDIUM),
    N(DV_E_STATDATA),
    N(DV_E_LINDEX),
    N(DV_E_TYMED),
    N(DV_E_CLIPFORMAT),
    N(DV_E_DVASPECT),
    N(DV_E_DVTARGETDEVICE_SIZE),
    N(DV_E_NOIVIEWOBJECT),
    N(DRAGDROP_E_NOTREGISTERED),
    N(DRAGDROP_E_ALREADYREGISTERED),
    N(DRAGDROP_E_INVALIDHWND),
    N(CLASS_E_NOAGGREGATION),
    N(CLASS_E_CLASSNOTAVAILABLE),
    N(VIEW_E_DRAW),
    N(REGDB_E_READREGDB),
    N(REGDB_E_WRITEREGDB),
    N(REGDB_E_KEYMISSING),
    N(REGDB_E_INVALIDVALUE),
    N(REGDB_E_CLASSNOTREG),
    N(REGDB_E_IIDNOTREG),
    N(CACHE_E_NOCACHE_UPDATED),
    N(OLEOBJ_E_NOVERBS),
    N(OLEOBJ_E_INVALIDVERB),
    N(INPLACE_E_NOTUNDOABLE),
    N(INPLACE_E_NOTOOLSPACE),
    N(CONVERT10_E_OLESTREAM_GET),
    N(CONVERT10_E_OLESTREAM_PUT),
    N(CONVERT10_E_OLESTREAM_FMT),
    N(CONVERT10_E_OLESTREAM_BITMAP_TO_DIB),
    N(CONVERT10_E_STG_FMT),
    N(CONVERT10_E_STG_NO_STD_STREAM),
    N(CONVERT10_E_STG_DIB_TO_BITMAP),
    N(CLIPBRD_E_CANT_OPEN),
    N(CLIPBRD_E_CANT_EMPTY),
    N(CLIPBRD_E_CANT_SET),
    N(CLIPBRD_E_BAD_DATA),
    N(CLIPBRD_E_CANT_CLOSE),
    N(CO_E_NOTINITIALIZED),
    N(CO_E_ALREADYINITIALIZED),
    N(CO_E_CANTDETERMINECLASS),
    N(CO_E_CLASSSTRING),
    N(CO_E_IIDSTRING),
    N(CO_E_APPNOTFOUND),
    N(CO_E_APPSINGLEUSE),
    N(CO_E_ERRORINAPP),
    N(CO_E_DLLNOTFOUND),
    N(CO_E_ERRORINDLL),
    N(CO_E_WRONGOSFORAPP),
    N(CO_E_OBJNOTREG),
    N(CO_E_OBJISREG),
    N(CO_E_OBJNOTCONNECTED),
    N(CO_E_APPDIDNTREG),
};
#undef N
// Adding or removing a table entry means changing this count too.
static_assert(sizeof kNames / sizeof kNames[0] == 152);

// Holds at most 511 characters and the terminator; longer lines are cut.
char g_lastLine[512];

// Keeps the severity in bit 31 and the low 20 bits with facility and number: 0x80130002 becomes
// 0x80030002.
uint32_t StatusCode(HRESULT hr) { return uint32_t(hr) & 0x800FFFFFu; }

} // namespace

// Points at the live buffer; a caller that needs the text beyond the next check must copy it.
const char* LastAssertLine() { return g_lastLine; }

extern "C" {

void HresultString(HRESULT hr, LPSTR lpszBuffer, UINT cbBuffer) {
    // With no room even for a terminator, nothing is written.
    if (!lpszBuffer || !cbBuffer) return;
    uint32_t code = StatusCode(hr);
    // Stays in place when the table has no match.
    const char* name = "UNKNOWN SCODE";
    for (const Name& n : kNames)
        if (n.code == code) {
            name = n.name;
            break;
        }
    // A short buffer gets the name cut short.
    lstrcpyn(lpszBuffer, name, cbBuffer);
}

void AssertHresult(HRESULT hr, LPCSTR, LPCSTR lpszFile, UINT nLine) {
    uint32_t code = StatusCode(hr);
    // Only code 0 clears the line. Other success codes such as S_FALSE compose one too, with
    // severity 0.
    if (code == 0) {
        g_lastLine[0] = 0;
        return;
    }
    // The longest name in the table, CONVERT10_E_OLESTREAM_BITMAP_TO_DIB, has 35 characters and
    // fits.
    char name[40];
    HresultString(hr, name, sizeof name);
    // wsprintf writes no more than 1024 characters, which is the size of this buffer.
    char line[1024];
    // STG_E_FILENOTFOUND, 0x80030002, comes out as Sev 1, Fac 3 and Cod 2. The caller's message
    // text is not part of the line.
    wsprintf(
        line,
        "ASSERT fails -- HRESULT is %s on line %d in file %s -- Sev(0x%lx), Fac(0x%lx), Cod(0x%lx)",
        (LPCSTR)name, int(nLine), lpszFile ? lpszFile : "", DWORD((code >> 31) & 1),
        DWORD((code >> 16) & 0x1FFF), DWORD(code & 0xFFFF));
    lstrcpyn(g_lastLine, line, sizeof g_lastLine);
}

} // extern "C"
