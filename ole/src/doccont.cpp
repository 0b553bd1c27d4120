// The document's item container and drop target.  The drop effect comes
// from the keyboard alone; the host is asked whether a drop is welcome and
// is handed the data; resting in the band along the edges scrolls.
#include "doccont.h"

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"

// Gives a document its two COM parts. DocContainerParts makes the item container and the drop
// target and answers for their interfaces, while both parts send identity and counting to the
// inner document. The drop target registers the document's window with OLE when it is made and
// revokes it when deleted. During a drag, Track works out an effect on DragEnter and DragOver and
// leaves it in m_dropEffect, where Drop picks it up. The item container only keeps a lock flag and
// refuses its other work.
DocContainerParts::DocContainerParts(IntClientDoc FAR* pInner) : m_pInner(pInner) {
    OleClientDoc* doc = pInner->m_pDoc;
    // A missing document or application gives the parts null pointers. With no document the drop
    // target does not register and is not handed out, so its tracking code uses m_pDoc untested.
    OleClientApp* app = doc ? doc->m_pApp : nullptr;
    IntClientApp* appInner = app ? app->m_pInner : nullptr;
    m_pItemContainer = new MOleItemContainer(app, doc, appInner, pInner);
    m_pDropTarget = new MDropTarget(app, doc, appInner, pInner);
}

DocContainerParts::~DocContainerParts() {
    // No outside reference may stay connected to a document that is gone.
    LPUNKNOWN unk = nullptr;
    if (SUCCEEDED(m_pInner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk))) && unk) {
        OLECHECK(CoDisconnectObject(unk, 0), "cannot CoDisconnectObject");
        unk->Release();
    }
    // The drop target's destructor still queries and releases the inner document, so m_pInner must
    // be working at this point.
    delete m_pDropTarget;
    delete m_pItemContainer;
}

HRESULT DocContainerParts::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    *ppv = nullptr;
    if (riid == IID_IParseDisplayName || riid == IID_IOleContainer || riid == IID_IOleItemContainer)
        *ppv = static_cast<IOleItemContainer*>(m_pItemContainer);
    else if (riid == IID_IDropTarget && m_pInner->m_pDoc && m_pInner->m_pDoc->m_acceptDrops)
        *ppv = static_cast<IDropTarget*>(m_pDropTarget);
    if (!*ppv) return E_NOINTERFACE;
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
}

// ---- the item container ----

MOleItemContainer::MOleItemContainer(OleClientApp FAR* pApp, OleClientDoc FAR* pDoc,
                                     IntClientApp FAR* pAppInner, IntClientDoc FAR* pDocInner)
    : m_locked(0), m_pApp(pApp), m_pDoc(pDoc), m_pAppInner(pAppInner), m_pDocInner(pDocInner) {}

HRESULT MOleItemContainer::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    return m_pDocInner->QueryInterface(riid, ppv);
}
DWORD MOleItemContainer::AddRef() { return m_pDocInner->AddRef(); }
DWORD MOleItemContainer::Release() { return m_pDocInner->Release(); }

HRESULT MOleItemContainer::ParseDisplayName(LPBC, LPSTR, DWORD FAR*, LPMONIKER FAR* ppmkOut) {
    if (ppmkOut) *ppmkOut = nullptr;
    return E_NOTIMPL;
}

HRESULT MOleItemContainer::EnumObjects(DWORD, LPENUMUNKNOWN FAR* ppenumUnknown) {
    if (ppenumUnknown) *ppenumUnknown = nullptr;
    return E_NOTIMPL;
}

HRESULT MOleItemContainer::LockContainer(BOOL fLock) {
    m_locked = fLock;
    return S_OK;
}

HRESULT MOleItemContainer::GetObject(LPSTR, DWORD, LPBC, REFIID, void FAR* FAR* ppvObject) {
    if (ppvObject) *ppvObject = nullptr;
    return E_NOTIMPL;
}

HRESULT MOleItemContainer::GetObjectStorage(LPSTR, LPBC, REFIID, void FAR* FAR* ppvStorage) {
    if (ppvStorage) *ppvStorage = nullptr;
    return E_NOTIMPL;
}

HRESULT MOleItemContainer::IsRunning(LPSTR) { return E_NOTIMPL; }

// ---- the drop target ----

MDropTarget::MDropTarget(OleClientApp FAR* pApp, OleClientDoc FAR* pDoc,
                         IntClientApp FAR* pAppInner, IntClientDoc FAR* pDocInner)
    : m_pApp(pApp), m_pDoc(pDoc), m_pAppInner(pAppInner), m_pDocInner(pDocInner) {
    // m_acceptDrops and m_hwndDoc must be set before the parts are made and stay unchanged until
    // they are deleted, because the destructor reads them again to undo the registration.
    if (!m_pDoc || !m_pDoc->m_acceptDrops) return;
    // The lock keeps OLE from dropping its last reference while registered.
    LPUNKNOWN unk = nullptr;
    if (SUCCEEDED(QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk))) && unk) {
        OLECHECK(CoLockObjectExternal(unk, TRUE, FALSE), "cannot CoLockObjectExternal");
        unk->Release();
    }
    OLECHECK(RegisterDragDrop(m_pDoc->m_hwndDoc, this), "cannot RegisterDragDrop");
}

MDropTarget::~MDropTarget() {
    if (!m_pDoc || !m_pDoc->m_acceptDrops) return;
    OLECHECK(RevokeDragDrop(m_pDoc->m_hwndDoc), "cannot RevokeDragDrop");
    LPUNKNOWN unk = nullptr;
    if (SUCCEEDED(QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk))) && unk) {
        OLECHECK(CoLockObjectExternal(unk, FALSE, TRUE), "cannot CoLockObjectExternal");
        unk->Release();
    }
}

HRESULT MDropTarget::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    return m_pDocInner->QueryInterface(riid, ppv);
}
DWORD MDropTarget::AddRef() { return m_pDocInner->AddRef(); }
DWORD MDropTarget::Release() { return m_pDocInner->Release(); }

POINT MDropTarget::ToHimetric(POINTL pt) {
    POINT p = {int16_t(pt.x), int16_t(pt.y)};
    if (m_pApp) m_pApp->MapPoint(0, &p, MM_HIMETRIC, MM_TEXT);
    // Turns the sign of y, since y grows upwards in MM_HIMETRIC: a mapped -500 becomes 500.
    // Without an application the point stays in pixels but y is still negated.
    p.y = int16_t(-p.y);
    return p;
}

HRESULT MDropTarget::Track(DWORD grfKeyState, POINTL pt, DWORD FAR* pdwEffect) {
    if (!pdwEffect) return E_INVALIDARG;
    DWORD effect;
    // Both keys must be tested before Ctrl alone, or a link would never be chosen. Shift alone or
    // no key means move.
    if ((grfKeyState & MK_CONTROL) && (grfKeyState & MK_SHIFT))
        effect = DROPEFFECT_LINK;
    else if (grfKeyState & MK_CONTROL)
        effect = DROPEFFECT_COPY;
    else
        effect = DROPEFFECT_MOVE;
    // Runs first so that the scroll bit is part of the effect the host is asked about and the
    // document keeps.
    HandleScroll(pt, &effect);
    m_pDoc->m_dropEffect = effect;
    POINT p = ToHimetric(pt);
    // A refusal zeroes only what OLE is told, not m_dropEffect. OLE does not call Drop after a
    // zero effect, so the stored value is then not acted on.
    if (m_pDoc->m_pNotify && !m_pDoc->m_pNotify->DropQuery(m_pDoc, effect, &p)) effect = 0;
    *pdwEffect = effect;
    return S_OK;
}

HRESULT MDropTarget::DragEnter(LPDATAOBJECT, DWORD grfKeyState, POINTL pt, DWORD FAR* pdwEffect) {
    return Track(grfKeyState, pt, pdwEffect);
}

HRESULT MDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD FAR* pdwEffect) {
    return Track(grfKeyState, pt, pdwEffect);
}

HRESULT MDropTarget::DragLeave() { return S_OK; }

HRESULT MDropTarget::Drop(LPDATAOBJECT pDataObj, DWORD, POINTL pt, DWORD FAR* pdwEffect) {
    DWORD effect = m_pDoc->m_dropEffect;
    if (pdwEffect) *pdwEffect = effect;
    if (effect) {
        POINT p = ToHimetric(pt);
        if (m_pDoc->m_pNotify) m_pDoc->m_pNotify->Drop(m_pDoc, pDataObj, &p);
    }
    return S_OK;
}

void MDropTarget::HandleScroll(POINTL pt, DWORD FAR* pdwEffect) {
    OleClientDoc* doc = m_pDoc;
    POINT p = {int16_t(pt.x), int16_t(pt.y)};
    ScreenToClient(doc->m_hwndDoc, &p);
    RECT client, inner;
    GetClientRect(doc->m_hwndDoc, &client);
    inner = client;
    int inset = int(doc->m_scrollInset);
    InflateRect(&inner, -inset, -inset);
    if (PtInRect(&client, p) && !PtInRect(&inner, p)) {
        // A later strip wins, so corners go to the top or bottom strip.
        UINT zone = 0;
        // With a client area of 100 by 80 and an inset of 10, the point (95, 5) first gets
        // SCROLL_RIGHT, then SCROLL_UP from the strip 0 to 10.
        RECT strip = client;
        strip.left = int16_t(client.right - inset);
        if (PtInRect(&strip, p)) zone = SCROLL_RIGHT;
        strip = client;
        strip.right = int16_t(client.left + inset);
        if (PtInRect(&strip, p)) zone = SCROLL_LEFT;
        strip = client;
        strip.top = int16_t(client.bottom - inset);
        if (PtInRect(&strip, p)) zone = SCROLL_DOWN;
        strip = client;
        strip.bottom = int16_t(client.top + inset);
        if (PtInRect(&strip, p)) zone = SCROLL_UP;
        DWORD now = GetCurrentTime();
        // m_scrollStart is 0 when no wait is running. Entering a strip or changing to another one
        // starts the wait afresh; once the delay has passed, each further call in the same strip
        // asks for a scroll.
        if (doc->m_scrollStart && doc->m_scrollZone == zone) {
            // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
            // 0x10 is 32 ms.
            if (now - doc->m_scrollStart >= doc->m_scrollDelay && doc->m_pNotify)
                doc->m_pNotify->ScrollRequest(doc, SCROLLREQ(zone), 0);
        } else {
            doc->m_scrollStart = now;
            doc->m_scrollZone = zone;
        }
        *pdwEffect |= DROPEFFECT_SCROLL;
    } else if (doc->m_scrollStart) {
        // Moving out of the band, inwards or off the window, cancels the wait, so coming back has
        // to rest the full delay again.
        doc->m_scrollStart = 0;
        doc->m_scrollZone = 1;
    }
}
