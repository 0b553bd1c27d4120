// Drop targets registered on windows, external locks and disconnection.
#include <map>

#include "../../win16/kernel/state.h"
#include "../com/olestate.h"

// Records drop targets, external locks, disconnects and menu descriptors in process-wide maps. A
// drop target entry or a lock count stands for references held here, added with AddRef and given
// back on revoke or unlock, while disconnects are only counted. The ole2test functions look things
// up in the same maps without adding references, so what they return is borrowed. The functions
// given to the two reset hooks empty the state.
#define DEFINE_OLEGUID(name, l)                                                                    \
    extern "C" const GUID name = {l, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}

DEFINE_OLEGUID(IID_IEnumUnknown, 0x00000100);
DEFINE_OLEGUID(IID_IParseDisplayName, 0x0000011A);
DEFINE_OLEGUID(IID_IOleContainer, 0x0000011B);
DEFINE_OLEGUID(IID_IOleItemContainer, 0x0000011C);
DEFINE_OLEGUID(IID_IDropSource, 0x00000121);
DEFINE_OLEGUID(IID_IDropTarget, 0x00000122);

namespace {

struct DragState {
    std::map<HWND, LPDROPTARGET> targets;
    std::map<LPUNKNOWN, int> locks, disconnects;
};
DragState* g_drag = new DragState;

void ResetDrag() {
    // What a test left registered is not ours to release.
    delete g_drag;
    g_drag = new DragState;
}
win16::detail::ResetHook g_dragHook(ResetDrag);

} // namespace

extern "C" {

HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget) {
    if (!pDropTarget) return E_INVALIDARG;
    if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
    if (g_drag->targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
    // The map owns this reference until RevokeDragDrop; the check above keeps a second target from
    // replacing one that was not released.
    pDropTarget->AddRef();
    g_drag->targets[hwnd] = pDropTarget;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    auto it = g_drag->targets.find(hwnd);
    if (it == g_drag->targets.end()) return DRAGDROP_E_NOTREGISTERED;
    LPDROPTARGET t = it->second;
    // The entry goes before the Release, so a target that calls back while it is being destroyed
    // finds the window already unregistered.
    g_drag->targets.erase(it);
    t->Release();
    return S_OK;
}

HRESULT CoLockObjectExternal(LPUNKNOWN pUnk, BOOL fLock, BOOL fLastUnlockReleases) {
    if (!pUnk) return E_INVALIDARG;
    // Indexing makes a zero entry for an object not seen before, so an unlock without a lock stops
    // at the n == 0 test and releases nothing.
    int& n = g_drag->locks[pUnk];
    if (fLock) {
        pUnk->AddRef();
        ++n;
        return S_OK;
    }
    if (n == 0) return S_OK;
    // The result is kept in last because the erase leaves n dangling. After two locks n goes 2, 1,
    // 0, so only the second unlock can disconnect, and it does so before its Release may destroy
    // the object.
    bool last = --n == 0;
    if (last) g_drag->locks.erase(pUnk);
    if (last && fLastUnlockReleases) CoDisconnectObject(pUnk, 0);
    pUnk->Release();
    return S_OK;
}

HRESULT CoDisconnectObject(LPUNKNOWN pUnk, DWORD) {
    if (!pUnk) return E_INVALIDARG;
    ++g_drag->disconnects[pUnk];
    return S_OK;
}

} // extern "C"

namespace ole2test {

LPDROPTARGET RegisteredDropTarget(HWND hwnd) {
    auto it = g_drag->targets.find(hwnd);
    return it == g_drag->targets.end() ? nullptr : it->second;
}

int ExternalLocks(LPUNKNOWN pUnk) {
    auto it = g_drag->locks.find(pUnk);
    return it == g_drag->locks.end() ? 0 : it->second;
}

int Disconnects(LPUNKNOWN pUnk) {
    auto it = g_drag->disconnects.find(pUnk);
    return it == g_drag->disconnects.end() ? 0 : it->second;
}

} // namespace ole2test

// ---- menu descriptors ----

namespace {
std::map<HWND, HOLEMENU>* g_menus = new std::map<HWND, HOLEMENU>;
void ResetMenus() { g_menus->clear(); }
win16::detail::ResetHook g_menuHook(ResetMenus);
} // namespace

extern "C" HRESULT OleSetMenuDescriptor(HOLEMENU holemenu, HWND hwndFrame, HWND, IOleInPlaceFrame*,
                                        IOleInPlaceActiveObject*) {
    if (!IsWindow(hwndFrame)) return E_INVALIDARG;
    if (holemenu)
        (*g_menus)[hwndFrame] = holemenu;
    else
        g_menus->erase(hwndFrame);
    return S_OK;
}

HOLEMENU ole2test::MenuDescriptorOf(HWND hwndFrame) {
    auto it = g_menus->find(hwndFrame);
    return it == g_menus->end() ? 0 : it->second;
}
