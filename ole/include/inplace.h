// The container's side of in-place activation: the in-place site, the
// document as the in-place UI window and the application's frame.
#pragma once

#include "oletypes.h"

// A forward declaration is enough for the pointers below, and needed: ObjSite holds these three
// classes by value, so its own header includes this one.
class ObjSite;

class MOleInPlaceSite final : public IOleInPlaceSite {
public:
    explicit MOleInPlaceSite(ObjSite FAR* pSite) : m_pSite(pSite) {}
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    // This class has no count field, unlike MOleInPlaceFrame below; the site holds the object by
    // value, so a last Release must not delete it.
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT GetWindow(HWND FAR* lphwnd) override;
    HRESULT ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT CanInPlaceActivate() override;
    HRESULT OnInPlaceActivate() override;
    HRESULT OnUIActivate() override;
    // By OLE's contract both interface pointers go out with a reference that the caller releases.
    HRESULT GetWindowContext(IOleInPlaceFrame FAR* FAR* lplpFrame,
                             IOleInPlaceUIWindow FAR* FAR* lplpDoc, LPRECT lprcPosRect,
                             LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    HRESULT Scroll(SIZE scrollExtent) override;
    HRESULT OnUIDeactivate(BOOL fUndoable) override;
    HRESULT OnInPlaceDeactivate() override;
    HRESULT DiscardUndoState() override;
    HRESULT DeactivateAndUndo() override;
    HRESULT OnPosRectChange(LPCRECT lprcPosRect) override;
    ObjSite FAR* m_pSite;

private:
    void RedrawAndHide();
};

class MOleInPlaceUIWindow final : public IOleInPlaceUIWindow {
public:
    explicit MOleInPlaceUIWindow(ObjSite FAR* pSite) : m_pSite(pSite) {}
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT GetWindow(HWND FAR* lphwnd) override;
    HRESULT ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT GetBorder(LPRECT lprectBorder) override;
    // Asks only whether the space could be had; SetBorderSpace is the call that takes it.
    HRESULT RequestBorderSpace(LPCBORDERWIDTHS lpborderwidths) override;
    // In OLE a null pointer and four zero widths differ: null says that the object brings no tools
    // and the container may keep its own, zeros ask for the container's tools to go.
    HRESULT SetBorderSpace(LPCBORDERWIDTHS lpborderwidths) override;
    HRESULT SetActiveObject(IOleInPlaceActiveObject FAR* lpActiveObject,
                            LPCSTR lpszObjName) override;
    ObjSite FAR* m_pSite;
};

class MOleInPlaceFrame final : public IOleInPlaceFrame {
public:
    // The count starts at 0, so making the frame object hands out no reference.
    explicit MOleInPlaceFrame(ObjSite FAR* pSite) : m_refs(0), m_pSite(pSite) {}
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT GetWindow(HWND FAR* lphwnd) override;
    HRESULT ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT GetBorder(LPRECT lprectBorder) override;
    HRESULT RequestBorderSpace(LPCBORDERWIDTHS lpborderwidths) override;
    HRESULT SetBorderSpace(LPCBORDERWIDTHS lpborderwidths) override;
    HRESULT SetActiveObject(IOleInPlaceActiveObject FAR* lpActiveObject,
                            LPCSTR lpszObjName) override;
    // The container fills widths 0, 2 and 4 of the six and leaves 1, 3 and 5 to the object; OLE
    // routes each pop-up's commands by them.
    HRESULT InsertMenus(HMENU hmenuShared, OLEMENUGROUPWIDTHS FAR* lpMenuWidths) override;
    HRESULT SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
    HRESULT RemoveMenus(HMENU hmenuShared) override;
    HRESULT SetStatusText(LPCSTR lpszStatusText) override;
    HRESULT EnableModeless(BOOL fEnable) override;
    HRESULT TranslateAccelerator(MSG FAR* lpmsg, WORD wID) override;
    DWORD m_refs;
    ObjSite FAR* m_pSite;
};
