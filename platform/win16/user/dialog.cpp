// The dialog manager: dialogs made from templates, modal loops, the dialog
// procedure's default handling and the keyboard interface of dialogs.
//
// A modal loop never waits: when its queue is empty it first runs what the
// test interface scripted for the dialog, then asks the test interface's
// idle actions, which end the test when nothing is left to do.
#include <win16test.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/control.h"

using namespace win16::controls;

namespace {

// ---- templates ----

struct TemplateItem {
    // Positions and sizes are in dialog units; ToPixels converts them when the control is made.
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string className;
    std::string text; // an ordinal as "\xFF" and its two bytes
    // Creation data handed to the control through CreateWindowEx; when there is none, a null
    // pointer is passed.
    std::vector<BYTE> data;
};

// The decoded form of a binary template. When hasMenu is set and menuName is empty, menuId
// identifies the menu. The point size and face are read just when the style has DS_SETFONT.
struct Template {
    DWORD style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    bool hasMenu = false;
    std::string menuName;
    WORD menuId = 0;
    std::string className;
    std::string caption;
    WORD pointSize = 0;
    std::string face;
    std::vector<TemplateItem> items;
};

// Reads a template of at most size bytes; false when it is cut short.
class Reader {
public:
    // The bytes are neither copied nor owned, so they must outlive the reader. After a failed read
    // the position may have moved: Dword can consume its low half before the high half fails.
    // Callers therefore stop at the first failure.
    Reader(const BYTE* p, size_t size) : p_(p), size_(size) {}
    bool Byte(BYTE& v) {
        if (at_ + 1 > size_) return false;
        v = p_[at_++];
        return true;
    }
    bool Word(WORD& v) {
        if (at_ + 2 > size_) return false;
        // Put together byte by byte, low byte first, so an odd address does no harm: 34 12 gives
        // 0x1234.
        v = WORD(p_[at_] | (p_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    bool Short(int16_t& v) {
        WORD w;
        if (!Word(w)) return false;
        v = int16_t(w);
        return true;
    }
    bool Dword(DWORD& v) {
        WORD lo, hi;
        if (!Word(lo) || !Word(hi)) return false;
        v = DWORD(lo) | (DWORD(hi) << 16);
        return true;
    }
    // Consumes the terminating zero as well. Reaching the end of the data before a zero is a
    // failure, though s then holds the part already read.
    bool Text(std::string& s) {
        s.clear();
        for (;;) {
            BYTE c;
            if (!Byte(c)) return false;
            if (c == 0) return true;
            s += char(c);
        }
    }
    bool Bytes(size_t n, std::vector<BYTE>& out) {
        if (at_ + n > size_) return false;
        out.assign(p_ + at_, p_ + at_ + n);
        at_ += n;
        return true;
    }
    // At the end of the data this gives 0, which steers callers to Text, and Text then reports the
    // template as cut short.
    BYTE Peek() const { return at_ < size_ ? p_[at_] : 0; }

private:
    const BYTE* p_;
    size_t size_;
    size_t at_ = 0;
};

// The order is part of the template format: the class byte less 0x80 is the index, so 0x82 gives
// "STATIC".
const char* const kPredefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// Reads the fields strictly in the order they are stored; the || chains keep that order and stop
// at the first short read. On false, t may be partly filled and must not be used.
bool ParseTemplate(const void* data, size_t size, Template& t) {
    if (!data) return false;
    Reader r(static_cast<const BYTE*>(data), size);
    BYTE count;
    if (!r.Dword(t.style) || !r.Byte(count) || !r.Short(t.x) || !r.Short(t.y) || !r.Short(t.cx) ||
        !r.Short(t.cy))
        return false;
    // The menu field is either FF followed by a number, or a string. A lone zero byte reads as an
    // empty string and means no menu.
    if (r.Peek() == 0xFF) {
        BYTE ff;
        r.Byte(ff);
        if (!r.Word(t.menuId)) return false;
        t.hasMenu = true;
    } else {
        if (!r.Text(t.menuName)) return false;
        t.hasMenu = !t.menuName.empty();
    }
    if (!r.Text(t.className) || !r.Text(t.caption)) return false;
    if (t.style & DS_SETFONT)
        if (!r.Word(t.pointSize) || !r.Text(t.face)) return false;
    for (int i = 0; i < count; ++i) {
        TemplateItem it;
        if (!r.Short(it.x) || !r.Short(it.y) || !r.Short(it.cx) || !r.Short(it.cy) ||
            !r.Word(it.id) || !r.Dword(it.style))
            return false;
        BYTE c = r.Peek();
        // A set high bit marks a one-byte predefined class; anything else begins a class name.
        // Bytes from 0x86 up have no entry in the table and fail the template.
        if (c & 0x80) {
            r.Byte(c);
            if (c < 0x80 || c > 0x85) return false;
            it.className = kPredefined[c - 0x80];
        } else if (!r.Text(it.className)) {
            return false;
        }
        if (r.Peek() == 0xFF) {
            BYTE ff;
            WORD ord;
            r.Byte(ff);
            if (!r.Word(ord)) return false;
            // The number is stored as raw bytes, so 5 becomes FF 05 00. The string's own length
            // keeps the inner zero, and the control receives a pointer to all three bytes.
            it.text = std::string("\xFF") + char(ord & 0xFF) + char(ord >> 8);
        } else if (!r.Text(it.text)) {
            return false;
        }
        BYTE extra;
        if (!r.Byte(extra) || !r.Bytes(extra, it.data)) return false;
        t.items.push_back(std::move(it));
    }
    return true;
}

// A template from the caller's memory has no size: it is read as far as it
// goes, as the platform reads it.
constexpr size_t kUnbounded = size_t(1) << 30;

// ---- the dialogs ----

struct Dialog {
    bool modal = false;
    // Set by EndDialog and watched by RunModal; the window itself may still exist while this is
    // true.
    bool ended = false;
    int result = 0;
    // The default button's number as the template or DM_SETDEFID gave it; 0 means there is none.
    WORD defId = 0;
    // This control may be gone by the time it is needed, so code that gives it the focus first
    // checks that it still exists inside the dialog.
    HWND focusSaved = 0;
    HFONT font = 0;
    bool ownFont = false;
    // Pixel sizes that dialog units are scaled by. They stay 0 in a record that did not come from
    // a template, and MapDialogRect then measures afresh.
    int16_t baseX = 0, baseY = 0;
    HWND ownerToEnable = 0; // the owner a modal dialog disabled
};

StateTable<Dialog>& Dialogs() {
    static auto* t = new StateTable<Dialog>;
    return *t;
}

// Makes the record on demand, because messages reach DefDlgProc while CreateWindowEx is still
// running, before CreateFromTemplate sets the record up. The IsWindow test avoids making one for a
// window that is gone.
std::shared_ptr<Dialog> DialogOf(HWND hwnd) {
    auto d = Dialogs().Find(hwnd);
    if (!d && IsWindow(hwnd)) d = Dialogs().Make(hwnd);
    return d;
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

constexpr const char* kDialogClass = "#32770";

void RegisterDialogClass() {
    // The extra window bytes hold DWL_DLGPROC and DWL_MSGRESULT, through which the dialog
    // procedure is found and gives its answers.
    RegisterSystemClass(kDialogClass, DialogClassProc, CS_SAVEBITS, 0, HBRUSH(COLOR_WINDOW + 1),
                        DLGWINDOWEXTRA);
}

const SystemClass dialogClass(RegisterDialogClass);

// Passing the message along lets a control decide about that very key, which is how
// DLGC_WANTMESSAGE is asked for. A null window answers 0, wanting nothing.
UINT DlgCode(HWND hwnd, const MSG* msg = nullptr) {
    return hwnd ? UINT(SendMessage(hwnd, WM_GETDLGCODE, 0, LPARAM(msg))) : 0;
}

bool IsPushButton(HWND hwnd) {
    return (DlgCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The control of the dialog that holds hwnd: hwnd itself, or its ancestor
// that is a child of the dialog.
HWND ControlOf(HWND hwndDlg, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != hwndDlg) {
        // Gives 0 for windows outside the dialog, and for the dialog itself, which is not its own
        // child. For the edit window inside a combo box the climb ends at the combo box.
        if (!IsChild(hwndDlg, hwnd)) return 0;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// A snapshot in Z order, which is also the tab order. Being a copy, it stays walkable when
// messages sent during the walk rearrange or destroy controls.
std::vector<HWND> Children(HWND hwndDlg) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(hwndDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(h);
    return out;
}

// A control's own styles count, whether the dialog shows yet or not.
bool Usable(HWND hwnd) {
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Gives a control the focus as the dialog manager does: an edit control's
// text is selected whole.
void DlgSetFocus(HWND hwndCtl) {
    if (!hwndCtl) return;
    // The end position 0x7FFF lies at or beyond the end of the text in an ordinary control, so the
    // selection covers it whole.
    if (DlgCode(hwndCtl) & DLGC_HASSETSEL)
        SendMessage(hwndCtl, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    SetFocus(hwndCtl);
}

// The mnemonic search: the next control (from the focus) whose text marks
// the character.
HWND MnemonicControl(HWND hwndDlg, HWND from, char c) {
    std::vector<HWND> kids = Children(hwndDlg);
    if (kids.empty()) return 0;
    size_t start = 0;
    // Starting just after the focus lets repeated use of a shared mnemonic step through its
    // controls. With five controls and the focus at index 3 the order is 4, 0, 1, 2, 3. If from is
    // not found, the search begins at 0.
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == from) start = i + 1;
    char want = char(std::toupper(static_cast<unsigned char>(c)));
    for (size_t k = 0; k < kids.size(); ++k) {
        HWND h = kids[(start + k) % kids.size()];
        if (!Usable(h)) continue;
        UINT code = DlgCode(h);
        // The text of an edit control or list is content, so an ampersand in it marks nothing.
        if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
        // With SS_NOPREFIX the ampersand is an ordinary character. The bit has this meaning for
        // statics alone, hence the test of the code first.
        if ((code & DLGC_STATIC) && (GetWindowLong(h, GWL_STYLE) & SS_NOPREFIX)) continue;
        char text[256];
        GetWindowText(h, text, sizeof text);
        char m = Mnemonic(text);
        if (m && char(std::toupper(static_cast<unsigned char>(m))) == want) return h;
    }
    return 0;
}

bool DoMnemonic(HWND hwndDlg, HWND focus, char c) {
    HWND h = MnemonicControl(hwndDlg, ControlOf(hwndDlg, focus), c);
    if (!h) return false;
    UINT code = DlgCode(h);
    if (code & DLGC_STATIC) {
        // A label gives the focus to the control after it.
        HWND next = GetNextDlgTabItem(hwndDlg, h, FALSE);
        if (next) DlgSetFocus(next);
        return true;
    }
    DlgSetFocus(h);
    // Changing the focus runs handlers that may destroy the button, so it is checked before the
    // click.
    if (IsWindow(h)) SendMessage(h, BMP_CLICK, 0, 0);
    return true;
}

// Reports a click without pressing the button. A button that does not exist still yields the
// command, with a null handle, so Escape sends IDCANCEL in a dialog without a Cancel button. A
// disabled button beeps instead.
void CommandFromButton(HWND hwndDlg, int id) {
    HWND button = GetDlgItem(hwndDlg, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(hwndDlg, WM_COMMAND, WPARAM(id), MAKELPARAM(button, BN_CLICKED));
}

// Base units of a font: its average character width and height.
void BaseUnits(HFONT font, int16_t& x, int16_t& y) {
    TEXTMETRIC tm = FontMetrics(font);
    x = tm.tmAveCharWidth;
    y = tm.tmHeight;
}

// Horizontal units are a quarter of the average character width, vertical ones an eighth of the
// height: with a base of 8 by 16, (10, 10) becomes (20, 20). Far edges are converted from the sum,
// so neighbours that touch in units touch in pixels. With a base of 7, x = 1 and cx = 1 give edges
// 7 / 4 = 1 and 14 / 4 = 3.
RECT ToPixels(int16_t bx, int16_t by, int x, int y, int cx, int cy) {
    auto mx = [&](int v) { return int16_t(int32_t(v) * bx / 4); };
    auto my = [&](int v) { return int16_t(int32_t(v) * by / 8); };
    return RECT{mx(x), my(y), mx(x + cx), my(y + cy)};
}

// A numbered template becomes "#" and its number, such as "#100"; a named one is put in upper
// case, so spellings that differ in case come out the same.
std::string TemplateName(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(unsigned(uintptr_t(name)));
    std::string s = name;
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Creates the window hidden, then its controls, then sends WM_INITDIALOG and shows the result.
// Application code runs at many of these steps and may destroy the dialog, hence the repeated
// IsWindow checks; 0 is returned whenever the dialog did not survive.
HWND CreateFromTemplate(HINSTANCE hinst, const void* data, size_t size, HWND hwndOwner,
                        DLGPROC dlgprc, LPARAM lParamInit, bool modal, const std::string& name,
                        HWND ownerToEnable = 0) {
    Template t;
    if (!ParseTemplate(data, size, t)) return 0;

    HFONT font = 0;
    int16_t bx, by;
    if (t.style & DS_SETFONT) {
        // The information context serves only to read the resolution; 96 is used when there is
        // none.
        HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        int dpi = ic ? GetDeviceCaps(ic, LOGPIXELSY) : 96;
        if (ic) DeleteDC(ic);
        // A negative height asks for the character height without internal leading. For 8 points
        // at 96 dots per inch it is 8 * 96 / 72 = 10 after truncation, passed as -10. The product
        // is formed in 32 bits before the division.
        font = CreateFont(-int(int32_t(t.pointSize) * dpi / 72), 0, 0, 0, FW_BOLD, 0, 0, 0,
                          ANSI_CHARSET, 0, 0, 0, FF_SWISS, t.face.c_str());
    }
    // Measured from the dialog's own font when it has one, so the layout grows and shrinks with
    // the text.
    BaseUnits(font, bx, by);

    RECT rc = ToPixels(bx, by, t.x, t.y, t.cx, t.cy);
    DWORD style = t.style;
    DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    // The template places the client area, in the owner's client area
    // unless DS_ABSALIGN puts it on the screen.
    if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && hwndOwner) {
        POINT origin{0, 0};
        ClientToScreen(hwndOwner, &origin);
        OffsetRect(&rc, origin.x, origin.y);
    }
    // Grows the client rectangle by the frame, caption and menu to get the window's. WS_VISIBLE is
    // masked out here and at creation, because the dialog must not appear before its controls
    // exist.
    AdjustWindowRectEx(&rc, style & ~DWORD(WS_VISIBLE), t.hasMenu, exStyle);

    HMENU menu = 0;
    // For a child dialog the menu argument of CreateWindowEx is its control number, so no menu is
    // loaded.
    if (t.hasMenu && !(style & WS_CHILD))
        menu = LoadMenu(hinst, t.menuName.empty() ? MAKEINTRESOURCE(t.menuId) : t.menuName.c_str());
    const char* cls = t.className.empty() ? kDialogClass : t.className.c_str();
    HWND hdlg =
        CreateWindowEx(exStyle, cls, t.caption.c_str(), style & ~DWORD(WS_VISIBLE), rc.left, rc.top,
                       rc.right - rc.left, rc.bottom - rc.top, hwndOwner, menu, hinst, nullptr);
    // No window took over the menu and font, so both are released here. Once the window exists,
    // the menu goes with it.
    if (!hdlg) {
        if (menu) DestroyMenu(menu);
        if (font) DeleteObject(font);
        return 0;
    }
    auto d = Dialogs().Make(hdlg);
    d->modal = modal;
    d->ownerToEnable = ownerToEnable;
    d->font = font;
    // From here on WM_NCDESTROY releases the font, which is why the later early returns do not.
    d->ownFont = font != 0;
    d->baseX = bx;
    d->baseY = by;
    // Stored after CreateWindowEx has returned, so the dialog procedure does not see the messages
    // of the window's own creation.
    SetWindowLong(hdlg, DWL_DLGPROC, LONG_PTR(dlgprc));
    win16::detail::DialogShown(hdlg, name, hwndOwner, modal);
    if (font) SendMessage(hdlg, WM_SETFONT, WPARAM(font), 0);
    if (!IsWindow(hdlg)) return 0;

    // The first control goes to the top and each later one directly behind its predecessor.
    HWND previous = HWND_TOP;
    for (const TemplateItem& it : t.items) {
        RECT r = ToPixels(bx, by, it.x, it.y, it.cx, it.cy);
        // The data belongs to the local template, so a control must copy what it needs while it is
        // being created.
        void* param = it.data.empty() ? nullptr : const_cast<BYTE*>(it.data.data());
        HWND ctl = CreateWindowEx(WS_EX_NOPARENTNOTIFY, it.className.c_str(), it.text.c_str(),
                                  it.style | WS_CHILD, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, hdlg, HMENU(it.id), hinst, param);
        if (!ctl) {
            // A control that cannot be made fails the whole dialog.
            DestroyWindow(hdlg);
            return 0;
        }
        // The controls stand in the Z order as in the template: that is the
        // order of tabbing and of groups.
        SetWindowPos(ctl, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = ctl;
        if (font) SendMessage(ctl, WM_SETFONT, WPARAM(font), 0);
        // The first default push button in template order wins. The low four bits hold the button
        // type and mean that for the button class alone, so the class is compared first, ignoring
        // case.
        if (!d->defId && lstrcmpi(it.className.c_str(), "BUTTON") == 0 &&
            (it.style & 0x0F) == BS_DEFPUSHBUTTON)
            d->defId = it.id;
        // Creating a control can run handlers of the dialog, which may have destroyed it.
        if (!IsWindow(hdlg)) return 0;
    }

    HWND first = GetNextDlgTabItem(hdlg, 0, FALSE);
    // A nonzero answer leaves the focus to the dialog manager; zero means the procedure has placed
    // it itself.
    if (SendMessage(hdlg, WM_INITDIALOG, WPARAM(first), lParamInit) && IsWindow(hdlg)) {
        if (first && IsWindow(first)) DlgSetFocus(first);
    }
    if (!IsWindow(hdlg)) return 0;
    // Remembered so that WM_ACTIVATE and WM_SETFOCUS can return the focus to the same control.
    HWND focus = GetFocus();
    if (focus && IsChild(hdlg, focus)) d->focusSaved = focus;
    // EndDialog may have been called during WM_INITDIALOG; such a dialog is not shown.
    if ((style & WS_VISIBLE) && !d->ended) {
        ShowWindow(hdlg, SW_SHOWNORMAL);
        UpdateWindow(hdlg);
    }
    return IsWindow(hdlg) ? hdlg : 0;
}

bool ResourceTemplate(HINSTANCE hinst, LPCSTR name, std::vector<BYTE>& out) {
    HRSRC res = FindResource(hinst, name, MAKEINTRESOURCE(5)); // RT_DIALOG
    if (!res) return false;
    HGLOBAL h = LoadResource(hinst, res);
    if (!h) return false;
    DWORD size = SizeofResource(hinst, res);
    const BYTE* p = static_cast<const BYTE*>(LockResource(h));
    // Copied so that the resource can be released at once and the caller owns what it parses.
    if (p) out.assign(p, p + size);
    FreeResource(h);
    return p != nullptr;
}

// Puts the owner back and takes the dialog away however the loop ends, a
// test that fails inside it included.
struct ModalGuard {
    HWND hdlg = 0;
    HWND owner = 0;
    // An owner that was already disabled before the dialog stays disabled afterwards.
    bool ownerWasEnabled = false;
    ~ModalGuard() {
        // The owner is enabled before the dialog is destroyed; in the opposite order activation
        // could not go to the still disabled owner.
        if (owner && ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
        if (hdlg && IsWindow(hdlg)) DestroyWindow(hdlg);
    }
};

int RunModal(HINSTANCE hinst, const void* data, size_t size, HWND hwndOwner, DLGPROC dlgprc,
             LPARAM lParamInit, const std::string& name) {
    ModalGuard guard;
    // Set before creation, so the owner is enabled again when the dialog cannot be made.
    guard.owner = hwndOwner;
    if (hwndOwner && IsWindow(hwndOwner)) {
        guard.ownerWasEnabled = IsWindowEnabled(hwndOwner);
        if (guard.ownerWasEnabled) EnableWindow(hwndOwner, FALSE);
    }
    HWND hdlg = CreateFromTemplate(hinst, data, size, hwndOwner, dlgprc, lParamInit, true, name,
                                   guard.ownerWasEnabled ? hwndOwner : 0);
    if (!hdlg) return -1;
    guard.hdlg = hdlg;
    // This reference keeps the result readable after the window is destroyed and its table entry
    // dropped.
    std::shared_ptr<Dialog> d = Dialogs().Find(hdlg);
    if (!d) return -1;
    if (!d->ended) {
        // A modal dialog is shown even when its template lacks WS_VISIBLE.
        ShowWindow(hdlg, SW_SHOWNORMAL);
        if (IsWindow(hdlg)) UpdateWindow(hdlg);
    }
    if (!d->ended && IsWindow(hdlg)) {
        if (auto script = win16::detail::NextDialogScript()) script(hdlg);
    }
    while (!d->ended && IsWindow(hdlg)) {
        MSG msg;
        // Messages are taken for any window, not just the dialog; those IsDialogMessage declines
        // are dispatched in the usual way, so other windows keep working.
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The application is ending: the loop gives up and passes
                // the quit on.
                PostQuitMessage(int(msg.wParam));
                break;
            }
            if (!IsDialogMessage(hdlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        if (!(GetWindowLong(hdlg, GWL_STYLE) & DS_NOIDLEMSG) && hwndOwner && IsWindow(hwndOwner))
            SendMessage(hwndOwner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, MAKELPARAM(hdlg, 0));
        // The owner may have ended or destroyed the dialog while handling WM_ENTERIDLE.
        if (d->ended || !IsWindow(hdlg)) break;
        win16test::ModalLoopIdle(hdlg, "DialogBox");
    }
    // -1 stands when the loop stopped without EndDialog: the window was destroyed or the
    // application is quitting. The guard destroys a surviving window after this value is taken.
    int result = d->ended ? d->result : -1;
    win16::detail::DialogEnded(hdlg, result);
    return result;
}

} // namespace

namespace win16::controls {

// A group runs from a control with WS_GROUP up to, not including, the next one that has it. With
// A, B, C, D and the style on A and D, asking for C gives A, B, C. A control without a parent
// forms a group by itself.
std::vector<HWND> GroupOf(HWND hwndCtl) {
    HWND parent = GetParent(hwndCtl);
    if (!parent) return {hwndCtl};
    std::vector<HWND> kids = Children(parent);
    auto at = std::find(kids.begin(), kids.end(), hwndCtl);
    if (at == kids.end()) return {hwndCtl};
    size_t i = size_t(at - kids.begin());
    size_t first = i;
    while (first > 0 && !(GetWindowLong(kids[first], GWL_STYLE) & WS_GROUP))
        --first;
    // Starts one past the control, so its own WS_GROUP opens the group rather than closing it.
    size_t last = i + 1;
    while (last < kids.size() && !(GetWindowLong(kids[last], GWL_STYLE) & WS_GROUP))
        ++last;
    return std::vector<HWND>(kids.begin() + long(first), kids.begin() + long(last));
}

void DialogFocusChanged(HWND hwndDlg, HWND hwndFocus) {
    std::shared_ptr<Dialog> d = Dialogs().Find(hwndDlg);
    if (!d) return;
    HWND focusCtl = ControlOf(hwndDlg, hwndFocus);
    // A focused push button takes the default look; otherwise the button in defId has it. defId is
    // not altered here, so the look returns there when the focus moves to a control that is not a
    // push button.
    HWND wanted = (focusCtl && IsPushButton(focusCtl)) ? focusCtl
                  : d->defId                           ? GetDlgItem(hwndDlg, d->defId)
                                                       : 0;
    for (HWND h : Children(hwndDlg)) {
        // Just the buttons whose present look is wrong are restyled, which avoids needless
        // repainting.
        UINT code = DlgCode(h);
        if ((code & DLGC_DEFPUSHBUTTON) && h != wanted)
            SendMessage(h, BM_SETSTYLE, WPARAM(BS_PUSHBUTTON), TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && h == wanted)
            SendMessage(h, BM_SETSTYLE, WPARAM(BS_DEFPUSHBUTTON), TRUE);
    }
}

} // namespace win16::controls

// ---- making and running dialogs ----

extern "C" HWND WINAPI CreateDialogIndirectParam(HINSTANCE hinst, const void FAR* lpvDlgTmp,
                                                 HWND hwndOwner, DLGPROC dlgprc,
                                                 LPARAM lParamInit) {
    // A template at the start of a global block is read no further than the
    // block.
    HGLOBAL block = GlobalPtrHandle(lpvDlgTmp);
    size_t size = block ? size_t(GlobalSize(block)) : kUnbounded;
    return CreateFromTemplate(hinst, lpvDlgTmp, size, hwndOwner, dlgprc, lParamInit, false, "");
}

extern "C" HWND WINAPI CreateDialogIndirect(HINSTANCE hinst, const void FAR* lpvDlgTmp,
                                            HWND hwndOwner, DLGPROC dlgprc) {
    return CreateDialogIndirectParam(hinst, lpvDlgTmp, hwndOwner, dlgprc, 0);
}

extern "C" HWND WINAPI CreateDialogParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner,
                                         DLGPROC dlgprc, LPARAM lParamInit) {
    std::vector<BYTE> data;
    if (!lpszDlgTemp || !ResourceTemplate(hinst, lpszDlgTemp, data)) return 0;
    return CreateFromTemplate(hinst, data.data(), data.size(), hwndOwner, dlgprc, lParamInit, false,
                              TemplateName(lpszDlgTemp));
}

extern "C" HWND WINAPI CreateDialog(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner,
                                    DLGPROC dlgprc) {
    return CreateDialogParam(hinst, lpszDlgTemp, hwndOwner, dlgprc, 0);
}

extern "C" int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner,
                                     DLGPROC dlgprc, LPARAM lParamInit) {
    std::vector<BYTE> data;
    if (!lpszDlgTemp || !ResourceTemplate(hinst, lpszDlgTemp, data)) return -1;
    return RunModal(hinst, data.data(), data.size(), hwndOwner, dlgprc, lParamInit,
                    TemplateName(lpszDlgTemp));
}

extern "C" int WINAPI DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner,
                                DLGPROC dlgprc) {
    return DialogBoxParam(hinst, lpszDlgTemp, hwndOwner, dlgprc, 0);
}

extern "C" int WINAPI DialogBoxIndirectParam(HINSTANCE hinst, HGLOBAL hglbDlgTemp, HWND hwndOwner,
                                             DLGPROC dlgprc, LPARAM lParamInit) {
    const void* p = hglbDlgTemp ? GlobalLock(hglbDlgTemp) : nullptr;
    if (!p) return -1;
    // The template is copied: the dialog may outlive the caller's block.
    std::vector<BYTE> data(static_cast<const BYTE*>(p),
                           static_cast<const BYTE*>(p) + GlobalSize(hglbDlgTemp));
    // Unlocked before the dialog runs, so the block is not held locked by this call during the
    // modal loop.
    GlobalUnlock(hglbDlgTemp);
    return RunModal(hinst, data.data(), data.size(), hwndOwner, dlgprc, lParamInit, "");
}

extern "C" int WINAPI DialogBoxIndirect(HINSTANCE hinst, HGLOBAL hglbDlgTemp, HWND hwndOwner,
                                        DLGPROC dlgprc) {
    return DialogBoxIndirectParam(hinst, hglbDlgTemp, hwndOwner, dlgprc, 0);
}

// Marks the dialog as ended and hides it but does not destroy it, so it can be called from inside
// the dialog procedure. RunModal notices the mark and its guard destroys the window; a modeless
// dialog stays until its owner calls DestroyWindow.
extern "C" void WINAPI EndDialog(HWND hwndDlg, int nResult) {
    std::shared_ptr<Dialog> d = Dialogs().Find(hwndDlg);
    if (!d || !IsWindow(hwndDlg)) return;
    // Recorded first, because enabling and hiding below run handlers that may look at the dialog
    // or destroy it.
    d->ended = true;
    d->result = nResult;
    // The owner comes back before the dialog goes, so activation returns to
    // it.
    if (d->ownerToEnable) {
        HWND owner = d->ownerToEnable;
        // Cleared before the call, so a second EndDialog does not enable the owner again.
        d->ownerToEnable = 0;
        if (IsWindow(owner)) EnableWindow(owner, TRUE);
    }
    if (IsWindow(hwndDlg)) ShowWindow(hwndDlg, SW_HIDE);
}

// ---- the dialog procedure's default ----

extern "C" LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Holding the record lets the code below use it even if the dialog procedure destroys the
    // window.
    std::shared_ptr<Dialog> d = DialogOf(hwndDlg);
    if (!d) return 0;
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLong(hwndDlg, DWL_DLGPROC));
    // There is no procedure until CreateFromTemplate stores it; messages before that go straight
    // to the defaults.
    if (proc) {
        BOOL taken = proc(hwndDlg, uMsg, wParam, lParam);
        // The window's extra bytes are gone with it, so the procedure's return value is all there
        // is to answer with.
        if (!IsWindow(hwndDlg)) return taken;
        switch (uMsg) {
        // These answer with what the procedure returns.
        case WM_CTLCOLOR:
        case WM_QUERYDRAGICON:
            // The cast keeps the low sixteen bits, so a handle with its top bit set is not widened
            // to a negative number.
            if (taken) return LRESULT(WORD(taken)); // a handle
            break;
        case WM_INITDIALOG:
            return taken; // FALSE: the procedure set the focus
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            if (taken) return taken;
            break;
        default:
            // Nonzero means just "handled"; the real answer is what the procedure stored in
            // DWL_MSGRESULT. Zero goes on to the defaults below.
            if (taken) return GetWindowLong(hwndDlg, DWL_MSGRESULT);
            break;
        }
    }
    switch (uMsg) {
    case WM_INITDIALOG:
        // Reached when there is no dialog procedure, since one that exists has already answered
        // above.
        return TRUE;
    case WM_CLOSE: {
        // The close box acts as the Cancel button.
        HWND cancel = GetDlgItem(hwndDlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Posted rather than sent, so WM_CLOSE is finished before the command can end the dialog.
        // Without a Cancel button the command still goes out, with a null handle.
        PostMessage(hwndDlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE: {
        // The focus leaves with the activation and comes back to where it was.
        HWND f = GetFocus();
        if (LOWORD(wParam) == WA_INACTIVE) {
            // On leaving, the focus is noted just when it is inside the dialog; on returning, it
            // is restored just when no control of the dialog has it already.
            if (f && IsChild(hwndDlg, f)) d->focusSaved = f;
        } else if (!(f && IsChild(hwndDlg, f)) && d->focusSaved && IsWindow(d->focusSaved) &&
                   IsChild(hwndDlg, d->focusSaved)) {
            SetFocus(d->focusSaved);
        }
        return 0;
    }
    case WM_SETFOCUS: {
        HWND f = d->focusSaved && IsWindow(d->focusSaved) && IsChild(hwndDlg, d->focusSaved)
                     ? d->focusSaved
                     : GetNextDlgTabItem(hwndDlg, 0, FALSE);
        if (f) DlgSetFocus(f);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND to;
        // A nonzero low word makes wParam the control to go to; otherwise wParam is a direction,
        // nonzero meaning backwards.
        if (LOWORD(lParam))
            to = HWND(wParam);
        else
            to = GetNextDlgTabItem(hwndDlg, ControlOf(hwndDlg, GetFocus()), wParam != 0);
        if (to && (to == hwndDlg || IsChild(hwndDlg, to))) DlgSetFocus(to);
        return 0;
    }
    case DM_GETDEFID:
        // The number travels in the low word and DC_HASDEFID in the high word, so 0 plainly means
        // there is no default.
        return d->defId ? MAKELRESULT(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        d->defId = WORD(wParam);
        // Moves the default look to the new button at once, unless a push button has the focus and
        // keeps it.
        DialogFocusChanged(hwndDlg, GetFocus());
        return TRUE;
    case WM_SETFONT:
        d->font = HFONT(wParam);
        return 0;
    case WM_GETFONT:
        return d->font;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return -1;
    case WM_NCDESTROY: {
        if (d->ownFont && d->font) DeleteObject(d->font);
        d->font = 0;
        Dialogs().Drop(hwndDlg);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(hwndDlg, uMsg, wParam, lParam);
}

// ---- the keyboard interface ----

extern "C" BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG FAR* lpmsg) {
    // FALSE means the message was not touched and the caller must dispatch it. TRUE covers handled
    // keys and also ordinary messages, which are dispatched at the end, so the caller must not
    // dispatch them again.
    if (!lpmsg || !hwndDlg || !IsWindow(hwndDlg)) return FALSE;
    if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd)) return FALSE;
    HWND focus = lpmsg->hwnd;
    UINT code = 0;
    bool keyish =
        lpmsg->message == WM_KEYDOWN || lpmsg->message == WM_CHAR || lpmsg->message == WM_SYSCHAR;
    if (keyish) code = DlgCode(focus, lpmsg);
    if (keyish && !(code & DLGC_WANTMESSAGE)) {
        HWND ctl = ControlOf(hwndDlg, focus);
        switch (lpmsg->message) {
        case WM_KEYDOWN:
            switch (lpmsg->wParam) {
            case VK_TAB:
                // Leaving the switch sends the key on to the control, which wants it for itself.
                if (code & DLGC_WANTTAB) break;
                DlgSetFocus(GetNextDlgTabItem(hwndDlg, ctl, ShiftDown()));
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS) break;
                bool back = lpmsg->wParam == VK_LEFT || lpmsg->wParam == VK_UP;
                HWND next = GetNextDlgGroupItem(hwndDlg, ctl, back);
                // With nowhere else to go in the group, the key is used up without effect.
                if (!next || next == ctl) return TRUE;
                DlgSetFocus(next);
                // Moving onto a radio button clicks it.
                if (IsWindow(next) && (DlgCode(next) & DLGC_RADIOBUTTON))
                    SendMessage(next, BMP_CLICK, 0, 0);
                return TRUE;
            }
            case VK_RETURN: {
                int id;
                // Asked of the dialog's direct child, since the focus may be in a window inside
                // it. A focused default button wins over the dialog's stored default.
                UINT ctlCode = ctl ? DlgCode(ctl) : 0;
                if (ctlCode & DLGC_DEFPUSHBUTTON) {
                    id = GetDlgCtrlID(ctl);
                } else {
                    LRESULT def = SendMessage(hwndDlg, DM_GETDEFID, 0, 0);
                    // A dialog without a default button gets IDOK, whether or not such a button
                    // exists.
                    id = HIWORD(def) == DC_HASDEFID ? int16_t(LOWORD(def)) : IDOK;
                }
                CommandFromButton(hwndDlg, id);
                return TRUE;
            }
            case VK_ESCAPE:
                CommandFromButton(hwndDlg, IDCANCEL);
                return TRUE;
            default:
                break;
            }
            break;
        case WM_CHAR:
            // A plain letter works as a mnemonic where the control does not take characters, on a
            // button for example; in an edit control it is typed.
            if (code & DLGC_WANTCHARS) break;
            if (BYTE(lpmsg->wParam) >= ' ' && DoMnemonic(hwndDlg, focus, char(lpmsg->wParam)))
                return TRUE;
            break;
        case WM_SYSCHAR:
            // DLGC_WANTCHARS is not tested here, so Alt with a letter works from an edit control
            // too.
            if (DoMnemonic(hwndDlg, focus, char(lpmsg->wParam))) return TRUE;
            break;
        default:
            break;
        }
    }
    TranslateMessage(lpmsg);
    DispatchMessage(lpmsg);
    return TRUE;
}

extern "C" HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious) {
    std::vector<HWND> kids = Children(hwndDlg);
    if (kids.empty()) return 0;
    hwndCtl = ControlOf(hwndDlg, hwndCtl);
    auto at = std::find(kids.begin(), kids.end(), hwndCtl);
    size_t n = kids.size();
    // Without a control the search starts before the first (or after the last).
    size_t start = at == kids.end() ? (fPrevious ? 0 : n - 1) : size_t(at - kids.begin());
    // Running k up to n tries the starting control itself last, so a lone tab stop finds itself.
    for (size_t k = 1; k <= n; ++k) {
        // Adding n before subtracting keeps the unsigned value from wrapping: with five controls,
        // one step back from 0 is (0 + 5 - 1) % 5 = 4.
        size_t i = fPrevious ? (start + n - k) % n : (start + k) % n;
        HWND h = kids[i];
        if (Usable(h) && (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP)) return h;
    }
    // Without a usable tab stop the caller gets back the control it started from, or 0 if it gave
    // none.
    return hwndCtl;
}

// Steps around within the group, passing over hidden and disabled controls. When no other control
// is usable the answer is hwndCtl itself, which the arrow keys take as "stay".
extern "C" HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious) {
    hwndCtl = ControlOf(hwndDlg, hwndCtl);
    if (!hwndCtl) return 0;
    std::vector<HWND> group = GroupOf(hwndCtl);
    auto at = std::find(group.begin(), group.end(), hwndCtl);
    size_t n = group.size(), start = size_t(at - group.begin());
    for (size_t k = 1; k < n; ++k) {
        size_t i = fPrevious ? (start + n - k) % n : (start + k) % n;
        if (Usable(group[i])) return group[i];
    }
    return hwndCtl;
}

// ---- controls of a dialog ----

extern "C" HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl) {
    // Looks at direct children alone, and the first in Z order wins when a number is used twice.
    // Numbers are compared as sixteen bits, so -1 finds 0xFFFF.
    for (HWND h = GetWindow(hwndDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetWindowWord(h, GWW_ID) == WORD(idControl)) return h;
    return 0;
}

// Sign-extended, so a control made with the number -1 reports -1 rather than 65535.
extern "C" int WINAPI GetDlgCtrlID(HWND hwnd) { return int16_t(GetWindowWord(hwnd, GWW_ID)); }

extern "C" LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam,
                                             LPARAM lParam) {
    HWND h = GetDlgItem(hwndDlg, idDlgItem);
    // A missing control answers 0, which callers cannot tell from a control that answered 0.
    return h ? SendMessage(h, uMsg, wParam, lParam) : 0;
}

extern "C" void WINAPI SetDlgItemText(HWND hwndDlg, int idDlgItem, LPCSTR lpsz) {
    if (HWND h = GetDlgItem(hwndDlg, idDlgItem)) SetWindowText(h, lpsz);
}

extern "C" int WINAPI GetDlgItemText(HWND hwndDlg, int idDlgItem, LPSTR lpsz, int cbMax) {
    HWND h = GetDlgItem(hwndDlg, idDlgItem);
    if (!h) {
        // Leaves the caller a terminated string even when the control does not exist.
        if (lpsz && cbMax > 0) *lpsz = 0;
        return 0;
    }
    return GetWindowText(h, lpsz, cbMax);
}

extern "C" void WINAPI SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned) {
    // The longest signed value, "-32768", takes seven bytes with its terminator.
    char text[8];
    if (fSigned)
        wsprintf(text, "%d", int(int16_t(uValue)));
    else
        wsprintf(text, "%u", unsigned(uValue));
    SetDlgItemText(hwndDlg, idControl, text);
}

// Blanks may surround the number, but other characters make it fail. Failure and a genuine zero
// both return 0, so lpfTranslated is the way to tell them apart; it starts FALSE and turns TRUE
// just at the end.
extern "C" UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idControl, BOOL FAR* lpfTranslated,
                                     BOOL fSigned) {
    if (lpfTranslated) *lpfTranslated = FALSE;
    HWND h = GetDlgItem(hwndDlg, idControl);
    if (!h) return 0;
    int length = GetWindowTextLength(h);
    std::string text(size_t(std::max(length, 0)) + 1, '\0');
    GetWindowText(h, text.data(), int(text.size()));
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    // In an unsigned reading the minus is not skipped, so the digit test below rejects it.
    if (fSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    int32_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // Testing after each digit also keeps v from overflowing: the largest value it can reach
        // is 65535 * 10 + 9 = 655359.
        if (v > 65535) return 0; // too big for 16 bits
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p) return 0;
    if (negative) v = -v;
    // Tested after the sign is applied, because -32768 fits and 32768 does not.
    if (fSigned && (v < -32768 || v > 32767)) return 0;
    if (lpfTranslated) *lpfTranslated = TRUE;
    // A negative result comes back in sixteen-bit form: -5 is returned as 65531.
    return UINT(uint16_t(v));
}

extern "C" void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck) {
    SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, uCheck, 0);
}

extern "C" UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton) {
    return UINT(SendDlgItemMessage(hwndDlg, idButton, BM_GETCHECK, 0, 0));
}

extern "C" void WINAPI CheckRadioButton(HWND hwndDlg, int idFirstButton, int idLastButton,
                                        int idCheckButton) {
    // The numbers are compared unsigned. A check number outside the range clears the whole range,
    // and a first number above the last changes nothing.
    WORD first = WORD(idFirstButton), last = WORD(idLastButton), check = WORD(idCheckButton);
    for (HWND h = GetWindow(hwndDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        WORD id = GetWindowWord(h, GWW_ID);
        if (id >= first && id <= last) SendMessage(h, BM_SETCHECK, id == check, 0);
    }
}

// ---- dialog units ----

extern "C" DWORD WINAPI GetDialogBaseUnits(void) {
    int16_t x, y;
    BaseUnits(0, x, y);
    // The width is in the low word and the height in the high word.
    return DWORD(MAKELONG(x, y));
}

extern "C" void WINAPI MapDialogRect(HWND hwndDlg, RECT FAR* lprc) {
    if (!lprc) return;
    int16_t bx, by;
    std::shared_ptr<Dialog> d = Dialogs().Find(hwndDlg);
    // A window without a record, or whose record has no base units, is measured with the null font
    // instead.
    if (d && d->baseX) {
        bx = d->baseX;
        by = d->baseY;
    } else {
        BaseUnits(0, bx, by);
    }
    *lprc =
        ToPixels(bx, by, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top);
}
