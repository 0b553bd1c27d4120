/* The container's side of in-place activation: the in-place site and the
 * menu descriptor through which OLE dispatches the shared menu. */
#pragma once

#include "olecreate.h"

/* The windowing system's size, with 16-bit extents. */
typedef struct tagSIZE {
    int16_t cx;
    int16_t cy;
} SIZE;

typedef struct tagOIFI {
    UINT cb;
    BOOL fMDIApp;
    HWND hwndFrame;
    HACCEL haccel;
    int16_t cAccelEntries;
} OLEINPLACEFRAMEINFO;
typedef OLEINPLACEFRAMEINFO FAR* LPOLEINPLACEFRAMEINFO;
static_assert(sizeof(OLEINPLACEFRAMEINFO) == 10);

interface IOleInPlaceSite : IOleWindow {
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    virtual HRESULT GetWindowContext(IOleInPlaceFrame FAR* FAR* lplpFrame,
                                     IOleInPlaceUIWindow FAR* FAR* lplpDoc, LPRECT lprcPosRect,
                                     LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) = 0;
    virtual HRESULT Scroll(SIZE scrollExtent) = 0;
    virtual HRESULT OnUIDeactivate(BOOL fUndoable) = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    virtual HRESULT DiscardUndoState() = 0;
    virtual HRESULT DeactivateAndUndo() = 0;
    virtual HRESULT OnPosRectChange(LPCRECT lprcPosRect) = 0;
};
typedef IOleInPlaceSite FAR* LPOLEINPLACESITE;

extern "C" {
/* Installs (descriptor given) or removes OLE's dispatching of the shared
 * menu's commands on the frame window. */
HRESULT OleSetMenuDescriptor(HOLEMENU holemenu, HWND hwndFrame, HWND hwndActiveObject,
                             IOleInPlaceFrame FAR* lpFrame,
                             IOleInPlaceActiveObject FAR* lpActiveObj);
}

#ifdef __cplusplus
namespace ole2test {
/* The menu descriptor installed on a frame window, 0 when none. */
HOLEMENU MenuDescriptorOf(HWND hwndFrame);
} // namespace ole2test
#endif
