// The "COMBOBOX" class: a selection field over a list.  CBS_SIMPLE shows an
// edit control (id 1001) above a list (id 1000) that is always there;
// CBS_DROPDOWN an edit control and a list that drops down below the box;
// CBS_DROPDOWNLIST a field of its own that shows the selected item, and the
// list.  The list is a "ComboLBox": the list box messages go to it, its
// notifications come back here and go on to the parent as CBN_ codes, and
// owner-draw messages reach the parent as ODT_COMBOBOX with the box's id.
#include "control.h"

#include <algorithm>
#include <cstring>

namespace win16::controls {

namespace {

// Runs a combo box as a front for two other windows: a list that holds the items and the
// selection, and, except in a drop-down list box, an edit that holds the text. ComboProc finds the
// window's Combo, passes most CB_ messages to the list through ToList, and turns keys, clicks and
// focus changes into ShowDropDown, EndDropDown and StepSelection; ShowSelection then brings the
// field in line with the list. Notify calls the parent synchronously and its handler may destroy
// the box, so code that goes on to use the window must ask Combos().Find first. A new fieldHeight
// needs FitField and then Layout, in that order.
constexpr WORD kEditId = 1001;
constexpr WORD kListId = 1000;

// One per window, made at WM_NCCREATE and dropped at WM_NCDESTROY. A handle of 0 means that the
// part does not exist: edit stays 0 in a drop-down list box, and list goes back to 0 during
// WM_DESTROY.
struct Combo {
    HWND edit = 0;
    HWND list = 0;
    // The parent named at creation; notifications, colour requests and owner drawing go to it.
    HWND target = 0;
    HFONT font = 0;
    // Kept from creation because FitField shrinks a drop-down window to its field, after which the
    // window no longer tells this height.
    int16_t fullHeight = 0;  // the height given, with the list
    int16_t fieldHeight = 0; // the selection field's
    bool dropped = false;
    bool extendedUI = false;
    bool focus = false;
    // Cleared as the list opens, set by LBN_SELCHANGE, and read by EndDropDown.
    bool listChanged = false; // the selection changed while the list was down
    // The edit reports a change while SetWindowText is still running, so a flag held around that
    // call is enough to keep CBN_EDITCHANGE and CBN_EDITUPDATE for changes the box did not make.
    bool settingText = false; // the box itself sets its edit's text
    // Stored by CBP_FOCUSTO, since EN_KILLFOCUS itself does not say which window gets the focus.
    HWND focusTo = 0;         // where the focus goes as the edit loses it
};

// The table is allocated and never freed, so it is still there for windows that go away during
// program exit.
StateTable<Combo>& Combos() {
    static auto* t = new StateTable<Combo>;
    return *t;
}

// The kinds are the values 1, 2 and 3 of a two-bit field, not separate flags: CBS_DROPDOWNLIST
// contains the bits of the other two, so compare with == and do not test with &.
UINT Kind(HWND hwnd) { return UINT(Style(hwnd) & 0x03); }

// Six pixels beyond the font's height: a font 16 high gives a field of 22.
int16_t FieldHeight(HFONT font) { return int16_t(FontMetrics(font).tmHeight + 6); }

// Without a list the answer is CB_ERR, which equals LB_ERR, so callers read it as "no selection"
// or "not found" with no check of their own.
LRESULT ToList(Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    return c.list ? SendMessage(c.list, msg, wParam, lParam) : CB_ERR;
}

// Asks for the length first and adds a byte for the terminator, as LB_GETTEXT takes no buffer
// size. An index the list rejects gives an empty string.
std::string ItemText(Combo& c, int i) {
    LRESULT n = ToList(c, LB_GETTEXTLEN, WPARAM(i), 0);
    if (n < 0) return std::string();
    std::string s(size_t(n) + 1, '\0');
    ToList(c, LB_GETTEXT, WPARAM(i), LPARAM(s.data()));
    s.resize(std::strlen(s.c_str()));
    return s;
}

// An owner-drawn list without CBS_HASSTRINGS keeps just a 32-bit value for an item, so there is no
// text to show or to search by.
bool HasStrings(HWND hwnd) {
    DWORD s = Style(hwnd);
    return !(s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (s & CBS_HASSTRINGS);
}

// The field shows the selection: the edit gets its text, a drop-down list
// box repaints.
void ShowSelection(HWND hwnd, Combo& c) {
    // The cast makes both 0xFFFF and -1 read as -1, so "cur < 0" is the test for no selection.
    int16_t cur = int16_t(ToList(c, LB_GETCURSEL, 0, 0));
    if (c.edit) {
        std::string text = cur >= 0 && HasStrings(hwnd) ? ItemText(c, cur) : std::string();
        c.settingText = true;
        SetWindowText(c.edit, text.c_str());
        c.settingText = false;
        // Selects the whole text, so that typing replaces the item shown.
        SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A drop-down box is as high as its field; the list takes the rest.
void FitField(HWND hwnd, Combo& c) {
    if (Kind(hwnd) == CBS_SIMPLE) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // Keeps the width and position. The size change can bring WM_SIZE, and with it Layout, before
    // this call returns, so fieldHeight must already hold its new value.
    SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, c.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Layout(HWND hwnd, Combo& c) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int field = c.fieldHeight;
    int button = Kind(hwnd) == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL);
    if (c.edit) MoveWindow(c.edit, 0, 0, std::max(0, rc.right - button), field, TRUE);
    // WM_SIZE or WM_MOVE can arrive while there is no list, before OnCreate has made it or after
    // WM_DESTROY has cleared it.
    if (!c.list) return;
    if (Kind(hwnd) == CBS_SIMPLE) {
        MoveWindow(c.list, 0, field, rc.right, std::max(0, rc.bottom - field), TRUE);
    } else {
        // The drop-down list is a popup, so it is placed in screen coordinates, unlike the
        // children above, which use the box's client area.
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // The list gets what the field leaves, but at least one line of text. With a field of 22
        // and a font 16 high, a full height of 100 gives 78, while a full height of 30 would leave
        // 8 and gives 18.
        int height = std::max(int(c.fullHeight) - field, int(FontMetrics(c.font).tmHeight) + 2);
        MoveWindow(c.list, wr.left, wr.bottom, wr.right - wr.left, height, TRUE);
    }
}

void ShowDropDown(HWND hwnd, Combo& c, bool down) {
    // Asking for the state the list is already in does nothing, so no second CBN_DROPDOWN or
    // CBN_CLOSEUP is sent.
    if (Kind(hwnd) == CBS_SIMPLE || !c.list || down == c.dropped) return;
    if (down) {
        // Sent before the list is placed and shown, so a parent can fill it at this moment.
        Notify(hwnd, c.target, CBN_DROPDOWN);
        if (!Combos().Find(hwnd)) return;
        // Placed anew at each opening: when a parent window moves, its child gets no WM_MOVE, and
        // the popup would come up at the old screen position.
        Layout(hwnd, c);
        c.dropped = true;
        c.listChanged = false;
        // SWP_NOACTIVATE leaves the activation, and so the keyboard focus, where it is; the box
        // passes keys on to the list itself.
        SetWindowPos(c.list, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        int16_t cur = int16_t(ToList(c, LB_GETCURSEL, 0, 0));
        // Puts the caret on the selected item, so that arrow keys start from there.
        if (cur >= 0) ToList(c, LB_SETCARETINDEX, WPARAM(cur), 0);
        // With the capture the list also gets clicks outside itself, which is how it can report
        // kListCancelled.
        SetCapture(c.list);
    } else {
        // Cleared before the capture and the window go, so that a nested request to close finds
        // nothing left to do.
        c.dropped = false;
        // Another window may have taken the capture since; only the list's own is released.
        if (GetCapture() == c.list) ReleaseCapture();
        ShowWindow(c.list, SW_HIDE);
        Notify(hwnd, c.target, CBN_CLOSEUP);
    }
}

// The list's drop-down ended: a pick keeps its selection, a cancel too (as
// the platform's list box does), but says so.
void EndDropDown(HWND hwnd, Combo& c, bool ok) {
    // Read before closing, because a CBN_CLOSEUP handler may open the list again, and opening
    // clears the flag.
    bool changed = c.listChanged;
    ShowDropDown(hwnd, c, false);
    if (!Combos().Find(hwnd)) return;
    // The parent hears CBN_CLOSEUP first, from ShowDropDown, and only then how the selection
    // ended.
    Notify(hwnd, c.target, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!Combos().Find(hwnd)) return;
    if (ok && changed) ShowSelection(hwnd, c);
    // The focus test keeps a box that did not have the focus from taking it, for instance when a
    // resize closes its list.
    if (c.edit && GetFocus() != c.edit && c.focus) SetFocus(c.edit);
}

// A key that moves the selection without dropping the list down.
void StepSelection(HWND hwnd, Combo& c, int delta, bool toEnd) {
    int count = int(ToList(c, LB_GETCOUNT, 0, 0));
    // Covers an empty list and the CB_ERR of a missing one; clamp below needs an upper bound of at
    // least 0.
    if (count <= 0) return;
    int cur = int16_t(ToList(c, LB_GETCURSEL, 0, 0));
    // With toEnd only the sign of delta counts. Otherwise, with nothing selected, either direction
    // starts at item 0. In a list of 5, item 3 with delta 8 gives 11, which the clamp turns into
    // 4.
    int to = toEnd ? (delta < 0 ? 0 : count - 1) : cur < 0 ? 0 : cur + delta;
    to = std::clamp(to, 0, count - 1);
    // A step against either end stays silent: no repaint and no CBN_SELCHANGE.
    if (to == cur) return;
    // LB_SETCURSEL does not make the list send LBN_SELCHANGE, so the field and the parent are
    // brought up to date here.
    ToList(c, LB_SETCURSEL, WPARAM(to), 0);
    ShowSelection(hwnd, c);
    Notify(hwnd, c.target, CBN_SELCHANGE);
}

// Returns true when the key is used up; on false ComboProc gives it to DefWindowProc. The order of
// the tests matters: toggling keys come first, then those that end an open list, then the rest for
// an open list, and last the stepping keys of a closed one.
bool Key(HWND hwnd, Combo& c, WPARAM vk, bool alt) {
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (Kind(hwnd) == CBS_SIMPLE) return true;
        // Closing by F4 or Alt with an arrow counts as a pick, not as a cancel.
        if (c.dropped)
            EndDropDown(hwnd, c, true);
        else
            ShowDropDown(hwnd, c, true);
        return true;
    }
    // With the list up, Enter and Escape are not used here and stay free for other handling.
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        EndDropDown(hwnd, c, vk == VK_RETURN);
        return true;
    }
    if (c.dropped) {
        // Keys move the list's selection while it is down.
        SendMessage(c.list, WM_KEYDOWN, vk, 0);
        return true;
    }
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        StepSelection(hwnd, c, -1, false);
        return true;
    case VK_DOWN:
    case VK_RIGHT:
        // In the extended interface Down and Right open the list instead of stepping; Up and Left
        // still step.
        if (c.extendedUI && Kind(hwnd) != CBS_SIMPLE) {
            ShowDropDown(hwnd, c, true);
            return true;
        }
        StepSelection(hwnd, c, 1, false);
        return true;
    case VK_PRIOR:
        // A page is a fixed 8 items whatever the list's height; StepSelection stops at the ends.
        StepSelection(hwnd, c, -8, false);
        return true;
    case VK_NEXT:
        StepSelection(hwnd, c, 8, false);
        return true;
    case VK_HOME:
        // With an edit, Home and End belong to its caret and leave the selection alone.
        if (c.edit) return false;
        StepSelection(hwnd, c, -1, true);
        return true;
    case VK_END:
        if (c.edit) return false;
        StepSelection(hwnd, c, 1, true);
        return true;
    default:
        return false;
    }
}

void Paint(HWND hwnd, Combo& c, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    RECT field = rc;
    // A simple box's client area also takes in the list, so the field is cut to its own height.
    field.bottom = int16_t(std::min<int>(rc.bottom, c.fieldHeight));
    // Besides giving the brush, this lets the parent set the text colour in hdc, which the drawing
    // of the text below uses.
    HBRUSH bg = CtlColor(hwnd, c.target, hdc, CTLCOLOR_EDIT);
    if (Kind(hwnd) != CBS_SIMPLE) {
        RECT button = field;
        // The field ends where the button begins. A box narrower than the button gets a button
        // from 0 and a field of no width.
        button.left = int16_t(std::max(0, rc.right - GetSystemMetrics(SM_CXVSCROLL)));
        // A system colour's index plus one serves as a brush, so there is nothing to create or
        // delete.
        FillRect(hdc, &button, HBRUSH(COLOR_BTNFACE + 1));
        FrameRect(hdc, &button, HBRUSH(COLOR_WINDOWFRAME + 1));
        field.right = button.left;
    }
    // In the other kinds the edit window covers the field and paints it.
    if (Kind(hwnd) != CBS_DROPDOWNLIST) return;
    FillRect(hdc, &field, c.focus ? HBRUSH(COLOR_HIGHLIGHT + 1) : bg);
    FrameRect(hdc, &field, HBRUSH(COLOR_WINDOWFRAME + 1));
    int16_t cur = int16_t(ToList(c, LB_GETCURSEL, 0, 0));
    DWORD style = Style(hwnd);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        // The owner draws the field as item -1 when nothing is selected.
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = UINT(GetWindowWord(hwnd, GWW_ID));
        dis.itemID = UINT(cur < 0 ? 0xFFFF : cur);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState =
            (c.focus ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        // The parent is given the box and its id, not the inner list, which it did not create.
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = field;
        dis.itemData = cur >= 0 ? DWORD(ToList(c, LB_GETITEMDATA, WPARAM(cur), 0)) : 0;
        SendMessage(c.target, WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
        return;
    }
    if (cur < 0) return;
    std::string text = ItemText(c, cur);
    HGDIOBJ oldFont = c.font ? SelectObject(hdc, c.font) : 0;
    SetBkMode(hdc, TRANSPARENT);
    // Must come after CtlColor, whose text colour it replaces on the highlighted background.
    if (c.focus) SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    RECT t = field;
    t.left = int16_t(t.left + 2);
    // DT_NOPREFIX shows an ampersand in an item as it is, so "R&D" does not lose it to a mnemonic.
    DrawText(hdc, text.c_str(), int(text.size()), &t,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont) SelectObject(hdc, oldFont);
}

LRESULT OnCreate(HWND hwnd, Combo& c, const CREATESTRUCT& cs) {
    DWORD style = DWORD(cs.style);
    HINSTANCE hinst = cs.hInstance;
    // Must be taken before FitField below shrinks the window.
    c.fullHeight = cs.cy;
    // Measured with the system font until WM_SETFONT brings another.
    c.fieldHeight = FieldHeight(0);
    // LBS_NOTIFY is what makes the list report selections; without it the field would not follow a
    // click.
    DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (style & CBS_NOINTEGRALHEIGHT) listStyle |= LBS_NOINTEGRALHEIGHT;
    if (style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    // A simple box's list is a visible child with an id. The other is a popup, which starts hidden
    // and can have no child id, so WM_COMMAND tells its senders apart by handle.
    if (Kind(hwnd) == CBS_SIMPLE)
        c.list =
            CreateWindow("ComboLBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0, c.fieldHeight,
                         cs.cx, std::max(0, cs.cy - c.fieldHeight), hwnd, kListId, hinst, nullptr);
    else
        c.list = CreateWindow("ComboLBox", "", WS_POPUP | listStyle, 0, 0, cs.cx,
                              std::max<int>(cs.cy, c.fieldHeight), hwnd, 0, hinst, nullptr);
    // A WM_CREATE result of -1 makes the creation of the box fail.
    if (!c.list) return -1;
    if (Kind(hwnd) != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT;
        if (style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
        if (style & CBS_OEMCONVERT) editStyle |= ES_OEMCONVERT;
        c.edit = CreateWindow("EDIT", "", editStyle, 0, 0, cs.cx, c.fieldHeight, hwnd, kEditId,
                              hinst, nullptr);
        if (!c.edit) return -1;
    }
    // Layout puts the popup at the window's bottom edge, so the window must have its final height
    // first.
    FitField(hwnd, c);
    Layout(hwnd, c);
    return 0;
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // Made this early so that the state is there for WM_CREATE and the messages around it.
        auto c = Combos().Make(hwnd);
        c->target = reinterpret_cast<CREATESTRUCT*>(lParam)->hwndParent;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Holds the state until this call returns, so c stays valid even if a notification destroys
    // the window and drops the table's entry.
    std::shared_ptr<Combo> keep = Combos().Find(hwnd);
    // Reached by messages that come before WM_NCCREATE or after WM_NCDESTROY.
    if (!keep) return DefWindowProc(hwnd, msg, wParam, lParam);
    Combo& c = *keep;
    UINT kind = Kind(hwnd);
    switch (msg) {
    case WM_CREATE:
        return OnCreate(hwnd, c, *reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_DESTROY:
        // The drop-down list is not a child: it goes with the box.
        if (c.list && kind != CBS_SIMPLE) {
            HWND list = c.list;
            // Cleared first, so that messages caused by the destruction no longer reach a list
            // that is going away.
            c.list = 0;
            DestroyWindow(list);
        }
        break;
    case WM_NCDESTROY:
        Combos().Drop(hwnd);
        break;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
        // Claims every key while the list is down; otherwise a dialog would take Enter and Escape
        // for its buttons before Key sees them.
        if (c.dropped) code |= DLGC_WANTMESSAGE;
        return code;
    }

    // Results of these forwarded messages go back unchanged, since the CB_ and LB_ error codes
    // have the same values.
    case CB_ADDSTRING:
        return ToList(c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return ToList(c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        return ToList(c, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT:
        return ToList(c, LB_GETCOUNT, wParam, lParam);
    case CB_GETCURSEL:
        return ToList(c, LB_GETCURSEL, wParam, lParam);
    case CB_GETLBTEXT:
        return ToList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(c, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA:
        return ToList(c, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return ToList(c, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
        return ToList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_RESETCONTENT:
        ToList(c, LB_RESETCONTENT, 0, 0);
        // The selection went with the items, so the edit's text goes too, without a
        // CBN_EDITCHANGE.
        if (c.edit) {
            c.settingText = true;
            SetWindowText(c.edit, "");
            c.settingText = false;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_SETCURSEL: {
        LRESULT r = ToList(c, LB_SETCURSEL, wParam, lParam);
        // Done even on LB_ERR, because an index of -1 clears the selection and still returns that
        // value. The parent gets no CBN_SELCHANGE for a change made by message.
        ShowSelection(hwnd, c);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = ToList(c, LB_SELECTSTRING, wParam, lParam);
        // When nothing matches, the field keeps what it shows.
        if (r != LB_ERR) ShowSelection(hwnd, c);
        return r;
    }
    case CB_SETITEMHEIGHT:
        // Index -1 means the selection field; other indexes are list items. A field height must be
        // from 1 to 255, and 0 or 256 gives CB_ERR with nothing changed.
        if (int16_t(wParam) == -1) {
            int h = LOWORD(lParam);
            if (h <= 0 || h > 255) return CB_ERR;
            c.fieldHeight = int16_t(h);
            FitField(hwnd, c);
            Layout(hwnd, c);
            return CB_OKAY;
        }
        return ToList(c, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (int16_t(wParam) == -1) return c.fieldHeight;
        return ToList(c, LB_GETITEMHEIGHT, wParam, lParam);
    case CB_LIMITTEXT:
        if (!c.edit) return CB_ERR;
        SendMessage(c.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!c.edit) return CB_ERR;
        return SendMessage(c.edit, EM_GETSEL, 0, 0);
    case CB_SETEDITSEL:
        if (!c.edit) return CB_ERR;
        SendMessage(c.edit, EM_SETSEL, 0, lParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Goes past EndDropDown, so closing by message sends CBN_CLOSEUP but neither CBN_SELENDOK
        // nor CBN_SELENDCANCEL.
        ShowDropDown(hwnd, c, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam) return CB_ERR;
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // The window covers only the field, so the lower edge comes from the height given at
        // creation: a top of 50 and a full height of 100 give 150. A simple box's window already
        // includes its list.
        if (kind != CBS_SIMPLE) wr.bottom = int16_t(wr.top + std::max(c.fullHeight, c.fieldHeight));
        *reinterpret_cast<RECT*>(lParam) = wr;
        return CB_OKAY;
    }
    case CB_SETEXTENDEDUI:
        c.extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c.extendedUI;
    case CB_DIR:
        return CB_ERR;

    case WM_SETTEXT:
        if (c.edit) {
            c.settingText = true;
            SetWindowText(c.edit, reinterpret_cast<const char*>(lParam));
            c.settingText = false;
            return TRUE;
        } else {
            // A drop-down list box shows only items: the text selects one.
            const char* s = reinterpret_cast<const char*>(lParam);
            // Starting from -1 searches from the first item; a null text is looked up as an empty
            // one.
            LRESULT i = ToList(c, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(s ? s : ""));
            if (i == LB_ERR) return CB_ERR;
            ToList(c, LB_SETCURSEL, WPARAM(i), 0);
            ShowSelection(hwnd, c);
            return TRUE;
        }
    case WM_GETTEXT:
        if (c.edit) return SendMessage(c.edit, WM_GETTEXT, wParam, lParam);
        {
            auto* buf = reinterpret_cast<char*>(lParam);
            // Without room for even the terminator nothing is written.
            if (!buf || wParam == 0) return 0;
            int16_t cur = int16_t(ToList(c, LB_GETCURSEL, 0, 0));
            std::string t = cur >= 0 ? ItemText(c, cur) : std::string();
            // One byte is kept for the terminator: "Hello" into a buffer of 4 copies "Hel", and 3
            // is returned.
            size_t n = std::min(t.size(), size_t(wParam - 1));
            std::memcpy(buf, t.data(), n);
            buf[n] = 0;
            return LRESULT(n);
        }
    case WM_GETTEXTLENGTH:
        if (c.edit) return SendMessage(c.edit, WM_GETTEXTLENGTH, 0, 0);
        {
            int16_t cur = int16_t(ToList(c, LB_GETCURSEL, 0, 0));
            return cur >= 0 ? ToList(c, LB_GETTEXTLEN, WPARAM(cur), 0) : 0;
        }

    case WM_COMMAND: {
        HWND from = HWND(LOWORD(lParam));
        int code = int16_t(HIWORD(lParam));
        // The second test keeps a sender of 0 from matching a list that does not exist.
        if (from == c.list && c.list) {
            if (code == LBN_SELCHANGE) {
                if (c.dropped) c.listChanged = true;
                // The field is updated before the parent is told, so a handler of CBN_SELCHANGE
                // that reads the box's text gets the new item.
                ShowSelection(hwnd, c);
                if (Combos().Find(hwnd)) Notify(hwnd, c.target, CBN_SELCHANGE);
            } else if (code == LBN_DBLCLK) {
                Notify(hwnd, c.target, CBN_DBLCLK);
            }
        } else if (from == c.edit && c.edit) {
            switch (code) {
            case EN_CHANGE:
                if (!c.settingText) Notify(hwnd, c.target, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!c.settingText) Notify(hwnd, c.target, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                // The flag gives one CBN_SETFOCUS per stay, though the focus may pass between the
                // box and its edit.
                if (!c.focus) {
                    c.focus = true;
                    Notify(hwnd, c.target, CBN_SETFOCUS);
                }
                break;
            case EN_KILLFOCUS:
                // A move to the box itself or to one of its children is not a loss of focus for
                // the parent.
                if (c.focus && c.focusTo != hwnd && !IsChild(hwnd, c.focusTo)) {
                    if (c.dropped) EndDropDown(hwnd, c, false);
                    c.focus = false;
                    if (Combos().Find(hwnd)) Notify(hwnd, c.target, CBN_KILLFOCUS);
                }
                break;
            default:
                break;
            }
        }
        return 0;
    }
    case CBP_LISTNOTIFY:
        // Any code but kListPicked counts as a cancel.
        if (kind != CBS_SIMPLE) EndDropDown(hwnd, c, wParam == kListPicked);
        return 0;
    case CBP_EDITKEY:
        Key(hwnd, c, wParam, false);
        return 0;
    case CBP_FOCUSTO:
        c.focusTo = HWND(wParam);
        return 0;
    // The list asks the parent for its colours through the box.
    case WM_CTLCOLOR:
        return SendMessage(c.target, msg, wParam, lParam);

    case WM_SETFOCUS:
        if (c.edit) {
            // The edit's EN_SETFOCUS then sets the flag and tells the parent, so neither is done
            // here.
            SetFocus(c.edit);
            return 0;
        }
        c.focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, c.target, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (c.edit) {
            HWND to = HWND(wParam);
            // The box is just handing the focus on to its edit.
            if (to == c.edit) return 0;
            if (c.focus && !IsChild(hwnd, to)) {
                c.focus = false;
                Notify(hwnd, c.target, CBN_KILLFOCUS);
            }
            return 0;
        }
        if (c.dropped) EndDropDown(hwnd, c, false);
        if (!Combos().Find(hwnd)) return 0;
        c.focus = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, c.target, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (kind == CBS_SIMPLE) {
            if (c.edit) SetFocus(c.edit);
            return 0;
        }
        if (c.edit && GetFocus() != c.edit) SetFocus(c.edit);
        if (!c.edit && GetFocus() != hwnd) SetFocus(hwnd);
        // Moving the focus has sent notifications, and one of their handlers may have destroyed
        // the box.
        if (!Combos().Find(hwnd)) return 0;
        if (c.dropped)
            EndDropDown(hwnd, c, true);
        else
            ShowDropDown(hwnd, c, true);
        return 0;
    }
    case WM_KEYDOWN:
        if (Key(hwnd, c, wParam, false)) return 0;
        break;
    case WM_SYSKEYDOWN:
        // Key would also accept F4, so only the arrows are let through here and Alt+F4 keeps its
        // usual meaning.
        if ((wParam == VK_DOWN || wParam == VK_UP) && Key(hwnd, c, wParam, true)) return 0;
        break;
    case WM_CHAR:
        if (c.dropped) {
            SendMessage(c.list, WM_CHAR, wParam, lParam);
            return 0;
        }
        if (!c.edit && HasStrings(hwnd)) {
            // A typed character selects the next item that starts with it.
            char s[2] = {char(wParam), 0};
            int16_t cur = int16_t(ToList(c, LB_GETCURSEL, 0, 0));
            // The search begins after the current item and wraps round, so repeating a letter goes
            // through its matches: with Ant, Bee and Bat and Bee selected, "b" gives Bat, and the
            // next "b" gives Bee again.
            LRESULT i = ToList(c, LB_FINDSTRING, WPARAM(cur), LPARAM(s));
            // A sole match that is already selected is found again and causes no notification.
            if (i != LB_ERR && i != cur) {
                ToList(c, LB_SETCURSEL, WPARAM(i), 0);
                ShowSelection(hwnd, c);
                Notify(hwnd, c.target, CBN_SELCHANGE);
            }
            return 0;
        }
        break;
    case WM_SETFONT:
        c.font = HFONT(wParam);
        // Also replaces a field height set earlier by CB_SETITEMHEIGHT.
        c.fieldHeight = FieldHeight(c.font);
        if (c.edit) SendMessage(c.edit, WM_SETFONT, wParam, lParam);
        if (c.list) SendMessage(c.list, WM_SETFONT, wParam, lParam);
        FitField(hwnd, c);
        Layout(hwnd, c);
        return 0;
    case WM_GETFONT:
        return c.font;
    case WM_SIZE:
    case WM_MOVE:
        // An open popup would not move along with the box, so it is closed as a cancel before the
        // new layout.
        if (c.dropped) EndDropDown(hwnd, c, false);
        if (Combos().Find(hwnd)) Layout(hwnd, c);
        break;
    case WM_ENABLE:
        if (c.edit) EnableWindow(c.edit, BOOL(wParam));
        // Disabling the box does not disable its parts, and the popup is not even its child, so
        // each is told.
        if (c.list) EnableWindow(c.list, BOOL(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills it
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) Paint(hwnd, c, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// CS_DBLCLKS turns the second of two quick clicks into WM_LBUTTONDBLCLK, which is why ComboProc
// treats that message like a single press.
void Register() { RegisterSystemClass("COMBOBOX", ComboProc, CS_DBLCLKS | CS_PARENTDC, 0, 0); }

// Its constructor registers the class during static initialisation and keeps Register for the time
// after a reset.
const SystemClass comboClass(Register);

} // namespace

} // namespace win16::controls
