// The OLE dialogs run with one constructor call each, their results read
// from the object afterwards; and the Edit Links dialog's link container.
#pragma once

#include <ole2uidlg.h>

#include <vector>

#include "oletypes.h"

class IntClientApp;
class IntClientDoc;

// The host's description of one paste format.
struct SPECIALBLOCK {
    CLIPFORMAT cfFormat; // 0: entry skipped
    DWORD tymed;
    LPCSTR lpszFormatName;
    LPCSTR lpszResultText;
};
typedef SPECIALBLOCK FAR* LPSPECIALBLOCK;

class ConvertDialog {
public:
    // The dialog is over when the constructor returns, and a constructor has no result, so m_ok is
    // what tells the caller how it ended.
    explicit ConvertDialog(OleClientObj FAR* pObj);
    BOOL m_ok;
};

class InsoDialog {
public:
    explicit InsoDialog(HWND hwndOwner);
    // Room for a path of up to 143 characters and the closing null.
    char m_file[144];
    BOOL m_ok;
    // Tells the two outcomes apart: a file named in m_file, or a new object of the class in
    // m_clsid.
    BOOL m_fromFile;
    CLSID m_clsid;
    HGLOBAL m_hIcon;
};

class PasteSpecDialog {
public:
    PasteSpecDialog(HWND hwndOwner, BOOL fAllowLink, LPSPECIALBLOCK lpBlocks, UINT cBlocks);
    // Spells out two formats instead of passing an array; Run accepts only blocks, so the two have
    // to become SPECIALBLOCK entries to reach it.
    PasteSpecDialog(HWND hwndOwner, BOOL fAllowLink, CLIPFORMAT cf1, LPCSTR lpszName1,
                    LPCSTR lpszResult1, CLIPFORMAT cf2, LPCSTR lpszName2, LPCSTR lpszResult2);
    BOOL m_ok;
    FORMATETC m_format;
    HGLOBAL m_hIcon;
    // BuildPasteList takes no size for its entry array, so the blocks given must not make more
    // than 20 entries.
    OLEUIPASTEENTRY m_entries[20];
    UINT m_linkFormats[1];

private:
    void Run(HWND hwndOwner, BOOL fAllowLink, LPSPECIALBLOCK lpBlocks, UINT cBlocks);
};

BOOL QueryPasteSpec(BOOL fAllowLink, LPSPECIALBLOCK lpBlocks, UINT cBlocks);
BOOL QueryPasteSpec(BOOL fAllowLink, CLIPFORMAT cf1, CLIPFORMAT cf2);

// Fills the paste entry list; answers the number of entries made.
UINT BuildPasteList(LPOLEUIPASTEENTRY lpEntries, BOOL fAllowLink, LPSPECIALBLOCK lpBlocks,
                    UINT cBlocks);

class DOleUILinkContainer final : public IOleUILinkContainer {
public:
    DOleUILinkContainer(OleClientDoc FAR* pDoc, OleClientObj FAR* pSelected);
    ~DOleUILinkContainer();
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    // Walks the links by number: the dialog starts with 0 and stops when 0 comes back, which is
    // why no link may be numbered 0.
    DWORD GetNextLink(DWORD dwLink) override;
    HRESULT SetLinkUpdateOptions(DWORD dwLink, DWORD dwUpdateOpt) override;
    HRESULT GetLinkUpdateOptions(DWORD dwLink, DWORD FAR* lpdwUpdateOpt) override;
    HRESULT SetLinkSource(DWORD dwLink, LPSTR lpszDisplayName, DWORD lenFileName,
                          DWORD FAR* pchEaten, BOOL fValidateSource) override;
    HRESULT GetLinkSource(DWORD dwLink, LPSTR FAR* lplpszDisplayName, DWORD FAR* lplenFileName,
                          LPSTR FAR* lplpszFullLinkType, LPSTR FAR* lplpszShortLinkType,
                          BOOL FAR* lpfSourceAvailable, BOOL FAR* lpfIsSelected) override;
    HRESULT OpenLinkSource(DWORD dwLink) override;
    HRESULT UpdateLink(DWORD dwLink, BOOL fErrorMessage, BOOL fErrorAction) override;
    HRESULT CancelLink(DWORD dwLink) override;

    DWORD m_refs;
    // The link the user had chosen in the document; the dialog asks about it through lpfIsSelected
    // in GetLinkSource.
    OleClientObj FAR* m_pSelected;
    OleClientApp FAR* m_pApp;
    OleClientDoc FAR* m_pDoc;
    IntClientApp FAR* m_pAppInner;
    IntClientDoc FAR* m_pDocInner;

private:
    // Links are named by 32-bit numbers: 1 + the index in m_links.
    OleClientObj FAR* Find(DWORD dwLink);
    // The inverse of Find: the object at index 2 is link 3.
    DWORD IdOf(OleClientObj FAR* pObj);
    // Entries must keep their places while the dialog runs: removing index 0 would turn link 2
    // into link 1.
    std::vector<OleClientObj FAR*> m_links;
};

class EditLinksDialog {
public:
    EditLinksDialog(OleClientDoc FAR* pDoc, OleClientObj FAR* pSelected);
    ~EditLinksDialog();
    DOleUILinkContainer FAR* m_pContainer;
};
