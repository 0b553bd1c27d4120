// The "LISTBOX" class, and "ComboLBox", the list of a combo box: items with
// texts and 32-bit data, sorted or in the caller's order, single, multiple
// or extended selection, owner-drawn items of fixed or variable height.
//
// Indexes are 16-bit and signed as the platform's are; a list holds at most
// 32767 items.  Searches compare without regard to case, from the item
// after the one given to the end and round from the start.
#include "control.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win16::controls {

namespace {

constexpr int kMaxItems = 32767;

// One entry. Which of text and data identifies it for searching and sorting depends on HasStrings;
// data is kept alongside the text too, for LB_GETITEMDATA and for owner-draw messages.
struct Item {
    std::string text;
    DWORD data = 0;
    bool selected = false;
    int16_t height = 0; // owner-drawn items of variable height
};

// The state of one list. cur counts in single-selection lists and the selected flags of the items
// in the others; caret counts in both. The drawing helpers read the state at the moment they run,
// so code changes cur, caret, focus or selected first and draws afterwards. Changes to items,
// heights or size must keep top at or below MaxTop and then call UpdateScroll.
struct List {
    std::vector<Item> items;
    int cur = -1;   // the selection of a single-selection list
    // Stays 0 in an empty list, so it has to be checked with Valid before it is used as an index.
    int caret = 0;  // the item with the focus rectangle
    // The fixed end of a range: a choice without Shift moves it, one with Shift selects from here
    // to the item chosen.
    int anchor = 0; // where an extended selection starts
    int top = 0;
    int16_t itemHeight = 16;
    // The width in pixels that can be scrolled to; 0 means no more than the client area.
    int16_t extent = 0; // horizontal extent
    int16_t xOffset = 0;
    int16_t columnWidth = 0;
    std::vector<int16_t> tabs;
    HFONT font = 0;
    HWND target = 0; // the parent, or the combo box a list belongs to
    bool comboList = false;
    bool vBar = false; // made with WS_VSCROLL
    bool hBar = false; // made with WS_HSCROLL
    bool focus = false;
    bool tracking = false;
    // Set by WM_SETREDRAW. While false, changes to the list do not cause repainting.
    bool redraw = true;
};

StateTable<List>& Lists() {
    static auto* t = new StateTable<List>;
    return *t;
}

DWORD LStyle(HWND hwnd) { return Style(hwnd); }
bool OwnerDraw(DWORD s) { return (s & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// Decides how lParam is read in messages that add or find items: as a pointer to text, or as the
// 32-bit value itself. A list that draws its own items holds text whatever LBS_HASSTRINGS says.
bool HasStrings(DWORD s) { return !OwnerDraw(s) || (s & LBS_HASSTRINGS); }
bool Multi(DWORD s) { return (s & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Variable(DWORD s) { return (s & LBS_OWNERDRAWVARIABLE) != 0; }

int Count(const List& l) { return int(l.items.size()); }
bool Valid(const List& l, int i) { return i >= 0 && i < Count(l); }

// The list box's owner hears owner-draw messages; a combo box's list
// passes them on to the combo box, which tells its own parent.
UINT CtlType(const List& l) { return l.comboList ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT OwnerId(HWND hwnd, const List& l) {
    return UINT(GetWindowWord(l.comboList ? l.target : hwnd, GWW_ID));
}
HWND OwnerItemWindow(HWND hwnd, const List& l) { return l.comboList ? l.target : hwnd; }
HWND OwnerOf(const List& l) { return l.comboList ? GetParent(l.target) : l.target; }

// Falls back to the common height for an index out of range, so that ItemRect can answer for item
// 0 of an empty list.
int16_t HeightOf(const List& l, int i, DWORD style) {
    return Variable(style) && Valid(l, i) ? l.items[size_t(i)].height : l.itemHeight;
}

int ClientHeight(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.bottom;
}

// Items that fit whole from the top one (at least one).
int VisibleCount(HWND hwnd, const List& l) {
    DWORD style = LStyle(hwnd);
    int h = ClientHeight(hwnd);
    // With equal heights this is a division: a height of 70 holds 4 items of 16. The lower bound
    // keeps both the count and the divisor from being 0.
    if (!Variable(style)) return std::max(1, h / std::max<int>(1, l.itemHeight));
    int n = 0, y = 0;
    for (int i = l.top; i < Count(l); ++i) {
        y += HeightOf(l, i, style);
        // An item that sticks out at the bottom is not counted, even though Paint shows its upper
        // part.
        if (y > h) break;
        ++n;
    }
    return std::max(1, n);
}

// The largest top that still fills the window. Each way of scrolling is held to it, so the last
// item does not move further up than the bottom edge needs.
int MaxTop(HWND hwnd, const List& l) {
    DWORD style = LStyle(hwnd);
    if (!Variable(style)) {
        int visible = std::max(1, ClientHeight(hwnd) / std::max<int>(1, l.itemHeight));
        // 10 items with 4 visible give 6, so items 6 to 9 show at the end.
        return std::max(0, Count(l) - visible);
    }
    int h = ClientHeight(hwnd), y = 0, i = Count(l);
    // Walks back from the last item while whole items fit. Heights of 20, 30 and 40 in a window of
    // 75 take 40 and then 70; the next would make 90, so the result is 1.
    while (i > 0 && y + HeightOf(l, i - 1, style) <= h) {
        y += HeightOf(l, i - 1, style);
        --i;
    }
    // A last item taller than the window stops the walk at once with i equal to the count, which
    // is no valid index.
    return std::min(i, std::max(0, Count(l) - 1));
}

bool ItemRect(HWND hwnd, const List& l, int i, RECT& r) {
    // Item 0 of an empty list is allowed, so a caller can learn the height and width of an item
    // before there is one.
    if (!Valid(l, i) && !(i == 0 && l.items.empty())) return false;
    DWORD style = LStyle(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    int y = 0;
    if (!Variable(style)) {
        // Positions are relative to the top item and negative above it: with height 16 and top 3,
        // item 5 starts at 32 and item 2 at -16.
        y = (i - l.top) * l.itemHeight;
    } else if (i >= l.top) {
        for (int k = l.top; k < i; ++k)
            y += HeightOf(l, k, style);
    } else {
        for (int k = i; k < l.top; ++k)
            y -= HeightOf(l, k, style);
    }
    r.left = int16_t(-l.xOffset);
    // Reaches at least to the right edge of the window. With an extent of 300, a window of 200 and
    // an offset of 100, the item runs from -100 to 200.
    r.right = int16_t(std::max<int>(rc.right, l.extent) - l.xOffset);
    r.top = int16_t(y);
    r.bottom = int16_t(y + HeightOf(l, i, style));
    return true;
}

// Finds the item by adding up heights from the top one. Above the window it gives the item before
// the top, so a drag scrolls up by one; below the last item it gives the last. An empty list gives
// -1 for a y inside the window, so callers test for that first.
int ItemAt(HWND hwnd, const List& l, int y) {
    DWORD style = LStyle(hwnd);
    if (y < 0) return l.top > 0 ? l.top - 1 : 0;
    int at = 0;
    for (int i = l.top; i < Count(l); ++i) {
        int h = HeightOf(l, i, style);
        if (y < at + h) return i;
        at += h;
    }
    return Count(l) - 1;
}

// Guards direct drawing only. Invalidate goes by the redraw flag alone.
bool Shows(HWND hwnd, const List& l) {
    return l.redraw && IsWindowVisible(hwnd) && !(LStyle(hwnd) & LBS_NOREDRAW);
}

// The bars the list was made with come and go as the items need them.
void UpdateScroll(HWND hwnd, const List& l) {
    DWORD style = LStyle(hwnd);
    if (l.vBar) {
        int maxTop = MaxTop(hwnd, l);
        // A range of 0 to 0 makes the system hide the bar. With LBS_DISABLENOSCROLL such a range
        // is held back, so the bar stays.
        if (maxTop > 0 || !(style & LBS_DISABLENOSCROLL)) {
            SetScrollRange(hwnd, SB_VERT, 0, maxTop, FALSE);
            SetScrollPos(hwnd, SB_VERT, l.top, l.redraw);
        }
    }
    if (l.hBar) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // What sticks out beyond the window: an extent of 300 in a window of 200 gives a range of
        // 100.
        int range = std::max(0, l.extent - rc.right);
        if (range > 0 || !(style & LBS_DISABLENOSCROLL)) {
            SetScrollRange(hwnd, SB_HORZ, 0, range, FALSE);
            SetScrollPos(hwnd, SB_HORZ, l.xOffset, l.redraw);
        }
    }
}

void Invalidate(HWND hwnd, const List& l) {
    if (l.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// Draws one item now: an owner-drawn one hears the action, another is
// repainted.
void DrawItemNow(HWND hwnd, List& l, int i, UINT action) {
    // Callers pass -1 for no earlier selection and rely on this test.
    if (!Valid(l, i) || !Shows(hwnd, l)) return;
    RECT r;
    ItemRect(hwnd, l, i, r);
    if (!OwnerDraw(LStyle(hwnd))) {
        InvalidateRect(hwnd, &r, TRUE);
        return;
    }
    // The owner draws at once into a device context of its own rather than waiting for WM_PAINT,
    // because only this way can it be told which action took place.
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = CtlType(l);
    dis.CtlID = OwnerId(hwnd, l);
    dis.itemID = UINT(i);
    dis.itemAction = action;
    // The selection is read from the state here, so it must already be the new one.
    bool sel = Multi(LStyle(hwnd)) ? l.items[size_t(i)].selected : i == l.cur;
    dis.itemState = (sel ? ODS_SELECTED : 0) | (l.focus && i == l.caret ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = OwnerItemWindow(hwnd, l);
    dis.hDC = hdc;
    dis.rcItem = r;
    dis.itemData = l.items[size_t(i)].data;
    // dis lives on the stack, which is enough because SendMessage returns only when the owner has
    // drawn. The context is released after that.
    SendMessage(OwnerOf(l), WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
    ReleaseDC(hwnd, hdc);
}

void Paint(HWND hwnd, List& l, HDC hdc) {
    DWORD style = LStyle(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH bg = CtlColor(hwnd, l.target, hdc, CTLCOLOR_LISTBOX);
    HGDIOBJ oldFont = l.font ? SelectObject(hdc, l.font) : 0;
    COLORREF text = GetTextColor(hdc), back = GetBkColor(hdc);
    int y = 0;
    // Starts at the top item and goes on while the last bottom edge lies inside the window, so an
    // item cut off at the lower edge is drawn too.
    for (int i = l.top; i < Count(l) && y < rc.bottom; ++i) {
        RECT r;
        ItemRect(hwnd, l, i, r);
        y = r.bottom;
        Item& it = l.items[size_t(i)];
        bool sel = Multi(style) ? it.selected : i == l.cur;
        if (OwnerDraw(style)) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = CtlType(l);
            dis.CtlID = OwnerId(hwnd, l);
            dis.itemID = UINT(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (sel ? ODS_SELECTED : 0) | (l.focus && i == l.caret ? ODS_FOCUS : 0) |
                            (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
            dis.hwndItem = OwnerItemWindow(hwnd, l);
            dis.hDC = hdc;
            dis.rcItem = r;
            dis.itemData = it.data;
            SendMessage(OwnerOf(l), WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
            // The owner's handler may have destroyed the list; the window is then no longer there
            // to draw on.
            if (!IsWindow(hwnd) || !Lists().Find(hwnd)) return;
            continue;
        }
        // A system colour index plus one stands for its brush.
        FillRect(hdc, &r, sel ? HBRUSH(COLOR_HIGHLIGHT + 1) : bg);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        if (style & LBS_USETABSTOPS)
            TabbedTextOut(hdc, r.left + 1, r.top, it.text.c_str(), int(it.text.size()),
                          int(l.tabs.size()), l.tabs.empty() ? nullptr : l.tabs.data(), r.left);
        else
            TextOut(hdc, r.left + 1, r.top, it.text.c_str(), int(it.text.size()));
        if (l.focus && i == l.caret) DrawFocusRect(hdc, &r);
    }
    // WM_ERASEBKGND does nothing, so the area below the last item has to be filled here or old
    // items would remain visible in it.
    if (y < rc.bottom) {
        RECT rest = rc;
        rest.top = int16_t(y);
        FillRect(hdc, &rest, bg);
    }
    SetTextColor(hdc, text);
    SetBkColor(hdc, back);
    if (oldFont) SelectObject(hdc, oldFont);
}

// Asks the owner for a height and stores it in the item. The structure goes out with the current
// common height, which therefore holds when the owner leaves it unchanged.
void Measure(HWND hwnd, List& l, int i, Item& it) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = CtlType(l);
    mis.CtlID = OwnerId(hwnd, l);
    mis.itemID = UINT(i);
    RECT rc;
    GetClientRect(hwnd, &rc);
    mis.itemWidth = UINT(rc.right);
    mis.itemHeight = UINT(l.itemHeight);
    mis.itemData = it.data;
    SendMessage(OwnerOf(l), WM_MEASUREITEM, WPARAM(mis.CtlID), LPARAM(&mis));
    // Capped at 255, the same upper bound that LB_SETITEMHEIGHT applies.
    it.height = int16_t(std::min<UINT>(mis.itemHeight, 255));
}

// Sent while the item is still in the list, so the index and data are valid and the owner can free
// what the data refers to. Lists that draw themselves send nothing.
void DeleteItemNotice(HWND hwnd, List& l, int i) {
    if (!OwnerDraw(LStyle(hwnd))) return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = CtlType(l);
    dis.CtlID = OwnerId(hwnd, l);
    dis.itemID = UINT(i);
    dis.hwndItem = OwnerItemWindow(hwnd, l);
    dis.itemData = l.items[size_t(i)].data;
    SendMessage(OwnerOf(l), WM_DELETEITEM, WPARAM(dis.CtlID), LPARAM(&dis));
}

// Negative when a sorts before b. Without strings the owner decides by the two data values, and
// its answer is taken as a signed 16-bit number.
int Compare(HWND hwnd, List& l, const Item& a, int ia, const Item& b, int ib) {
    if (HasStrings(LStyle(hwnd))) return lstrcmpi(a.text.c_str(), b.text.c_str());
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = CtlType(l);
    cis.CtlID = OwnerId(hwnd, l);
    cis.hwndItem = OwnerItemWindow(hwnd, l);
    // A new item has no index yet; Add passes -1 for it.
    cis.itemID1 = UINT(ia);
    cis.itemData1 = a.data;
    cis.itemID2 = UINT(ib);
    cis.itemData2 = b.data;
    return int16_t(SendMessage(OwnerOf(l), WM_COMPAREITEM, WPARAM(cis.CtlID), LPARAM(&cis)));
}

// The text is copied, so the caller's buffer need not outlive the message. A null pointer gives an
// empty text.
Item ItemFrom(HWND hwnd, LPARAM lParam) {
    Item it;
    if (HasStrings(LStyle(hwnd))) {
        const char* s = reinterpret_cast<const char*>(lParam);
        it.text = s ? s : "";
    } else {
        it.data = DWORD(lParam);
    }
    return it;
}

// Keeps the indexes on the same items after one was put in at or before them. Runs after the
// insertion: a count of 1 means that the list was empty, and caret and anchor then stay on the new
// item 0.
void Inserted(List& l, int at) {
    if (l.cur >= at) ++l.cur;
    if (l.caret >= at && Count(l) > 1) ++l.caret;
    if (l.anchor >= at && Count(l) > 1) ++l.anchor;
}

LRESULT Insert(HWND hwnd, List& l, int at, Item it) {
    DWORD style = LStyle(hwnd);
    if (Count(l) >= kMaxItems) return LB_ERRSPACE;
    // A negative position appends, so -1 in LB_INSERTSTRING puts the item at the end. A position
    // equal to the count does the same.
    if (at < 0) at = Count(l);
    if (at > Count(l)) return LB_ERR;
    if (Variable(style)) {
        // The owner measures the item before it is in the list.
        Measure(hwnd, l, at, it);
        // The owner's handler may have destroyed the list while it measured.
        if (!Lists().Find(hwnd)) return LB_ERR;
    }
    l.items.insert(l.items.begin() + at, std::move(it));
    Inserted(l, at);
    UpdateScroll(hwnd, l);
    Invalidate(hwnd, l);
    return at;
}

LRESULT Add(HWND hwnd, List& l, Item it) {
    DWORD style = LStyle(hwnd);
    int at = Count(l);
    if (style & LBS_SORT) {
        // After the items that do not sort after it.
        int lo = 0, hi = Count(l);
        // Halves the range between lo and hi. An equal item sends lo past it, so equal items keep
        // the order in which they were added: a second "b" in "a", "b", "c" compares with "b" at
        // 1, then with "c" at 2, and goes in at 2.
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            int c = Compare(hwnd, l, it, -1, l.items[size_t(mid)], mid);
            // Compare may have sent a message to the owner, who can destroy the list in its
            // handler.
            if (!Lists().Find(hwnd)) return LB_ERR;
            if (c < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        at = lo;
    }
    // LB_INSERTSTRING calls Insert directly and so places an item by its index even in a sorted
    // list.
    return Insert(hwnd, l, at, std::move(it));
}

LRESULT Delete(HWND hwnd, List& l, int i) {
    if (!Valid(l, i)) return LB_ERR;
    DeleteItemNotice(hwnd, l, i);
    // Tests again after the notice, since the owner may have destroyed the list or removed items
    // in the meantime.
    if (!Lists().Find(hwnd) || !Valid(l, i)) return LB_ERR;
    l.items.erase(l.items.begin() + i);
    // Deleting the selected item leaves no selection; it does not pass to a neighbour.
    if (l.cur == i)
        l.cur = -1;
    else if (l.cur > i)
        --l.cur;
    // Stays on the same item, or on the one that moves into the gap. With 5 items, deleting 1
    // moves a caret at 3 to 2; deleting the last moves a caret at 4 to 3; in an emptied list it is
    // 0.
    if (l.caret > i || l.caret >= Count(l)) l.caret = std::max(0, l.caret - 1);
    if (l.anchor > i || l.anchor >= Count(l)) l.anchor = std::max(0, l.anchor - 1);
    // Fewer items may lower MaxTop, and a top beyond it would leave blank space at the bottom.
    l.top = std::min(l.top, MaxTop(hwnd, l));
    UpdateScroll(hwnd, l);
    Invalidate(hwnd, l);
    return Count(l);
}

void Reset(HWND hwnd, List& l) {
    // From the last to the first, so the indexes in the notices still match the items not yet
    // announced. An owner that deletes items in its handler may make an index invalid, which the
    // test skips.
    for (int i = Count(l) - 1; i >= 0; --i) {
        if (!Valid(l, i)) continue;
        DeleteItemNotice(hwnd, l, i);
        if (!Lists().Find(hwnd)) return;
    }
    l.items.clear();
    l.cur = -1;
    l.caret = l.anchor = l.top = 0;
    UpdateScroll(hwnd, l);
    Invalidate(hwnd, l);
}

// The prefix form compares only as many characters as the text searched for has, so an empty text
// matches the first item tried. Without strings the data must be equal, exact or not.
bool Matches(HWND hwnd, const Item& it, LPARAM lParam, bool exact) {
    if (!HasStrings(LStyle(hwnd))) return it.data == DWORD(lParam);
    const char* s = reinterpret_cast<const char*>(lParam);
    if (!s) s = "";
    size_t n = std::strlen(s);
    if (exact) return it.text.size() == n && lstrcmpi(it.text.c_str(), s) == 0;
    if (it.text.size() < n) return false;
    std::string head = it.text.substr(0, n);
    return lstrcmpi(head.c_str(), s) == 0;
}

LRESULT Find(HWND hwnd, List& l, int after, LPARAM lParam, bool exact) {
    int n = Count(l);
    if (n == 0) return LB_ERR;
    // With 5 items and after = 3 the order is 4, 0, 1, 2, 3: the given item comes last, so it is
    // found again when it is the only match. An index out of range, such as -1, starts at 0.
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        if (Matches(hwnd, l.items[size_t(i)], lParam, exact)) return i;
    }
    return LB_ERR;
}

// Callers pass any number, such as the top minus a page, and rely on the clamp.
void ScrollTo(HWND hwnd, List& l, int top) {
    top = std::clamp(top, 0, MaxTop(hwnd, l));
    if (top == l.top) return;
    l.top = top;
    UpdateScroll(hwnd, l);
    Invalidate(hwnd, l);
}

// Scrolls no further than needed: up until the item is the top one, or down until it is the last
// visible. With 5 of equal height visible from 0, item 7 gives 7 - 5 + 1 = 3.
void ShowItem(HWND hwnd, List& l, int i) {
    if (!Valid(l, i)) return;
    if (i < l.top)
        ScrollTo(hwnd, l, i);
    else if (i >= l.top + VisibleCount(hwnd, l))
        ScrollTo(hwnd, l, i - VisibleCount(hwnd, l) + 1);
}

void MoveCaret(HWND hwnd, List& l, int i) {
    if (i == l.caret) return;
    int old = l.caret;
    l.caret = i;
    // The focus rectangle shows only in a list with the focus, so without it there is nothing to
    // redraw.
    if (l.focus) {
        DrawItemNow(hwnd, l, old, ODA_FOCUS);
        DrawItemNow(hwnd, l, i, ODA_FOCUS);
    }
}

// Sets the selection of a single-selection list and redraws the old and the new item. It sends no
// notification, which lets LB_SETCURSEL use it without the owner hearing of its own change.
void SetCur(HWND hwnd, List& l, int i) {
    if (i == l.cur) return;
    int old = l.cur;
    l.cur = i;
    DrawItemNow(hwnd, l, old, ODA_SELECT);
    DrawItemNow(hwnd, l, i, ODA_SELECT);
}

// Draws only on a real change, so calling it for a whole range is cheap where most items already
// agree.
void SetSel(HWND hwnd, List& l, int i, bool on) {
    if (!Valid(l, i) || l.items[size_t(i)].selected == on) return;
    l.items[size_t(i)].selected = on;
    DrawItemNow(hwnd, l, i, ODA_SELECT);
}

void Changed(HWND hwnd, List& l) {
    // A combo box's list reports without LBS_NOTIFY too, since the combo box must follow the
    // selection.
    if (LStyle(hwnd) & LBS_NOTIFY || l.comboList) Notify(hwnd, l.target, LBN_SELCHANGE);
}

// A choice by mouse or keyboard: i is the item, extend and toggle say how
// Shift and Control shape an extended selection.
void Choose(HWND hwnd, List& l, int i, bool extend, bool toggle, bool fromKeys) {
    if (!Valid(l, i)) return;
    DWORD style = LStyle(hwnd);
    bool changed = false;
    if (!Multi(style)) {
        // Compared before SetCur, which makes the two equal.
        changed = i != l.cur;
        SetCur(hwnd, l, i);
        MoveCaret(hwnd, l, i);
    } else if (style & LBS_EXTENDEDSEL) {
        if (!extend) l.anchor = i;
        // With the anchor at 2, Shift and a click on 5 select 2 to 5 in either direction. Without
        // Shift the anchor has just moved to i, so the range is that one item.
        int lo = std::min(l.anchor, i), hi = std::max(l.anchor, i);
        for (int k = 0; k < Count(l); ++k) {
            bool want = k >= lo && k <= hi;
            // Control leaves the items outside the range as they are; without it they lose their
            // selection.
            if (!want && toggle) continue;
            // Control without Shift flips the clicked item. With both keys the range is added to
            // the selection.
            if (toggle && !extend && k == i) want = !l.items[size_t(k)].selected;
            if (l.items[size_t(k)].selected != want) {
                SetSel(hwnd, l, k, want);
                changed = true;
            }
        }
        MoveCaret(hwnd, l, i);
    } else {
        // Multiple selection: a click toggles; keys only move the caret.
        MoveCaret(hwnd, l, i);
        if (!fromKeys) {
            SetSel(hwnd, l, i, !l.items[size_t(i)].selected);
            changed = true;
        }
    }
    ShowItem(hwnd, l, i);
    // The last step, because the owner may do anything in its handler, even destroy the list. One
    // notification covers all items that changed.
    if (changed) Changed(hwnd, l);
}

int SelCount(const List& l) {
    return int(
        std::count_if(l.items.begin(), l.items.end(), [](const Item& it) { return it.selected; }));
}

void KeyDown(HWND hwnd, List& l, WPARAM vk) {
    DWORD style = LStyle(hwnd);
    if (style & LBS_WANTKEYBOARDINPUT) {
        LRESULT r = SendMessage(OwnerOf(l), WM_VKEYTOITEM, vk, MAKELPARAM(hwnd, l.caret));
        if (!Lists().Find(hwnd)) return;
        int16_t answer = int16_t(r);
        // The owner's answer decides: -2 means it has handled the key, 0 or more names an item to
        // choose, and other values let the list go on as usual.
        if (answer == -2) return;
        if (answer >= 0) {
            Choose(hwnd, l, answer, false, false, true);
            return;
        }
    }
    if (l.items.empty()) return;
    int to = l.caret;
    // One item less than what is visible, so the last item of a page stays in view on the next.
    int page = std::max(1, VisibleCount(hwnd, l) - 1);
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        to = l.caret - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        to = l.caret + 1;
        break;
    case VK_PRIOR:
        to = l.caret - page;
        break;
    case VK_NEXT:
        to = l.caret + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = Count(l) - 1;
        break;
    case VK_SPACE:
        // In a multiple-selection list arrow keys only move the caret, so Space is what changes
        // the selection from the keyboard.
        if (style & LBS_MULTIPLESEL) {
            SetSel(hwnd, l, l.caret, !l.items[size_t(l.caret)].selected);
            Changed(hwnd, l);
        } else if (style & LBS_EXTENDEDSEL) {
            Choose(hwnd, l, l.caret, ShiftDown(), ControlDown(), false);
        }
        return;
    default:
        return;
    }
    // Before the start and past the end stop at the first and last item, so a page down near the
    // end selects the last one.
    to = std::clamp(to, 0, Count(l) - 1);
    if (!Multi(style) && l.cur < 0) to = l.caret; // the first key shows where it is
    Choose(hwnd, l, to, ShiftDown(), false, true);
}

void Char(HWND hwnd, List& l, char c) {
    DWORD style = LStyle(hwnd);
    // A list with strings searches by itself below, so only a list without them asks its owner
    // what a character means. A negative answer does nothing.
    if ((style & LBS_WANTKEYBOARDINPUT) && !HasStrings(style)) {
        LRESULT r =
            SendMessage(OwnerOf(l), WM_CHARTOITEM, WPARAM(BYTE(c)), MAKELPARAM(hwnd, l.caret));
        if (!Lists().Find(hwnd)) return;
        int16_t answer = int16_t(r);
        if (answer >= 0) Choose(hwnd, l, answer, false, false, true);
        return;
    }
    if (!HasStrings(style) || BYTE(c) < ' ') return;
    char s[2] = {c, 0};
    // Searches for items beginning with this one character, from the item after the caret.
    // Pressing it again therefore goes round all items that begin with it.
    LRESULT i = Find(hwnd, l, l.caret, LPARAM(s), false);
    if (i != LB_ERR)
        Choose(hwnd, l, int(i), false, false, Multi(style) && (style & LBS_MULTIPLESEL));
}

void SetFocusState(HWND hwnd, List& l, bool focus) {
    // Leaves early when nothing changes, so an owner does not hear the same focus action twice.
    if (l.focus == focus) return;
    l.focus = focus;
    if (Valid(l, l.caret)) DrawItemNow(hwnd, l, l.caret, ODA_FOCUS);
}

LRESULT OnCreate(HWND hwnd, List& l) {
    DWORD style = LStyle(hwnd);
    UpdateScroll(hwnd, l);
    if (!OwnerDraw(style) || Variable(style)) return 0;
    // A fixed owner-drawn list asks its owner once for the items' height.
    Item probe;
    Measure(hwnd, l, 0, probe);
    // Variable lists returned above because Insert measures each of their items. A height of 0
    // from the owner leaves the one set at creation.
    if (probe.height > 0) l.itemHeight = probe.height;
    return 0;
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto l = Lists().Make(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        l->target = cs->hwndParent;
        l->vBar = (DWORD(cs->style) & WS_VSCROLL) != 0;
        // The bars are remembered from creation because hiding a bar may take its bit out of the
        // window's style.
        l->hBar = (DWORD(cs->style) & WS_HSCROLL) != 0;
        char cls[16];
        // Both classes share this procedure, and the class name tells them apart.
        l->comboList = GetClassName(hwnd, cls, sizeof cls) && lstrcmpi(cls, "ComboLBox") == 0;
        l->itemHeight = FontMetrics(0).tmHeight;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Keeps the state alive for the whole call, even when a handler of the owner destroys the
    // window and WM_NCDESTROY drops it from the table.
    std::shared_ptr<List> keep = Lists().Find(hwnd);
    if (!keep) return DefWindowProc(hwnd, msg, wParam, lParam);
    List& l = *keep;
    DWORD style = LStyle(hwnd);
    // Many messages carry an item index in wParam. The cast makes 0xFFFF the -1 that callers pass
    // for none.
    auto index = int16_t(wParam);
    switch (msg) {
    case WM_CREATE:
        return OnCreate(hwnd, l);
    case WM_DESTROY:
        // Done while the window still exists, so an owner-drawn list can announce each item and
        // its owner can free the data.
        Reset(hwnd, l);
        break;
    case WM_NCDESTROY:
        Lists().Drop(hwnd);
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;

    case LB_ADDSTRING:
        return Add(hwnd, l, ItemFrom(hwnd, lParam));
    case LB_INSERTSTRING:
        return Insert(hwnd, l, index, ItemFrom(hwnd, lParam));
    case LB_DELETESTRING:
        return Delete(hwnd, l, index);
    case LB_RESETCONTENT:
        Reset(hwnd, l);
        return 0;
    case LB_GETCOUNT:
        return Count(l);
    case LB_GETTEXT: {
        if (!Valid(l, index) || !lParam) return LB_ERR;
        const Item& it = l.items[size_t(index)];
        if (!HasStrings(style)) {
            std::memcpy(reinterpret_cast<void*>(lParam), &it.data, sizeof it.data);
            return sizeof it.data;
        }
        // The message carries no buffer size, so the caller's buffer must hold what LB_GETTEXTLEN
        // gives plus one for the NUL.
        std::memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
        return LRESULT(it.text.size());
    }
    case LB_GETTEXTLEN:
        if (!Valid(l, index)) return LB_ERR;
        return HasStrings(style) ? LRESULT(l.items[size_t(index)].text.size()) : 4;
    case LB_GETITEMDATA:
        if (!Valid(l, index)) return LB_ERR;
        return LRESULT(l.items[size_t(index)].data);
    case LB_SETITEMDATA:
        if (!Valid(l, index)) return LB_ERR;
        l.items[size_t(index)].data = DWORD(lParam);
        return LB_OKAY;

    case LB_SETCURSEL:
        if (Multi(style)) return LB_ERR;
        // -1 clears the selection. LB_ERR comes back in this case too, so for -1 it is no sign of
        // failure.
        if (index == -1 || !Valid(l, index)) {
            SetCur(hwnd, l, -1);
            return LB_ERR;
        }
        SetCur(hwnd, l, index);
        MoveCaret(hwnd, l, index);
        ShowItem(hwnd, l, index);
        return index;
    case LB_GETCURSEL:
        // In a list that can select several items this is the caret, whether or not the item there
        // is selected.
        if (Multi(style)) return l.items.empty() ? LB_ERR : l.caret;
        return l.cur;
    case LB_SETSEL: {
        if (!Multi(style)) return LB_ERR;
        auto which = int16_t(LOWORD(lParam));
        // An index of -1 applies to all items and leaves the caret where it is.
        if (which == -1) {
            for (int i = 0; i < Count(l); ++i)
                SetSel(hwnd, l, i, wParam != 0);
            return LB_OKAY;
        }
        if (!Valid(l, which)) return LB_ERR;
        SetSel(hwnd, l, which, wParam != 0);
        if (wParam) MoveCaret(hwnd, l, which);
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!Valid(l, index)) return LB_ERR;
        return Multi(style) ? l.items[size_t(index)].selected : index == l.cur;
    case LB_GETSELCOUNT:
        return Multi(style) ? SelCount(l) : LB_ERR;
    case LB_GETSELITEMS: {
        if (!Multi(style)) return LB_ERR;
        auto* out = reinterpret_cast<int16_t*>(lParam);
        int n = 0;
        // Stops at the caller's capacity in wParam, so the result is the number of indexes
        // written, not the number selected.
        for (int i = 0; i < Count(l) && n < int(wParam); ++i)
            if (l.items[size_t(i)].selected) {
                if (out) out[n] = int16_t(i);
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE: {
        if (!Multi(style)) return LB_ERR;
        int a = int16_t(LOWORD(lParam)), b = int16_t(HIWORD(lParam));
        // The ends may come in either order and reach outside the list: 7 and 2 in a list of 5
        // items become 2 to 4. In an empty list b is -1 and the loop does not run.
        if (a > b) std::swap(a, b);
        a = std::max(a, 0);
        b = std::min(b, Count(l) - 1);
        for (int i = a; i <= b; ++i)
            SetSel(hwnd, l, i, wParam != 0);
        return LB_OKAY;
    }
    case LB_SETCARETINDEX:
        if (!Valid(l, index)) return LB_ERR;
        MoveCaret(hwnd, l, index);
        // A low word of 0 asks for the item to be scrolled into view; another value moves the
        // caret only.
        if (!LOWORD(lParam)) ShowItem(hwnd, l, index);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return Multi(style) ? l.caret : l.cur < 0 ? l.caret : l.cur;

    case LB_FINDSTRING:
        return Find(hwnd, l, index, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(hwnd, l, index, lParam, true);
    case LB_SELECTSTRING: {
        if (Multi(style)) return LB_ERR;
        LRESULT i = Find(hwnd, l, index, lParam, false);
        if (i == LB_ERR) return LB_ERR;
        SetCur(hwnd, l, int(i));
        MoveCaret(hwnd, l, int(i));
        ShowItem(hwnd, l, int(i));
        return i;
    }

    case LB_GETTOPINDEX:
        return l.top;
    case LB_SETTOPINDEX:
        if (!Valid(l, index) && !(index == 0 && l.items.empty())) return LB_ERR;
        ScrollTo(hwnd, l, index);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        RECT r;
        if (!lParam || !ItemRect(hwnd, l, index, r)) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = r;
        return LB_OKAY;
    }
    case LB_SETITEMHEIGHT: {
        int h = LOWORD(lParam);
        if (h <= 0 || h > 255) return LB_ERR;
        // A variable list sets the height of one item, another list that of all, where the index
        // is ignored.
        if (Variable(style)) {
            if (!Valid(l, index)) return LB_ERR;
            l.items[size_t(index)].height = int16_t(h);
        } else {
            l.itemHeight = int16_t(h);
        }
        // Smaller items let more of them fit, which lowers the largest allowed top.
        l.top = std::min(l.top, MaxTop(hwnd, l));
        UpdateScroll(hwnd, l);
        Invalidate(hwnd, l);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        if (Variable(style)) return Valid(l, index) ? l.items[size_t(index)].height : LB_ERR;
        return l.itemHeight;
    case LB_SETHORIZONTALEXTENT:
        // Capped so that the 16-bit value cannot turn negative.
        l.extent = int16_t(std::min<WORD>(wParam, 32767));
        UpdateScroll(hwnd, l);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return l.extent;
    case LB_SETCOLUMNWIDTH:
        l.columnWidth = int16_t(wParam);
        return 0;
    case LB_SETTABSTOPS: {
        l.tabs.clear();
        const auto* in = reinterpret_cast<const int16_t*>(lParam);
        if (wParam > 0 && !in) return FALSE;
        // Dialog units: a quarter of the average character width each.
        int base = FontMetrics(l.font).tmAveCharWidth;
        for (WPARAM k = 0; k < wParam; ++k)
            l.tabs.push_back(int16_t(in[k] * base / 4));
        // A single stop repeats at its own distance: 32 units at an average width of 8 give 64,
        // then 128, 192 and so on. The loop ends at 64 stops, or earlier where a position would no
        // longer fit into 16 bits.
        if (wParam == 1 && l.tabs[0] > 0) {
            for (int16_t k = 2, step = l.tabs[0]; int32_t(step) * k < 32767 && k <= 64; ++k)
                l.tabs.push_back(int16_t(step * k));
        }
        Invalidate(hwnd, l);
        return TRUE;
    }
    case LB_DIR:
        return LB_ERR;
        l.comboList = true;
        return 0;

    case WM_SETFONT:
        l.font = HFONT(wParam);
        // The heights of owner-drawn items come from the owner and do not follow the font.
        if (!OwnerDraw(style)) l.itemHeight = FontMetrics(l.font).tmHeight;
        UpdateScroll(hwnd, l);
        if (LOWORD(lParam)) Invalidate(hwnd, l);
        return 0;
    case WM_GETFONT:
        return l.font;
    case WM_SETREDRAW:
        l.redraw = wParam != 0;
        // Changes made while redrawing was off did not invalidate anything, so the whole list is
        // brought up to date once.
        if (l.redraw) {
            UpdateScroll(hwnd, l);
            Invalidate(hwnd, l);
        }
        return 0;
    case WM_SIZE:
        // A taller window shows more items, so the old top may now lie too far down.
        l.top = std::min(l.top, MaxTop(hwnd, l));
        UpdateScroll(hwnd, l);
        break;
    case WM_ERASEBKGND:
        return 1; // painting fills it
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) Paint(hwnd, l, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        SetFocusState(hwnd, l, true);
        if (!l.comboList) Notify(hwnd, l.target, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        SetFocusState(hwnd, l, false);
        if (!l.comboList) Notify(hwnd, l.target, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Invalidate(hwnd, l);
        return 0;

    case WM_VSCROLL: {
        int page = std::max(1, VisibleCount(hwnd, l) - 1);
        switch (wParam) {
        case SB_LINEUP:
            ScrollTo(hwnd, l, l.top - 1);
            break;
        case SB_LINEDOWN:
            ScrollTo(hwnd, l, l.top + 1);
            break;
        case SB_PAGEUP:
            ScrollTo(hwnd, l, l.top - page);
            break;
        case SB_PAGEDOWN:
            ScrollTo(hwnd, l, l.top + page);
            break;
        case SB_TOP:
            ScrollTo(hwnd, l, 0);
            break;
        case SB_BOTTOM:
            ScrollTo(hwnd, l, MaxTop(hwnd, l));
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollTo(hwnd, l, int16_t(LOWORD(lParam)));
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_HSCROLL: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // The largest offset, at which the right edge of the extent meets that of the window; 0
        // when everything fits.
        int maxOff = std::max(0, l.extent - rc.right);
        int step = FontMetrics(l.font).tmAveCharWidth;
        int off = l.xOffset;
        switch (wParam) {
        case SB_LINELEFT:
            off -= step;
            break;
        case SB_LINERIGHT:
            off += step;
            break;
        case SB_PAGELEFT:
            off -= rc.right;
            break;
        case SB_PAGERIGHT:
            off += rc.right;
            break;
        case SB_LEFT:
            off = 0;
            break;
        case SB_RIGHT:
            off = maxOff;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            off = int16_t(LOWORD(lParam));
            break;
        default:
            break;
        }
        off = std::clamp(off, 0, maxOff);
        if (off != l.xOffset) {
            l.xOffset = int16_t(off);
            UpdateScroll(hwnd, l);
            Invalidate(hwnd, l);
        }
        return 0;
    }

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (l.comboList) break; // the combo box's list handles its own clicks below
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Getting the focus notifies the owner, who may have destroyed the list.
        if (!Lists().Find(hwnd) || l.items.empty()) return 0;
        int i = ItemAt(hwnd, l, int16_t(HIWORD(lParam)));
        // The first click of the pair has already chosen the item, so only the notification is
        // left to send. Without LBS_NOTIFY the second click counts as another plain click.
        if (msg == WM_LBUTTONDBLCLK && (style & LBS_NOTIFY)) {
            Notify(hwnd, l.target, LBN_DBLCLK);
            return 0;
        }
        l.tracking = true;
        SetCapture(hwnd);
        Choose(hwnd, l, i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, false);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (l.tracking && !(style & LBS_MULTIPLESEL) && !l.items.empty()) {
            int i = ItemAt(hwnd, l, int16_t(HIWORD(lParam)));
            // Acts only when the mouse reaches another item. An extended list then grows its range
            // from the anchor; a single-selection list moves the selection along.
            if (i != (Multi(style) ? l.caret : l.cur))
                Choose(hwnd, l, i, Multi(style), false, false);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (l.tracking) {
            l.tracking = false;
            // A combo box's list keeps the capture until the combo box closes it.
            if (l.comboList)
                SendMessage(l.target, CBP_LISTNOTIFY, kListPicked, 0);
            else
                ReleaseCapture();
            return 0;
        }
        break;
    case WM_CANCELMODE:
        if (l.tracking) {
            l.tracking = false;
            ReleaseCapture();
        }
        break;
    case WM_KEYDOWN:
        KeyDown(hwnd, l, wParam);
        return 0;
    case WM_CHAR:
        Char(hwnd, l, char(wParam));
        return 0;
    default:
        break;
    }
    if (l.comboList) {
        // The list of a combo box: a click picks an item and ends the drop-down,
        // a click outside it cancels.
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            RECT rc;
            GetClientRect(hwnd, &rc);
            POINT pt{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
            // Such a click reaches the list only through the mouse capture, with coordinates
            // outside its client area, which can be negative; hence the signed casts.
            if (!PtInRect(&rc, pt)) {
                SendMessage(l.target, CBP_LISTNOTIFY, kListCancelled, 0);
                return 0;
            }
            if (!l.items.empty()) {
                // Set before the choice so that the button's release is recognised and reports the
                // pick to the combo box. Until then the mouse can still be dragged to another
                // item.
                l.tracking = true;
                Choose(hwnd, l, ItemAt(hwnd, l, pt.y), false, false, false);
            }
            return 0;
        }
        default:
            break;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
    RegisterSystemClass("LISTBOX", ListProc, CS_DBLCLKS | CS_PARENTDC, 0, 0);
    // The second class differs for a list that pops up over other windows: CS_SAVEBITS lets the
    // system restore what was beneath it.
    RegisterSystemClass("ComboLBox", ListProc, CS_DBLCLKS | CS_SAVEBITS, 0, 0);
}

const SystemClass listClass(Register);

} // namespace

} // namespace win16::controls
