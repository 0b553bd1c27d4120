// Controls and their owner drawing.
#include "control.h"

// Builds the two kinds of child control and splits owner drawing into three overridable steps. One
// constructor fills Attr with the place and style of a window still to be made; the other records
// an identifier and marks the object as coming from a resource. DrawItem picks the step from
// itemAction, and the steps defined here draw nothing.
SMARTHEAP_CLASS_NEW_IMPL(TControl)

DEFINE_RESPONSE_TABLE(TControl, TWindow)
RESPONSE(WM_PAINT, WMPaint)
END_RESPONSE_TABLE;

TControl::TControl(TWindowsObject* AParent, int16_t AnId, LPCSTR ATitle, int16_t X, int16_t Y,
                   int16_t W, int16_t H, TModule* AModule)
    : TWindow(AParent, ATitle, AModule) {
    SetFlags(WB_MDICHILD, FALSE);
    Attr.Id = AnId;
    Attr.X = X;
    Attr.Y = Y;
    Attr.W = W;
    Attr.H = H;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    EnableAutoCreate();
}

TControl::TControl(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule)
    : TWindow(AParent, nullptr, AModule) {
    SetFlags(WB_MDICHILD, FALSE);
    SetFlags(WB_FROMRESOURCE | WB_AUTOCREATE, TRUE);
    Attr.Id = ResourceId;
    // The dialog template supplies the style of a control that comes from a resource.
    Attr.Style = 0;
}

TControl::TControl(StreamableInit) : TControl(nullptr, 0, nullptr) {}

void TControl::DrawItem(DRAWITEMSTRUCT& DrawInfo) {
    switch (DrawInfo.itemAction) {
    case ODA_DRAWENTIRE:
        ODADrawEntire(DrawInfo);
        break;
    case ODA_FOCUS:
        ODAFocus(DrawInfo);
        break;
    case ODA_SELECT:
        ODASelect(DrawInfo);
        break;
    default:
        break;
    }
}

void TControl::ODADrawEntire(DRAWITEMSTRUCT&) {}
void TControl::ODAFocus(DRAWITEMSTRUCT&) {}
void TControl::ODASelect(DRAWITEMSTRUCT&) {}

// Find searches this class's table first, so this response replaces one for WM_PAINT in a base
// class's table.
void TControl::WMPaint(TMessage& Msg) { DefWndProc(Msg); }
