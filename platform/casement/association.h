// The tie between windows and their objects.
#pragma once

#include "windobj.h"

namespace casement {

// Ties the window to the object (HWindow included).
void Associate(HWND hWnd, TWindowsObject* object);
// Unties the object from its window; the subclassed procedure goes back
// while the window lives.
void Dissociate(TWindowsObject* object);
// Ties a window of another class to the object and subclasses it.
void Attach(TWindowsObject* object, HWND hWnd);

// A child control's notification, by its identifier, through the
// receiver's table.
void DispatchChild(TWindowsObject* receiver, WORD Id, TMessage& Msg);

// The object whose window is being made: it takes the first message of a
// window of the library's classes that has no object yet.
class TCreating {
public:
    explicit TCreating(TWindowsObject* object);
    ~TCreating();
    // The object waiting for its window, now tied to hWnd, or null.
    static TWindowsObject* Adopt(HWND hWnd);

private:
    TWindowsObject* previous;
};

} // namespace casement
