// Windows and their objects.  A map rather than window words, so that
// windows of the platform's classes can have objects too.
#include "association.h"

#include <unordered_map>

#include "casementstate.h"

namespace {

// Connects window handles with their objects and routes messages to them. During creation a
// TCreating names the waiting object; StdWndProc meets an unknown handle, lets Adopt tie it to
// that object, and finds later messages' receiver in the map. Attach ties an existing window by
// subclassing it, and Dissociate undoes either tie.
std::unordered_map<HWND, TWindowsObject*>& Objects() {
    static auto* objects = new std::unordered_map<HWND, TWindowsObject*>; // outlives exit handlers
    return *objects;
}

TWindowsObject* creating = nullptr;

// The stand-in's windows are gone after a reset, and their handles come
// again.
void ForgetWindows() {
    Objects().clear();
    creating = nullptr;
}

win16::detail::ResetHook resetObjects(ForgetWindows);

} // namespace

TWindowsObject* GetObjectPtr(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto it = Objects().find(hWnd);
    return it == Objects().end() ? nullptr : it->second;
}

namespace casement {

void Associate(HWND hWnd, TWindowsObject* object) {
    Objects()[hWnd] = object;
    object->HWindow = hWnd;
}

void Dissociate(TWindowsObject* object) {
    HWND h = object->HWindow;
    if (!h) return;
    auto it = Objects().find(h);
    // The handle may since have been tied to another object, whose entry must stay.
    if (it != Objects().end() && it->second == object) Objects().erase(it);
    // The old procedure returns only while StdWndProc is the current one; otherwise a later
    // subclass would be cut off.
    if (object->DefaultProc && IsWindow(h) &&
        reinterpret_cast<WNDPROC>(GetWindowLong(h, GWL_WNDPROC)) == StdWndProc)
        SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(object->DefaultProc));
    object->DefaultProc = nullptr;
    object->HWindow = 0;
}

void Attach(TWindowsObject* object, HWND hWnd) {
    Associate(hWnd, object);
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLong(hWnd, GWL_WNDPROC));
    // Saving StdWndProc as its own DefaultProc would send default handling round in a circle.
    if (proc != StdWndProc) {
        object->DefaultProc = proc;
        SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc));
    }
}

// The outer object is kept, so nested creations restore it when the inner one ends.
TCreating::TCreating(TWindowsObject* object) : previous(creating) { creating = object; }

TCreating::~TCreating() { creating = previous; }

TWindowsObject* TCreating::Adopt(HWND hWnd) {
    TWindowsObject* object = creating;
    if (!object || object->HWindow) return nullptr;
    // Cleared at once, so that a child window made during this creation is not tied to the same
    // object.
    creating = nullptr;
    Associate(hWnd, object);
    return object;
}

} // namespace casement

LRESULT CALLBACK StdWndProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TWindowsObject* object = GetObjectPtr(hWnd);
    if (!object) object = casement::TCreating::Adopt(hWnd);
    if (!object) return DefWindowProc(hWnd, Msg, wParam, lParam);
    return object->HandleMessage(Msg, wParam, lParam);
}
