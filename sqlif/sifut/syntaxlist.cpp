// The product syntax lists (resource type 301) and the INI groups.
#include "syntaxlist.h"

#include <cstdio>
#include <cstring>

#include <listbox.h>

#include "../include/sqldriver.h"
#include "dbinfoini.h"
#include "sifutmem.h"

namespace {

// Fills a list or combo box with a product's function and operator groups, or with the items of
// one group, and later finds the substitution text of a chosen item. Entries come from the
// library's resources first and then from the product's section of the INI file. The 32-bit item
// data ties the steps together: it records a resource and offset, or an INI group, family and item
// number. A group's item data thus leads to its items, and an item's to its text.
const int kIniText = 81;
const WORD kProductListType = 301;

// The row is nDbms - 700, so the order of the table is fixed: 703 gives row 3, section "Oracle"
// with resources 51, 102 and 103.
struct TProductLists {
    LPCSTR lpszSection;
    UINT nFunctions, nOperators, nKeywords;
};
const TProductLists productLists[] = {
    {"SQL Server", 50, 100, 101}, {"DB2", 52, 104, 105},     {"Teradata", 53, 106, 107},
    {"Oracle", 51, 102, 103},     {"SQLBase", 54, 108, 109}, {"Ingres", 55, 110, 111},
    {"Unify", 56, 112, 113},
};

BOOL IsCombo(TListBox FAR* pListBox) {
    char name[8] = {};
    GetClassName(pListBox->HWindow, name, sizeof name);
    // The first letter is enough to tell "ComboBox" from "ListBox", so the short buffer may cut
    // the name. If the call fails, the zeroed buffer makes the control count as a list box.
    return name[0] == 'C';
}

// A resource of the library, locked, freed on every path.
class TResource {
public:
    // When a step fails, p stays null and size 0; callers test p before they read.
    TResource(UINT nResource) {
        HINSTANCE h = SifutInstance();
        HRSRC r = FindResource(h, MAKEINTRESOURCE(nResource), MAKEINTRESOURCE(kProductListType));
        if (!r) return;
        hData = LoadResource(h, r);
        if (!hData) return;
        p = static_cast<const char*>(LockResource(hData));
        size = p ? SizeofResource(h, r) : 0;
    }
    ~TResource() {
        // Depends on hData rather than p, so a resource that was loaded but could not be locked is
        // released too.
        if (hData) {
            GlobalUnlock(hData);
            FreeResource(hData);
        }
    }
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    // The text at the offset and the offset after it; FALSE when it does
    // not end inside the resource.
    BOOL Text(DWORD offset, LPCSTR FAR* ppText, DWORD FAR* pNext) const {
        if (!p || offset >= size) return FALSE;
        // The search stops at the end of the resource, so a text without its zero is refused
        // instead of read past the end. The text handed out lies in the locked resource and must
        // not be used after this object is gone.
        const void* end = std::memchr(p + offset, '\0', size - offset);
        if (!end) return FALSE;
        *ppText = p + offset;
        *pNext = static_cast<DWORD>(static_cast<const char*>(end) - p) + 1;
        return TRUE;
    }

    const char* p = nullptr;
    DWORD size = 0;

private:
    HGLOBAL hData = 0;
};

// Adds every group header of the resource.
int16_t LoadGroups(TListBox FAR* pListBox, UINT nResource) {
    TResource res(nResource);
    if (!res.p) return SIF_INVALID_LIST;
    // The resource is a run of zero-terminated texts. With "Math", "ABS", "ABS(", "", "" the
    // header is at 0 and its pair at 5 and 9; the empty text at 14 ends the group and the one at
    // 15 ends the list.
    DWORD at = 0;
    for (;;) {
        LPCSTR text;
        DWORD next;
        if (!res.Text(at, &text, &next)) return SIF_INVALID_LIST;
        if (!*text) return SIF_OK;
        // The offset is recorded in 16 bits, so a header beyond them ends the load with an error.
        // Entries added before it stay in the box.
        if (at > 0xFFFF) return SIF_INVALID_LIST;
        SIFUT_ADDLISTENTRY(pListBox, text, ResourceItem(nResource, static_cast<UINT>(at)));
        at = next;
        // Pairs of display and substitution texts up to an empty one.
        for (;;) {
            if (!res.Text(at, &text, &next)) return SIF_INVALID_LIST;
            at = next;
            if (!*text) break;
            if (!res.Text(at, &text, &next)) return SIF_INVALID_LIST;
            at = next;
        }
    }
}

// Adds the items of the group whose header is at the item data's offset.
int16_t LoadItems(TListBox FAR* pListBox, DWORD dwItemData) {
    UINT nResource = ItemResource(dwItemData);
    // Without a resource number the group has its items in the INI file alone, and
    // SIFUT_LOADLBFROMINI adds them.
    if (nResource == 0) return SIF_OK;
    TResource res(nResource);
    if (!res.p) return SIF_INVALID_LIST;
    LPCSTR text;
    DWORD at = ItemOffset(dwItemData), next;
    // The header is read just to step over it to the first pair.
    if (!res.Text(at, &text, &next)) return SIF_INVALID_LIST;
    at = next;
    for (;;) {
        LPCSTR display;
        if (!res.Text(at, &display, &next)) return SIF_INVALID_LIST;
        if (!*display) return SIF_OK;
        at = next;
        if (at > 0xFFFF || !res.Text(at, &text, &next)) return SIF_INVALID_LIST;
        // Stores the offset of the substitution text, not of the display text, so that
        // SIFUT_GETSUBSTSTRINGINFO can read it directly: 9 for "ABS" in the example of LoadGroups.
        SIFUT_ADDLISTENTRY(pListBox, display, ResourceItem(nResource, static_cast<UINT>(at)));
        at = next;
    }
}

void ReadIni(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszDefault, LPSTR lpBuffer, int cbBuffer) {
    GetPrivateProfileString(lpszSection, lpszKey, lpszDefault, lpBuffer, cbBuffer, SQLIF_INI_FILE);
}

} // namespace

extern "C" void FAR PASCAL SIFUT_TRANSLATEMARKERS(LPSTR lpszText) {
    if (!lpszText) return;
    LPSTR out = lpszText;
    for (LPCSTR in = lpszText; *in; ++in) {
        // Two characters become one, so out cannot overtake in and the text can be rewritten in
        // place: the four characters a\tb shrink to three. At the last character in[1] is the
        // terminating zero, which matches no marker.
        if (in[0] == '\\' && (in[1] == 't' || in[1] == 'n' || in[1] == 'r')) {
            *out++ = in[1] == 't' ? '\t' : in[1] == 'n' ? '\n' : '\r';
            ++in;
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
}

extern "C" void FAR PASCAL SIFUT_RESETLIST(TListBox FAR* pListBox) {
    SendMessage(pListBox->HWindow, IsCombo(pListBox) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
}

extern "C" BOOL FAR PASCAL SIFUT_ADDLISTENTRY(TListBox FAR* pListBox, LPCSTR lpszText,
                                              DWORD dwItemData) {
    BOOL combo = IsCombo(pListBox);
    LRESULT i = SendMessage(pListBox->HWindow, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(lpszText));
    // A negative answer is an error code of the box: no entry was added that could take item data.
    if (i < 0) return FALSE;
    // A sorted box chooses the position itself, so the data goes to the index it answered.
    SendMessage(pListBox->HWindow, combo ? CB_SETITEMDATA : LB_SETITEMDATA, static_cast<WPARAM>(i),
                static_cast<LPARAM>(dwItemData));
    return TRUE;
}

extern "C" int16_t FAR PASCAL SIFUT_LISTCOUNT(TListBox FAR* pListBox) {
    return static_cast<int16_t>(
        SendMessage(pListBox->HWindow, IsCombo(pListBox) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

extern "C" int16_t FAR PASCAL SIFUT_GETLISTTYPE(LPCSTR lpszSection, int16_t nKind,
                                                int16_t FAR* pnType) {
    // Function kinds read FnListType, 0 to 2, and the others OpListType, 0 or 1; a missing key
    // counts as 1. The caller's variable is set even when the value is then rejected.
    BOOL functions = nKind == SYNTAX_FNGROUPS || nKind == SYNTAX_FNITEMS;
    int16_t type = static_cast<int16_t>(GetPrivateProfileInt(
        lpszSection, functions ? "FnListType" : "OpListType", 1, SQLIF_INI_FILE));
    *pnType = type;
    if (type < 0 || type > (functions ? 2 : 1)) return SIF_INVALID_INI;
    return SIF_OK;
}

extern "C" int16_t FAR PASCAL SIFUT_LOADLBFROMINI(TListBox FAR* pListBox, LPCSTR lpszSection,
                                                  int16_t nKind, DWORD dwItemData) {
    if (!pListBox || !lpszSection) return SIF_INVALID_HANDLE;
    char key[64], text[kIniText];
    if (nKind == SYNTAX_FNGROUPS || nKind == SYNTAX_OPGROUPS || nKind == SYNTAX_OPKWGROUPS) {
        LPCSTR prefix = nKind == SYNTAX_FNGROUPS ? "FnGrp" : "OpGrp";
        int count;
        if (nKind == SYNTAX_FNGROUPS)
            count = static_cast<int16_t>(
                GetPrivateProfileInt(lpszSection, "FnGrpCount", 0, SQLIF_INI_FILE));
        else
            count = static_cast<int16_t>(
                GetPrivateProfileInt(lpszSection, "OpGrpDCount", 0, SQLIF_INI_FILE));
        // Keyword groups are numbered on from the operator groups under the same prefix: counts of
        // 3 and 2 make the loop read OpGrp1Title to OpGrp5Title.
        if (nKind == SYNTAX_OPKWGROUPS)
            count += static_cast<int16_t>(
                GetPrivateProfileInt(lpszSection, "OpGrpWCount", 0, SQLIF_INI_FILE));
        BOOL combo = IsCombo(pListBox);
        // Group numbers go in 8 bits.
        if (count > 255) count = 255;
        for (int n = 1; n <= count; ++n) {
            std::snprintf(key, sizeof key, "%s%d%s", prefix, n, "Title");
            ReadIni(lpszSection, key, "", text, sizeof text);
            // A gap in the numbering ends the load with an error; groups added before it remain.
            if (!text[0]) return SIF_INVALID_INI;
            // The group number takes the top 8 bits. The lower 24 stay 0 for a group that the INI
            // file alone defines.
            DWORD group = static_cast<DWORD>(n) << 24;
            LRESULT i =
                SendMessage(pListBox->HWindow, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                            static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
            if (i >= 0) {
                // A title already in the box gets no second entry. Its low 24 bits are kept and
                // the group number is put above them: for group 3, 0x00123456 becomes 0x03123456.
                // That entry then leads to the items of both sources.
                DWORD data = static_cast<DWORD>(SendMessage(pListBox->HWindow,
                                                            combo ? CB_GETITEMDATA : LB_GETITEMDATA,
                                                            static_cast<WPARAM>(i), 0));
                SendMessage(pListBox->HWindow, combo ? CB_SETITEMDATA : LB_SETITEMDATA,
                            static_cast<WPARAM>(i), static_cast<LPARAM>((data & 0xFFFFFF) | group));
            } else {
                SIFUT_ADDLISTENTRY(pListBox, text, group);
            }
        }
        return SIF_OK;
    }
    if (nKind != SYNTAX_FNITEMS && nKind != SYNTAX_OPITEMS) return SIF_OK;
    UINT group = ItemGroup(dwItemData);
    // Group 0 means that the INI file adds nothing to this entry, which is no error.
    if (group == 0) return SIF_OK;
    LPCSTR prefix = nKind == SYNTAX_FNITEMS ? "FnGrp" : "OpGrp";
    DWORD family = nKind == SYNTAX_FNITEMS ? 1 : 2;
    std::snprintf(key, sizeof key, "%s%u%s", prefix, group, "Count");
    int count = static_cast<int16_t>(GetPrivateProfileInt(lpszSection, key, 0, SQLIF_INI_FILE));
    // A numbered group must have at least one item, so a missing count is an error here, whereas a
    // missing count of groups just means none.
    if (count <= 0) return SIF_INVALID_INI;
    // Item numbers go in 8 bits.
    if (count > 255) count = 255;
    for (int i = 1; i <= count; ++i) {
        std::snprintf(key, sizeof key, "%s%u%s%d%s", prefix, group, "Item", i, "Disp");
        ReadIni(lpszSection, key, "", text, sizeof text);
        if (!text[0]) return SIF_INVALID_INI;
        SIFUT_TRANSLATEMARKERS(text);
        // Function item 5 of group 3 comes from the key FnGrp3Item5Disp and is stored as
        // 0x03000105; an operator item has family 2 and would be 0x03000205.
        SIFUT_ADDLISTENTRY(pListBox, text,
                           (static_cast<DWORD>(group) << 24) | (family << 8) |
                               static_cast<DWORD>(i));
    }
    return SIF_OK;
}

extern "C" int16_t FAR PASCAL SIFUT_GETINISUBSTSTRING(LPCSTR lpszSection, DWORD dwItemData,
                                                      LPSTR lpBuffer, int16_t cbBuffer) {
    UINT family = ItemFamily(dwItemData);
    // The family chooses the key prefix, so item data with another value names no INI item.
    if (family != 1 && family != 2) return SIF_INVALID_LIST;
    if (!lpBuffer || cbBuffer <= 0) return SIF_OK;
    char key[64];
    // 0x03000105 gives the key FnGrp3Item5Text, the partner of the Disp key shown in the box.
    std::snprintf(key, sizeof key, "%s%u%s%u%s", family == 1 ? "FnGrp" : "OpGrp",
                  ItemGroup(dwItemData), "Item", dwItemData & 0xFF, "Text");
    ReadIni(lpszSection, key, "???", lpBuffer, cbBuffer);
    SIFUT_TRANSLATEMARKERS(lpBuffer);
    return SIF_OK;
}

extern "C" int16_t FAR PASCAL SIFUT_LOADLBWITHSYNTAXINFO(int16_t nDbms, TListBox FAR* pListBox,
                                                         int16_t nKind, DWORD dwItemData) {
    if (!pListBox) return SIF_INVALID_HANDLE;
    // Emptied before the checks, so an unknown product or kind leaves an empty box, not the
    // entries of an earlier call.
    SIFUT_RESETLIST(pListBox);
    if (nDbms < 700 || nDbms > 706) return SIF_INVALID_TYPE;
    const TProductLists& lists = productLists[nDbms - 700];
    if (nKind < SYNTAX_FNGROUPS || nKind > SYNTAX_OPITEMS) return SIF_INVALID_INFO;
    int16_t type = 0;
    int16_t result = SIFUT_GETLISTTYPE(lists.lpszSection, nKind, &type);
    if (result != SIF_OK) return result;
    // Type 0 leaves the resources out, and the list is then built from the INI file alone.
    if (type != 0) {
        switch (nKind) {
        case SYNTAX_FNGROUPS:
            result = LoadGroups(pListBox, lists.nFunctions);
            break;
        case SYNTAX_OPGROUPS:
            result = LoadGroups(pListBox, lists.nOperators);
            break;
        case SYNTAX_OPKWGROUPS:
            result = LoadGroups(pListBox, lists.nOperators);
            if (result == SIF_OK) result = LoadGroups(pListBox, lists.nKeywords);
            break;
        default:
            result = LoadItems(pListBox, dwItemData);
            break;
        }
    }
    if (result != SIF_OK) return result;
    // The INI file comes second so that its groups can find resource groups of the same title and
    // merge with them.
    return SIFUT_LOADLBFROMINI(pListBox, lists.lpszSection, nKind, dwItemData);
}

extern "C" int16_t FAR PASCAL SIFUT_GETSUBSTSTRINGINFO(int16_t nDbms, DWORD dwItemData,
                                                       LPSTR lpBuffer, int16_t cbBuffer) {
    if (nDbms < 700 || nDbms > 706) return SIF_INVALID_TYPE;
    UINT nResource = ItemResource(dwItemData);
    // Resource number 0 marks an item that came from the INI file.
    if (nResource == 0)
        return SIFUT_GETINISUBSTSTRING(productLists[nDbms - 700].lpszSection, dwItemData, lpBuffer,
                                       cbBuffer);
    TResource res(nResource);
    if (!res.p) return SIF_INVALID_LIST;
    LPCSTR text;
    DWORD next;
    // Looked up before the buffer is tested, so bad item data is reported even when no buffer is
    // given.
    if (!res.Text(ItemOffset(dwItemData), &text, &next)) return SIF_INVALID_LIST;
    if (!lpBuffer || cbBuffer <= 0) return SIF_OK;
    // With a cbBuffer of 10, at most 9 characters are copied. strncpy writes no zero when the text
    // fills its limit, so the next line sets it.
    std::strncpy(lpBuffer, text, static_cast<size_t>(cbBuffer) - 1);
    lpBuffer[cbBuffer - 1] = '\0';
    return SIF_OK;
}
