/* What the tool palette, the ribbon and the status bar share: class
 * registration with the use counter, the state block in window word 0 and
 * its lock pair, the notification callback, the colour set and the bevelled
 * 3D drawing.  Ready for use by all three controls.
 *
 * Built as a static library (controls_common) linked into each control
 * library with hidden visibility, so every library keeps its own copy and
 * nothing here is exported.  Each library keeps its own globals (use
 * counter, saved instance) in a CtlLibraryGlobals of its own. */
#pragma once

#include <windows.h>

/* Result codes of the tool palette and the ribbon. */
#define CTL_OK 0
#define CTL_BADARG 1   /* bad argument, unsupported, out of range, not applicable */
#define CTL_NOGDI 2    /* a brush or pen could not be made; install: registration failed */
#define CTL_NOMEMORY 3 /* the state block could not be allocated */

/* Result codes of the status bar. */
#define STB_OK 0
#define STB_NOMEMORY 1 /* memory or pane layout */
#define STB_NOTIMER 2
#define STB_NOCLASS 3
#define STB_BADARG 4 /* bad argument, index or state */

/* Class style of all three controls: CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS. */
#define CTL_CLASS_STYLE 0x4003
/* Window word 0 holds the state-block handle; 0 means not configured. */
#define CTL_WW_STATE 0
#define CTL_WND_EXTRA 2

/* The notification callback of the tool palette and the ribbon. */
typedef DWORD(FAR PASCAL* ControlNotifyProc)(HWND hwnd, WORD code, DWORD a, DWORD b, DWORD c);

/* One set per library, shared by every task that uses it. */
struct CtlLibraryGlobals {
    WORD useCount;       /* install calls so far; never decremented */
    HINSTANCE hInstance; /* saved by the library entry; 0 until then */
};

/* The class of one control library. */
struct CtlClassSpec {
    LPCSTR className;
    WNDPROC wndProc;
    HBRUSH background; /* 0, or COLOR_BTNFACE + 1 for the status bar */
};

/* The install rule: counts the call, whatever happens; registers the class
 * when flag is 0, the counter was 0 and, if requireInstance, hInstance is
 * nonzero.  Answers TRUE when nothing failed (also when nothing had to be
 * registered), FALSE when RegisterClass failed. */
BOOL CtlInstallClass(CtlLibraryGlobals& globals, const CtlClassSpec& spec, HINSTANCE hInstance,
                     WORD flag, bool requireInstance, bool* registered = nullptr);

/* The library entry rule: if no instance was saved yet, call the library's
 * own install function with (hInstance, 0) and save hInstance.  Answers 1,
 * or 0 (the load fails) when that install call answered nonzero. */
int CtlLibMain(CtlLibraryGlobals& globals, HINSTANCE hInstance, WORD (*install)(HINSTANCE, WORD));

/* State-block access through window word 0.  Lock answers a null pointer
 * when hwnd is not a window or has no block; lock counts nest. */
void FAR* CtlLockState(HWND hwnd);
void CtlUnlockState(HWND hwnd);
HGLOBAL CtlStateHandle(HWND hwnd); /* 0 when not a window or not configured */

/* A moveable, zero-filled block of size bytes; 0 when size is 0 or above
 * 65,535, or the allocation fails. */
HGLOBAL CtlAllocBlock(DWORD size);

/* Calls the host's callback, if any, with a, b, c widened from 16 bits with
 * a zero high word; answers its result, 0 without a callback. */
DWORD CtlNotify(ControlNotifyProc proc, HWND hwnd, WORD code, WORD a, WORD b, WORD c);

/* The colour set of the tool palette and the ribbon, taken with the
 * window's device context. */
struct CtlColourSet {
    COLORREF clrFace;      /* nearest to COLOR_BTNFACE */
    COLORREF clrHighlight; /* nearest to white */
    COLORREF clrShadow;    /* nearest to COLOR_BTNSHADOW */
    HBRUSH hbrFace;
    HPEN hpenHighlight;
    HPEN hpenShadow;
};
/* Fills set from hdc; answers CTL_OK, or CTL_NOGDI when the face brush
 * cannot be made (set then holds no objects).  The pens are made without a
 * test: a missing pen makes the bevel step that selects it draw nothing. */
WORD CtlMakeColourSet(HDC hdc, CtlColourSet* set);
/* Deletes the brush and pens and clears their handles. */
void CtlDeleteColourSet(CtlColourSet* set);

/* The bevel on rect (right and bottom exclusive).  Pressed: shadow on the
 * top and left, content one pixel right and down.  Answers FALSE and draws
 * nothing (rect unchanged) when the first pen cannot be selected; else
 * stores the inside of the bevel into rect. */
BOOL TbPaint3DFrame(const CtlColourSet* set, HDC hdc, RECT FAR* rect, BOOL pressed, BOOL erase);
/* The tool palette's button: the bevel and the bitmap centred inside it. */
void Paint3DButton(const CtlColourSet* set, HDC hdc, const RECT FAR* rect, HBITMAP hbm,
                   BOOL pressed, BOOL erase);
/* The ribbon's button: always erases, its bitmap through RibDrawBitmap. */
void RibPaint3DButton(const CtlColourSet* set, HDC hdc, const RECT FAR* rect, HBITMAP hbm,
                      BOOL pressed);
/* A bitmap centred in rect (cropped to its middle when larger); margins
 * filled with hbrFace when erasing; the whole rect filled when there is no
 * usable bitmap. */
void TbDrawBitmap(BOOL erase, HBITMAP hbm, const RECT FAR* rect, HDC hdc, HBRUSH hbrFace);
/* The ribbon's variant: always fills the margins; without a usable bitmap
 * fills rect grown by 2 on every side (over the bevel). */
void RibDrawBitmap(HBITMAP hbm, const RECT FAR* rect, HDC hdc, HBRUSH hbrFace);
