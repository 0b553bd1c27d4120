/* The OLE user-interface library's dialogs: Insert Object, Paste Special
 * and Edit Links, with the records they are run with. */
#pragma once

#include <ole2ui.h>

#include <functional>
#include <string>
#include <vector>

// What each dialog function returns. OLEUI_CANCEL is also the answer to a record that fails the
// entry checks.
#define OLEUI_OK 1
#define OLEUI_CANCEL 2

// Bits for dwFlags of OLEUIINSERTOBJECT, combined with |. The SELECT and CHECK bits stand for the
// state of the dialog's controls, the CREATE bits ask for the object to be made as well.
#define IOF_SHOWHELP 0x0001
#define IOF_SELECTCREATENEW 0x0002
#define IOF_SELECTCREATEFROMFILE 0x0004
#define IOF_CHECKLINK 0x0008
#define IOF_CHECKDISPLAYASICON 0x0010
#define IOF_CREATENEWOBJECT 0x0020
#define IOF_CREATEFILEOBJECT 0x0040
#define IOF_CREATELINKOBJECT 0x0080
#define IOF_DISABLELINK 0x0100

// Bits for dwFlags of OLEUIPASTESPECIAL. Their values overlap those of the IOF_ set, so the two
// must not be mixed.
#define PSF_SHOWHELP 0x0001
#define PSF_SELECTPASTE 0x0002
#define PSF_SELECTPASTELINK 0x0004
#define PSF_CHECKDISPLAYASICON 0x0008

typedef struct tagOLEUIINSERTOBJECT {
    // Must be set to sizeof the record before the call, as in the other dialog records here; any
    // other value makes the dialog answer OLEUI_CANCEL without running.
    DWORD cbStruct;
    DWORD dwFlags;
    HWND hWndOwner;
    LPCSTR lpszCaption;
    LPFNOLEUIHOOK lpfnHook;
    LPARAM lCustData;
    HINSTANCE hInstance;
    LPCSTR lpszTemplate;
    HRSRC hResource;
    CLSID clsid;
    LPSTR lpszFile;
    // The room in the buffer at lpszFile, which the caller supplies.
    UINT cchFile;
    // The number of classes in the array at lpClsidExclude.
    UINT cClsidExclude;
    LPCLSID lpClsidExclude;
    IID iid;
    DWORD oleRender;
    LPFORMATETC lpFormatEtc;
    LPOLECLIENTSITE lpIOleClientSite;
    LPSTORAGE lpIStorage;
    void FAR* FAR* ppvObj;
    SCODE sc;
    HGLOBAL hMetaPict;
} OLEUIINSERTOBJECT;
typedef OLEUIINSERTOBJECT FAR* LPOLEUIINSERTOBJECT;

// One format that Paste Special may offer. OleStdGetPriorityClipboardFormat also takes an array of
// these and reads only fmtetc, with the preferred format first.
typedef struct tagOLEUIPASTEENTRY {
    FORMATETC fmtetc;
    LPCSTR lpstrFormatName;
    LPCSTR lpstrResultText;
    DWORD dwFlags;
    DWORD dwScratchSpace;
} OLEUIPASTEENTRY;
typedef OLEUIPASTEENTRY FAR* LPOLEUIPASTEENTRY;

// Bits for dwFlags of a paste entry. PASTEONLY is 0, the absence of any link bit, so it cannot be
// tested with &. LINKTYPE1 refers to the first element of arrLinkTypes.
#define OLEUIPASTE_PASTEONLY 0
#define OLEUIPASTE_LINKTYPE1 1
#define OLEUIPASTE_ENABLEICON 0x0800
#define OLEUIPASTE_PASTE 0x0200

typedef struct tagOLEUIPASTESPECIAL {
    DWORD cbStruct;
    DWORD dwFlags;
    HWND hWndOwner;
    LPCSTR lpszCaption;
    LPFNOLEUIHOOK lpfnHook;
    LPARAM lCustData;
    HINSTANCE hInstance;
    LPCSTR lpszTemplate;
    HRSRC hResource;
    // Must be set: without a data object the dialog answers OLEUI_CANCEL.
    LPDATAOBJECT lpSrcDataObj;
    LPOLEUIPASTEENTRY arrPasteEntries;
    int16_t cPasteEntries;
    UINT FAR* arrLinkTypes;
    int16_t cLinkTypes;
    // The chosen entry as an index into arrPasteEntries, counted from 0; fLink tells a link from a
    // plain paste.
    int16_t nSelectedIndex;
    BOOL fLink;
    HGLOBAL hMetaPict;
} OLEUIPASTESPECIAL;
typedef OLEUIPASTESPECIAL FAR* LPOLEUIPASTESPECIAL;

// Implemented by the container so that Edit Links can list and change its links. The dwLink values
// are the container's own; GetNextLink takes 0 to start and gives 0 after the last. lenFileName is
// the length of the file part of a display name: for C:\A.XLS!R1C1 it is 8.
interface IOleUILinkContainer : IUnknown {
    virtual DWORD GetNextLink(DWORD dwLink) = 0;
    virtual HRESULT SetLinkUpdateOptions(DWORD dwLink, DWORD dwUpdateOpt) = 0;
    virtual HRESULT GetLinkUpdateOptions(DWORD dwLink, DWORD FAR* lpdwUpdateOpt) = 0;
    virtual HRESULT SetLinkSource(DWORD dwLink, LPSTR lpszDisplayName, DWORD lenFileName,
                                  DWORD FAR* pchEaten, BOOL fValidateSource) = 0;
    virtual HRESULT GetLinkSource(DWORD dwLink, LPSTR FAR* lplpszDisplayName,
                                  DWORD FAR* lplenFileName, LPSTR FAR* lplpszFullLinkType,
                                  LPSTR FAR* lplpszShortLinkType, BOOL FAR* lpfSourceAvailable,
                                  BOOL FAR* lpfIsSelected) = 0;
    virtual HRESULT OpenLinkSource(DWORD dwLink) = 0;
    virtual HRESULT UpdateLink(DWORD dwLink, BOOL fErrorMessage, BOOL fErrorAction) = 0;
    virtual HRESULT CancelLink(DWORD dwLink) = 0;
};
typedef IOleUILinkContainer FAR* LPOLEUILINKCONTAINER;

typedef struct tagOLEUIEDITLINKS {
    DWORD cbStruct;
    DWORD dwFlags;
    HWND hWndOwner;
    LPCSTR lpszCaption;
    LPFNOLEUIHOOK lpfnHook;
    LPARAM lCustData;
    HINSTANCE hInstance;
    LPCSTR lpszTemplate;
    HRSRC hResource;
    // Must be set: without a container the dialog answers OLEUI_CANCEL.
    LPOLEUILINKCONTAINER lpOleUILinkContainer;
} OLEUIEDITLINKS;
typedef OLEUIEDITLINKS FAR* LPOLEUIEDITLINKS;

// Bits for dwFlags of OLEUICONVERT. The two SELECT bits tell converting the object for good from
// merely activating it as another class.
#define CF_SHOWHELPBUTTON 0x0001
#define CF_SETCONVERTDEFAULT 0x0002
#define CF_SETACTIVATEDEFAULT 0x0004
#define CF_SELECTCONVERTTO 0x0008
#define CF_SELECTACTIVATEAS 0x0010

typedef struct tagOLEUICONVERT {
    DWORD cbStruct;
    DWORD dwFlags;
    HWND hWndOwner;
    LPCSTR lpszCaption;
    LPFNOLEUIHOOK lpfnHook;
    LPARAM lCustData;
    HINSTANCE hInstance;
    LPCSTR lpszTemplate;
    HRSRC hResource;
    CLSID clsid;
    CLSID clsidConvertDefault;
    CLSID clsidActivateDefault;
    // Carries the class picked in the dialog, while clsid is the one the object has now.
    CLSID clsidNew;
    DWORD dvAspect;
    WORD wFormat;
    BOOL fIsLinkedObject;
    HGLOBAL hMetaPict;
    LPSTR lpszUserType;
    BOOL fObjectsIconChanged;
} OLEUICONVERT;
typedef OLEUICONVERT FAR* LPOLEUICONVERT;

extern "C" {
UINT OleUIConvert(LPOLEUICONVERT lpcv);
/* The class's user type from the registration database; its length, 0 when
 * none. */
UINT OleStdGetUserTypeOfClass(REFCLSID rclsid, LPSTR lpszUserType, UINT cch, DWORD hkey);
// Accepts a null handle and does nothing with it.
void OleUIMetafilePictIconFree(HGLOBAL hMetaPict);
UINT OleUIInsertObject(LPOLEUIINSERTOBJECT lpio);
UINT OleUIPasteSpecial(LPOLEUIPASTESPECIAL lpps);
UINT OleUIEditLinks(LPOLEUIEDITLINKS lpel);
/* The index of the first entry whose format the data offers, or -1. */
int16_t OleStdGetPriorityClipboardFormat(LPDATAOBJECT lpSrcDataObj,
                                         LPOLEUIPASTEENTRY lpPriorityList, int16_t cEntries);
}

namespace ole2uitest {
/* The user's part in the next dialogs: called with the dialog's name
 * ("InsertObject", "PasteSpecial", "EditLinks", "Convert") and its record, it fills the
 * record as the user would and returns the dialog's result.  Without an
 * answer a dialog is cancelled. */
void AnswerDialog(std::function<UINT(const char* dialog, void* record)> answer);
/* The dialogs run since the reset, by name. */
const std::vector<std::string>& DialogsRun();
} // namespace ole2uitest
