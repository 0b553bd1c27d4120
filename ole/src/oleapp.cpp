// The application object: start-up and shut-down, the class object, the
// paste and MS Graph queries and the frame's resizing.
#include "oleapp.h"

#include <ole2/regdb.h>

#include <cstring>

#include "hresult.h"
#include "oleobj.h"
#include "olestr.h"

// Brings OLE up for a client application and takes it down again, and answers the program's
// questions about paste and MS Graph. The OleClientApp constructor initialises OLE, registers
// m_pInner as the class object, then makes the hidden window and the message filter; the
// destructor revokes what OLE holds before deleting m_pInner. IntClientApp and its MClassFactory
// share one reference count, because the factory passes its IUnknown calls on to the IntClientApp.
// The paste and graph queries give their answer through the BOOL pointer and return S_OK whether
// it is yes or no.
IntClientApp::IntClientApp(OleClientApp FAR* pApp) : m_refs(0), m_pApp(pApp) {
    m_pClassFactory = new MClassFactory(pApp, this);
}
IntClientApp::~IntClientApp() { delete m_pClassFactory; }

// The two interfaces are separate objects, so the pointer given out for IID_IClassFactory is not
// the one for IID_IUnknown. AddRef through either ends in the same m_refs.
HRESULT IntClientApp::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    if (riid == IID_IUnknown) {
        *ppv = this;
    } else if (riid == IID_IClassFactory) {
        *ppv = m_pClassFactory;
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
}
DWORD IntClientApp::AddRef() { return ++m_refs; }
// Reaching zero deletes nothing. The object belongs to OleClientApp, whose destructor deletes it.
DWORD IntClientApp::Release() { return --m_refs; }

HRESULT MClassFactory::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    return m_pInner->QueryInterface(riid, ppv);
}
DWORD MClassFactory::AddRef() { return m_pInner->AddRef(); }
DWORD MClassFactory::Release() { return m_pInner->Release(); }
HRESULT MClassFactory::CreateInstance(LPUNKNOWN, REFIID, void FAR* FAR* ppvObject) {
    // The output is cleared before the refusal, so a caller that ignores the result finds null and
    // not a stray pointer.
    if (ppvObject) *ppvObject = nullptr;
    return E_NOTIMPL;
}
HRESULT MClassFactory::LockServer(BOOL) { return E_NOTIMPL; }

OleClientApp::OleClientApp(HINSTANCE hInstance, REFCLSID rclsid, HWND hwndFrame, UINT maxRunning,
                           LPCSTR lpszAppName) {
    // Must stay ahead of the assignments below, as it wipes the whole object. Members not set
    // here, such as m_pUIActiveObj, start as zero.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    m_atomAppName = AddAtom(lpszAppName);
    m_hInstance = hInstance;
    m_clsid = rclsid;
    m_hwndFrame = hwndFrame;
    // The cache has ten places; a larger maximum is held to them.
    m_maxRunning = maxRunning > 10 ? 10 : maxRunning;
    m_frameToolsShown = 1;
    HRESULT hr = OleInitialize(nullptr);
    OLECHECK(hr, "cannot OleInitialize");
    // OleInitialize also succeeds with S_FALSE when OLE was already up, and that call needs its
    // own OleUninitialize too. The flag records that one is owed.
    if (SUCCEEDED(hr)) m_oleInitialized = 1;
    m_pInner = new IntClientApp(this);
    m_cfEmbedSource = RegisterClipboardFormat("Embed Source");
    m_cfEmbeddedObject = RegisterClipboardFormat("Embedded Object");
    m_cfLinkSource = RegisterClipboardFormat("Link Source");
    m_cfObjectDescriptor = RegisterClipboardFormat("Object Descriptor");
    m_classRegistered = 1;
    hr = CoRegisterClassObject(m_clsid, m_pInner, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                               &m_classCookie);
    OLECHECK(hr, "cannot CoRegisterClassObject");

    char className[80];
    LoadString(g_hInstOle2c, IDS_HIDDENCLASS, className, sizeof className);
    // The window class is registered once and its atom kept in a global, so a second application
    // object skips this. The name is loaded each time because CreateWindow needs it.
    if (!g_atomHiddenClass) {
        WNDCLASS wc;
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = HIDDENOLEWNDPROC;
        wc.hInstance = hInstance;
        wc.lpszClassName = className;
        g_atomHiddenClass = RegisterClass(&wc);
    }
    if (g_atomHiddenClass)
        m_hwndHidden =
            CreateWindow(className, nullptr, WS_POPUP, 0, 0, 0, 0, 0, 0, hInstance, nullptr);

    m_pfnMsgPending = MESSAGEPENDINGPROC;
    m_pMsgFilter = OleStdMsgFilter_Create(hwndFrame, lpszAppName, MESSAGEPENDINGPROC, nullptr);
    if (m_pMsgFilter)
        OLECHECK(CoRegisterMessageFilter(m_pMsgFilter, nullptr), "cannot CoRegisterMessageFilter");
    m_status = S_OK;
}

OleClientApp::~OleClientApp() {
    // Comes first, while the message filter, the class object and OLE itself are still in place.
    CacheClose(nullptr, 4);
    if (m_pMsgFilter) {
        // Registering null makes OLE drop its own reference to the filter; the Release after it
        // gives up ours.
        OLECHECK(CoRegisterMessageFilter(nullptr, nullptr), "cannot CoRegisterMessageFilter");
        m_pMsgFilter->Release();
        m_pMsgFilter = nullptr;
        m_pfnMsgPending = nullptr;
    }
    if (m_classRegistered)
        OLECHECK(CoRevokeClassObject(m_classCookie), "cannot CoRevokeClassObject");
    if (m_oleInitialized) OleUninitialize();
    delete m_pInner;
    m_pInner = nullptr;
    if (IsWindow(m_hwndHidden)) DestroyWindow(m_hwndHidden);
    DeleteAtom(m_atomAppName);
}

HRESULT OleClientApp::SecondaryInfo(HWND hwndMdiClient, HWND hwndFrameBar1, HWND hwndFrameBar2,
                                    HWND hwndStatusBar, BOOL fKeepStatusBar) {
    m_hwndMdiClient = hwndMdiClient;
    m_hwndFrameBar1 = hwndFrameBar1;
    m_hwndFrameBar2 = hwndFrameBar2;
    m_hwndStatusBar = hwndStatusBar;
    m_keepFrameBar1 = m_keepFrameBar2 = 0;
    m_keepStatusBar = fKeepStatusBar;
    return S_OK;
}

HRESULT OleClientApp::IsMSGraphAvailable(BOOL FAR* pfAvailable) {
    *pfAvailable = 0;
    HKEY key = 0;
    if (RegOpenKey(HKEY_CLASSES_ROOT, nullptr, &key) == ERROR_SUCCESS) {
        // Both queries share the one key opened here, so neither opens the registry root again.
        BOOL v3 = 0, v5 = 0;
        IsMSGraph3Available(&v3, key);
        IsMSGraph5Available(&v5, key);
        *pfAvailable = v3 || v5;
        RegCloseKey(key);
    }
    return S_OK;
}

namespace {
void QueryGraph(BOOL FAR* pf, DWORD hkey, UINT ids) {
    HKEY key = hkey;
    bool opened = false;
    // A key given by the caller is used and left open. Only a key opened here is marked, and
    // closed at the end.
    if (!key && RegOpenKey(HKEY_CLASSES_ROOT, nullptr, &key) == ERROR_SUCCESS) opened = true;
    *pf = 0;
    if (key) {
        char sub[64], value[64];
        LoadString(g_hInstOle2c, ids, sub, sizeof sub);
        LONG cb = sizeof value;
        // Being able to read the value is the whole test; its text is not looked at.
        if (RegQueryValue(key, sub, value, &cb) == ERROR_SUCCESS) *pf = 1;
    }
    if (opened) RegCloseKey(key);
}
} // namespace

HRESULT OleClientApp::IsMSGraph3Available(BOOL FAR* pf, DWORD hkey) {
    QueryGraph(pf, hkey, IDS_MSGRAPH3);
    return S_OK;
}
HRESULT OleClientApp::IsMSGraph5Available(BOOL FAR* pf, DWORD hkey) {
    QueryGraph(pf, hkey, IDS_MSGRAPH5);
    return S_OK;
}

namespace {
void PasteQuery(BOOL FAR* pf, HRESULT (*query)(LPDATAOBJECT)) {
    *pf = 0;
    LPDATAOBJECT data = nullptr;
    HRESULT hr = OleGetClipboard(&data);
    OLECHECK(hr, "cannot OleGetClipboard");
    if (SUCCEEDED(hr) && data) {
        *pf = query(data) == S_OK;
        data->Release();
    }
}
} // namespace

HRESULT OleClientApp::PasteEmbedEnable(BOOL FAR* pf) {
    PasteQuery(pf, OleQueryCreateFromData);
    return S_OK;
}
HRESULT OleClientApp::PasteLinkEnable(BOOL FAR* pf) {
    PasteQuery(pf, OleQueryLinkFromData);
    return S_OK;
}
HRESULT OleClientApp::PasteStaticEnable(BOOL FAR* pf) {
    *pf = IsClipboardFormatAvailable(CF_METAFILEPICT);
    return S_OK;
}

HRESULT OleClientApp::WmSize(LPPOINT lpSize) {
    // The object the frame was given, not the document's.
    IOleInPlaceActiveObject FAR* active = m_pUIActiveObj && m_pUIActiveObj->m_pInner
                                              ? m_pUIActiveObj->m_pInner->m_site.m_pFrameActive
                                              : nullptr;
    if (active) {
        // ResizeBorder wants a rectangle in the frame's client coordinates, so the size becomes a
        // corner: 640 by 480 gives {0, 0, 640, 480}.
        RECT r = {0, 0, lpSize->x, lpSize->y};
        OLECHECK(active->ResizeBorder(&r, m_pActiveFrame, TRUE),
                 "cannot IOleInPlaceActiveObject::ResizeBorder");
    }
    return S_OK;
}

HRESULT OleClientApp::OleStdFreeString(LPSTR FAR* lplpsz) {
    LPMALLOC m = nullptr;
    HRESULT hr = CoGetMalloc(MEMCTX_TASK, &m);
    OLECHECK(hr, "cannot CoGetMalloc");
    if (SUCCEEDED(hr)) {
        // The string must have come from OLE's task allocator, since it is returned there. The
        // caller's pointer is then cleared so that it can't be freed twice.
        m->Free(*lplpsz);
        m->Release();
        *lplpsz = nullptr;
    }
    return S_OK;
}

// Converts one point in place, from sourceMode to device units and then to targetMode. A mode of 0
// skips its step, so the point is taken or left in device units. From MM_HIMETRIC to MM_TEXT at 96
// dots per inch, (2540, -1270) becomes (96, 48). With no hdc the screen's is borrowed.
void OleClientApp::MapPoint(HDC hdc, LPPOINT lppt, int targetMode, int sourceMode) {
    HDC dc = hdc ? hdc : GetDC(0);
    int saved = SetMapMode(dc, MM_TEXT);
    if (sourceMode) {
        SetMapMode(dc, sourceMode);
        LPtoDP(dc, lppt, 1);
    }
    if (targetMode) {
        SetMapMode(dc, targetMode);
        DPtoLP(dc, lppt, 1);
    }
    // The caller's device context gets its own mapping mode back.
    SetMapMode(dc, saved);
    if (!hdc) ReleaseDC(0, dc);
}
