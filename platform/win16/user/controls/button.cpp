// The "BUTTON" class: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons.  A click is a press and a release inside the
// button, or Space pressed and released while it has the focus; the auto
// kinds change their check state before BN_CLICKED goes to the parent.
#include "control.h"

namespace win16::controls {

namespace {

// Runs each button from a state record that WM_NCCREATE makes and WM_NCDESTROY drops. Mouse,
// keyboard and focus messages change the record, and Redraw shows the change, either by
// invalidating the window or by asking the parent to draw at once. A press only sets tracking or
// spaceDown; the matching release leads to Clicked, which updates the auto kinds and then notifies
// the parent. Losing the focus or WM_CANCELMODE drops a mouse press without a click. Radio buttons
// act as a group through messages to their neighbours.
struct Button {
    UINT check = 0;         // 0, 1, or 2 (grey) for 3-state buttons
    bool highlight = false; // drawn pushed in
    bool focus = false;
    bool tracking = false; // the mouse is captured after a press
    bool spaceDown = false;
    HFONT font = 0;
    HWND target = 0; // the parent, as created
};

StateTable<Button>& Buttons() {
    static auto* t = new StateTable<Button>;
    return *t;
}

// The kind is the low four bits of the style; flags such as BS_LEFTTEXT lie above them.
UINT Kind(HWND hwnd) { return UINT(Style(hwnd) & 0x0F); }

bool IsPush(UINT kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheck(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}
bool IsRadio(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsThreeState(UINT kind) { return kind == BS_3STATE || kind == BS_AUTO3STATE; }

// Reports the state as it is now, so callers change the highlight or focus first and send
// afterwards.
void SendDrawItem(HWND hwnd, Button& b, HDC hdc, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetWindowWord(hwnd, GWW_ID));
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = (b.highlight ? ODS_SELECTED : 0) | (b.focus ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    GetClientRect(hwnd, &dis.rcItem);
    SendMessage(b.target, WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
}

void Paint(HWND hwnd, Button& b, HDC hdc) {
    UINT kind = Kind(hwnd);
    if (kind == BS_OWNERDRAW) {
        SendDrawItem(hwnd, b, hdc, ODA_DRAWENTIRE);
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH bg = CtlColor(hwnd, b.target, hdc, CTLCOLOR_BTN);
    // Selected before any text is drawn; 0 means the button has no font of its own and nothing
    // needs restoring.
    HGDIOBJ oldFont = b.font ? SelectObject(hdc, b.font) : 0;
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    char text[256];
    GetWindowText(hwnd, text, sizeof text);
    if (IsPush(kind) || kind == BS_USERBUTTON) {
        // A system colour's index plus 1 stands for its brush, so there is nothing to create or
        // delete.
        FillRect(hdc, &rc, HBRUSH(COLOR_BTNFACE + 1));
        HBRUSH frame = HBRUSH(COLOR_WINDOWFRAME + 1);
        FrameRect(hdc, &rc, frame);
        if (kind == BS_DEFPUSHBUTTON) {
            RECT inner = rc;
            InflateRect(&inner, -1, -1);
            FrameRect(hdc, &inner, frame);
        }
        RECT t = rc;
        // The text moves one pixel right and down while pushed, and the focus rectangle, taken
        // from the same t, moves with it.
        if (b.highlight) OffsetRect(&t, 1, 1);
        SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawControlText(hdc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (b.focus) {
            InflateRect(&t, -4, -4);
            DrawFocusRect(hdc, &t);
        }
    } else if (kind == BS_GROUPBOX) {
        TEXTMETRIC tm = FontMetrics(b.font);
        RECT frame = rc;
        // The frame starts at half the text height, so its top line runs through the middle of the
        // caption: with a font 16 high it begins at 8.
        frame.top += tm.tmHeight / 2;
        FrameRect(hdc, &frame, HBRUSH(COLOR_WINDOWFRAME + 1));
        RECT t = rc;
        t.left += tm.tmAveCharWidth;
        DrawControlText(hdc, text, t, DT_LEFT | DT_TOP | DT_SINGLELINE);
    } else {
        FillRect(hdc, &rc, bg);
        // The box (a circle's square for radio buttons) at the left, the text
        // beside it; BS_LEFTTEXT swaps them.
        int box = std::min(12, rc.bottom - rc.top);
        bool left = (Style(hwnd) & BS_LEFTTEXT) != 0;
        // In a 100 x 20 button the box is 12 wide, from 4 to 16 down, at 0 to 12 across, and the
        // text starts at 16. With BS_LEFTTEXT the box is at 88 to 100 and the text ends at 84.
        RECT mark{int16_t(left ? rc.right - box : rc.left), int16_t((rc.bottom - box) / 2),
                  int16_t(left ? rc.right : rc.left + box), int16_t((rc.bottom - box) / 2 + box)};
        FrameRect(hdc, &mark, HBRUSH(COLOR_WINDOWFRAME + 1));
        if (b.check) {
            RECT in = mark;
            // Three pixels off each side leave a 6 x 6 mark in a box of 12; the grey state differs
            // only in colour.
            InflateRect(&in, -3, -3);
            FillRect(hdc, &in, HBRUSH((b.check == 2 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT) + 1));
        }
        RECT t = rc;
        if (left)
            t.right = int16_t(mark.left - 4);
        else
            t.left = int16_t(mark.right + 4);
        DrawControlText(hdc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (b.focus) DrawFocusRect(hdc, &t);
    }
    // The button's font must not stay selected in a context that outlives this call.
    if (oldFont) SelectObject(hdc, oldFont);
}

// Draws now what a state change shows: owner-drawn buttons hear it as
// ODA_SELECT or ODA_FOCUS, the others repaint.
void Redraw(HWND hwnd, Button& b, UINT action) {
    if (Kind(hwnd) != BS_OWNERDRAW) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    // A hidden button needs no drawing now; when it is painted later, ODA_DRAWENTIRE carries the
    // current state.
    if (!IsWindowVisible(hwnd)) return;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    SendDrawItem(hwnd, b, hdc, action);
    ReleaseDC(hwnd, hdc);
}

void SetHighlight(HWND hwnd, Button& b, bool on) {
    // Mouse moves call this again and again while the button is held; without the test each one
    // would redraw.
    if (b.highlight == on) return;
    b.highlight = on;
    Redraw(hwnd, b, ODA_SELECT);
}

void SetCheck(HWND hwnd, Button& b, UINT check) {
    UINT kind = Kind(hwnd);
    if (!IsCheck(kind) && !IsRadio(kind)) return;
    // A check of 5 becomes 2 on a 3-state button and 1 on the others. Push buttons and group boxes
    // never get this far, so their check stays 0.
    check = IsThreeState(kind) ? (check > 2 ? 2 : check) : (check ? 1 : 0);
    if (b.check == check) return;
    b.check = check;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// What a click does: the auto kinds change their state, then the parent
// hears BN_CLICKED.
void Clicked(HWND hwnd, Button& b) {
    switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX:
        SetCheck(hwnd, b, b.check ? 0 : 1);
        break;
    case BS_AUTO3STATE:
        // Goes round 0, 1, 2 and back to 0.
        SetCheck(hwnd, b, (b.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        CheckInGroup(hwnd);
        break;
    // BS_CHECKBOX, BS_3STATE and BS_RADIOBUTTON keep their state; the parent sets it with
    // BM_SETCHECK when it hears the click.
    default:
        break;
    }
    Notify(hwnd, b.target, BN_CLICKED);
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // With the mouse captured, a point can lie left of or above the window: x = -5 arrives as
    // 0xFFFB and must be read as signed to count as outside.
    POINT pt{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
    return PtInRect(&rc, pt);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto b = Buttons().Make(hwnd);
        b->target = reinterpret_cast<CREATESTRUCT*>(lParam)->hwndParent;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Holds the state for the whole message. A parent may destroy the button while it handles a
    // notification, which drops the table's entry, but b stays valid until this returns.
    std::shared_ptr<Button> keep = Buttons().Find(hwnd);
    if (!keep) return DefWindowProc(hwnd, msg, wParam, lParam);
    Button& b = *keep;
    UINT kind = Kind(hwnd);
    switch (msg) {
    case WM_NCDESTROY:
        Buttons().Drop(hwnd);
        break;
    case WM_GETDLGCODE:
        switch (kind) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        // CheckInGroup recognises radio buttons by this code.
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
        }
    case WM_NCHITTEST:
        // Lets the mouse through to the windows the group box surrounds.
        if (kind == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case BM_GETCHECK:
        return (IsCheck(kind) || IsRadio(kind)) ? b.check : 0;
    case BM_SETCHECK:
        SetCheck(hwnd, b, wParam);
        return 0;
    case BM_GETSTATE:
        // The check takes the low two bits, 4 means pushed and 8 focused: a checked button with
        // the focus answers 9.
        return b.check | (b.highlight ? 4 : 0) | (b.focus ? 8 : 0);
    case BM_SETSTATE:
        SetHighlight(hwnd, b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // An owner-drawn button stays one: the dialog manager only means to
        // move the default look.
        DWORD style = Style(hwnd);
        // Only the low word, with the button's kind and flags, is replaced; the WS_ bits above it
        // stay.
        if (kind != BS_OWNERDRAW) style = (style & 0xFFFF0000u) | wParam;
        SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    // Acts as a click without any press, so neither the focus nor the highlight changes.
    case BMP_CLICK:
        if (kind != BS_GROUPBOX) Clicked(hwnd, b);
        return 0;
    case WM_SETFONT:
        b.font = HFONT(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return b.font;
    case WM_SETTEXT: {
        // The new text must be stored before the repaint, which reads it back with GetWindowText.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since the parent draws the whole button; erasing first
        // would only flicker.
        if (kind == BS_OWNERDRAW) return 1;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) Paint(hwnd, b, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        b.focus = true;
        Redraw(hwnd, b, ODA_FOCUS);
        if (GetParent(hwnd)) DialogFocusChanged(GetParent(hwnd), hwnd);
        return 0;
    case WM_KILLFOCUS:
        b.focus = false;
        if (b.spaceDown || b.tracking) {
            // The flags are cleared first, so the release that follows finds no press and makes no
            // click.
            b.spaceDown = false;
            if (b.tracking) {
                b.tracking = false;
                ReleaseCapture();
            }
            SetHighlight(hwnd, b, false);
        }
        Redraw(hwnd, b, ODA_FOCUS);
        if (GetParent(hwnd)) DialogFocusChanged(GetParent(hwnd), HWND(wParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        // These kinds report the double click and start no new press, so the release after it is
        // ignored. The other kinds fall through and take it as a second press: two quick clicks on
        // an auto check box change it twice.
        if (kind == BS_OWNERDRAW || IsRadio(kind) || kind == BS_USERBUTTON) {
            Notify(hwnd, b.target, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (kind == BS_GROUPBOX) return 0;
        b.tracking = true;
        SetCapture(hwnd);
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Moving the focus sends messages to other windows, and a handler may have destroyed this
        // button.
        if (!Buttons().Find(hwnd)) return 0;
        SetHighlight(hwnd, b, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging out of the button lifts it and dragging back pushes it in again; the press
        // itself goes on until the release.
        if (b.tracking) SetHighlight(hwnd, b, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (!b.tracking) return 0;
        // The press is over, with the capture released and the highlight off, before the parent
        // hears of the click, as its handler may open a dialog or destroy the button.
        b.tracking = false;
        ReleaseCapture();
        SetHighlight(hwnd, b, false);
        if (Inside(hwnd, lParam)) Clicked(hwnd, b);
        return 0;
    case WM_CANCELMODE:
        if (b.tracking) {
            b.tracking = false;
            ReleaseCapture();
            SetHighlight(hwnd, b, false);
        }
        break;
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; only the first one counts as the press.
        if (wParam == VK_SPACE && kind != BS_GROUPBOX && !b.spaceDown) {
            b.spaceDown = true;
            SetHighlight(hwnd, b, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        // Space pressed in another window and released here is no click, because spaceDown was
        // never set.
        if (wParam == VK_SPACE && b.spaceDown) {
            b.spaceDown = false;
            SetHighlight(hwnd, b, false);
            Clicked(hwnd, b);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and BN_DOUBLECLICKED would
    // never be sent.
    RegisterSystemClass("BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC, LoadCursor(0, IDC_ARROW),
                        0);
}

const SystemClass buttonClass(Register);

} // namespace

// Clears the other radio buttons of the group and then checks this one. Members that do not answer
// DLGC_RADIOBUTTON, such as a check box in the same group, are left alone, and SetCheck repaints
// only the buttons whose state really changes.
void CheckInGroup(HWND hwndButton) {
    for (HWND h : GroupOf(hwndButton))
        if (h != hwndButton && (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessage(h, BM_SETCHECK, 0, 0);
    SendMessage(hwndButton, BM_SETCHECK, 1, 0);
}

} // namespace win16::controls
