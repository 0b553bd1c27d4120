// One host document holding OLE objects: their compound file, framed into
// the host's file or stream or held in the host's own storage, the object
// list, the document's geometry and its in-place settings.
#pragma once

#include "doccont.h"
#include "objlist.h"
#include "oletypes.h"

class IntClientApp;
class IntClientDoc;
class ipstream;
class opstream;

class OleClientDoc {
public:
    // The three constructors differ in where the compound file comes from. None can return an
    // HRESULT, so m_status is the place to look for a failure.
    OleClientDoc(LPOLEDOCINFO lpInfo, LPSTORAGE pStorage);
    OleClientDoc(LPOLEDOCINFO lpInfo, HFILE hFile, LPCSTR lpszName);
    OleClientDoc(LPOLEDOCINFO lpInfo, ipstream FAR* pStream, LPCSTR lpszName);
    ~OleClientDoc();

    HRESULT SecondaryInfo(HWND hwndDocBar1, HWND hwndDocBar2, HMENU hmenuDoc, HMENU hmenuFile,
                          HMENU hmenuView, HMENU hmenuWindow, BOOL fAllowInPlace);
    HRESULT Renamed(LPCSTR lpszNewName);
    HRESULT Save(LPSTORAGE pStorage);
    HRESULT Save(HFILE hFile);
    HRESULT Save(opstream FAR* pStream);
    // Pairs with NewStorage, in the manner of OLE's HandsOffStorage and SaveCompleted: storage
    // pointers are given up here and replaced there.
    HRESULT HandsOff();
    HRESULT NewStorage(LPSTORAGE pStorage);
    HRESULT SetZoom(LONG lZoomX, LONG lZoomY);
    HRESULT NewScrollPosition(LPPOINT lppt);
    HRESULT WmMdiActivate(BOOL fActive);
    HRESULT WmSize(LPPOINT lpSize);
    HRESULT EditLinksEnable(BOOL FAR* pfEnable);
    HRESULT CountOpenLinks(UINT FAR* pCount);
    HRESULT ReestablishLinks();

    // Used inside the library.
    HRESULT TreatAsClass(LPSTR lpszUserType, REFCLSID rclsidOld, REFCLSID rclsidNew);
    HRESULT DestroyChildStorage(LPSTORAGE pStorage, LPCSTR lpszName);
    // Unlike DestroyChildStorage, this and the three below return the pointer itself, so a failure
    // has no HRESULT to go with it.
    LPSTORAGE CreateChildStorage(LPSTORAGE pStorage, LPCSTR lpszName);
    LPSTORAGE OpenChildStorage(LPSTORAGE pStorage, LPCSTR lpszName);
    LPSTREAM CreateChildStream(LPSTORAGE pStorage, LPCSTR lpszName);
    LPSTREAM OpenChildStream(LPSTORAGE pStorage, LPCSTR lpszName);
    // The buffer comes without a size. Names in a compound file are limited to 31 characters, so
    // 32 bytes hold the longest one with its null.
    void MakeStorageName(LPSTR lpszBuffer);

    HRESULT m_status;
    BOOL m_changed;
    RECT m_docBorder;
    HMENU m_hmenuDoc;
    HMENU m_hmenuFile, m_hmenuView, m_hmenuWindow;
    HWND m_hwndDoc;
    HWND m_hwndInPlace;
    HWND m_hwndDocBar1, m_hwndDocBar2;
    LONG m_zoomX, m_zoomY;
    LPSTORAGE m_pStorage;
    POINT m_scrollPos;
    OleClientNotify FAR* m_pNotify;
    OleClientObj FAR* m_pActiveObj;
    UINT m_scrollDelay;
    UINT m_scrollInset;
    ATOM m_atomName;
    BOOL m_allowInPlace;
    BOOL m_acceptDrops;
    BOOL m_ownStorage;
    BOOL m_docToolsShown;
    BOOL m_groupMenusGiven;
    BOOL m_keepDocBar1, m_keepDocBar2;
    DWORD m_dropEffect, m_scrollStart;
    UINT m_scrollZone;
    // The byte array under a compound file that the library keeps itself; a host that supplies its
    // own storage needs none.
    LPLOCKBYTES m_pLockBytes;
    LPMONIKER m_pMoniker;
    ObjectList FAR* m_pObjects;
    IntClientApp FAR* m_pAppInner;
    IntClientDoc FAR* m_pInner;
    OleClientApp FAR* m_pApp;

private:
    void InitCommon(LPOLEDOCINFO lpInfo);
    // The create flag chooses between making a new compound file and opening the one whose bytes
    // are in hBlock.
    void OpenImage(HGLOBAL hBlock, bool create, LPCSTR lpszName);
    HRESULT SaveObjects();
    void SendObjectRects();
    bool NameTaken(LPCSTR lpszName);
};

// The document's inner object; the drop target grows on it.
class IntClientDoc final : public IUnknown {
public:
    explicit IntClientDoc(OleClientDoc FAR* pDoc) : m_refs(0), m_pDoc(pDoc) {}
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override { return ++m_refs; }
    // Coming down to 0 frees nothing. One Release too many would wrap the unsigned count from 0 to
    // 4294967295.
    DWORD Release() override { return --m_refs; }
    // Members are initialised in declaration order, so m_refs and m_pDoc are set by the time
    // m_parts is made from this; it is also destroyed before them. Moving m_parts up would hand
    // DocContainerParts an object whose m_pDoc is still unset.
    DWORD m_refs;
    OleClientDoc FAR* m_pDoc;

    // Item container and drop target (made after the members above).
    DocContainerParts m_parts{this};
};
