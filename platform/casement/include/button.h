// Push buttons.
#pragma once

#include "control.h"

class TButton : public TControl {
public:
    TButton(TWindowsObject* AParent, int16_t AnId, LPCSTR AText, int16_t X, int16_t Y, int16_t W,
            int16_t H, BOOL IsDefault, TModule* AModule = nullptr);
    TButton(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule = nullptr);
    explicit TButton(StreamableInit);

    classType isA() const override { return buttonClass; }
    const char* nameOf() const override { return "TButton"; }
    const char* StreamClassName() const override { return "TButton"; }

    LPSTR GetClassName() override { return const_cast<LPSTR>("BUTTON"); }
    void SetupWindow() override;

    // An owner-drawn button tells the dialog whether it is a default push
    // button, and hears when it becomes or stops being the current one.
    void WMGetDlgCode(TMessage& Msg);
    void BMSetStyle(TMessage& Msg);

    // The button is the dialog's default push button (by its template or
    // its constructor) ...
    BOOL IsDefPB;
    // ... and is the dialog's current default push button now.
    BOOL IsCurrentDefPB;

    SMARTHEAP_CLASS_NEW

protected:
    void* read(ipstream& is) override;
    void write(opstream& os) override;

    DECLARE_RESPONSE_TABLE(TButton);
};
