// The library's per-process object: OLE started and stopped, the class
// object, the clipboard formats, the hidden notification window, the
// message filter and the cache of running objects.
#pragma once

#include <ole2ui.h>

#include "oletypes.h"

class MClassFactory;

// The application's inner object; its count only counts, since the
// application owns it.
class IntClientApp final : public IUnknown {
public:
    explicit IntClientApp(OleClientApp FAR* pApp);
    ~IntClientApp();
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;

    DWORD m_refs;
    MClassFactory FAR* m_pClassFactory;
    OleClientApp FAR* m_pApp;
};

// Holds plain pointers to the application and its inner object and has no count field, so it must
// not be used after either is gone.
class MClassFactory final : public IClassFactory {
public:
    MClassFactory(OleClientApp FAR* pApp, IntClientApp FAR* pInner)
        : m_pApp(pApp), m_pInner(pInner) {}
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, void FAR* FAR* ppvObject) override;
    HRESULT LockServer(BOOL fLock) override;

    OleClientApp FAR* m_pApp;
    IntClientApp FAR* m_pInner;
};

// Not a COM object itself: it has no virtual methods, and the IUnknown that belongs to it is
// m_pInner's.
class OleClientApp {
public:
    OleClientApp(HINSTANCE hInstance, REFCLSID rclsid, HWND hwndFrame, UINT maxRunning,
                 LPCSTR lpszAppName);
    ~OleClientApp();

    HRESULT SecondaryInfo(HWND hwndMdiClient, HWND hwndFrameBar1, HWND hwndFrameBar2,
                          HWND hwndStatusBar, BOOL fKeepStatusBar);
    // The yes or no comes back through the pointer, apart from the HRESULT, so a caller has two
    // things to look at; the enable queries for pasting share this shape.
    HRESULT IsMSGraphAvailable(BOOL FAR* pfAvailable);
    HRESULT IsMSGraph3Available(BOOL FAR* pfAvailable, DWORD hkey);
    HRESULT IsMSGraph5Available(BOOL FAR* pfAvailable, DWORD hkey);
    HRESULT PasteEmbedEnable(BOOL FAR* pfEnable);
    HRESULT PasteLinkEnable(BOOL FAR* pfEnable);
    HRESULT PasteStaticEnable(BOOL FAR* pfEnable);
    HRESULT VerbEnable(HMENU hmenu, OleClientObj FAR* pObj, UINT unused, UINT idFirst);
    HRESULT WmSize(LPPOINT lpSize);
    HRESULT OleStdFreeString(LPSTR FAR* lplpsz);

    // Used inside the library.
    HRESULT CacheRun(OleClientObj FAR* pObj);
    HRESULT CacheClose(OleClientObj FAR* pObj, UINT mode);
    // Returns nothing, so the mapped point can only come back in lppt, over the one passed in.
    void MapPoint(HDC hdc, LPPOINT lppt, int targetMode, int sourceMode);

    HRESULT m_status;
    RECT m_frameBorder;
    GUID m_clsid;
    HWND m_hwndMdiClient;
    HWND m_hwndFrameBar1, m_hwndFrameBar2, m_hwndStatusBar;
    // One pointer for the whole application, so at most one object over all documents is recorded
    // here; each document has its own m_pActiveObj besides.
    OleClientObj FAR* m_pUIActiveObj;
    UINT m_cfEmbedSource, m_cfEmbeddedObject, m_cfLinkSource, m_cfObjectDescriptor;
    ATOM m_atomAppName;
    BOOL m_frameToolsShown;
    BOOL m_keepFrameBar1, m_keepFrameBar2, m_keepStatusBar;
    // CoRevokeClassObject needs this value to withdraw the class object again.
    DWORD m_classCookie;
    HINSTANCE m_hInstance;
    HWND m_hwndFrame;
    HWND m_hwndHidden;
    // OleUninitialize must match a successful OleInitialize, so the object has to remember whether
    // it got that far.
    BOOL m_oleInitialized;
    BOOL m_classRegistered;
    UINT m_maxRunning;
    UINT m_runningCount;
    IOleInPlaceFrame FAR* m_pActiveFrame;
    // Ten slots fixed at compile time, whatever maxRunning the constructor is given;
    // m_runningCount may not pass 10.
    OleClientObj FAR* m_running[10];
    LPMESSAGEFILTER m_pMsgFilter;
    MSGPENDINGPROC m_pfnMsgPending;
    IntClientApp FAR* m_pInner;

private:
    void Touch(OleClientObj FAR* pObj);
    void Forget(OleClientObj FAR* pObj);
};

extern "C" {
// Handles what MAdviseSink posts, once the server's call has returned.
LRESULT FAR PASCAL HIDDENOLEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL MESSAGEPENDINGPROC(MSG FAR* lpMsg);
}

// The library's own instance (its string table) and the hidden window class.
extern HINSTANCE g_hInstOle2c;
// Shared by the whole library rather than held in each OleClientApp; a source file has to define
// both once.
extern ATOM g_atomHiddenClass;
