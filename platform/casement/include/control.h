// Controls: child windows of the platform's control classes, made by the
// object or bound to a control of the parent's dialog template.
#pragma once

#include "window.h"

class TControl : public TWindow {
public:
    // A control the object makes, visible, a tab stop and a group's first.
    TControl(TWindowsObject* AParent, int16_t AnId, LPCSTR ATitle, int16_t X, int16_t Y, int16_t W,
             int16_t H, TModule* AModule = nullptr);
    // The control of the parent's dialog template with that identifier.
    TControl(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule = nullptr);
    explicit TControl(StreamableInit);

    classType isA() const override { return controlClass; }
    const char* nameOf() const override { return "TControl"; }
    const char* StreamClassName() const override { return "TControl"; }

    // The platform's classes exist already.
    BOOL Register() override { return TRUE; }
    // Owner drawing, by the action asked for.
    void DrawItem(DRAWITEMSTRUCT& DrawInfo) override;

    // New virtual operations, after TWindow's.
    virtual void ODADrawEntire(DRAWITEMSTRUCT& DrawInfo);
    virtual void ODAFocus(DRAWITEMSTRUCT& DrawInfo);
    virtual void ODASelect(DRAWITEMSTRUCT& DrawInfo);

    // The control paints itself.
    void WMPaint(TMessage& Msg);

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TControl);
};
