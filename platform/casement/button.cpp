// Push buttons.
#include "button.h"

// Implements a push button that keeps its default state in two flags: IsDefPB for the button's own
// role and IsCurrentDefPB for the state at the moment. SetupWindow sets both from the real window,
// and BM_SETSTYLE then changes only the current one. An owner-drawn button answers the dialog from
// these flags, since its style has no room for a default type.
SMARTHEAP_CLASS_NEW_IMPL(TButton)

DEFINE_RESPONSE_TABLE(TButton, TControl)
RESPONSE(WM_GETDLGCODE, WMGetDlgCode)
RESPONSE(BM_SETSTYLE, BMSetStyle)
END_RESPONSE_TABLE;

namespace {

// The low four bits are one number, not flags: BS_OWNERDRAW (0x0B) includes the bit of
// BS_DEFPUSHBUTTON (0x01), so the masked value is compared whole.
BOOL IsOwnerDrawn(HWND h) { return h && (GetWindowLong(h, GWL_STYLE) & 0x0F) == BS_OWNERDRAW; }

} // namespace

TButton::TButton(TWindowsObject* AParent, int16_t AnId, LPCSTR AText, int16_t X, int16_t Y,
                 int16_t W, int16_t H, BOOL IsDefault, TModule* AModule)
    : TControl(AParent, AnId, AText, X, Y, W, H, AModule), IsDefPB(IsDefault),
      IsCurrentDefPB(FALSE) {
    Attr.Style |= IsDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

TButton::TButton(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule)
    : TControl(AParent, ResourceId, AModule), IsDefPB(FALSE), IsCurrentDefPB(FALSE) {}

TButton::TButton(StreamableInit) : TButton(nullptr, 0, nullptr) {}

void TButton::SetupWindow() {
    TControl::SetupWindow();
    if ((GetWindowLong(HWindow, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) IsDefPB = TRUE;
    // An owner-drawn button has no default style: the dialog says so.
    HWND parent = GetParent(HWindow);
    if (parent && !IsDefPB) {
        LRESULT def = SendMessage(parent, DM_GETDEFID, 0, 0);
        // A parent that answers 0 has no DC_HASDEFID in the high word, so its low word is not
        // taken for an identifier.
        if (HIWORD(def) == DC_HASDEFID && int16_t(LOWORD(def)) == Attr.Id) IsDefPB = TRUE;
    }
    IsCurrentDefPB = IsDefPB;
}

void TButton::WMGetDlgCode(TMessage& Msg) {
    if (IsOwnerDrawn(HWindow))
        Msg.Result = DLGC_BUTTON | (IsCurrentDefPB ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    else
        DefWndProc(Msg);
}

void TButton::BMSetStyle(TMessage& Msg) {
    if (IsOwnerDrawn(HWindow)) {
        // The style stays owner-drawn; only the default state changes.
        BOOL now = (Msg.WParam & 0x0F) == BS_DEFPUSHBUTTON;
        if (now != IsCurrentDefPB) {
            IsCurrentDefPB = now;
            InvalidateRect(HWindow, nullptr, FALSE);
        }
        Msg.Result = 0;
    } else {
        IsCurrentDefPB = (Msg.WParam & 0x0F) == BS_DEFPUSHBUTTON;
        DefWndProc(Msg);
    }
}

void TButton::write(opstream& os) {
    TControl::write(os);
    os << IsDefPB;
}

void* TButton::read(ipstream& is) {
    TControl::read(is);
    is >> IsDefPB;
    // The current state is not streamed; SetupWindow derives it once the window exists.
    IsCurrentDefPB = FALSE;
    return this;
}
