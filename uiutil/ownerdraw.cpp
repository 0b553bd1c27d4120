/*
 * Paints the owner-drawn controls and keeps the button state that painting depends on. Every draw
 * action of the button and the list boxes ends in ODADrawEntire, which repaints the whole item
 * from the item state and the object's own flags. For the button, DrawnDown carries the last
 * painted look to the next paint, where a sticky button may latch into ForcedDown; the mouse
 * handlers and ForceDown prepare those flags beforehand. The list boxes share one paint routine
 * and vary only in the virtual IsItemGrayed.
 */
#include "ownerdraw.h"

#include <cstring>

#include "utiltext.h"

SMARTHEAP_CLASS_NEW_IMPL(TIconButton)
SMARTHEAP_CLASS_NEW_IMPL(TListBoxGray)
SMARTHEAP_CLASS_NEW_IMPL(TListBoxGrayData)

namespace {

// Serves as the button's fallback background and as the background of unselected list items.
const COLORREF kLightGray = RGB(192, 192, 192);

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

void FillSolid(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

} // namespace

// ---- TIconButton ----

DEFINE_RESPONSE_TABLE(TIconButton, TButton)
RESPONSE(WM_LBUTTONDOWN, WMLButtonDown)
RESPONSE(WM_LBUTTONUP, WMLButtonUp)
RESPONSE(WM_CHAR, WMChar)
RESPONSE(WM_GETDLGCODE, WMGetDlgCode)
END_RESPONSE_TABLE;

TIconButton::TIconButton(TWindowsObject* AParent, int16_t ResourceId, BITMAPPOS APos, HBITMAP AUp,
                         HBITMAP ADown, UINT AOwnerMsg, TModule* AModule)
    : TButton(AParent, ResourceId, AModule), OwnerMsg(AOwnerMsg), BitmapPos(APos), BitmapUp(AUp),
      BitmapDown(ADown) {}

TIconButton::TIconButton(TWindowsObject* AParent, int16_t AnId, LPCSTR AText, int16_t X, int16_t Y,
                         int16_t W, int16_t H, BITMAPPOS APos, HBITMAP AUp, HBITMAP ADown,
                         UINT AOwnerMsg, BOOL IsDefault, TModule* AModule)
    : TButton(AParent, AnId, AText, X, Y, W, H, IsDefault, AModule), OwnerMsg(AOwnerMsg),
      BitmapPos(APos), BitmapUp(AUp), BitmapDown(ADown) {}

// Repaints only if the look on screen differs from the wanted one. Before the window exists only
// the flags change.
void TIconButton::ForceDown(BOOL Flag) {
    if (!Flag != !ForcedDown) ForcedDown = Flag;
    if ((!ForcedDown && DrawnDown) || (ForcedDown && !DrawnDown)) {
        // Must be cleared before the repaint: a sticky button being released would otherwise still
        // count as drawn down, and ODADrawEntire would latch it again.
        DrawnDown = 0;
        if (HWindow) InvalidateRect(HWindow, nullptr, FALSE);
    }
}

// The class does not delete bitmaps, neither the old pair nor the new one; they must stay valid
// while the button can be painted.
void TIconButton::SetNewBitmaps(HBITMAP AUp, HBITMAP ADown) {
    BitmapUp = AUp;
    BitmapDown = ADown;
    if (HWindow) InvalidateRect(HWindow, nullptr, TRUE);
}

void TIconButton::WMLButtonDown(TMessage& Msg) {
    // Set before the press is processed, so that dragging off the button with the mouse held
    // repaints it raised without latching it.
    MouseDown = 1;
    TWindow::WMLButtonDown(Msg);
}

void TIconButton::WMLButtonUp(TMessage& Msg) {
    // Cleared before the default handling, whose repaint may latch a sticky button. Released over
    // the button, it was last drawn down and stays so; released outside, it was already drawn
    // raised and does not latch.
    MouseDown = 0;
    DefWndProc(Msg);
}

void TIconButton::WMChar(TMessage& Msg) {
    WPARAM c = Msg.WParam;
    // These key codes equal the character codes that WM_CHAR carries. Shift+Tab, for example,
    // reaches the parent as VK_TAB with a long parameter of 1.
    if (OwnerMsg && (c == VK_ESCAPE || c == VK_TAB || c == VK_RETURN)) {
        HWND parent = GetParent(HWindow);
        PostMessage(parent, OwnerMsg, c, GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
        Msg.Result = 0;
        return;
    }
    DefWndProc(Msg);
}

void TIconButton::WMGetDlgCode(TMessage& Msg) {
    // Without this answer the dialog manager would handle Tab, Enter and Escape itself, and WMChar
    // would not see them.
    if (OwnerMsg)
        Msg.Result = DLGC_WANTALLKEYS;
    else
        TButton::WMGetDlgCode(Msg);
}

void TIconButton::ODADrawEntire(DRAWITEMSTRUCT& d) {
    HDC dc = d.hDC;
    bool selected = (d.itemState & ODS_SELECTED) != 0;
    // The latch: a sticky button last painted down, now neither selected nor held by the mouse,
    // becomes forced down and is painted pressed below. ForceDown(0) releases it.
    if (!ForcedDown && !selected && DrawnDown && Sticky && !MouseDown) ForcedDown = 1;

    // R and B are the last column and row inside the item, while rcItem's right and bottom lie one
    // past them.
    int L = d.rcItem.left, T = d.rcItem.top, R = d.rcItem.right - 1, B = d.rcItem.bottom - 1;

    HWND parent = GetParent(d.hwndItem);
    WORD background = parent ? GetClassWord(parent, GCW_HBRBACKGROUND) : 0;
    if (background) {
        LOGBRUSH lb;
        // A class background is either a brush handle or a system colour index plus one. GetObject
        // fails for the latter, so a stored 6 becomes colour 5.
        if (GetObject(HGDIOBJ(background), sizeof lb, &lb))
            FillRect(dc, &d.rcItem, HBRUSH(background));
        else
            FillSolid(dc, d.rcItem, GetSysColor(background - 1));
    } else {
        FillSolid(dc, d.rcItem, kLightGray);
    }

    // LineTo leaves out its end point, so these four lines leave the corner pixels in the parent's
    // background and the button looks rounded.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Line(dc, L + 1, T, R, T);
    Line(dc, R, T + 1, R, B);
    Line(dc, R - 1, B, L, B);
    Line(dc, L, B - 1, L, T);
    bool shrunk = false;
    // The default button gets a second ring inside the first. The bounds shrink by one so that
    // face and bevel lie within it.
    if (IsCurrentDefPB) {
        Line(dc, L + 1, T + 1, R, T + 1);
        Line(dc, R - 1, T + 1, R - 1, B);
        Line(dc, R, B - 1, L, B - 1);
        Line(dc, L + 1, B - 1, L + 1, T);
        ++L, ++T, --R, --B;
        shrunk = true;
    }

    RECT face = {int16_t(L + 1), int16_t(T + 1), int16_t(R), int16_t(B)};
    FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));

    int offset;
    HBITMAP bitmap;
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    if (ForcedDown || selected) {
        SelectObject(dc, shadow);
        Line(dc, L + 1, T + 1, R, T + 1);
        Line(dc, L + 1, T + 2, R, T + 2);
        Line(dc, L + 1, T + 1, L + 1, B);
        Line(dc, L + 2, T + 1, L + 2, B);
        offset = 2;
        // Without a down bitmap the up bitmap serves both states.
        bitmap = BitmapDown ? BitmapDown : BitmapUp;
        DrawnDown = 1;
    } else {
        SelectObject(dc, shadow);
        Line(dc, L + 1, B - 1, R, B - 1);
        Line(dc, L + 2, B - 2, R, B - 2);
        Line(dc, R - 1, T + 1, R - 1, B);
        Line(dc, R - 2, T + 2, R - 2, B);
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        SelectObject(dc, light);
        Line(dc, L + 1, T + 1, R - 1, T + 1);
        Line(dc, L + 1, T + 2, R - 2, T + 2);
        Line(dc, L + 1, T + 1, L + 1, B - 1);
        Line(dc, L + 2, T + 1, L + 2, B - 2);
        // The light pen must leave the device context before it is deleted; the same holds for the
        // shadow pen below.
        SelectObject(dc, shadow);
        DeleteObject(light);
        offset = 0;
        bitmap = BitmapUp;
        DrawnDown = 0;
    }
    SelectObject(dc, oldPen);
    DeleteObject(shadow);
    // Bitmap and caption are placed from the full bounds, so they do not move when the button
    // gains or loses default status.
    if (shrunk) --L, --T, ++R, ++B;

    RECT caption = {int16_t(L + 3), int16_t(T), int16_t(R - 3), int16_t(B)};
    bool captionAllowed = true;
    BITMAP bm;
    if (bitmap && GetObject(bitmap, sizeof bm, &bm)) {
        int W = bm.bmWidth, H = bm.bmHeight;
        // The margin that centres the bitmap vertically: T = 0, B = 31 and H = 16 give 8. Right
        // and default positions use it as the side margin too, and the caption gets the width left
        // beside the bitmap.
        int v = (B - T - H + 1) / 2;
        if (v < 0) v = 0;
        int h = (R - L - W + 1) / 2;
        int x, y;
        switch (BitmapPos) {
        case BITMAPPOS_RIGHT:
            x = R - v - W, y = T + v;
            caption.right = int16_t(x);
            break;
        case BITMAPPOS_CENTER:
            x = L + h, y = T + v + offset;
            captionAllowed = false;
            break;
        case BITMAPPOS_TOP:
            x = L + h, y = T + h;
            caption.top = int16_t(T + h + H);
            break;
        default:
            x = L + v, y = T + v;
            caption.left = int16_t(L + v + W);
            break;
        }
        HDC mem = CreateCompatibleDC(dc);
        if (mem) {
            HGDIOBJ old = SelectObject(mem, bitmap);
            // A monochrome bitmap takes these colours when copied to a colour device: 1 bits
            // become the button face, 0 bits the button text.
            COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            BitBlt(dc, x + offset, y + offset, W, H, mem, 0, 0, SRCCOPY);
            SetBkColor(dc, oldBk);
            SetTextColor(dc, oldText);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
    }

    char text[256] = {};
    // Longer captions are cut to 255 characters.
    GetWindowText(d.hwndItem, text, sizeof text);
    bool focus = (d.itemState & ODS_FOCUS) != 0;
    if (captionAllowed && caption.left >= 0 && text[0]) {
        bool disabled = (d.itemState & ODS_DISABLED) != 0;
        bool dither = false;
        COLORREF color = GetSysColor(COLOR_BTNTEXT);
        if (disabled) {
            // Grey text would vanish on a face of the same colour, so black text is drawn and then
            // thinned out with face-coloured pixels.
            if (GetSysColor(COLOR_GRAYTEXT) == GetSysColor(COLOR_BTNFACE)) {
                color = RGB(0, 0, 0);
                dither = true;
            } else {
                color = GetSysColor(COLOR_GRAYTEXT);
            }
        }
        COLORREF oldText = SetTextColor(dc, color);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT box = {caption.left, caption.top, caption.right, int16_t(caption.top + 1)};
        // Only measures: the one-pixel-high box grows downwards to hold the wrapped text, and is
        // then centred in the room left.
        DrawText(dc, text, -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        int roomH = B - caption.top, sizeH = box.bottom - box.top;
        if (sizeH < roomH) {
            int shift = (roomH - sizeH + 1) / 2;
            box.top = int16_t(box.top + shift), box.bottom = int16_t(box.bottom + shift);
        }
        int roomW = caption.right - caption.left, sizeW = box.right - box.left;
        if (sizeW < roomW) {
            int shift = (roomW - sizeW + 1) / 2;
            box.left = int16_t(caption.left + shift), box.right = int16_t(box.left + sizeW);
        }
        // Shifted only after centring, so a pressed caption moves by exactly two pixels each way.
        OffsetRect(&box, offset, offset);
        DrawText(dc, text, -1, &box, DT_EXTERNALLEADING | DT_WORDBREAK | DT_CENTER);
        if (dither) {
            COLORREF faceColor = GetSysColor(COLOR_BTNFACE);
            // Odd rows start one pixel later, giving a chequerboard: with a left edge of 4, row 10
            // clears 4, 6, 8 and row 11 clears 5, 7, 9.
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left + (y % 2); x < box.right; x += 2)
                    SetPixel(dc, x, y, faceColor);
        }
        SetTextColor(dc, oldText);
        SetBkMode(dc, oldMode);
        if (focus) DrawFocusRect(dc, &box);
    } else if (focus) {
        // With no caption drawn, the focus frame lies three pixels inside the edges and moves with
        // the pressed offset.
        RECT r = {int16_t(L + offset + 3), int16_t(T + offset + 3), int16_t(R + offset - 3),
                  int16_t(B + offset - 3)};
        DrawFocusRect(dc, &r);
    }
}

// ---- TListBoxGray ----

TListBoxGray::TListBoxGray(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule)
    : TListBox(AParent, ResourceId, AModule) {}

void TListBoxGray::SetupWindow() {
    // The window must exist before its items can be measured and sized.
    TWindow::SetupWindow();
    HDC dc = GetDC(HWindow);
    if (!dc) return;
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm))
        SendMessage(HWindow, LB_SETITEMHEIGHT, 0, MAKELPARAM(tm.tmAscent, 0));
    ReleaseDC(HWindow, dc);
}

// Greys every item unless a derived class decides otherwise.
int16_t TListBoxGray::IsItemGrayed(DRAWITEMSTRUCT&) { return 1; }

void TListBoxGray::RedisplayItem(int16_t Index) {
    RECT r;
    // An index without an item is ignored. No erase is needed, since painting fills the whole
    // item.
    if (SendMessage(HWindow, LB_GETITEMRECT, WPARAM(Index), LPARAM(&r)) == LB_ERR) return;
    InvalidateRect(HWindow, &r, FALSE);
}

void TListBoxGray::ODADrawEntire(DRAWITEMSTRUCT& d) {
    HDC dc = d.hDC;
    bool selected = (d.itemState & ODS_SELECTED) != 0;
    if (selected) {
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(dc, &d.rcItem, b);
        DeleteObject(b);
    } else {
        FillSolid(dc, d.rcItem, kLightGray);
    }
    LRESULT length = SendMessage(d.hwndItem, LB_GETTEXTLEN, WPARAM(d.itemID), 0);
    // In an empty list the focus can be drawn for item -1; the length query then fails and only
    // background and focus frame appear.
    if (length > 0 && length != LB_ERR) {
        LPSTR text = UtilNewText(size_t(length) + 1);
        if (text) {
            SendMessage(d.hwndItem, LB_GETTEXT, WPARAM(d.itemID), LPARAM(text));
            COLORREF color;
            if (IsItemGrayed(d)) {
                color = GetSysColor(COLOR_GRAYTEXT);
                // Grey text equal to the list's background would be unreadable, so a darker grey
                // replaces it.
                if (color == kLightGray) color = RGB(128, 128, 128);
            } else {
                color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
            }
            COLORREF oldText = SetTextColor(dc, color);
            int oldMode = SetBkMode(dc, TRANSPARENT);
            TextOut(dc, d.rcItem.left + 2, d.rcItem.top, text, int(std::strlen(text)));
            SetTextColor(dc, oldText);
            SetBkMode(dc, oldMode);
            UtilFreeText(text);
        }
    }
    // DrawFocusRect inverts pixels, so it comes last, over a freshly filled item; a second call on
    // the same pixels would erase the frame.
    if (d.itemState & ODS_FOCUS) DrawFocusRect(dc, &d.rcItem);
}

// ---- TListBoxGrayData ----

TListBoxGrayData::TListBoxGrayData(TWindowsObject* AParent, int16_t ResourceId, UINT AGrayValue,
                                   TModule* AModule)
    : TListBoxGray(AParent, ResourceId, AModule), GrayValue(AGrayValue) {}

int16_t TListBoxGrayData::IsItemGrayed(DRAWITEMSTRUCT& d) {
    // With a grey value of 3, item data 0x00030007 is grey; the low word plays no part.
    return HIWORD(DWORD(d.itemData)) == GrayValue ? 1 : 0;
}

// ---- TCursor ----

TCursor::TCursor() : Hourglass(LoadCursor(0, IDC_WAIT)) {}

int16_t TCursor::SetCursorHourglass() {
    // Only one earlier cursor is kept, so pair each call with a RestoreCursor before the next.
    Previous = SetCursor(Hourglass);
    return 0;
}

int16_t TCursor::RestoreCursor() {
    // Does nothing if no cursor was replaced.
    if (Previous) SetCursor(Previous);
    return 0;
}
