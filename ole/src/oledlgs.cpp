// The Insert Object, Paste Special and Edit Links dialogs and the link
// container that lists a document's links to the Edit Links dialog.
#include "oledlgs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "oleobj.h"
#include "olestr.h"

namespace {

// The fixed texts of the picture entry, loaded once.
char g_pictureName[64], g_pictureResult[64];

// Both buffers are filled again on each call. They are static because the paste entries keep
// pointers to them, not copies.
void LoadPictureTexts() {
    LoadString(g_hInstOle2c, IDS_PICTURENAME, g_pictureName, sizeof g_pictureName);
    LoadString(g_hInstOle2c, IDS_PICTURERESULT, g_pictureResult, sizeof g_pictureResult);
}

// The name and result texts are stored as pointers, so they must live as long as the entry is
// used. The -1 is the usual lindex for the whole of the data.
OLEUIPASTEENTRY Entry(CLIPFORMAT cf, DWORD tymed, LPCSTR name, LPCSTR result, DWORD flags) {
    OLEUIPASTEENTRY e = {};
    e.fmtetc = {cf, nullptr, DVASPECT_CONTENT, -1, tymed};
    e.lpstrFormatName = name;
    e.lpstrResultText = result;
    e.dwFlags = flags;
    return e;
}

} // namespace

// Fills lpEntries, which must have room for 20, and returns the number used. The caller's blocks
// come first, so they win when a format is chosen by priority. A block with format 0 is skipped
// and takes no place: two blocks, one of them empty, with links allowed give 1 + 3 = 4 entries.
// The dialog's selected index counts into this same order.
UINT BuildPasteList(LPOLEUIPASTEENTRY lpEntries, BOOL fAllowLink, LPSPECIALBLOCK lpBlocks,
                    UINT cBlocks) {
    LoadPictureTexts();
    UINT n = 0;
    // The list holds 20 entries, three of them the library's own.
    for (UINT i = 0; i < cBlocks && n < 17; ++i)
        if (lpBlocks[i].cfFormat)
            lpEntries[n++] = Entry(lpBlocks[i].cfFormat, lpBlocks[i].tymed,
                                   lpBlocks[i].lpszFormatName, lpBlocks[i].lpszResultText, 0);
    if (fAllowLink)
        lpEntries[n++] = Entry(CLIPFORMAT(RegisterClipboardFormat("Link Source")), TYMED_ISTREAM,
                               "%s", "%s", OLEUIPASTE_LINKTYPE1);
    lpEntries[n++] = Entry(CLIPFORMAT(RegisterClipboardFormat("Embedded Object")), TYMED_ISTORAGE,
                           "%s", "%s", 0x0A00);
    lpEntries[n++] = Entry(CF_METAFILEPICT, TYMED_MFPICT, g_pictureName, g_pictureResult, 0);
    return n;
}

// Gathers what the Convert dialog needs from the object's storage, with the object itself and the
// registry as fallbacks, then applies the user's choice. m_ok tells whether the dialog was closed
// with OK, not whether the conversion worked.
ConvertDialog::ConvertDialog(OleClientObj FAR* pObj) {
    m_ok = 0;
    char caption[40];
    LoadString(g_hInstOle2c, IDS_CONVERTCAPTION, caption, sizeof caption);
    OLEUICONVERT cv = {};
    cv.cbStruct = sizeof cv;
    cv.hWndOwner = pObj->m_pDoc ? pObj->m_pDoc->m_hwndDoc : 0;
    cv.lpszCaption = caption;
    cv.fIsLinkedObject = pObj->m_type == OT_LINKED;
    cv.dvAspect = pObj->m_aspect;
    // A missing or unreadable class becomes CLSID_NULL, which is the sign for the later step to
    // ask the object itself.
    if (!pObj->m_pStorage || FAILED(ReadClassStg(pObj->m_pStorage, &cv.clsid)))
        cv.clsid = CLSID_NULL;
    LPSTR userType = nullptr;
    CLIPFORMAT cf = 0;
    HRESULT hr = pObj->m_pStorage ? ReadFmtUserTypeStg(pObj->m_pStorage, &cf, &userType) : E_FAIL;
    OLECHECK(hr, "cannot ReadFmtUserTypeStg");
    cv.wFormat = SUCCEEDED(hr) ? cf : 0;
    if (cv.clsid == CLSID_NULL && pObj->m_pOleObject)
        OLECHECK(pObj->m_pOleObject->GetUserClassID(&cv.clsid),
                 "cannot IOleObject::GetUserClassID");
    char buf[128];
    // The copy puts the text in allocated memory, as ReadFmtUserTypeStg does, so the one
    // OleStdFreeString at the end fits both sources.
    if (!userType && OleStdGetUserTypeOfClass(cv.clsid, buf, sizeof buf, 0))
        userType = OleStdCopyString(buf, nullptr);
    cv.lpszUserType = userType;
    if (pObj->m_aspect == DVASPECT_ICON) pObj->GetMetafileData(&cv.hMetaPict);

    m_ok = OleUIConvert(&cv) == OLEUI_OK;
    if (m_ok) {
        HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
        // Picking the class the object already has is no conversion and is passed over.
        if ((cv.dwFlags & CF_SELECTCONVERTTO) && cv.clsidNew != cv.clsid)
            pObj->ConvertTo(cv.clsidNew);
        // Treating a class as another is done through the document, so an object without one skips
        // this step. The object is then shown under the new setting.
        if ((cv.dwFlags & CF_SELECTACTIVATEAS) && pObj->m_pDoc) {
            pObj->m_pDoc->TreatAsClass(userType, cv.clsid, cv.clsidNew);
            pObj->VerbExecute(OLEIVERB_SHOW);
        }
        // Comes after the conversion, so the aspect is applied to the object as it is by then. A
        // returned icon picture is enough to call SetAspect even if the aspect is unchanged,
        // because the icon itself may be new.
        if (pObj->m_pOleObject && (cv.dvAspect != pObj->m_aspect || cv.hMetaPict))
            pObj->SetAspect(cv.dvAspect, cv.hMetaPict);
        SetCursor(old);
    }
    if (userType) OleStdFreeString(userType, nullptr);
    // Reached after OK and after Cancel alike, since the picture may have been put in cv before
    // the dialog ran.
    OleUIMetafilePictIconFree(cv.hMetaPict);
}

InsoDialog::InsoDialog(HWND hwndOwner) {
    // Besides the other members this empties m_file, which the dialog reads as its starting file
    // name before writing the chosen one into it.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    char caption[40];
    LoadString(g_hInstOle2c, IDS_INSERTCAPTION, caption, sizeof caption);
    OLEUIINSERTOBJECT io = {};
    io.cbStruct = sizeof io;
    io.dwFlags = IOF_SELECTCREATENEW | IOF_DISABLELINK;
    io.hWndOwner = hwndOwner;
    io.lpszCaption = caption;
    io.lpszFile = m_file;
    io.cchFile = sizeof m_file;
    m_ok = OleUIInsertObject(&io) == OLEUI_OK;
    if (!m_ok) {
        // A cancelled dialog may have left a typed name in the buffer, so it is emptied to show
        // that no file was chosen.
        m_file[0] = 0;
        return;
    }
    m_clsid = io.clsid;
    // Tells the caller which result to use: the file in m_file if set, the class in m_clsid if
    // not.
    m_fromFile = (io.dwFlags & IOF_SELECTCREATEFROMFILE) != 0;
    if (io.dwFlags & IOF_CHECKDISPLAYASICON) m_hIcon = io.hMetaPict;
    m_file[sizeof m_file - 1] = 0;
}

PasteSpecDialog::PasteSpecDialog(HWND hwndOwner, BOOL fAllowLink, LPSPECIALBLOCK lpBlocks,
                                 UINT cBlocks) {
    Run(hwndOwner, fAllowLink, lpBlocks, cBlocks);
}

PasteSpecDialog::PasteSpecDialog(HWND hwndOwner, BOOL fAllowLink, CLIPFORMAT cf1, LPCSTR lpszName1,
                                 LPCSTR lpszResult1, CLIPFORMAT cf2, LPCSTR lpszName2,
                                 LPCSTR lpszResult2) {
    // Wraps the two formats as blocks held in global memory and takes the common path. A format of
    // 0 is dropped later by BuildPasteList, so a caller with one format can leave the second
    // empty. The blocks may sit on the stack because the entries copy their fields.
    SPECIALBLOCK blocks[2] = {{cf1, TYMED_HGLOBAL, lpszName1, lpszResult1},
                              {cf2, TYMED_HGLOBAL, lpszName2, lpszResult2}};
    Run(hwndOwner, fAllowLink, blocks, 2);
}

// Does the work of both constructors. The chosen format ends up in m_format, which has a meaning
// only when m_ok is set.
void PasteSpecDialog::Run(HWND hwndOwner, BOOL fAllowLink, LPSPECIALBLOCK lpBlocks, UINT cBlocks) {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    char caption[40];
    LoadString(g_hInstOle2c, IDS_PASTECAPTION, caption, sizeof caption);
    UINT count = BuildPasteList(m_entries, fAllowLink, lpBlocks, cBlocks);
    UINT linkSource = RegisterClipboardFormat("Link Source");
    // The link entry is flagged OLEUIPASTE_LINKTYPE1, which refers to the first place of this
    // array, so the Link Source format has to stand at index 0.
    m_linkFormats[0] = fAllowLink ? linkSource : 0;
    LPDATAOBJECT data = nullptr;
    HRESULT hr = OleGetClipboard(&data);
    OLECHECK(hr, "cannot OleGetClipboard");
    // m_ok is still 0 from the clearing above, so an unreadable clipboard looks to the caller like
    // a cancelled dialog.
    if (FAILED(hr) || !data) return;
    OLEUIPASTESPECIAL ps = {};
    ps.cbStruct = sizeof ps;
    ps.dwFlags = PSF_SELECTPASTE;
    ps.hWndOwner = hwndOwner;
    ps.lpszCaption = caption;
    ps.lpSrcDataObj = data;
    ps.arrPasteEntries = m_entries;
    ps.cPasteEntries = int16_t(count);
    ps.arrLinkTypes = m_linkFormats;
    ps.cLinkTypes = fAllowLink ? 1 : 0;
    m_ok = OleUIPasteSpecial(&ps) == OLEUI_OK;
    if (m_ok) {
        // The link choice is tested before the index: with Paste Link the result is the Link
        // Source format, whichever entry was selected.
        if (ps.fLink)
            m_format = {CLIPFORMAT(linkSource), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
        else if (ps.nSelectedIndex >= 0 && UINT(ps.nSelectedIndex) < count)
            m_format = m_entries[ps.nSelectedIndex].fmtetc;
        else
            m_ok = 0; // a choice outside the list is none
        if (m_ok && (ps.dwFlags & PSF_CHECKDISPLAYASICON)) m_hIcon = ps.hMetaPict;
    }
    // Balances OleGetClipboard after OK and Cancel alike.
    data->Release();
}

// Tells whether the dialog would have something to offer. It builds the list with the same
// function as the dialog, so the two agree on which formats count. The clipboard object is
// released before returning.
BOOL QueryPasteSpec(BOOL fAllowLink, LPSPECIALBLOCK lpBlocks, UINT cBlocks) {
    LPDATAOBJECT data = nullptr;
    if (FAILED(OleGetClipboard(&data)) || !data) return FALSE;
    OLEUIPASTEENTRY entries[20];
    UINT count = BuildPasteList(entries, fAllowLink, lpBlocks, cBlocks);
    // The call returns the index of the first entry the data can supply, so 0 is already a match
    // and a negative value means none.
    BOOL found = OleStdGetPriorityClipboardFormat(data, entries, int16_t(count)) >= 0;
    data->Release();
    return found;
}

BOOL QueryPasteSpec(BOOL fAllowLink, CLIPFORMAT cf1, CLIPFORMAT cf2) {
    // The names can be null here because the entries are only matched against the clipboard, not
    // shown.
    SPECIALBLOCK blocks[2] = {{cf1, TYMED_HGLOBAL, nullptr, nullptr},
                              {cf2, TYMED_HGLOBAL, nullptr, nullptr}};
    return QueryPasteSpec(fAllowLink, blocks, 2);
}

// ---- Edit Links ----

EditLinksDialog::EditLinksDialog(OleClientDoc FAR* pDoc, OleClientObj FAR* pSelected) {
    // The container is born with a count of 0. The AddRef gives the dialog object its own
    // reference, which its destructor releases, so the container can't be deleted while
    // OleUIEditLinks adds and drops references.
    m_pContainer = new DOleUILinkContainer(pDoc, pSelected);
    m_pContainer->AddRef();
    OLEUIEDITLINKS el = {};
    el.cbStruct = sizeof el;
    el.hWndOwner = pDoc->m_hwndDoc;
    el.lpOleUILinkContainer = m_pContainer;
    // Runs the dialog to its end. Meanwhile it calls back into the container to list, update,
    // change and cancel links.
    OleUIEditLinks(&el);
}

EditLinksDialog::~EditLinksDialog() {
    if (m_pContainer) m_pContainer->Release();
}

DOleUILinkContainer::DOleUILinkContainer(OleClientDoc FAR* pDoc, OleClientObj FAR* pSelected)
    : m_refs(0), m_pSelected(pSelected), m_pApp(pDoc->m_pApp), m_pDoc(pDoc),
      m_pAppInner(pDoc->m_pAppInner), m_pDocInner(pDoc->m_pInner) {}

DOleUILinkContainer::~DOleUILinkContainer() {}

// Answers to IUnknown alone; the link container interface reaches the dialog directly, as a typed
// pointer.
HRESULT DOleUILinkContainer::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    if (!ppv) return E_INVALIDARG;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

DWORD DOleUILinkContainer::AddRef() {
    // Each reference to the container also holds one on the document's inner object, and Release
    // gives both back in step.
    m_pDocInner->AddRef();
    return ++m_refs;
}

DWORD DOleUILinkContainer::Release() {
    m_pDocInner->Release();
    // The count is kept in a local because the members are gone after delete.
    DWORD r = --m_refs;
    if (!r) delete this;
    return r;
}

// Link numbers are places in m_links plus one, because 0 is kept for the start and end of the
// listing. The first object asked about gets 1, the next 2, and asking for the first again gives
// 1. Entries are not removed here, so a number keeps its meaning while the dialog is open.
DWORD DOleUILinkContainer::IdOf(OleClientObj FAR* pObj) {
    for (size_t i = 0; i < m_links.size(); ++i)
        if (m_links[i] == pObj) return DWORD(i + 1);
    m_links.push_back(pObj);
    return DWORD(m_links.size());
}

// Turns a link number back into its object, or null for 0, for a number not yet given out, or for
// an object that has left the document.
OleClientObj FAR* DOleUILinkContainer::Find(DWORD dwLink) {
    if (!dwLink || dwLink > m_links.size()) return nullptr;
    OleClientObj* want = m_links[dwLink - 1];
    // Only an object still in the document.
    OleClientObj* obj = nullptr;
    // The stored pointer is compared but not followed, since its object may have been deleted
    // meanwhile. Starting Next from null begins at the head of the list, and null marks its end.
    for (m_pDoc->m_pObjects->Next(&obj); obj; m_pDoc->m_pObjects->Next(&obj))
        if (obj == want) return obj;
    return nullptr;
}

// Steps through the document's links: 0 asks for the first, and a result of 0 ends the listing.
// With objects A linked, B embedded and C linked, 0 gives 1 for A, 1 gives 2 for C, and 2 gives 0.
// Objects marked m_isDup are passed over.
DWORD DOleUILinkContainer::GetNextLink(DWORD dwLink) {
    OleClientObj* obj = dwLink ? Find(dwLink) : nullptr;
    // If the current object is gone there is no place to go on from, so the listing ends instead
    // of starting over.
    if (dwLink && !obj) return 0;
    for (m_pDoc->m_pObjects->Next(&obj); obj; m_pDoc->m_pObjects->Next(&obj))
        if (obj->m_type == OT_LINKED && !obj->m_isDup) return IdOf(obj);
    return 0;
}

namespace {
// The link interface of the object behind a link number, or null.
LPOLELINK LinkOf(OleClientObj* obj, HRESULT& hr) {
    // On success the caller owns a reference and must release it. hr tells why null came back:
    // E_INVALIDARG for no object, or the error of QueryInterface.
    LPOLELINK link = nullptr;
    hr = obj && obj->m_pOleObject
             ? obj->m_pOleObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link))
             : E_INVALIDARG;
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    return SUCCEEDED(hr) ? link : nullptr;
}
} // namespace

HRESULT DOleUILinkContainer::SetLinkUpdateOptions(DWORD dwLink, DWORD dwUpdateOpt) {
    HRESULT hr;
    LPOLELINK link = LinkOf(Find(dwLink), hr);
    // Guards against a null interface that came with a success code, which would otherwise be
    // passed on as success. The other link methods do the same.
    if (!link) return FAILED(hr) ? hr : E_FAIL;
    hr = link->SetUpdateOptions(dwUpdateOpt);
    OLECHECK(hr, "cannot IOleLink::SetUpdateOptions");
    link->Release();
    return hr;
}

HRESULT DOleUILinkContainer::GetLinkUpdateOptions(DWORD dwLink, DWORD FAR* lpdwUpdateOpt) {
    if (lpdwUpdateOpt) *lpdwUpdateOpt = 0;
    HRESULT hr;
    LPOLELINK link = LinkOf(Find(dwLink), hr);
    if (!link) return FAILED(hr) ? hr : E_FAIL;
    // A null output pointer is refused here, after the link was obtained, so the Release below
    // still runs.
    hr = lpdwUpdateOpt ? link->GetUpdateOptions(lpdwUpdateOpt) : E_INVALIDARG;
    OLECHECK(hr, "cannot IOleLink::GetUpdateOptions");
    link->Release();
    return hr;
}

namespace {
// Accepts null and leaves null behind, so it can be called on strings that were not fetched or
// were handed over.
void FreeText(LPSTR& p) {
    if (p) OleStdFreeString(p, nullptr);
    p = nullptr;
}
} // namespace

// Points a link at a new source. With validation the name is parsed and bound, which proves the
// source exists; without it a moniker is put together from the text alone. If no moniker results,
// the link gets the plain display name instead.
HRESULT DOleUILinkContainer::SetLinkSource(DWORD dwLink, LPSTR lpszDisplayName, DWORD lenFileName,
                                           DWORD FAR* pchEaten, BOOL fValidateSource) {
    if (pchEaten) *pchEaten = 0;
    OleClientObj* obj = Find(dwLink);
    if (!obj || !lpszDisplayName) return E_INVALIDARG;
    HRESULT hr;
    LPOLELINK link = LinkOf(obj, hr);
    if (!link) return FAILED(hr) ? hr : E_FAIL;
    // Set in advance, so that whichever step fails, GetLinkSource reports the source as
    // unavailable. It is cleared below once the source was bound and gave its class.
    obj->m_updateFailed = 1;
    LPMONIKER mk = nullptr;
    LPBC pbc = nullptr;
    LPOLEOBJECT bound = nullptr;
    CLSID clsid = CLSID_NULL;
    if (fValidateSource) {
        hr = CreateBindCtx(0, &pbc);
        OLECHECK(hr, "cannot CreateBindCtx");
        DWORD eaten = 0;
        if (SUCCEEDED(hr)) hr = MkParseDisplayName(pbc, lpszDisplayName, &eaten, &mk);
        OLECHECK(hr, "cannot MkParseDisplayName");
        // Reported even when parsing failed, so the dialog can tell how far the name was
        // understood.
        if (pchEaten) *pchEaten = eaten;
        if (SUCCEEDED(hr))
            hr = mk->BindToObject(pbc, nullptr, IID_IOleObject, reinterpret_cast<void**>(&bound));
        OLECHECK(hr, "cannot IMoniker::BindToObject");
        if (SUCCEEDED(hr) && bound) hr = bound->GetUserClassID(&clsid);
        if (SUCCEEDED(hr) && bound) obj->m_updateFailed = 0;
    } else {
        // The file part, then what follows its delimiter as one item.
        std::string name = lpszDisplayName;
        // lenFileName is held to the name's length, as substr throws when it starts past the end.
        // For C:\A.DOC\Part with a length of 8, the file part is C:\A.DOC, the delimiter at place
        // 8 is dropped, and the item is Part.
        size_t len = std::min<size_t>(lenFileName, name.size());
        hr = CreateFileMoniker(name.substr(0, len).c_str(), &mk);
        OLECHECK(hr, "cannot CreateFileMoniker");
        // A name that ends at the file part, or right after the delimiter, has no item and stays a
        // plain file moniker.
        if (SUCCEEDED(hr) && name.size() > len + 1) {
            LPMONIKER item = nullptr, both = nullptr;
            hr = CreateItemMoniker("\\", name.substr(len + 1).c_str(), &item);
            OLECHECK(hr, "cannot CreateItemMoniker");
            if (SUCCEEDED(hr)) hr = CreateGenericComposite(mk, item, &both);
            OLECHECK(hr, "cannot CreateGenericComposite");
            if (item) item->Release();
            // The composite holds its own references, so both parts are released. If composing
            // failed mk becomes null, which leads to the display name path below.
            mk->Release();
            mk = SUCCEEDED(hr) ? both : nullptr;
        }
        if (pchEaten) *pchEaten = DWORD(name.size());
    }
    if (mk) {
        // clsid is still CLSID_NULL if the source was not bound, which tells the link that the
        // class is not known.
        hr = link->SetSourceMoniker(mk, clsid);
        OLECHECK(hr, "cannot IOleLink::SetSourceMoniker");
        if (mk->IsRunning(pbc, nullptr, nullptr) == S_OK) {
            OLECHECK(link->Update(pbc), "cannot IOleLink::Update");
            OLECHECK(link->UnbindSource(), "cannot IOleLink::UnbindSource");
            // The bound object and the bind context are let go before BindIfRunning, so the link's
            // new connection does not lean on ours. Both pointers are cleared because the common
            // clean-up below releases them if set.
            if (bound) bound->Release();
            bound = nullptr;
            if (pbc) pbc->Release();
            pbc = nullptr;
            hr = link->BindIfRunning();
            OLECHECK(hr, "cannot IOleLink::BindIfRunning");
            // Other success codes are flattened to S_OK for callers that compare with it.
            if (SUCCEEDED(hr)) hr = S_OK;
        }
        mk->Release();
    } else {
        hr = link->SetSourceDisplayName(lpszDisplayName);
        OLECHECK(hr, "cannot IOleLink::SetSourceDisplayName");
    }
    if (bound) bound->Release();
    if (pbc) pbc->Release();
    link->Release();
    return hr;
}

// Each text is fetched into a local first and handed over once the whole chain has succeeded.
// After a failure the caller finds the nulls and zero set at the top, with nothing to free.
HRESULT DOleUILinkContainer::GetLinkSource(DWORD dwLink, LPSTR FAR* lplpszDisplayName,
                                           DWORD FAR* lplenFileName, LPSTR FAR* lplpszFullLinkType,
                                           LPSTR FAR* lplpszShortLinkType,
                                           BOOL FAR* lpfSourceAvailable, BOOL FAR* lpfIsSelected) {
    if (lplpszDisplayName) *lplpszDisplayName = nullptr;
    if (lplenFileName) *lplenFileName = 0;
    if (lplpszFullLinkType) *lplpszFullLinkType = nullptr;
    if (lplpszShortLinkType) *lplpszShortLinkType = nullptr;
    OleClientObj* obj = Find(dwLink);
    HRESULT hr;
    LPOLELINK link = LinkOf(obj, hr);
    if (!link) return FAILED(hr) ? hr : E_FAIL;
    LPMONIKER mk = nullptr;
    DWORD lenFile = 0;
    LPSTR display = nullptr, full = nullptr, shortType = nullptr;
    hr = link->GetSourceMoniker(&mk);
    OLECHECK(hr, "cannot IOleLink::GetSourceMoniker");
    if (SUCCEEDED(hr) && mk) {
        // The length of the file part of the display name, in the same sense as the lenFileName
        // that SetLinkSource takes back.
        lenFile = OleStdGetLenFilePrefixOfMoniker(mk);
        mk->Release();
    }
    if (SUCCEEDED(hr)) hr = obj->m_pOleObject->GetUserType(USERCLASSTYPE_FULL, &full);
    OLECHECK(hr, "cannot IOleObject::GetUserType");
    if (SUCCEEDED(hr)) hr = obj->m_pOleObject->GetUserType(USERCLASSTYPE_SHORT, &shortType);
    OLECHECK(hr, "cannot IOleObject::GetUserType");
    if (SUCCEEDED(hr)) hr = link->GetSourceDisplayName(&display);
    OLECHECK(hr, "cannot IOleLink::GetSourceDisplayName");
    link->Release();
    if (FAILED(hr)) {
        FreeText(display);
        FreeText(full);
        FreeText(shortType);
        return hr;
    }
    // A requested output takes the string and leaves its null in the local. The FreeText calls
    // below therefore free just the texts the caller didn't ask for; those handed over are the
    // caller's to free.
    if (lplpszDisplayName) std::swap(*lplpszDisplayName, display);
    if (lplenFileName) *lplenFileName = lenFile;
    if (lplpszFullLinkType) std::swap(*lplpszFullLinkType, full);
    if (lplpszShortLinkType) std::swap(*lplpszShortLinkType, shortType);
    FreeText(display);
    FreeText(full);
    FreeText(shortType);
    // The source is not tried here; this repeats the outcome of the last attempt noted in
    // m_updateFailed.
    if (lpfSourceAvailable) *lpfSourceAvailable = !obj->m_updateFailed;
    // Marks the object that was selected when the dialog was opened, so the dialog can highlight
    // its line.
    if (lpfIsSelected) *lpfIsSelected = obj == m_pSelected;
    return hr;
}

// Opens the source by running the object's show verb. An unknown link number gets the same message
// as a source that fails to open.
HRESULT DOleUILinkContainer::OpenLinkSource(DWORD dwLink) {
    OleClientObj* obj = Find(dwLink);
    HRESULT hr = obj ? obj->VerbExecute(OLEIVERB_SHOW) : E_INVALIDARG;
    if (FAILED(hr)) {
        MessageBeep(MB_ICONHAND);
        MessageBox(GetFocus(), "Source not available.", "Links", MB_OK | MB_ICONHAND);
    }
    return hr;
}

HRESULT DOleUILinkContainer::UpdateLink(DWORD dwLink, BOOL fErrorMessage, BOOL fErrorAction) {
    OleClientObj* obj = Find(dwLink);
    if (!obj || !obj->m_pOleObject) return E_INVALIDARG;
    HRESULT hr = obj->m_pOleObject->IsUpToDate();
    OLECHECK(hr, "cannot IOleObject::IsUpToDate");
    // S_FALSE means out of date and is the one answer that leads on to an update. S_OK ends here
    // with nothing to do, and an error is returned without a message.
    if (hr != S_FALSE) return hr;
    hr = obj->RunAndUpdate(FALSE);
    if (FAILED(hr) && fErrorMessage) {
        MessageBeep(MB_ICONHAND);
        MessageBox(m_pDoc->m_hwndDoc, "Update not completed.", "Links", MB_OK | MB_ICONHAND);
        // The second message follows the first, so fErrorAction has no effect without
        // fErrorMessage.
        if (fErrorAction) {
            MessageBeep(MB_ICONHAND);
            MessageBox(m_pDoc->m_hwndDoc, "No additional action taken.", "Links",
                       MB_OK | MB_ICONHAND);
        }
    }
    return hr;
}

HRESULT DOleUILinkContainer::CancelLink(DWORD dwLink) {
    OleClientObj* obj = Find(dwLink);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    // Cancelling a link turns the object into a static one.
    HRESULT hr = obj ? obj->ConvertTo(OBJECTTYPE(OT_STATIC)) : E_INVALIDARG;
    // The cursor is put back before the message box, so the user doesn't answer it under an
    // hourglass.
    SetCursor(old);
    if (FAILED(hr)) {
        MessageBeep(MB_ICONHAND);
        MessageBox(GetFocus(), "Cancel not successful.", "Links", MB_OK | MB_ICONHAND);
    }
    return hr;
}
