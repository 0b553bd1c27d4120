// The SQL syntax lists of the connected database.  Recognised products
// take the product lists of the SQL utilities; any other data source the
// generic lists of this driver (resource type 300), filtered by the
// functions and the SQL conformance level that ODBC reports.
#include <cstring>

#include <syntaxlist.h>

#include "dbinfo.h"

namespace {

const WORD kGenericListType = 300;
const UINT kFunctions = 20, kEscapedFunctions = 21, kOperators = 22, kKeywords = 23;
// This word must stand before each item of a group; WalkItems takes anything else there as a
// damaged list.
const WORD kMarker = 0x00FF;
const int kDescription = 256;
const UINT kNoneAvailable = 1000;

HINSTANCE DriverInstance() {
    // Loaded as a plug-in, the driver is its own module; linked into a
    // program, its resources are the program's.
    HINSTANCE h = GetModuleHandle("KJ_ODBC");
    return h ? h : GetModuleHandle(nullptr);
}

// One list resource, held locked while the object lives. The texts it hands out point into the
// locked data, so they must not be used after it is destroyed. The readers check the bounds
// themselves and move the caller's offset past what they read.
class TResource {
public:
    explicit TResource(UINT nResource) : nResource(nResource) {
        HINSTANCE h = DriverInstance();
        HRSRC r = FindResource(h, MAKEINTRESOURCE(nResource), MAKEINTRESOURCE(kGenericListType));
        if (!r) return;
        hData = LoadResource(h, r);
        if (!hData) return;
        p = static_cast<const char*>(LockResource(hData));
        // A resource that cannot be found, loaded or locked leaves p null and size 0; callers test
        // p.
        size = p ? SizeofResource(h, r) : 0;
    }
    ~TResource() {
        if (hData) {
            GlobalUnlock(hData);
            FreeResource(hData);
        }
    }
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    BOOL Text(DWORD& at, LPCSTR FAR* ppText) const {
        if (!p || at >= size) return FALSE;
        // The terminating null must lie inside the resource, or the text is refused. With "AB" at
        // offset 10 the text starts at 10 and the next read at 13.
        const void* end = std::memchr(p + at, '\0', size - at);
        if (!end) return FALSE;
        *ppText = p + at;
        at = static_cast<DWORD>(static_cast<const char*>(end) - p) + 1;
        return TRUE;
    }
    BOOL Word(DWORD& at, WORD FAR* pValue) const {
        // The size is tested first because size - 2 would wrap round for a resource of 0 or 1
        // byte.
        if (!p || size < 2 || at > size - 2) return FALSE;
        *pValue = static_cast<WORD>(static_cast<BYTE>(p[at]) | static_cast<BYTE>(p[at + 1]) << 8);
        at += 2;
        return TRUE;
    }
    // The low word comes first: the words 0x0001 and 0x0002 give 0x00020001.
    BOOL Long(DWORD& at, DWORD FAR* pValue) const {
        WORD low, high;
        if (!Word(at, &low) || !Word(at, &high)) return FALSE;
        *pValue = static_cast<DWORD>(high) << 16 | low;
        return TRUE;
    }

    UINT nResource;
    const char* p = nullptr;
    DWORD size = 0;

private:
    HGLOBAL hData = 0;
};

BOOL IsFunctionList(UINT nResource) {
    return nResource == kFunctions || nResource == kEscapedFunctions;
}

// Walks a group's items from at; with pListBox null, only passes them.
// The filter: the function bits ODBC reports, or the conformance level.
int16_t WalkItems(const TResource& res, DWORD& at, TListBox FAR* pListBox, DWORD dwReported) {
    BOOL functions = IsFunctionList(res.nResource);
    for (;;) {
        WORD marker;
        LPCSTR display, text;
        if (!res.Word(at, &marker) || marker != kMarker) return SIF_INVALID_LIST;
        if (!res.Text(at, &display)) return SIF_INVALID_LIST;
        if (!*display) return SIF_OK;
        // The entry's item data carries this offset, and GETSUBSTSTRINGINFO later reads the
        // substitution text from it. Offsets above 65535 are refused.
        DWORD textAt = at;
        if (!res.Text(at, &text) || textAt > 0xFFFF) return SIF_INVALID_LIST;
        BOOL wanted;
        if (functions) {
            DWORD mask;
            if (!res.Long(at, &mask)) return SIF_INVALID_LIST;
            // A function is listed when one of its bits is reported: mask 4 passes with 5 reported
            // but not with 3. Mask 0 is not listed.
            wanted = mask != 0 && (mask & dwReported) != 0;
        } else {
            WORD level;
            if (!res.Word(at, &level)) return SIF_INVALID_LIST;
            // Level 3 is listed whatever the data source reports; other levels must not exceed the
            // reported one, so level 1 is left out at conformance 0.
            wanted = level == 3 || level <= dwReported;
        }
        if (pListBox && wanted)
            SIFUT_ADDLISTENTRY(pListBox, display, ResourceItem(res.nResource, textAt));
    }
}

// Adds one entry per group. Its item data holds the offset of the header, which is where LoadItems
// starts when the group is opened.
int16_t LoadGroups(TListBox FAR* pListBox, UINT nResource) {
    TResource res(nResource);
    if (!res.p) return SIF_INVALID_LIST;
    DWORD at = 0;
    for (;;) {
        DWORD headerAt = at;
        LPCSTR header;
        if (!res.Text(at, &header)) return SIF_INVALID_LIST;
        if (!*header) return SIF_OK;
        WORD info;
        // Function groups carry an extra word after the header. It is read here only to step over
        // it; LoadItems uses its value.
        if (IsFunctionList(nResource) && !res.Word(at, &info)) return SIF_INVALID_LIST;
        if (headerAt > 0xFFFF) return SIF_INVALID_LIST;
        SIFUT_ADDLISTENTRY(pListBox, header, ResourceItem(nResource, headerAt));
        // The null list box makes this a dry pass over the items, to reach the next header.
        int16_t result = WalkItems(res, at, nullptr, 0);
        if (result != SIF_OK) return result;
    }
}

int16_t LoadItems(HSQLDBC hdbc, TListBox FAR* pListBox, DWORD dwItemData, DWORD dwConformance) {
    UINT nResource = ItemResource(dwItemData);
    // No resource number means the group is not from these lists, so nothing is added and the
    // caller goes on to SIFUT_LOADLBFROMINI.
    if (nResource == 0) return SIF_OK;
    TResource res(nResource);
    if (!res.p) return SIF_INVALID_LIST;
    DWORD at = ItemOffset(dwItemData);
    LPCSTR header;
    if (!res.Text(at, &header)) return SIF_INVALID_LIST;
    DWORD reported = dwConformance;
    if (IsFunctionList(nResource)) {
        WORD info;
        if (!res.Word(at, &info)) return SIF_INVALID_LIST;
        SQLUINTEGER mask = 0;
        SQLSMALLINT cb = 0;
        // The group's own word says which GetInfo value holds its function bits, so each function
        // group is filtered by its own answer.
        int16_t result = MapReturn(Odbc().GetInfo(DbcOf(hdbc), info, &mask, sizeof mask, &cb));
        if (result != SIF_OK) return result;
        reported = mask;
    }
    return WalkItems(res, at, pListBox, reported);
}

} // namespace

// Fills the list box with groups or items. A recognised product goes to the SQL utilities;
// otherwise the generic lists come first and the entries of the data source's section are added
// after them.
SQLDRV_API LOADLBWITHSYNTAXINFO(HSQLDBC hdbc, TListBox FAR* pListBox, UINT nKind,
                                DWORD dwItemData) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    d.bErrorFetched = FALSE;
    if (!hdbc || !pListBox) return SIF_INVALID_HANDLE;
    int16_t nCode = 0;
    int16_t result = ConnectionProduct(hdbc, &nCode);
    if (result != SIF_OK) return result;
    if (nCode != 0)
        return SIFUT_LOADLBWITHSYNTAXINFO(nCode, pListBox, static_cast<int16_t>(nKind), dwItemData);

    SIFUT_RESETLIST(pListBox);
    char section[kDescription];
    result = DataSourceDescription(hdbc, section, sizeof section);
    // Sets the context again after the helper call, so that an error is looked up on this
    // connection with no statement.
    SetContext(nullptr, hdbc);
    if (result != SIF_OK) return result;
    if (nKind < SYNTAX_FNGROUPS || nKind > SYNTAX_OPITEMS) return SIF_INVALID_INFO;
    int16_t type = 0;
    result = SIFUT_GETLISTTYPE(section, static_cast<int16_t>(nKind), &type);
    if (result != SIF_OK) return result;
    // Type 0 skips the generic lists, which leaves only the entries of the section.
    if (type != 0) {
        SQLUSMALLINT conformance = 0;
        // Only the kinds from SYNTAX_OPGROUPS upward are filtered by conformance. This comparison
        // and the range check above depend on the order of the SYNTAX_ constants.
        if (nKind >= SYNTAX_OPGROUPS) {
            SQLSMALLINT cb = 0;
            result = MapReturn(Odbc().GetInfo(DbcOf(hdbc), SQL_ODBC_SQL_CONFORMANCE, &conformance,
                                              sizeof conformance, &cb));
            if (result != SIF_OK) return result;
        }
        switch (nKind) {
        case SYNTAX_FNGROUPS:
            result = LoadGroups(pListBox, type == 2 ? kEscapedFunctions : kFunctions);
            break;
        case SYNTAX_OPGROUPS:
            result = LoadGroups(pListBox, kOperators);
            break;
        case SYNTAX_OPKWGROUPS:
            result = LoadGroups(pListBox, kOperators);
            if (result == SIF_OK) result = LoadGroups(pListBox, kKeywords);
            break;
        default:
            result = LoadItems(hdbc, pListBox, dwItemData, conformance);
            break;
        }
        if (result != SIF_OK) return result;
    }
    result = SIFUT_LOADLBFROMINI(pListBox, section, static_cast<int16_t>(nKind), dwItemData);
    // An empty list gets one entry with the "none" text from the string resources and item data 0.
    if (result == SIF_OK && SIFUT_LISTCOUNT(pListBox) == 0) {
        char none[64] = {};
        LoadString(DriverInstance(), kNoneAvailable, none, sizeof none);
        SIFUT_ADDLISTENTRY(pListBox, none, 0);
    }
    return result;
}

// Gives the text to insert for an entry's item data, from the same source that
// LOADLBWITHSYNTAXINFO used to fill the list.
SQLDRV_API GETSUBSTSTRINGINFO(HSQLDBC hdbc, DWORD dwItemData, LPSTR lpBuffer, UINT cbBuffer) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    d.bErrorFetched = FALSE;
    if (!hdbc) return SIF_INVALID_HANDLE;
    int16_t nCode = 0;
    int16_t result = ConnectionProduct(hdbc, &nCode);
    if (result != SIF_OK) return result;
    // The utilities take a signed 16-bit size, so a buffer of 40000 bytes is treated as one of
    // 32767.
    int16_t cb = static_cast<int16_t>(cbBuffer > 0x7FFF ? 0x7FFF : cbBuffer);
    if (nCode != 0) return SIFUT_GETSUBSTSTRINGINFO(nCode, dwItemData, lpBuffer, cb);
    UINT nResource = ItemResource(dwItemData);
    if (nResource == 0) {
        char section[kDescription];
        result = DataSourceDescription(hdbc, section, sizeof section);
        SetContext(nullptr, hdbc);
        if (result != SIF_OK) return result;
        return SIFUT_GETINISUBSTSTRING(section, dwItemData, lpBuffer, cb);
    }
    TResource res(nResource);
    if (!res.p) return SIF_INVALID_LIST;
    DWORD at = ItemOffset(dwItemData);
    LPCSTR text;
    if (!res.Text(at, &text)) return SIF_INVALID_LIST;
    // Without a usable buffer the call only confirms that the text exists.
    if (!lpBuffer || cb <= 0) return SIF_OK;
    // strncpy adds no null to a text that fills its limit, so the last byte is set separately: a
    // buffer of 10 takes up to 9 characters.
    std::strncpy(lpBuffer, text, static_cast<size_t>(cb) - 1);
    lpBuffer[cb - 1] = '\0';
    return SIF_OK;
}
