// Edit controls: typing through injected keys, selections, the text limit,
// read-only controls, lines of multi-line controls and their wrapping,
// undo, the clipboard and the notifications.
#include <gtest/gtest.h>

#include <cstring>

#include "ctltest.h"

using ctltest::Control;
using ctltest::R;
using ctltest::Text;

namespace {

// Drives EDIT controls with injected keys and window messages, then compares their text, selection
// and recorded notifications with the values expected. Edit creates a control, gives it the focus
// and empties the command record, so codes read afterwards stem from the test's own steps.
// Injected keys go to the focused control, which is the one created last unless SetFocus moves it.
// Controls share one identifier, so a test with two of them tells their notifications apart by the
// sending window.
constexpr WORD kId = 31;

// The record is cleared after the focus is set, because taking the focus sends EN_SETFOCUS, and
// EN_KILLFOCUS from an earlier edit control. Clearing first would leave those codes in front of
// the ones a test compares.
HWND Edit(HWND parent, DWORD style, const char* text = "", int w = 200, int h = 24) {
    HWND e = Control(parent, "EDIT", text, style, 10, 10, w, h, kId);
    SetFocus(e);
    R().commands.clear();
    return e;
}

// EM_GETSEL packs the start into the low word and the end into the high word. Equal numbers mean a
// bare caret.
std::pair<int, int> Sel(HWND e) {
    LRESULT r = SendMessage(e, EM_GETSEL, 0, 0);
    return {LOWORD(r), HIWORD(r)};
}

void Type(const std::string& s) {
    win16test::TypeText(s);
    win16test::Pump();
}

// The keys are pressed in list order and handled together by one pump. A modifier therefore has to
// go down before the call and come up after it.
void Keys(std::initializer_list<int> vks) {
    for (int vk : vks)
        win16test::PressKey(vk);
    win16test::Pump();
}

// EM_GETLINE reads the room from the first word of the buffer it then fills, and it adds no
// terminating zero. The string is therefore built from the returned count. The room must not
// exceed the 82 bytes of the buffer.
std::string Line(HWND e, int line, WORD room = 80) {
    char buf[82];
    std::memcpy(buf, &room, sizeof room);
    LRESULT n = SendMessage(e, EM_GETLINE, WPARAM(line), LPARAM(buf));
    return std::string(buf, size_t(n));
}

} // namespace

TEST(Edit, TypingInsertsAtTheCaretAndNotifiesEachChange) {
    HWND e = Edit(ctltest::Parent(), WS_BORDER | ES_AUTOHSCROLL);
    Type("Hello");
    EXPECT_EQ(Text(e), "Hello");
    EXPECT_EQ(Sel(e), std::make_pair(5, 5));
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    std::vector<int> five;
    // Each accepted character sends EN_UPDATE before EN_CHANGE, so five letters give ten codes in
    // strict alternation.
    for (int i = 0; i < 5; ++i) {
        five.push_back(EN_UPDATE);
        five.push_back(EN_CHANGE);
    }
    EXPECT_EQ(R().Codes(kId), five);

    // Home puts the caret at 0 and Right at 1, so the letter lands between "H" and "e".
    Keys({VK_HOME, VK_RIGHT});
    Type("a");
    EXPECT_EQ(Text(e), "Haello");
    Keys({VK_BACK, VK_BACK, VK_DELETE}); // the first backspace deletes "a", the second "H"
    EXPECT_EQ(Text(e), "llo");
    // Shift extends the selection, which typing replaces.
    win16test::KeyDown(VK_SHIFT);
    // Keys pumps before Shift is released, so End is handled as Shift+End. The caret stood at 0
    // after the backspaces, which makes the selection 0 to 3.
    Keys({VK_END});
    win16test::KeyUp(VK_SHIFT);
    EXPECT_EQ(Sel(e), std::make_pair(0, 3));
    Type("J");
    EXPECT_EQ(Text(e), "J");

    // Clearing the flag first lets the check after SetWindowText show that text set by the program
    // does not raise it again.
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    R().commands.clear();
    SetWindowText(e, "set");
    EXPECT_EQ(Text(e), "set");
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Sel(e), std::make_pair(0, 0));
    EXPECT_EQ(R().Codes(kId), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
}

TEST(Edit, SelectionsByMessage) {
    HWND e = Edit(ctltest::Parent(), 0, "abcdef");
    // The cases share one control and run in order. A start of -1 drops the selection and leaves
    // the caret where it was, so the last case expects the 3 set by the case before it. Swapped
    // ends are put in order, and an end of 99 is cut to the length 6.
    struct Case {
        int start, end;
        std::pair<int, int> sel;
    } cases[] = {
        {0, -1, {0, 6}}, {4, 2, {2, 4}}, {1, 99, {1, 6}}, {3, 3, {3, 3}}, {-1, 0, {3, 3}},
    };
    for (const Case& c : cases) {
        // The 16-bit message takes both positions packed in lParam, so -1 travels as the word
        // 0xFFFF.
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
        EXPECT_EQ(Sel(e), c.sel) << c.start << "," << c.end;
    }
    // Positions 1 to 4 cover "bcd". Two characters replace three, and the caret ends behind them
    // at 1 + 2 = 3.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 4));
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("XY"));
    EXPECT_EQ(Text(e), "aXYef");
    EXPECT_EQ(Sel(e), std::make_pair(3, 3));
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    // A single-line control takes a replacement up to its first line break.
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("1\r\n2"));
    EXPECT_EQ(Text(e), "aXY1ef");
}

TEST(Edit, TheLimitHoldsForTypingAndReplacingOnly) {
    HWND e = Edit(ctltest::Parent(), ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    Type("abcdefg");
    EXPECT_EQ(Text(e), "abcde");
    auto codes = R().Codes(kId);
    // Seven keys meet a limit of five: "f" and "g" are refused with EN_MAXTEXT each, and the five
    // accepted letters send EN_CHANGE.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 5);
    // The control is full, but replacing "b" frees one place. Of "123" just the "1" fits, which
    // gives "a1cde".
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 2));
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("123"));
    EXPECT_EQ(Text(e), "a1cde");
    SetWindowText(e, "longer than five");
    EXPECT_EQ(Text(e), "longer than five");
    // 0 lifts the limit as far as 16 bits go.
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    // The length lies above the default of 30000 and above the signed 16-bit maximum of 32767, yet
    // fits an unsigned word.
    std::string big(40000, 'x');
    // Emptied first, so that the length read back is that of the replacement alone.
    SetWindowText(e, "");
    SendMessage(e, EM_REPLACESEL, 0, LPARAM(big.c_str()));
    EXPECT_EQ(GetWindowTextLength(e), 40000);
    // By default 30000 characters.
    HWND d = Edit(ctltest::Parent(), ES_AUTOHSCROLL);
    SendMessage(d, EM_REPLACESEL, 0, LPARAM(big.c_str()));
    EXPECT_EQ(GetWindowTextLength(d), 30000);
}

TEST(Edit, ReadOnlyRefusesTheUserButNotTheProgram) {
    HWND e = Edit(ctltest::Parent(), 0, "fixed");
    EXPECT_TRUE(SendMessage(e, EM_SETREADONLY, TRUE, 0));
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
    Type("x");
    Keys({VK_BACK, VK_DELETE});
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "fixed");
    // Refused input must send nothing, since a parent would take EN_CHANGE for a real change.
    EXPECT_TRUE(R().Codes(kId).empty());
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 5));
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("!"));
    EXPECT_EQ(Text(e), "fixed!");
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
}

TEST(Edit, LinesOfAMultiLineControl) {
    HWND e = Edit(ctltest::Parent(), ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, "", 200, 80);
    // Each typed return is stored as two characters, CR and LF. The lines therefore start at 0, 5
    // + 2 = 7, 7 + 11 + 2 = 20 and 20 + 2 = 22.
    Type("first\rsecond line\r\rlast");
    EXPECT_EQ(Text(e), "first\r\nsecond line\r\n\r\nlast");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    struct Case {
        int line;
        LRESULT index;
        std::string text;
    } lines[] = {{0, 0, "first"}, {1, 7, "second line"}, {2, 20, ""}, {3, 22, "last"}};
    for (const Case& c : lines) {
        EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(c.line), 0), c.index) << c.line;
        // EM_LINELENGTH takes a character index, not a line number, and leaves the line end out of
        // its count.
        EXPECT_EQ(SendMessage(e, EM_LINELENGTH, WPARAM(c.index), 0), LRESULT(c.text.size()));
        EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, WPARAM(c.index), 0), c.line);
        EXPECT_EQ(Line(e, c.line), c.text);
    }
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 4, 0), -1);
    EXPECT_EQ(Line(e, 4), "");
    EXPECT_EQ(Line(e, 1, 3), "sec"); // as much as the buffer's first word allows
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(-1), 0), 22); // the caret's line
    // Moving up keeps the column as far as the line allows; Home and End
    // stay on the line.
    Keys({VK_UP});
    EXPECT_EQ(Sel(e), std::make_pair(20, 20));
    // The column comes from the caret's present place: Up from the empty line reaches column 0 at
    // index 7, and three steps right give 10. Had column 4 of the last line been remembered, the
    // result would be 14.
    Keys({VK_UP, VK_RIGHT, VK_RIGHT, VK_RIGHT});
    EXPECT_EQ(Sel(e), std::make_pair(10, 10));
    Keys({VK_END});
    EXPECT_EQ(Sel(e), std::make_pair(18, 18));
    // The caret never stands inside a line end.
    Keys({VK_RIGHT});
    EXPECT_EQ(Sel(e), std::make_pair(20, 20));
    // Backspace at 20 removes CR and LF together, so four lines become three.
    Keys({VK_BACK});
    EXPECT_EQ(Text(e), "first\r\nsecond line\r\nlast");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);

    // A single-line control is one line whatever it holds.
    HWND s = Edit(ctltest::Parent(), 0, "a\r\nb");
    EXPECT_EQ(SendMessage(s, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(s, EM_LINEINDEX, 0, 0), 0);
}

TEST(Edit, AMultiLineControlWrapsAtWordsToItsWidth) {
    const char* text = "the quick brown fox jumps over the lazy dog and runs far away";
    // Wrapping depends on ES_AUTOHSCROLL being absent: with that style the line would scroll
    // sideways instead.
    HWND e = Edit(ctltest::Parent(), ES_MULTILINE, text, 100, 200);
    LRESULT count = SendMessage(e, EM_GETLINECOUNT, 0, 0);
    ASSERT_GT(count, 2);
    RECT fr;
    // The formatting rectangle, not the client area, is the width that wrapped lines must fit.
    SendMessage(e, EM_GETRECT, 0, LPARAM(&fr));
    HDC dc = GetDC(e);
    std::string joined;
    for (int i = 0; i < count; ++i) {
        std::string l = Line(e, i);
        EXPECT_LE(LOWORD(GetTextExtent(dc, l.c_str(), int(l.size()))), fr.right - fr.left) << l;
        if (i + 1 < count) {
            EXPECT_EQ(l.back(), ' ') << "a wrap falls after a blank: " << l;
        }
        joined += l;
    }
    ReleaseDC(e, dc);
    // Joining the lines gives back the text exactly, so no character is lost or doubled at a wrap.
    EXPECT_EQ(joined, text);
    EXPECT_EQ(Text(e), text); // wraps are no line ends
    // With EM_FMTLINES on, a wrap shows in the text as CR CR LF, one fewer than there are lines.
    SendMessage(e, EM_FMTLINES, TRUE, 0);
    std::string soft = Text(e);
    size_t breaks = 0;
    for (size_t at = soft.find("\r\r\n"); at != std::string::npos; at = soft.find("\r\r\n", at + 1))
        ++breaks;
    EXPECT_EQ(breaks, size_t(count - 1));
}

TEST(Edit, UndoRestoresAndRedoes) {
    HWND e = Edit(ctltest::Parent(), 0, "base");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("new"));
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), "base");
    EXPECT_EQ(Sel(e), std::make_pair(0, 4));
    // There is one level of undo, and undoing is itself undoable, so the second request brings
    // "new" back.
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), "new");
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), "new");
}

TEST(Edit, CutCopyAndPasteGoThroughTheClipboard) {
    HWND parent = ctltest::Parent();
    HWND e = Edit(parent, ES_AUTOHSCROLL, "one two");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(4, 7));
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "one ");
    // The clipboard must be closed again before WM_PASTE, as the control cannot open it while it
    // is held here. The handle stays the clipboard's property, so it is unlocked but not freed.
    ASSERT_TRUE(OpenClipboard(parent));
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(h);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "two");
    GlobalUnlock(h);
    CloseClipboard();
    // Pasting at 0 leaves the caret at 3, so the Shift+Insert below puts its copy between "two"
    // and "one ".
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0));
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "twoone ");
    // Shift+Insert pastes too.
    win16test::KeyDown(VK_SHIFT);
    Keys({VK_INSERT});
    win16test::KeyUp(VK_SHIFT);
    EXPECT_EQ(Text(e), "twotwoone ");

    // A password is shown as stars and never copied.
    HWND p = Edit(parent, ES_PASSWORD | ES_AUTOHSCROLL, "secret");
    EXPECT_EQ(SendMessage(p, EM_GETPASSWORDCHAR, 0, 0), '*');
    // With everything selected a copy would have something to take. The clipboard still holding
    // "two" from the earlier cut shows that neither message wrote to it.
    SendMessage(p, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(p, WM_COPY, 0, 0);
    SendMessage(p, WM_CUT, 0, 0);
    EXPECT_EQ(Text(p), "secret");
    ASSERT_TRUE(OpenClipboard(parent));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "two");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
}

TEST(Edit, FocusCaseStylesAndTheDialogCode) {
    HWND parent = ctltest::Parent();
    HWND up = Edit(parent, ES_UPPERCASE | ES_AUTOHSCROLL);
    Type("MiXed");
    EXPECT_EQ(Text(up), "MIXED");
    HWND low = Edit(parent, ES_LOWERCASE | ES_AUTOHSCROLL);
    EXPECT_EQ(R().Codes(kId), std::vector<int>{}); // Edit() cleared the focus moves
    // The control losing the focus reports before the one gaining it.
    SetFocus(up);
    EXPECT_EQ(R().Codes(kId), (std::vector<int>{EN_KILLFOCUS, EN_SETFOCUS}));
    EXPECT_EQ(R().commands[0].from, low);
    EXPECT_EQ(R().commands[1].from, up);

    EXPECT_EQ(SendMessage(up, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    HWND multi = Edit(parent, ES_MULTILINE);
    // A dialog passes the message at hand in lParam to ask about that one key. Without
    // ES_WANTRETURN the control declines Enter, leaving it to the dialog, while it claims a
    // letter.
    MSG enter{multi, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    MSG letter{multi, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(SendMessage(multi, WM_GETDLGCODE, 0, LPARAM(&enter)) & DLGC_WANTALLKEYS);
    EXPECT_TRUE(SendMessage(multi, WM_GETDLGCODE, 0, LPARAM(&letter)) & DLGC_WANTALLKEYS);
    HWND wantReturn = Edit(parent, ES_MULTILINE | ES_WANTRETURN);
    enter.hwnd = wantReturn;
    EXPECT_TRUE(SendMessage(wantReturn, WM_GETDLGCODE, 0, LPARAM(&enter)) & DLGC_WANTALLKEYS);
}
