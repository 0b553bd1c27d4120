// Window, list-box and combo-box helpers, and the window object of a
// window handle.
#pragma once

#include <windows.h>

#include <combobox.h>
#include <listbox.h>
#include <windobj.h>

// Moves the window over the centre of the reference window, inside the
// screen; with keepBelowTop 1 it starts no higher than just below the
// reference's top.  Answers MoveWindow's result.
BOOL FAR PASCAL CenterWindow(HWND hWnd, HWND hRef, WORD keepBelowTop);

// Whether the cursor lies in the window's screen rectangle.
BOOL FAR PASCAL IsCursorInWindow(HWND hWnd);

// Dialog units to pixels by the window's font: a quarter of its average
// character width, a tenth of its character height.  0 without a context.
int16_t FAR PASCAL XDlgToPix(float value, HWND hWnd);
int16_t FAR PASCAL YDlgToPix(float value, HWND hWnd);

// Gives the list box a horizontal extent as wide as its widest item;
// 0, or 1 on failure.
int16_t FAR PASCAL SetListboxScrollbar(TListBox* pListBox);

// The size that shows every item of the list box; 0, or 4316 (no memory)
// with both sizes 0.
int16_t FAR PASCAL GetOptimumListBoxSize(TListBox* pListBox, int16_t FAR* height,
                                         int16_t FAR* width);

// Adds the headers of the host's string groups from firstId on to the combo
// box, each with the identifier of its group's first item as item data.
// A group ends at "..END.."; so does the table, or at a missing string.
int16_t FAR PASCAL LoadComboBoxTable(TComboBox* pComboBox, WORD firstId);

extern "C" {
// The window object of the main window's tree that owns the window, or
// null (also for no window).
TWindowsObject* FAR PASCAL MAPWINDOWTOOBJECT(HWND hWnd);
// The same search below one object, itself included.
TWindowsObject* FAR PASCAL SEARCHOBJECTFORWINDOW(HWND hWnd, TWindowsObject* pObject);
}
