// In-place activation: the site grants space and menus to the server that
// works inside the document window, and gives the host its own user
// interface back when the object is deactivated.
#include "inplace.h"

#include <algorithm>
#include <cstring>

#include "clientsite.h"
#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "oleobj.h"
#include "olestr.h"

namespace {

bool AllZero(LPCBORDERWIDTHS w) { return !w->left && !w->top && !w->right && !w->bottom; }

} // namespace

// ---- the in-place site ----

HRESULT MOleInPlaceSite::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    return m_pSite->QueryInterface(riid, ppv);
}
DWORD MOleInPlaceSite::AddRef() { return m_pSite->AddRef(); }
DWORD MOleInPlaceSite::Release() { return m_pSite->Release(); }

HRESULT MOleInPlaceSite::GetWindow(HWND FAR* lphwnd) {
    OleClientObj* obj = m_pSite->Obj();
    *lphwnd = obj->m_pDoc ? obj->m_pDoc->m_hwndDoc : 0;
    return S_OK;
}

HRESULT MOleInPlaceSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// Three conditions must hold: the object has a document, that document allows in-place work, and
// the object is shown as content. An object shown as an icon therefore gets S_FALSE.
HRESULT MOleInPlaceSite::CanInPlaceActivate() {
    OleClientObj* obj = m_pSite->Obj();
    return obj->m_pDoc && obj->m_pDoc->m_allowInPlace && obj->m_aspect == DVASPECT_CONTENT
               ? S_OK
               : S_FALSE;
}

// Fetches the server's IOleInPlaceObject and keeps that reference until OnInPlaceDeactivate
// releases it. OnUIActivate and OnPosRectChange use the pointer in between and skip their call
// when it is null.
HRESULT MOleInPlaceSite::OnInPlaceActivate() {
    OleClientObj* obj = m_pSite->Obj();
    IntClientObj* inner = m_pSite->m_pInner;
    inner->m_pInPlaceObject = nullptr;
    if (!obj->m_pOleObject) return S_FALSE;
    HRESULT hr = obj->m_pOleObject->QueryInterface(
        IID_IOleInPlaceObject, reinterpret_cast<void**>(&inner->m_pInPlaceObject));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (FAILED(hr)) inner->m_pInPlaceObject = nullptr;
    return inner->m_pInPlaceObject ? S_OK : S_FALSE;
}

// Records the object as active in the application and the document, and then has the host's tools
// removed. The pointers are set first, so a host that consults them from those callbacks already
// sees the new state.
HRESULT MOleInPlaceSite::OnUIActivate() {
    OleClientObj* obj = m_pSite->Obj();
    OleClientDoc* doc = obj->m_pDoc;
    OleClientApp* app = obj->m_pApp;
    OleClientNotify* notify = doc ? doc->m_pNotify : nullptr;
    if (notify) notify->Invalidate(obj);
    if (IOleInPlaceObject* ip = m_pSite->m_pInner->m_pInPlaceObject) {
        HWND hwnd = 0;
        OLECHECK(ip->GetWindow(&hwnd), "cannot IOleInPlaceObject::GetWindow");
        if (doc) doc->m_hwndInPlace = hwnd;
    }
    if (app) {
        app->m_pUIActiveObj = obj;
        app->m_pActiveFrame = &m_pSite->m_inPlaceFrame;
    }
    if (doc) doc->m_pActiveObj = obj;
    // Rearms the guard that OnUIDeactivate sets when a double click is pending; left at 1, the
    // next such deactivation would skip hiding the object.
    obj->m_uiDeactivated = 0;
    if (notify && app) notify->ToolsFrameRemove(app);
    if (notify && doc) notify->ToolsDocRemove(doc);
    return S_OK;
}

HRESULT MOleInPlaceSite::GetWindowContext(IOleInPlaceFrame FAR* FAR* lplpFrame,
                                          IOleInPlaceUIWindow FAR* FAR* lplpDoc, LPRECT lprcPosRect,
                                          LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    OleClientObj* obj = m_pSite->Obj();
    OleClientNotify* notify = obj->m_pDoc ? obj->m_pDoc->m_pNotify : nullptr;
    if (notify) {
        notify->Where(obj, lprcPosRect);
        notify->GetClipRect(obj, lprcClipRect);
    }
    IntClientObj* inner = m_pSite->m_pInner;
    // The frame and UI window are parts of the site itself, so the inner object keeps them without
    // a count. The two AddRef calls below belong to the pointers handed to the server, which must
    // release them.
    inner->m_pFrame = &m_pSite->m_inPlaceFrame;
    inner->m_pUIWindow = &m_pSite->m_inPlaceUIWindow;
    *lplpFrame = inner->m_pFrame;
    (*lplpFrame)->AddRef();
    *lplpDoc = inner->m_pUIWindow;
    (*lplpDoc)->AddRef();
    if (lpFrameInfo) {
        lpFrameInfo->cb = 10;
        lpFrameInfo->fMDIApp = TRUE;
        lpFrameInfo->hwndFrame = obj->m_pApp ? obj->m_pApp->m_hwndFrame : 0;
        lpFrameInfo->haccel = 0;
        lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

// Packs both distances into one LONG, cx in the low word and cy in the high word. A scroll of cx
// 10 and cy -5 gives 0xFFFB000A, so the host has to read each half as a signed 16-bit number to
// get -5 back.
HRESULT MOleInPlaceSite::Scroll(SIZE scrollExtent) {
    OleClientObj* obj = m_pSite->Obj();
    if (obj->m_pDoc && obj->m_pDoc->m_pNotify)
        obj->m_pDoc->m_pNotify->ScrollRequest(
            obj->m_pDoc, SCROLL_INPLACE,
            LONG(MAKELONG(uint16_t(scrollExtent.cx), uint16_t(scrollExtent.cy))));
    return S_OK;
}

void MOleInPlaceSite::RedrawAndHide() {
    OleClientObj* obj = m_pSite->Obj();
    if (obj->m_pDoc && obj->m_pDoc->m_pNotify) obj->m_pDoc->m_pNotify->Invalidate(obj);
    obj->VerbExecute(OLEIVERB_HIDE);
}

// Without a pending double click the host gets its tools, menu and layout back and the
// active-object pointers are cleared. With one pending only the object is hidden, and pointers and
// tools stay as they are for the activation that may follow.
HRESULT MOleInPlaceSite::OnUIDeactivate(BOOL fUndoable) {
    OleClientObj* obj = m_pSite->Obj();
    OleClientDoc* doc = obj->m_pDoc;
    OleClientApp* app = obj->m_pApp;
    OleClientNotify* notify = doc ? doc->m_pNotify : nullptr;
    MSG m;
    // A double click pending activates an object again: the host's tools
    // stay away meanwhile.
    bool dblclk = doc && PeekMessage(&m, doc->m_hwndDoc, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK,
                                     PM_NOREMOVE | PM_NOYIELD);
    if (!dblclk) {
        if (app && app->m_pUIActiveObj) {
            obj->m_undoable = fUndoable;
            if (notify) {
                notify->ToolsDocAdd(doc);
                notify->MenuFrameAdd(app);
            }
            // These are cleared before RedrawAndHide, because hiding can make the server call
            // OnUIDeactivate again; that nested call then finds no active object and does not
            // restore everything a second time.
            app->m_pUIActiveObj = nullptr;
            if (doc) doc->m_pActiveObj = nullptr;
            app->m_pActiveFrame = nullptr;
            if (notify) notify->ResizeFrameChildren(app);
            if (doc) doc->m_hwndInPlace = 0;
            RedrawAndHide();
        }
    } else if (!obj->m_uiDeactivated) {
        obj->m_undoable = fUndoable;
        obj->m_uiDeactivated = 1;
        RedrawAndHide();
    }
    // Deactivation can come while the document is being closed, when its window may already be
    // gone.
    if (doc && IsWindow(doc->m_hwndDoc)) SetFocus(doc->m_hwndDoc);
    return S_OK;
}

// Ends the period that OnInPlaceActivate began. Only the in-place object carries a reference to
// give back; the frame and UI window pointers were stored uncounted and are just dropped.
HRESULT MOleInPlaceSite::OnInPlaceDeactivate() {
    IntClientObj* inner = m_pSite->m_pInner;
    if (inner->m_pInPlaceObject) inner->m_pInPlaceObject->Release();
    inner->m_pInPlaceObject = nullptr;
    inner->m_pFrame = nullptr;
    inner->m_pUIWindow = nullptr;
    return S_OK;
}

HRESULT MOleInPlaceSite::DiscardUndoState() { return E_NOTIMPL; }
HRESULT MOleInPlaceSite::DeactivateAndUndo() { return E_NOTIMPL; }

// The server proposes a rectangle, and SetObjectRects confirms it. The host places the object
// first, since the clip rectangle is asked for afterwards and may depend on the new position.
HRESULT MOleInPlaceSite::OnPosRectChange(LPCRECT lprcPosRect) {
    OleClientObj* obj = m_pSite->Obj();
    OleClientNotify* notify = obj->m_pDoc ? obj->m_pDoc->m_pNotify : nullptr;
    if (!notify) return S_OK;
    notify->Place(obj, lprcPosRect);
    RECT clip;
    notify->GetClipRect(obj, &clip);
    if (IOleInPlaceObject* ip = m_pSite->m_pInner->m_pInPlaceObject)
        OLECHECK(ip->SetObjectRects(lprcPosRect, &clip),
                 "cannot IOleInPlaceObject::SetObjectRects");
    return S_OK;
}

// ---- the document as the in-place UI window ----

HRESULT MOleInPlaceUIWindow::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    return m_pSite->QueryInterface(riid, ppv);
}
DWORD MOleInPlaceUIWindow::AddRef() { return m_pSite->AddRef(); }
DWORD MOleInPlaceUIWindow::Release() { return m_pSite->Release(); }

HRESULT MOleInPlaceUIWindow::GetWindow(HWND FAR* lphwnd) {
    OleClientObj* obj = m_pSite->Obj();
    *lphwnd = obj->m_pDoc ? obj->m_pDoc->m_hwndDoc : 0;
    return *lphwnd ? S_OK : E_FAIL;
}

HRESULT MOleInPlaceUIWindow::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT MOleInPlaceUIWindow::GetBorder(LPRECT lprectBorder) {
    OleClientObj* obj = m_pSite->Obj();
    HWND hwnd = 0;
    if (FAILED(GetWindow(&hwnd))) return S_OK;
    GetClientRect(hwnd, lprectBorder);
    RECT kept = {0, 0, 0, 0};
    // m_pDoc needs no test here: GetWindow above succeeds only with a document.
    if (obj->m_pDoc->m_pNotify)
        obj->m_pDoc->m_pNotify->ActionDoc(obj->m_pDoc, ADORN_MEASUREKEPT, &kept);
    // kept holds widths, so left and top grow while right and bottom shrink. A client area of 600
    // by 400 with 30 kept at the top and 20 at the bottom becomes 0, 30, 600, 380.
    lprectBorder->left = int16_t(lprectBorder->left + kept.left);
    lprectBorder->top = int16_t(lprectBorder->top + kept.top);
    lprectBorder->right = int16_t(lprectBorder->right - kept.right);
    lprectBorder->bottom = int16_t(lprectBorder->bottom - kept.bottom);
    return S_OK;
}

HRESULT MOleInPlaceUIWindow::RequestBorderSpace(LPCBORDERWIDTHS) { return S_OK; }

// Three requests are told apart. Null brings the host's tools back and leaves the stored border as
// it was; all zeros also clears the border and lays the children out again; other widths are
// stored and the host's tools make way for the server's.
HRESULT MOleInPlaceUIWindow::SetBorderSpace(LPCBORDERWIDTHS lpborderwidths) {
    OleClientObj* obj = m_pSite->Obj();
    OleClientDoc* doc = obj->m_pDoc;
    if (!doc) return S_OK;
    OleClientNotify* notify = doc->m_pNotify;
    if (!lpborderwidths) {
        if (notify) notify->ToolsDocAdd(doc);
    } else if (AllZero(lpborderwidths)) {
        doc->m_docBorder = {0, 0, 0, 0};
        if (notify) {
            notify->ToolsDocAdd(doc);
            notify->ResizeDocChildren(doc);
        }
    } else {
        doc->m_docBorder = *lpborderwidths;
        if (notify) {
            notify->ToolsDocRemove(doc);
            notify->ResizeDocChildren(doc);
        }
    }
    obj->UpdateObjectRects();
    return S_OK;
}

HRESULT MOleInPlaceUIWindow::SetActiveObject(IOleInPlaceActiveObject FAR* lpActiveObject,
                                             LPCSTR lpszObjName) {
    OleClientObj* obj = m_pSite->Obj();
    IntClientObj* inner = m_pSite->m_pInner;
    char docName[128] = "";
    if (obj->m_pDoc) GetAtomName(obj->m_pDoc->m_atomName, docName, sizeof docName);
    char caption[80];
    if (lpActiveObject) {
        // "%s in %s", composed piece by piece so that no name can overrun.
        char format[20] = "";
        LoadString(g_hInstOle2c, IDS_INPLACECAPTION, format, sizeof format);
        const char* args[2] = {lpszObjName ? lpszObjName : "", docName};
        size_t at = 0, next = 0;
        // Each pass copies one character, or a whole name for %s. With the names Sheet and Report,
        // at goes from 0 to 5 after Sheet, to 9 after the text between and to 15 after Report. A
        // third %s would add nothing, and a lone % is copied as it stands.
        for (const char* f = format; *f && at + 1 < sizeof caption; ++f) {
            const char* piece = f;
            size_t len = 1;
            if (f[0] == '%' && f[1] == 's') {
                piece = next < 2 ? args[next++] : "";
                len = lstrlen(piece);
                ++f;
            }
            // The cut keeps at no higher than 79, so the closing null written after the loop still
            // falls inside the 80 bytes.
            len = std::min(len, sizeof caption - 1 - at);
            memcpy(caption + at, piece, len);
            at += len;
        }
        caption[at] = 0;
    } else {
        lstrcpyn(caption, docName, sizeof caption);
    }
    if (obj->m_pDoc) SetWindowText(obj->m_pDoc->m_hwndDoc, caption);
    // The new pointer is counted before the old one is released: if both are the same object, the
    // other order could destroy it in between.
    if (lpActiveObject) lpActiveObject->AddRef();
    if (inner->m_pActiveObject) inner->m_pActiveObject->Release();
    inner->m_pActiveObject = lpActiveObject;
    return S_OK;
}

// ---- the application's frame ----

HRESULT MOleInPlaceFrame::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    // Unlike the site and UI window, the frame answers for itself: a request for
    // IID_IOleInPlaceUIWindow gets this frame, whose interface derives from it, and not the
    // document's window. The count is still the site's.
    if (riid == IID_IUnknown || riid == IID_IOleWindow || riid == IID_IOleInPlaceUIWindow ||
        riid == IID_IOleInPlaceFrame) {
        *ppv = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}
DWORD MOleInPlaceFrame::AddRef() { return m_pSite->AddRef(); }
DWORD MOleInPlaceFrame::Release() { return m_pSite->Release(); }

HRESULT MOleInPlaceFrame::GetWindow(HWND FAR* lphwnd) {
    OleClientApp* app = m_pSite->Obj()->m_pApp;
    *lphwnd = app ? app->m_hwndFrame : 0;
    return *lphwnd ? S_OK : E_FAIL;
}

HRESULT MOleInPlaceFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT MOleInPlaceFrame::GetBorder(LPRECT lprectBorder) {
    OleClientObj* obj = m_pSite->Obj();
    HWND hwnd = 0;
    if (FAILED(GetWindow(&hwnd))) return S_OK;
    GetClientRect(hwnd, lprectBorder);
    RECT kept = {0, 0, 0, 0};
    if (obj->m_pDoc && obj->m_pDoc->m_pNotify)
        obj->m_pDoc->m_pNotify->ActionFrame(obj->m_pApp, ADORN_MEASUREKEPT, &kept);
    lprectBorder->left = int16_t(lprectBorder->left + kept.left);
    lprectBorder->top = int16_t(lprectBorder->top + kept.top);
    lprectBorder->right = int16_t(lprectBorder->right - kept.right);
    lprectBorder->bottom = int16_t(lprectBorder->bottom - kept.bottom);
    return S_OK;
}

HRESULT MOleInPlaceFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return S_OK; }

HRESULT MOleInPlaceFrame::SetBorderSpace(LPCBORDERWIDTHS lpborderwidths) {
    OleClientObj* obj = m_pSite->Obj();
    OleClientApp* app = obj->m_pApp;
    OleClientNotify* notify = obj->m_pDoc ? obj->m_pDoc->m_pNotify : nullptr;
    if (!app || !notify) return S_OK;
    if (!lpborderwidths) {
        notify->ToolsFrameAdd(app);
    } else if (AllZero(lpborderwidths)) {
        app->m_frameBorder = {0, 0, 0, 0};
        notify->ToolsFrameAdd(app);
        notify->ResizeFrameChildren(app);
    } else {
        app->m_frameBorder = *lpborderwidths;
        notify->ToolsFrameRemove(app);
        notify->ResizeFrameChildren(app);
    }
    return S_OK;
}

// This reference is separate from the one the document window keeps in m_pActiveObject; each is
// replaced by its own SetActiveObject.
HRESULT MOleInPlaceFrame::SetActiveObject(IOleInPlaceActiveObject FAR* lpActiveObject, LPCSTR) {
    if (lpActiveObject) lpActiveObject->AddRef();
    if (m_pSite->m_pFrameActive) m_pSite->m_pFrameActive->Release();
    m_pSite->m_pFrameActive = lpActiveObject;
    return S_OK;
}

// Adds the document's popups to the shared menu and counts them in the even width slots; the odd
// slots are the server's. Popups the document was not given are looked up in its menu by name.
// With only the first and third present the widths are 1, 0, 0, 0, 1, 0.
HRESULT MOleInPlaceFrame::InsertMenus(HMENU hmenuShared, OLEMENUGROUPWIDTHS FAR* lpMenuWidths) {
    OleClientDoc* doc = m_pSite->Obj()->m_pDoc;
    if (!doc) return S_OK;
    if (!doc->m_groupMenusGiven) {
        HMENU* found[3] = {&doc->m_hmenuFile, &doc->m_hmenuView, &doc->m_hmenuWindow};
        for (int g = 0; g < 3; ++g) {
            char name[30] = "";
            LoadString(g_hInstOle2c, UINT(IDS_FILEMENU + g), name, sizeof name);
            *found[g] = 0;
            int n = doc->m_hmenuDoc ? GetMenuItemCount(doc->m_hmenuDoc) : 0;
            for (int i = 0; i < n && !*found[g]; ++i) {
                char text[40] = "";
                GetMenuString(doc->m_hmenuDoc, UINT(i), text, sizeof text, MF_BYPOSITION);
                // The whole text has to match, including any & that marks the shortcut letter.
                if (lstrcmp(text, name) == 0) *found[g] = GetSubMenu(doc->m_hmenuDoc, i);
            }
        }
        doc->m_hmenuView = 0; // a View popup found by name is not merged
    }
    HMENU popups[3] = {doc->m_hmenuFile, doc->m_hmenuView, doc->m_hmenuWindow};
    for (int g = 0; g < 3; ++g) {
        lpMenuWidths->width[2 * g] = 0;
        lpMenuWidths->width[2 * g + 1] = 0;
        if (!popups[g]) continue;
        char name[30] = "";
        LoadString(g_hInstOle2c, UINT(IDS_FILEMENU + g), name, sizeof name);
        AppendMenu(hmenuShared, MF_POPUP, UINT(popups[g]), name);
        lpMenuWidths->width[2 * g] += 1;
    }
    return S_OK;
}

HRESULT MOleInPlaceFrame::SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) {
    OleClientObj* obj = m_pSite->Obj();
    OleClientDoc* doc = obj->m_pDoc;
    OleClientApp* app = obj->m_pApp;
    if (!doc || !app) return E_FAIL;
    // The host's menu is saved only when a different one replaces it. Without the last test, a
    // repeated call with the same shared menu would save that menu as the host's own, and the real
    // one would be lost.
    if (holemenu && hmenuShared && hmenuShared != doc->m_hmenuDoc) {
        obj->m_savedMenu = doc->m_hmenuDoc;
        doc->m_hmenuDoc = hmenuShared;
    } else if (!holemenu && obj->m_savedMenu) {
        doc->m_hmenuDoc = obj->m_savedMenu;
        obj->m_savedMenu = 0;
    }
    if (app->m_hwndMdiClient) {
        SendMessage(app->m_hwndMdiClient, WM_MDISETMENU, 0,
                    LPARAM(MAKELONG(doc->m_hmenuDoc, doc->m_hmenuWindow)));
        DrawMenuBar(GetParent(app->m_hwndMdiClient));
    }
    // A null holemenu takes the menu dispatching off the frame again, so this call is made on both
    // paths.
    HRESULT hr =
        OleSetMenuDescriptor(holemenu, app->m_hwndFrame, hwndActiveObject, nullptr, nullptr);
    OLECHECK(hr, "cannot OleSetMenuDescriptor");
    return hr;
}

HRESULT MOleInPlaceFrame::RemoveMenus(HMENU hmenuShared) {
    OleClientDoc* doc = m_pSite->Obj()->m_pDoc;
    if (!doc) return S_OK;
    // Removing an item moves the following ones down, so i advances only when the item stays.
    // RemoveMenu detaches a popup without destroying it; DeleteMenu would destroy menus that the
    // document still uses. The loop ends at the first position without a popup.
    for (int i = 0; HMENU sub = GetSubMenu(hmenuShared, i);) {
        if (sub == doc->m_hmenuFile || sub == doc->m_hmenuView || sub == doc->m_hmenuWindow)
            RemoveMenu(hmenuShared, UINT(i), MF_BYPOSITION);
        else
            ++i;
    }
    // Handles found by name are forgotten, so the next InsertMenus looks them up again; those the
    // document was given stay.
    if (!doc->m_groupMenusGiven) doc->m_hmenuFile = doc->m_hmenuView = doc->m_hmenuWindow = 0;
    return S_OK;
}

HRESULT MOleInPlaceFrame::SetStatusText(LPCSTR lpszStatusText) {
    OleClientObj* obj = m_pSite->Obj();
    if (obj->m_pDoc && obj->m_pDoc->m_pNotify)
        obj->m_pDoc->m_pNotify->SetStatusText(obj, lpszStatusText);
    return S_OK;
}

HRESULT MOleInPlaceFrame::EnableModeless(BOOL fEnable) {
    OleClientObj* obj = m_pSite->Obj();
    if (obj->m_pDoc && obj->m_pDoc->m_pNotify)
        obj->m_pDoc->m_pNotify->EnableModeless(obj->m_pApp, fEnable);
    return S_OK;
}

// Handles only the MDI system keys, such as Ctrl+F6; S_FALSE tells the server that the message was
// not used here.
HRESULT MOleInPlaceFrame::TranslateAccelerator(MSG FAR* lpmsg, WORD) {
    OleClientObj* obj = m_pSite->Obj();
    if (!obj->m_pApp || !lpmsg) return S_FALSE;
    return TranslateMDISysAccel(obj->m_pApp->m_hwndMdiClient, lpmsg) ? S_OK : S_FALSE;
}
