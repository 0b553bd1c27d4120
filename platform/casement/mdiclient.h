// The MDI client window's class where the platform has none, and the
// default answers of MDI frames and children.
#pragma once

#include <windows.h>

namespace casement {

// Makes sure a class "MDICLIENT" can be found from the instance.
BOOL EnsureMDIClientClass(HINSTANCE hInstance);
// The frame's default: its client fills its client area, and the window
// menu's child commands activate their child.
LRESULT DefFrameProc(HWND hFrame, HWND hClient, UINT Msg, WPARAM wParam, LPARAM lParam);
// An MDI child's default: a child that gets the focus becomes the active one.
LRESULT DefMDIChildProc(HWND hChild, UINT Msg, WPARAM wParam, LPARAM lParam);

} // namespace casement
