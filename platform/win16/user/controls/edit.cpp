// The "EDIT" class: single-line and multi-line edit controls.
//
// The text is held as the platform holds it: lines end with CR LF, and a
// multi-line control without ES_AUTOHSCROLL wraps its lines at word breaks
// to its formatting width.  Positions are character offsets; a selection
// runs from its anchor to the caret.  Every change made by the user or by
// EM_REPLACESEL sends EN_UPDATE and then EN_CHANGE; the text limit holds for
// what is typed, pasted or replaced, not for WM_SETTEXT.
#include "control.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace win16::controls {

namespace {

// The limit a new control starts with. Only Replace enforces it, so text given at creation or by
// WM_SETTEXT may be longer.
constexpr int kDefaultLimit = 30000;
// EM_LIMITTEXT with 0 falls back to this. It is the largest value 16 bits can hold, and EM_GETSEL
// packs each end of the selection into 16 bits.
constexpr int kMaxLimit = 65535;

// One displayed line. start + length + end is where the next line starts: "ab\r\ncd" in a
// multi-line control gives {0, 2, 2} and {4, 2, 0}.
struct Line {
    int start;
    int length; // without its end
    int end;    // 2 after a CR LF, 0 after a wrap or at the end of the text
};

// The state of one control. lines is derived from the text, style, font, tab stops and formatting
// rectangle, so a change to one of these must run Reflow before LineOf, ShowCaretPos or Paint
// reads lines. Reflow leaves at least one entry even for an empty text, and the code indexes lines
// without testing for none. anchor and caret must stay between 0 and the length of the text.
struct Edit {
    std::string text;
    int anchor = 0;
    int caret = 0;
    int limit = kDefaultLimit;
    bool modified = false;
    // Has an effect only in a single-line control with ES_PASSWORD. Zero there turns the masking
    // off.
    char password = '*';
    bool fmtLines = false;
    std::vector<Line> lines;
    int topLine = 0;
    int xOffset = 0; // pixels scrolled to the left
    RECT format{};   // the formatting rectangle
    bool formatSet = false;
    // In pixels, already converted from the dialog units of EM_SETTABSTOPS. Empty means the
    // default stops that Width works out.
    std::vector<int16_t> tabs;
    HFONT font = 0;
    // The window that gets the notifications and is asked for colours: the parent given at
    // creation.
    HWND target = 0;
    bool focus = false;
    // True from a button press until its release or the loss of focus, while mouse moves extend
    // the selection.
    bool tracking = false;
    bool inCombo = false;
    // One level of undo: the text and selection before the last change.
    bool canUndo = false;
    std::string undoText;
    int undoAnchor = 0, undoCaret = 0;
};

// Maps a window to its state. The table is made on first use and never deleted, so it does not
// depend on the order in which static objects are built or destroyed.
StateTable<Edit>& Edits() {
    static auto* t = new StateTable<Edit>;
    return *t;
}

DWORD EStyle(HWND hwnd) { return Style(hwnd); }
bool Multiline(HWND hwnd) { return (EStyle(hwnd) & ES_MULTILINE) != 0; }
bool ReadOnly(HWND hwnd) { return (EStyle(hwnd) & ES_READONLY) != 0; }
// Decides both how Paint shows the text and whether Copy and Cut may hand it out. ES_PASSWORD on a
// multi-line control is ignored.
bool Password(HWND hwnd, const Edit& e) {
    return !Multiline(hwnd) && (EStyle(hwnd) & ES_PASSWORD) && e.password;
}

int Len(const Edit& e) { return int(e.text.size()); }
int SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
int SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

// The rectangle that wrapping, scrolling, hit testing and drawing share. Once EM_SETRECT has set
// one it is returned unchanged, whatever size the window takes later; otherwise it follows the
// client area.
RECT FormatRect(HWND hwnd, const Edit& e) {
    if (e.formatSet) return e.format;
    RECT rc;
    GetClientRect(hwnd, &rc);
    // One pixel stays free at each side. A client area of 2 pixels or less is taken whole, since
    // the inset would leave no width: 2 would become 1 to 1.
    if (rc.right > 2) {
        rc.left = 1;
        rc.right = int16_t(rc.right - 1);
    }
    return rc;
}

int LineHeight(const Edit& e) { return FontMetrics(e.font).tmHeight; }

// Measures n bytes as if s stood at the left edge of a line. Callers must pass a run from the
// start of its line, because the width of a tab depends on where the tab begins.
int Width(const Edit& e, const char* s, int n) {
    if (n <= 0) return 0;
    if (e.tabs.empty() && !std::memchr(s, '\t', size_t(n))) return TextWidth(e.font, s, n);
    // Tabs stand every eight average widths unless set.
    int avg = FontMetrics(e.font).tmAveCharWidth, x = 0, from = 0;
    // i runs up to and including n so that the piece after the last tab is added too. Each piece
    // between tabs is measured by itself, then x jumps to the next stop.
    for (int i = 0; i <= n; ++i) {
        if (i < n && s[i] != '\t') continue;
        x += TextWidth(e.font, s + from, i - from);
        if (i < n) {
            int next = 0;
            // Takes the first stop beyond x, which relies on the stops being in ascending order. A
            // stop equal to x does not count, so a tab moves on by at least one pixel.
            for (int16_t t : e.tabs)
                if (t > x) {
                    next = t;
                    break;
                }
            // Used without set stops and also past the last of them. With an average width of 6
            // the stops are 48 apart: x = 50 goes to (50 / 48 + 1) * 48 = 96, and x = 48 goes to
            // 96 as well.
            if (!next) next = (x / (avg * 8) + 1) * avg * 8;
            x = next;
        }
        from = i + 1;
    }
    return x;
}

// Lines: hard breaks at CR LF; a multi-line control that does not scroll
// sideways also wraps after the last blank that fits.
void Reflow(HWND hwnd, Edit& e) {
    // Rebuilds the whole table from the text. topLine, xOffset and the selection are left alone,
    // so a caller that moved the caret runs ShowCaretPos afterwards.
    e.lines.clear();
    // ES_AUTOHSCROLL turns wrapping off because such a control scrolls sideways to reach long
    // lines.
    bool wrap = Multiline(hwnd) && !(EStyle(hwnd) & ES_AUTOHSCROLL);
    RECT fr = FormatRect(hwnd, e);
    int width = fr.right - fr.left;
    int n = Len(e);
    const char* s = e.text.c_str();
    int start = 0;
    for (;;) {
        // Finds the end of the paragraph. Only a CR directly followed by LF ends it; a CR or LF
        // alone stays in the line as an ordinary character. A single-line control takes the whole
        // text as one line.
        int hardEnd = start;
        if (Multiline(hwnd)) {
            while (hardEnd < n &&
                   !(s[hardEnd] == '\r' && hardEnd + 1 < n && s[hardEnd + 1] == '\n'))
                ++hardEnd;
        } else {
            hardEnd = n;
        }
        int pos = start;
        while (wrap && width > 0 && pos < hardEnd) {
            // The longest run that fits, cut after a blank when there is one.
            int fit = pos;
            // Measures from pos each time rather than adding up single characters, so that tabs
            // inside the run count with their real width.
            while (fit < hardEnd && Width(e, s + pos, fit + 1 - pos) <= width)
                ++fit;
            if (fit >= hardEnd) break; // the rest fits
            // Not even one character fits, so one is taken anyway; without this pos would not
            // advance and the loop would not end.
            if (fit == pos) fit = pos + 1;
            // Stands when the run holds no blank: a word wider than the control is broken where it
            // stops fitting. Otherwise, with room for 8 equal characters, "hello world" fits up to
            // "hello wo", the blank is found at offset 5, cut becomes 6, and the lines are "hello
            // " and "world".
            int cut = fit;
            for (int k = fit; k > pos; --k)
                if (s[k - 1] == ' ' || s[k - 1] == '\t') {
                    cut = k;
                    break;
                }
            e.lines.push_back({pos, cut - pos, 0});
            pos = cut;
        }
        bool crlf = hardEnd < n;
        // The last piece of the paragraph, which may be empty. A text that ends in CR LF therefore
        // gets one more, empty line after it, where the caret can stand.
        e.lines.push_back({pos, hardEnd - pos, crlf ? 2 : 0});
        if (!crlf) break;
        start = hardEnd + 2;
    }
}

int LineOf(const Edit& e, int pos) {
    for (size_t i = 0; i < e.lines.size(); ++i) {
        const Line& l = e.lines[i];
        if (pos < l.start + l.length + l.end || i + 1 == e.lines.size()) return int(i);
        // The position just after a wrap belongs to the next line.
    }
    return 0;
}

// Counts the lines that fit whole. It never gives less than 1, so scrolling and paging still move
// in a very low control.
int VisibleLines(HWND hwnd, const Edit& e) {
    RECT fr = FormatRect(hwnd, e);
    return std::max(1, (fr.bottom - fr.top) / std::max(1, LineHeight(e)));
}

void Invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Scrolls so that the caret shows.
void ShowCaretPos(HWND hwnd, Edit& e) {
    if (Multiline(hwnd)) {
        int line = LineOf(e, e.caret);
        int visible = VisibleLines(hwnd, e);
        int top = e.topLine;
        if (line < top) top = line;
        if (line >= top + visible) top = line - visible + 1;
        if (top != e.topLine) {
            e.topLine = top;
            if (EStyle(hwnd) & WS_VSCROLL) {
                SetScrollRange(hwnd, SB_VERT, 0, std::max(0, int(e.lines.size()) - 1), FALSE);
                SetScrollPos(hwnd, SB_VERT, top, TRUE);
            }
            Invalidate(hwnd);
        }
    }
    // A wrapping control needs no sideways scrolling, since its lines were cut to the width.
    if (!Multiline(hwnd) || (EStyle(hwnd) & ES_AUTOHSCROLL)) {
        const Line& l = e.lines[size_t(LineOf(e, e.caret))];
        int x = Width(e, e.text.c_str() + l.start, e.caret - l.start);
        RECT fr = FormatRect(hwnd, e);
        int width = fr.right - fr.left;
        int off = e.xOffset;
        // Jumps a third of the width beyond the caret, so that moving on does not scroll at every
        // character. With a width of 90 and off = 150, a caret at x = 100 gives 70; with off = 0
        // the line below gives 100 - 90 + 30 = 40.
        if (x < off) off = std::max(0, x - width / 3);
        if (x > off + width) off = x - width + width / 3;
        if (off != e.xOffset) {
            e.xOffset = off;
            Invalidate(hwnd);
        }
    }
}

// The way keys, mouse and EM_SETSEL move the selection. Callers may pass values out of range, such
// as -1 from the Left key at the start, since both ends are clamped here. Nothing is redrawn when
// neither end changes.
void SetSelection(HWND hwnd, Edit& e, int anchor, int caret) {
    anchor = std::clamp(anchor, 0, Len(e));
    caret = std::clamp(caret, 0, Len(e));
    // Never between the CR and the LF of a line end.
    auto fix = [&](int p) {
        if (p > 0 && p < Len(e) && e.text[size_t(p - 1)] == '\r' && e.text[size_t(p)] == '\n')
            return p - 1;
        return p;
    };
    anchor = fix(anchor);
    caret = fix(caret);
    if (anchor == e.anchor && caret == e.caret) return;
    e.anchor = anchor;
    e.caret = caret;
    ShowCaretPos(hwnd, e);
    Invalidate(hwnd);
}

// The owner may destroy the window while it handles EN_UPDATE, so the window is tested before
// EN_CHANGE. Callers use this as their last step, when text, lines and selection already agree and
// the owner may read them.
void Changed(HWND hwnd, Edit& e) {
    Notify(hwnd, e.target, EN_UPDATE);
    if (IsWindow(hwnd)) Notify(hwnd, e.target, EN_CHANGE);
}

// Must run before the text or the selection is altered. It overwrites the previous copy, which
// gives undo its single level.
void SaveUndo(Edit& e) {
    e.canUndo = true;
    e.undoText = e.text;
    e.undoAnchor = e.anchor;
    e.undoCaret = e.caret;
}

// What may be inserted: single-line controls end at a line break; case
// styles apply.
std::string Filtered(HWND hwnd, const char* s) {
    // A null pointer counts as an empty text, so EM_REPLACESEL with null deletes the selection.
    std::string in = s ? s : "";
    if (!Multiline(hwnd)) {
        size_t stop = in.find_first_of("\r\n");
        if (stop != std::string::npos) in.resize(stop);
    }
    DWORD style = EStyle(hwnd);
    for (char& c : in) {
        if (style & ES_UPPERCASE) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (style & ES_LOWERCASE) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return in;
}

// Replaces the selection; false when nothing changed.
bool Replace(HWND hwnd, Edit& e, std::string with, bool undoable = true) {
    // The common path of typing, pasting, cutting and deleting. It does not look at ES_READONLY:
    // callers acting for the user test that first, while EM_REPLACESEL goes through in a read-only
    // control.
    int a = SelStart(e), b = SelEnd(e);
    // The selection is about to go, so its length counts as free: with a limit of 10, a text of 8
    // and 3 selected, 10 - (8 - 3) = 5 characters fit. room is negative when the text already
    // exceeds the limit.
    int room = e.limit - (Len(e) - (b - a));
    bool cut = false;
    if (room < int(with.size())) {
        with.resize(size_t(std::max(0, room)));
        // A line end is not split.
        if (!with.empty() && with.back() == '\r') with.pop_back();
        cut = true;
    }
    // Nothing to delete and nothing to insert, so undo, the modify flag and EN_CHANGE stay
    // untouched. EN_MAXTEXT still goes out when the limit was the reason.
    if (a == b && with.empty()) {
        if (cut) Notify(hwnd, e.target, EN_MAXTEXT);
        return false;
    }
    if (undoable) SaveUndo(e);
    e.text.replace(size_t(a), size_t(b - a), with);
    e.anchor = e.caret = a + int(with.size());
    e.modified = true;
    // Lines first: ShowCaretPos looks up the caret in them, and the old ones no longer match the
    // text.
    Reflow(hwnd, e);
    ShowCaretPos(hwnd, e);
    Invalidate(hwnd);
    if (cut) Notify(hwnd, e.target, EN_MAXTEXT);
    // The owner may have destroyed the window while handling EN_MAXTEXT.
    if (IsWindow(hwnd)) Changed(hwnd, e);
    return true;
}

// Starts afresh: selection at the start, not modified, nothing to undo. Unlike Replace it sends no
// notification itself; WM_SETTEXT does that once the default handling is done.
void SetText(HWND hwnd, Edit& e, const char* s) {
    e.text = s ? s : "";
    e.anchor = e.caret = 0;
    e.modified = false;
    e.canUndo = false;
    e.topLine = 0;
    e.xOffset = 0;
    Reflow(hwnd, e);
    Invalidate(hwnd);
}

std::string Selected(const Edit& e) {
    return e.text.substr(size_t(SelStart(e)), size_t(SelEnd(e) - SelStart(e)));
}

void Copy(HWND hwnd, Edit& e) {
    if (Password(hwnd, e) || SelStart(e) == SelEnd(e)) return;
    std::string s = Selected(e);
    // One byte more for the NUL that ends CF_TEXT data. The block is movable because the clipboard
    // takes it by handle.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(s.size() + 1));
    if (!h) return;
    if (char* p = static_cast<char*>(GlobalLock(h))) {
        std::memcpy(p, s.c_str(), s.size() + 1);
        GlobalUnlock(h);
    }
    if (!OpenClipboard(hwnd)) {
        // The block is still the control's own here. After a successful SetClipboardData it
        // belongs to the clipboard and must not be freed.
        GlobalFree(h);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
    CloseClipboard();
}

void Paste(HWND hwnd, Edit& e) {
    if (ReadOnly(hwnd) || !OpenClipboard(hwnd)) return;
    std::string s;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            // The text ends at its NUL or at the end of its block.
            DWORD size = GlobalSize(h);
            s.assign(p, strnlen(p, size));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    // Runs with the clipboard closed again, since Replace sends notifications and the owner's
    // handler may want to open it.
    Replace(hwnd, e, Filtered(hwnd, s.c_str()));
}

// A password is never handed out: cutting it does nothing, as copying.
void Cut(HWND hwnd, Edit& e) {
    if (ReadOnly(hwnd) || Password(hwnd, e)) return;
    Copy(hwnd, e);
    Replace(hwnd, e, "");
}

void Clear(HWND hwnd, Edit& e) {
    if (ReadOnly(hwnd) || SelStart(e) == SelEnd(e)) return;
    Replace(hwnd, e, "");
}

// Skips blanks to the left and then the word before them: in "ab  cd" it goes from 4 to 0. Line
// ends count as blanks, so it crosses lines.
int WordLeft(const Edit& e, int p) {
    while (p > 0 && std::isspace(static_cast<unsigned char>(e.text[size_t(p - 1)])))
        --p;
    while (p > 0 && !std::isspace(static_cast<unsigned char>(e.text[size_t(p - 1)])))
        --p;
    return p;
}

// The counterpart to the right, which stops at the start of the next word: in "ab  cd" it goes
// from 0 over the word to 2 and over the blanks to 4.
int WordRight(const Edit& e, int p) {
    int n = Len(e);
    while (p < n && !std::isspace(static_cast<unsigned char>(e.text[size_t(p)])))
        ++p;
    while (p < n && std::isspace(static_cast<unsigned char>(e.text[size_t(p)])))
        ++p;
    return p;
}

// The character position nearest to a point of the client area.
int PosAt(HWND hwnd, const Edit& e, int x, int y) {
    RECT fr = FormatRect(hwnd, e);
    int line = 0;
    if (Multiline(hwnd)) {
        // A point far enough above the rectangle gives a line before topLine, so dragging the
        // mouse out scrolls through SetSelection: with a height of 16, 20 pixels above gives
        // topLine - 1.
        line = e.topLine + (y - fr.top) / std::max(1, LineHeight(e));
        line = std::clamp(line, 0, int(e.lines.size()) - 1);
    }
    const Line& l = e.lines[size_t(line)];
    int want = x - fr.left + e.xOffset;
    int best = l.start;
    for (int k = 0; k <= l.length; ++k) {
        int w = Width(e, e.text.c_str() + l.start, k);
        if (w > want) {
            int prev = Width(e, e.text.c_str() + l.start, k - 1);
            // The nearer edge of the character wins, and a tie goes to the right one. Between
            // edges 10 and 20, 14 gives the left edge and 15 the right.
            best = l.start + (want - prev < w - want ? k - 1 : k);
            return best;
        }
        best = l.start + k;
    }
    return best;
}

void Paint(HWND hwnd, Edit& e, HDC hdc) {
    HBRUSH bg = CtlColor(hwnd, e.target, hdc, CTLCOLOR_EDIT);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, bg);
    HGDIOBJ oldFont = e.font ? SelectObject(hdc, e.font) : 0;
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    // Read after CtlColor and the disabled case had their chance to set it, so that drawing goes
    // on in the same colour after a highlighted piece.
    COLORREF textColour = GetTextColor(hdc);
    RECT fr = FormatRect(hwnd, e);
    int h = LineHeight(e);
    bool showSel = (e.focus || (EStyle(hwnd) & ES_NOHIDESEL)) && SelStart(e) != SelEnd(e);
    int first = Multiline(hwnd) ? e.topLine : 0;
    for (int i = first; i < int(e.lines.size()); ++i) {
        int y = fr.top + (i - first) * h;
        if (y >= fr.bottom) break;
        const Line& l = e.lines[size_t(i)];
        // One mask character for each real one, so that offsets into the shown text match offsets
        // into e.text in the selection code below.
        std::string shown = Password(hwnd, e) ? std::string(size_t(l.length), e.password)
                                              : e.text.substr(size_t(l.start), size_t(l.length));
        int x = fr.left - e.xOffset;
        if (!Multiline(hwnd) || (EStyle(hwnd) & (ES_CENTER | ES_RIGHT))) {
            int w = Width(e, shown.c_str(), int(shown.size()));
            if (EStyle(hwnd) & ES_CENTER) x = fr.left + (fr.right - fr.left - w) / 2;
            if (EStyle(hwnd) & ES_RIGHT) x = fr.right - w;
        }
        TabbedTextOut(hdc, x, y, shown.c_str(), int(shown.size()), int(e.tabs.size()),
                      e.tabs.empty() ? nullptr : e.tabs.data(), x);
        if (showSel) {
            // The part of the selection on this line. For a line from 12 to 20 and a selection
            // from 5 to 15 it is 12 to 15; on a line outside the selection a is not below b.
            int a = std::max(SelStart(e), l.start), b = std::min(SelEnd(e), l.start + l.length);
            if (a < b) {
                RECT sel{int16_t(x + Width(e, shown.c_str(), a - l.start)), int16_t(y),
                         int16_t(x + Width(e, shown.c_str(), b - l.start)), int16_t(y + h)};
                // A system colour index plus one stands for its brush. The selected piece is drawn
                // a second time over this background, on top of the line already drawn.
                FillRect(hdc, &sel, HBRUSH(COLOR_HIGHLIGHT + 1));
                SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                TextOut(hdc, sel.left, y, shown.c_str() + (a - l.start), b - a);
                SetTextColor(hdc, textColour);
            }
        }
    }
    if (oldFont) SelectObject(hdc, oldFont);
}

// Handles characters as WM_CHAR brings them; Key handles the keys that give none. Apart from
// backspace, Enter and Tab, codes below the blank are dropped.
void Type(HWND hwnd, Edit& e, char c) {
    if (ReadOnly(hwnd)) return;
    auto u = static_cast<unsigned char>(c);
    if (c == '\b') {
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret == 0) return;
            int from = e.caret - 1;
            if (from > 0 && e.text[size_t(from)] == '\n' && e.text[size_t(from - 1)] == '\r')
                --from;
            // Selects the character before the caret, or the whole CR LF, and lets Replace delete
            // it. "ab\r\n" with the caret at 4 selects 2 to 4. SaveUndo records this selection, so
            // undo brings the characters back selected.
            e.anchor = from;
        }
        Replace(hwnd, e, "");
        return;
    }
    if (c == '\r' || c == '\n') {
        if (Multiline(hwnd)) Replace(hwnd, e, "\r\n");
        return;
    }
    if (c == '\t') {
        if (Multiline(hwnd)) Replace(hwnd, e, "\t");
        return;
    }
    if (u < ' ') return;
    Replace(hwnd, e, Filtered(hwnd, std::string(1, c).c_str()));
}

void Key(HWND hwnd, Edit& e, WPARAM vk) {
    bool shift = ShiftDown(), ctrl = ControlDown();
    int p = e.caret;
    int line = LineOf(e, p);
    const Line& l = e.lines[size_t(line)];
    switch (vk) {
    case VK_LEFT:
        // Without Shift, Left first collapses a selection to its start instead of moving. Without
        // a selection p - 1 may be -1, which SetSelection clamps.
        p = ctrl ? WordLeft(e, p) : (!shift && SelStart(e) != SelEnd(e)) ? SelStart(e) : p - 1;
        if (p > 0 && p < Len(e) && e.text[size_t(p)] == '\n') --p;
        break;
    case VK_RIGHT:
        p = ctrl ? WordRight(e, p) : (!shift && SelStart(e) != SelEnd(e)) ? SelEnd(e) : p + 1;
        // Steps over the LF as well. Otherwise SetSelection would move the position back before
        // the CR, and the caret could not pass a line end.
        if (p < Len(e) && p > 0 && e.text[size_t(p - 1)] == '\r') ++p;
        break;
    case VK_HOME:
        p = ctrl ? 0 : l.start;
        break;
    case VK_END:
        p = ctrl ? Len(e) : l.start + l.length;
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!Multiline(hwnd)) {
            // A single-line control in a combo box lets its box use these keys.
            if (e.inCombo) SendMessage(e.target, CBP_EDITKEY, vk, 0);
            return;
        }
        // A page is one line less than what is visible, so one line of the old page stays in view.
        int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : std::max(1, VisibleLines(hwnd, e) - 1);
        int to = (vk == VK_UP || vk == VK_PRIOR) ? line - step : line + step;
        to = std::clamp(to, 0, int(e.lines.size()) - 1);
        int col = p - l.start;
        const Line& t = e.lines[size_t(to)];
        // Keeps the column, counted in characters, as far as the target line reaches: column 10 on
        // a line of 4 characters gives column 4.
        p = t.start + std::min(col, t.length);
        break;
    }
    case VK_DELETE:
        if (ReadOnly(hwnd)) return;
        if (shift) {
            Cut(hwnd, e);
            return;
        }
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret >= Len(e)) return;
            int to = e.caret + 1;
            if (e.text[size_t(e.caret)] == '\r' && to < Len(e) && e.text[size_t(to)] == '\n') ++to;
            // Moves the anchor past the character to delete and leaves the caret, so Replace sees
            // an ordinary selection.
            e.anchor = to;
        }
        Replace(hwnd, e, "");
        return;
    case VK_INSERT:
        if (ctrl) Copy(hwnd, e);
        if (shift) Paste(hwnd, e);
        return;
    case VK_F4:
    case VK_RETURN:
    case VK_ESCAPE:
        if (e.inCombo) SendMessage(e.target, CBP_EDITKEY, vk, 0);
        return;
    default:
        return;
    }
    // With Shift the anchor stays and the selection grows or shrinks; without it both ends meet at
    // p.
    SetSelection(hwnd, e, shift ? e.anchor : p, p);
}

LRESULT GetLine(HWND hwnd, Edit& e, int line, char* buf) {
    if (!buf) return 0;
    // The caller puts the size of the buffer into its first word, which must be read before the
    // text overwrites it. No NUL is written; the return value tells the length.
    WORD room;
    std::memcpy(&room, buf, sizeof room);
    if (!Multiline(hwnd)) line = 0;
    if (line < 0 || line >= int(e.lines.size())) return 0;
    const Line& l = e.lines[size_t(line)];
    int n = std::min<int>(l.length, room);
    std::memcpy(buf, e.text.c_str() + l.start, size_t(n));
    return n;
}

// The text as WM_GETTEXT gives it: with EM_FMTLINES, wraps show as CR CR LF.
std::string Formatted(HWND hwnd, const Edit& e) {
    if (!e.fmtLines || !Multiline(hwnd)) return e.text;
    std::string out;
    for (const Line& l : e.lines) {
        out += e.text.substr(size_t(l.start), size_t(l.length));
        // Text "hello world" wrapped after the blank comes out as "hello \r\r\nworld", 14
        // characters instead of 11. The last line also has end 0 but gets no mark.
        if (l.end == 2)
            out += "\r\n";
        else if (&l != &e.lines.back())
            out += "\r\r\n";
    }
    return out;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto e = Edits().Make(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        e->target = cs->hwndParent;
        char cls[16];
        // Learns from the parent's class name whether this is the edit field of a combo box, which
        // then receives some of its keys and its loss of focus.
        e->inCombo = cs->hwndParent && GetClassName(cs->hwndParent, cls, sizeof cls) &&
                     lstrcmpi(cls, "COMBOBOX") == 0;
        e->text = cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        // The first Reflow, which gives lines the entry that later code counts on.
        Reflow(hwnd, *e);
        return r;
    }
    // Holds the state until this call returns. A notification may destroy the window, and
    // WM_NCDESTROY then drops the table's own reference while e is still in use.
    std::shared_ptr<Edit> keep = Edits().Find(hwnd);
    if (!keep) return DefWindowProc(hwnd, msg, wParam, lParam);
    Edit& e = *keep;
    switch (msg) {
    case WM_NCDESTROY:
        Edits().Drop(hwnd);
        break;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Enter and Escape close a combo box's list while it is down.
        if (e.inCombo && SendMessage(e.target, CB_GETDROPPEDSTATE, 0, 0)) code |= DLGC_WANTMESSAGE;
        if (Multiline(hwnd)) {
            code |= DLGC_WANTALLKEYS;
            // Tab and Escape stay the dialog's; Enter too, without ES_WANTRETURN.
            if (const MSG* m = reinterpret_cast<const MSG*>(lParam)) {
                if (m->message == WM_KEYDOWN &&
                    (m->wParam == VK_TAB || m->wParam == VK_ESCAPE ||
                     (m->wParam == VK_RETURN && !(EStyle(hwnd) & ES_WANTRETURN))))
                    code &= ~LRESULT(DLGC_WANTALLKEYS);
            }
        }
        return code;
    }
    case WM_SETTEXT:
        SetText(hwnd, e, reinterpret_cast<const char*>(lParam));
        DefWindowProc(hwnd, msg, wParam, lParam);
        // The modify flag is already false here, so an owner that asks EM_GETMODIFY during
        // EN_CHANGE can tell this from the user's typing.
        if (IsWindow(hwnd)) Changed(hwnd, e);
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lParam);
        if (!buf || wParam == 0) return 0;
        std::string t = Formatted(hwnd, e);
        // wParam counts the NUL: a size of 5 copies 4 characters of "abcdef" and returns 4. The
        // test for 0 above keeps the subtraction from wrapping round.
        size_t n = std::min(t.size(), size_t(wParam - 1));
        std::memcpy(buf, t.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        // Goes through Formatted like WM_GETTEXT, so the length includes the marks of wrapped
        // lines when those are turned on.
        return LRESULT(Formatted(hwnd, e).size());

    case EM_GETSEL:
        return MAKELRESULT(SelStart(e), SelEnd(e));
    case EM_SETSEL: {
        int a = int16_t(LOWORD(lParam)), b = int16_t(HIWORD(lParam));
        // A start of -1 removes the selection and leaves the caret where it is. An end of -1 means
        // the end of the text, so 0 and -1 select everything.
        if (a == -1) {
            SetSelection(hwnd, e, e.caret, e.caret);
            return TRUE;
        }
        if (b < 0 || b > Len(e)) b = Len(e);
        if (a > Len(e)) a = Len(e);
        SetSelection(hwnd, e, a, b);
        return TRUE;
    }
    case EM_REPLACESEL:
        Replace(hwnd, e, Filtered(hwnd, reinterpret_cast<const char*>(lParam)));
        return 0;
    case EM_GETLINECOUNT:
        return Multiline(hwnd) ? LRESULT(e.lines.size()) : 1;
    case EM_GETLINE:
        return GetLine(hwnd, e, int16_t(wParam), reinterpret_cast<char*>(lParam));
    case EM_LINEINDEX: {
        int line = int16_t(wParam);
        if (line == -1) line = LineOf(e, e.caret);
        if (line < 0 || line >= int(e.lines.size())) return -1;
        return e.lines[size_t(line)].start;
    }
    case EM_LINELENGTH: {
        int at = int16_t(wParam);
        if (at == -1) {
            // What the lines of the selection hold besides the selection.
            if (SelStart(e) == SelEnd(e)) return e.lines[size_t(LineOf(e, e.caret))].length;
            const Line& first = e.lines[size_t(LineOf(e, SelStart(e)))];
            const Line& last = e.lines[size_t(LineOf(e, SelEnd(e)))];
            return (SelStart(e) - first.start) + (last.start + last.length - SelEnd(e));
        }
        if (at < 0) return 0;
        return e.lines[size_t(LineOf(e, std::min(at, Len(e))))].length;
    }
    case EM_LINEFROMCHAR: {
        int at = int16_t(wParam);
        return LineOf(e, at < 0 ? SelStart(e) : std::min(at, Len(e)));
    }
    case EM_GETFIRSTVISIBLELINE:
        return Multiline(hwnd) ? e.topLine : 0;
    case EM_LINESCROLL: {
        if (!Multiline(hwnd)) return FALSE;
        int lines = int16_t(LOWORD(lParam));
        int top = std::clamp(e.topLine + lines, 0, std::max(0, int(e.lines.size()) - 1));
        if (top != e.topLine) {
            e.topLine = top;
            Invalidate(hwnd);
        }
        int chars = int16_t(HIWORD(lParam));
        // The high word counts characters, turned into pixels by the average width. Wrapping
        // controls ignore it.
        if (chars && (EStyle(hwnd) & ES_AUTOHSCROLL)) {
            e.xOffset = std::max(0, e.xOffset + chars * FontMetrics(e.font).tmAveCharWidth);
            Invalidate(hwnd);
        }
        return TRUE;
    }
    case EM_LIMITTEXT: {
        int n = int(WORD(wParam));
        // Text already longer than the new limit is kept; Replace just finds no room to add to it.
        e.limit = n == 0 ? kMaxLimit : n;
        return 0;
    }
    case EM_GETMODIFY:
        return e.modified;
    case EM_SETMODIFY:
        e.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD s = EStyle(hwnd);
        // The state lives in the style bits, where ReadOnly looks it up for each action.
        SetWindowLong(hwnd, GWL_STYLE,
                      LONG_PTR(wParam ? s | ES_READONLY : s & ~DWORD(ES_READONLY)));
        Invalidate(hwnd);
        return TRUE;
    }
    case EM_CANUNDO:
        return e.canUndo;
    case EM_UNDO:
    case WM_UNDO: {
        if (!e.canUndo) return FALSE;
        // Swaps current and saved state, selection included, so the current one must be set aside
        // first. canUndo stays true.
        std::string text = e.text;
        int a = e.anchor, c = e.caret;
        e.text = e.undoText;
        e.anchor = e.undoAnchor;
        e.caret = e.undoCaret;
        e.undoText = text; // undoing again redoes
        e.undoAnchor = a;
        e.undoCaret = c;
        e.modified = true;
        Reflow(hwnd, e);
        ShowCaretPos(hwnd, e);
        Invalidate(hwnd);
        Changed(hwnd, e);
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
        e.canUndo = false;
        return 0;
    case EM_SETPASSWORDCHAR:
        e.password = char(wParam);
        Invalidate(hwnd);
        return 0;
    case EM_GETPASSWORDCHAR:
        return BYTE(e.password);
    case EM_FMTLINES:
        e.fmtLines = wParam != 0;
        return e.fmtLines;
    case EM_SETTABSTOPS: {
        if (!Multiline(hwnd)) return FALSE;
        e.tabs.clear();
        const auto* in = reinterpret_cast<const int16_t*>(lParam);
        if (wParam > 0 && !in) return FALSE;
        int base = FontMetrics(e.font).tmAveCharWidth;
        for (WPARAM k = 0; k < wParam; ++k)
            e.tabs.push_back(int16_t(in[k] * base / 4));
        Reflow(hwnd, e);
        Invalidate(hwnd);
        return TRUE;
    }
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, e);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (!Multiline(hwnd) || !lParam) return 0;
        e.format = *reinterpret_cast<const RECT*>(lParam);
        e.formatSet = true;
        // The width may differ, so the lines wrap anew in both cases; EM_SETRECTNP only leaves out
        // the repaint.
        Reflow(hwnd, e);
        if (msg == EM_SETRECT) Invalidate(hwnd);
        return 0;

    case WM_CUT:
        Cut(hwnd, e);
        return 0;
    case WM_COPY:
        Copy(hwnd, e);
        return 0;
    case WM_PASTE:
        Paste(hwnd, e);
        return 0;
    case WM_CLEAR:
        Clear(hwnd, e);
        return 0;

    case WM_CHAR:
        Type(hwnd, e, char(wParam));
        return 0;
    case WM_KEYDOWN:
        Key(hwnd, e, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down opens a combo box's list.
        if (e.inCombo && (wParam == VK_DOWN || wParam == VK_UP)) {
            // F4 stands for the request to the combo box, whether Up or Down was pressed.
            SendMessage(e.target, CBP_EDITKEY, VK_F4, 0);
            return 0;
        }
        break;

    case WM_SETFOCUS:
        e.focus = true;
        Invalidate(hwnd);
        Notify(hwnd, e.target, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // wParam is the window that gets the focus. The combo box hears of it before EN_KILLFOCUS
        // goes out.
        if (e.inCombo) SendMessage(e.target, CBP_FOCUSTO, wParam, 0);
        e.focus = false;
        if (e.tracking) {
            e.tracking = false;
            ReleaseCapture();
        }
        Invalidate(hwnd);
        Notify(hwnd, e.target, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Taking the focus sends notifications, and their handlers may have destroyed the window.
        if (!Edits().Find(hwnd)) return 0;
        int p = PosAt(hwnd, e, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
        // Shift keeps the old anchor and so extends the selection to the click.
        SetSelection(hwnd, e, (wParam & MK_SHIFT) ? e.anchor : p, p);
        e.tracking = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e.tracking)
            SetSelection(hwnd, e, e.anchor,
                         PosAt(hwnd, e, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))));
        return 0;
    case WM_LBUTTONUP:
        if (e.tracking) {
            e.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        // Grows from the click in both directions up to blanks: in "ab cd" a position of 4 selects
        // 3 to 5.
        int p = PosAt(hwnd, e, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
        int a = p, b = p;
        while (a > 0 && !std::isspace(static_cast<unsigned char>(e.text[size_t(a - 1)])))
            --a;
        while (b < Len(e) && !std::isspace(static_cast<unsigned char>(e.text[size_t(b)])))
            ++b;
        SetSelection(hwnd, e, a, b);
        return 0;
    }
    case WM_VSCROLL: {
        if (!Multiline(hwnd)) return 0;
        int top = e.topLine, page = std::max(1, VisibleLines(hwnd, e) - 1);
        switch (wParam) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= page;
            break;
        case SB_PAGEDOWN:
            top += page;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = int(e.lines.size()) - 1;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = int16_t(LOWORD(lParam));
            break;
        default:
            return 0;
        }
        top = std::clamp(top, 0, std::max(0, int(e.lines.size()) - 1));
        // EN_VSCROLL goes out only when the view moved, so scrolling on at either end stays
        // silent.
        if (top != e.topLine) {
            e.topLine = top;
            if (EStyle(hwnd) & WS_VSCROLL) SetScrollPos(hwnd, SB_VERT, top, TRUE);
            Invalidate(hwnd);
            Notify(hwnd, e.target, EN_VSCROLL);
        }
        return 0;
    }
    case WM_SETFONT:
        // The control borrows the font; nothing here deletes it. New widths move the wraps, hence
        // Reflow.
        e.font = HFONT(wParam);
        Reflow(hwnd, e);
        if (LOWORD(lParam)) Invalidate(hwnd);
        return 0;
    case WM_GETFONT:
        return e.font;
    case WM_SIZE:
        Reflow(hwnd, e);
        break;
    case WM_ENABLE:
        Invalidate(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills it
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) Paint(hwnd, e, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK, on which selecting a word
    // depends.
    RegisterSystemClass("EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, LoadCursor(0, IDC_IBEAM), 0);
}

const SystemClass editClass(Register);

} // namespace

} // namespace win16::controls
