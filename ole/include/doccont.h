// What OLE sees of a document besides its inner object: the item container
// that objects lock, and the drop target on the document window.
#pragma once

#include "oletypes.h"

class IntClientApp;
class IntClientDoc;

class MOleItemContainer final : public IOleItemContainer {
public:
    MOleItemContainer(OleClientApp FAR* pApp, OleClientDoc FAR* pDoc, IntClientApp FAR* pAppInner,
                      IntClientDoc FAR* pDocInner);
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT ParseDisplayName(LPBC pbc, LPSTR lpszDisplayName, DWORD FAR* pchEaten,
                             LPMONIKER FAR* ppmkOut) override;
    HRESULT EnumObjects(DWORD grfFlags, LPENUMUNKNOWN FAR* ppenumUnknown) override;
    HRESULT LockContainer(BOOL fLock) override;
    HRESULT GetObject(LPSTR lpszItem, DWORD dwSpeedNeeded, LPBC pbc, REFIID riid,
                      void FAR* FAR* ppvObject) override;
    HRESULT GetObjectStorage(LPSTR lpszItem, LPBC pbc, REFIID riid,
                             void FAR* FAR* ppvStorage) override;
    HRESULT IsRunning(LPSTR lpszItem) override;

    BOOL m_locked;
    OleClientApp FAR* m_pApp;
    OleClientDoc FAR* m_pDoc;
    IntClientApp FAR* m_pAppInner;
    IntClientDoc FAR* m_pDocInner;
};

class MDropTarget final : public IDropTarget {
public:
    MDropTarget(OleClientApp FAR* pApp, OleClientDoc FAR* pDoc, IntClientApp FAR* pAppInner,
                IntClientDoc FAR* pDocInner);
    ~MDropTarget();
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT DragEnter(LPDATAOBJECT pDataObj, DWORD grfKeyState, POINTL pt,
                      DWORD FAR* pdwEffect) override;
    HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD FAR* pdwEffect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(LPDATAOBJECT pDataObj, DWORD grfKeyState, POINTL pt,
                 DWORD FAR* pdwEffect) override;
    // Scrolls the document while the pointer rests in the band along its
    // edges; adds DROPEFFECT_SCROLL there.
    void HandleScroll(POINTL pt, DWORD FAR* pdwEffect);

    OleClientApp FAR* m_pApp;
    OleClientDoc FAR* m_pDoc;
    IntClientApp FAR* m_pAppInner;
    IntClientDoc FAR* m_pDocInner;

private:
    HRESULT Track(DWORD grfKeyState, POINTL pt, DWORD FAR* pdwEffect);
    POINT ToHimetric(POINTL pt);
};

// The inner object's parts, made with it and gone with it.
class DocContainerParts {
public:
    explicit DocContainerParts(IntClientDoc FAR* pInner);
    ~DocContainerParts();
    DocContainerParts(const DocContainerParts&) = delete;
    DocContainerParts& operator=(const DocContainerParts&) = delete;
    // The interfaces beyond IUnknown that the inner object answers.
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv);

    IntClientDoc FAR* m_pInner;
    MDropTarget FAR* m_pDropTarget;
    MOleItemContainer FAR* m_pItemContainer;
};
