// What the OLE object sees of its container: the client site and the advise
// sink, both parts of one inner object that lives as long as the site.
#pragma once

#include "inplace.h"
#include "oletypes.h"

class IntClientObj;
class ObjSite;

class MOleClientSite final : public IOleClientSite {
public:
    explicit MOleClientSite(ObjSite FAR* pSite) : m_pSite(pSite) {}
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT SaveObject() override;
    HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, LPMONIKER FAR* ppmk) override;
    HRESULT GetContainer(LPOLECONTAINER FAR* ppContainer) override;
    HRESULT ShowObject() override;
    HRESULT OnShowWindow(BOOL fShow) override;
    HRESULT RequestNewObjectLayout() override;
    ObjSite FAR* m_pSite;
};

// Notifications are not acted on inside the server's call: they are posted
// to the hidden window, which acts once the call has returned.
class MAdviseSink final : public IAdviseSink {
public:
    explicit MAdviseSink(ObjSite FAR* pSite) : m_pSite(pSite) {}
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    void OnDataChange(FORMATETC FAR* pFormatetc, STGMEDIUM FAR* pStgmed) override;
    void OnViewChange(DWORD dwAspect, LONG lindex) override;
    void OnRename(LPMONIKER pmk) override;
    void OnSave() override;
    void OnClose() override;
    ObjSite FAR* m_pSite;

private:
    void Post(OBJHAPPEN what);
};

// The site's COM identity; its count only counts, the object owns it.
class ObjSite final : public IUnknown {
public:
    explicit ObjSite(IntClientObj FAR* pInner);
    ~ObjSite();
    ObjSite(const ObjSite&) = delete;
    ObjSite& operator=(const ObjSite&) = delete;
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override { return --m_refs; }
    OleClientObj FAR* Obj();

    DWORD m_refs;
    IntClientObj FAR* m_pInner;
    MOleClientSite m_clientSite;
    MAdviseSink m_adviseSink;
    MOleInPlaceSite m_inPlaceSite;
    MOleInPlaceFrame m_inPlaceFrame;
    MOleInPlaceUIWindow m_inPlaceUIWindow;
    // The active object given through the frame's SetActiveObject (the
    // document's is the inner object's m_pActiveObject).
    IOleInPlaceActiveObject FAR* m_pFrameActive;
};
