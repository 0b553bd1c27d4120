// The SQL syntax lists of the host's expression and query editors: groups
// of functions, operators and keywords, their items and substitution
// texts, from the product lists of this library (resource type 301) and
// the groups the user adds in KJ_SQLIF.INI.
#pragma once

#include <windows.h>

class TListBox;

// List kinds.
enum {
    SYNTAX_FNGROUPS = 1,
    SYNTAX_FNITEMS,
    SYNTAX_OPGROUPS,
    SYNTAX_OPKWGROUPS,
    SYNTAX_OPITEMS,
};

// Item data: the resource number and the text's offset in it, or an INI
// group (bits 24-31) with the family (bits 8-15) and item number (0-7).
inline UINT ItemResource(DWORD d) { return (d >> 16) & 0xFF; }
inline UINT ItemOffset(DWORD d) { return d & 0xFFFF; }
inline UINT ItemGroup(DWORD d) { return (d >> 24) & 0xFF; }
inline UINT ItemFamily(DWORD d) { return (d >> 8) & 0xFF; }
inline DWORD ResourceItem(UINT nResource, UINT nOffset) {
    return (static_cast<DWORD>(nResource & 0xFF) << 16) | (nOffset & 0xFFFF);
}

extern "C" {
int16_t FAR PASCAL SIFUT_LOADLBWITHSYNTAXINFO(int16_t nDbms, TListBox FAR* pListBox, int16_t nKind,
                                              DWORD dwItemData);
int16_t FAR PASCAL SIFUT_GETSUBSTSTRINGINFO(int16_t nDbms, DWORD dwItemData, LPSTR lpBuffer,
                                            int16_t cbBuffer);
int16_t FAR PASCAL SIFUT_LOADLBFROMINI(TListBox FAR* pListBox, LPCSTR lpszSection, int16_t nKind,
                                       DWORD dwItemData);
void FAR PASCAL SIFUT_TRANSLATEMARKERS(LPSTR lpszText);

// The helpers the drivers' own lists share.
// The substitution text of an INI item of the section: 0 or -13.
int16_t FAR PASCAL SIFUT_GETINISUBSTSTRING(LPCSTR lpszSection, DWORD dwItemData, LPSTR lpBuffer,
                                           int16_t cbBuffer);
// "FnListType" (kinds 1, 2) or "OpListType" (3 to 5) of the section; -16
// for a value that is not allowed.
int16_t FAR PASCAL SIFUT_GETLISTTYPE(LPCSTR lpszSection, int16_t nKind, int16_t FAR* pnType);
// Empties the list box or combo box.
void FAR PASCAL SIFUT_RESETLIST(TListBox FAR* pListBox);
// Adds a text with its item data; FALSE when the box refuses it.
BOOL FAR PASCAL SIFUT_ADDLISTENTRY(TListBox FAR* pListBox, LPCSTR lpszText, DWORD dwItemData);
// The number of entries.
int16_t FAR PASCAL SIFUT_LISTCOUNT(TListBox FAR* pListBox);
}
