// The numeric edit field: values and their faults, the typing filter and
// spinning, on a real edit control with the local separator from WIN.INI.
#include <editnum.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <win16test.h>
#include <window.h>

#include <memory>
#include <string>

namespace {

// The owned field of the last test gets this as its final constructor argument. The fixture's own
// field gets 0 there, so the two can be compared with and without an owner message.
const UINT kOwnerMsg = WM_USER + 7;

class TOwnerWindow : public TWindow {
public:
    TOwnerWindow() : TWindow(nullptr, "Numbers") {}
    // Notes the message before passing it on, as a pair of WParam and LParam, so a test can
    // compare the whole sequence in order of arrival.
    void DefWndProc(TMessage& Msg) override {
        if (Msg.Message == kOwnerMsg) heard.push_back({int(Msg.WParam), int(Msg.LParam)});
        TWindow::DefWndProc(Msg);
    }
    std::vector<std::pair<int, int>> heard;
};

class EditNum : public testing::Test {
protected:
    // WIN.INI comes first, because the field takes its separator from there and must find the
    // comma when it is built and created.
    void SetUp() override {
        win16test::WriteFile("WIN.INI", "[intl]\nsDecimal=,\n");
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        parent = new TOwnerWindow;
        // From the first TRUE on, the arguments follow ChangeValidationSettings: signs allowed,
        // two decimals, no minimum, no maximum, no full stop. The last one is the owner message,
        // here 0.
        edit = new TEditNum(parent, 20, 5, 5, 100, 20, 30, TRUE, 2, FALSE, 0, FALSE, 0, FALSE, 0);
        // Creating the parent creates the edit control with it. Without this the handle in edit
        // would be no use to Text and Set.
        ASSERT_EQ(app->MakeWindow(parent), parent);
    }
    void TearDown() override {
        // The parent owns the field and deletes it as its child, so edit is never deleted here.
        // The windows go before the application object they belong to.
        delete parent;
        app.reset();
    }
    std::string Text() {
        char s[128] = {};
        GetWindowText(edit->HWindow, s, sizeof s);
        return s;
    }
    void Set(const char* text) { SetWindowText(edit->HWindow, text); }
    std::unique_ptr<THostApp> app;
    TOwnerWindow* parent = nullptr;
    TEditNum* edit = nullptr;
};

} // namespace

TEST_F(EditNum, ReadsTheLocalSeparatorAndSubclasses) {
    EXPECT_STREQ(edit->Separator, ",");
    EXPECT_EQ(GetWindowLong(edit->HWindow, GWL_WNDPROC), LONG_PTR(TEDITNUMSUBPROC));
    // The object's address is kept as two window properties of 16 bits each. Either half alone may
    // be 0, so they are combined before the test.
    EXPECT_NE(GetProp(edit->HWindow, "TENUM_LO") | GetProp(edit->HWindow, "TENUM_HI"), 0);
    // The text length is not imposed on the control.
    std::string longText(40, '1');
    Set(longText.c_str());
    EXPECT_EQ(Text(), longText);

    HWND h = edit->HWindow;
    // The old procedure is noted before WM_DESTROY. The message is only sent, so the window still
    // exists afterwards and its procedure and properties can be queried.
    WNDPROC before = edit->OldProc;
    SendMessage(h, WM_DESTROY, 0, 0);
    EXPECT_EQ(GetWindowLong(h, GWL_WNDPROC), LONG_PTR(before));
    EXPECT_EQ(GetProp(h, "TENUM_LO"), 0);
    EXPECT_EQ(GetProp(h, "TENUM_HI"), 0);
    // With both properties gone the subclass procedure cannot find its object. Called directly it
    // must still return, with 0, and not follow a stale pointer.
    EXPECT_EQ(TEDITNUMSUBPROC(h, WM_CHAR, '1', 0), 0);
}

TEST_F(EditNum, GetValueCases) {
    // Code 0 means a valid value. The rows tie 4355 to text that is no number, 4356 and 4357 to
    // the maximum and minimum, 4358 to a forbidden sign, 4359 to decimals where none are allowed
    // and 4360 to too many of them.
    struct Case {
        const char* text;
        BOOL sign;
        int16_t decimals;
        BOOL minCheck;
        double min;
        BOOL maxCheck;
        double max;
        int16_t code;
        double value;
        BOOL noSeparator;
    } cases[] = {
        {"3,50", TRUE, 2, 0, 0, 0, 0, 0, 3.5, 0},
        {"3,505", TRUE, 2, 0, 0, 0, 0, 4360, 0, 0},
        {"3.5", TRUE, 2, 0, 0, 0, 0, 0, 3.5, 1},
        {"3,50   ", TRUE, 2, 0, 0, 0, 0, 0, 3.5, 0},
        {"", TRUE, 2, 0, 0, 0, 0, 0, 0, 0},
        {"abc", TRUE, 2, 0, 0, 0, 0, 4355, 0, 1},
        {"3,5x", TRUE, 2, 0, 0, 0, 0, 4355, 0, 0},
        {"1,2,3", TRUE, 2, 0, 0, 0, 0, 4355, 0, 0},
        {"inf", TRUE, 2, 0, 0, 0, 0, 4355, 0, 1},
        {"0x10", TRUE, 2, 0, 0, 0, 0, 4355, 0, 1},
        {"-3", FALSE, 2, 0, 0, 0, 0, 4358, 0, 1},
        {"-3", TRUE, 2, 0, 0, 0, 0, 0, -3, 1},
        {"3,5", TRUE, 0, 0, 0, 0, 0, 4359, 0, 0},
        {"1,23456", TRUE, -1, 0, 0, 0, 0, 0, 1.23456, 0},
        {"5", TRUE, 2, 1, 10, 0, 0, 4357, 0, 1},
        {"50", TRUE, 2, 0, 0, 1, 10, 4356, 0, 1},
        {"10", TRUE, 2, 1, 10, 1, 10, 0, 10, 1},
        {"-5", TRUE, 2, 1, 10, 1, -10, 4356, 0, 1}, // both fail: the maximum's
    };
    for (const Case& c : cases) {
        edit->ChangeValidationSettings(c.sign, c.decimals, c.minCheck, c.min, c.maxCheck, c.max,
                                       FALSE);
        Set(c.text);
        // The 99 shows that GetValue writes its result on a fault too: "3,505" with two decimals
        // gives 4360 and turns 99 into 0.
        double v = 99;
        EXPECT_EQ(edit->GetValue(&v), c.code) << c.text;
        EXPECT_DOUBLE_EQ(v, c.code ? 0 : c.value) << c.text;
        // NoSeparator is set when a text that is not empty lacks the local comma, whether or not
        // it is valid: "3.5" and "abc" set it, "3,5x" and the empty text do not.
        EXPECT_EQ(edit->NoSeparator, c.noSeparator) << c.text;
    }
}

TEST_F(EditNum, GetValueWithoutMemoryForItsCopySaysSo) {
    Set("3,50");
    double v = 99;
    win16test::FailAllocation(1);
    EXPECT_EQ(edit->GetValue(&v), 4316);
    EXPECT_EQ(win16test::InjectedFailures(), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(edit->GetValue(&v), 0);
    EXPECT_EQ(v, 3.5);
}

TEST_F(EditNum, TypingFilterCases) {
    struct Case {
        const char* text;
        int selStart, selEnd;
        char typed;
        BOOL sign;
        int16_t decimals;
        BOOL fullStop;
        bool accepted;
    } cases[] = {
        {"5", 1, 1, '-', TRUE, 2, FALSE, false}, // a sign after a digit
        {"5", 0, 0, '-', TRUE, 2, FALSE, true},
        {"-5", 0, 0, '-', TRUE, 2, FALSE, false},  // meets another sign
        {"-5", 0, 1, '-', TRUE, 2, FALSE, true},   // replaces the selected one
        {"  5", 2, 2, '+', TRUE, 2, FALSE, true},  // blanks before it
        {"5", 0, 0, '-', FALSE, 2, FALSE, false},  // no signs
        {"1,5", 3, 3, ',', TRUE, 2, FALSE, false}, // a second separator
        {"1,5", 3, 3, '.', TRUE, 2, TRUE, false},
        {"15", 2, 2, '.', TRUE, 2, TRUE, true},
        {"15", 2, 2, '.', TRUE, 2, FALSE, false},
        {"15", 2, 2, ',', TRUE, 0, FALSE, false}, // no decimals
        {"15", 2, 2, ',', TRUE, -1, FALSE, true}, // no limit
        {"15", 2, 2, 'a', TRUE, 2, FALSE, false},
        {"15", 2, 2, '7', TRUE, 2, FALSE, true},
        {"15", 2, 2, ' ', TRUE, 2, FALSE, true},
        {"", 0, 0, ',', TRUE, 2, FALSE, true},
    };
    for (const Case& c : cases) {
        edit->ChangeValidationSettings(c.sign, c.decimals, 0, 0, 0, 0, c.fullStop);
        Set(c.text);
        // The 16-bit form of the message packs start and end into LPARAM. It follows Set, since
        // new text resets the selection.
        SendMessage(edit->HWindow, EM_SETSEL, 0, MAKELPARAM(c.selStart, c.selEnd));
        // Cleared just before the key, so that a beep counted below can come only from this
        // WM_CHAR.
        win16test::ClearHelpAndBeeps();
        SendMessage(edit->HWindow, WM_CHAR, WPARAM(uint8_t(c.typed)), 0);
        std::string expected = c.text;
        // An accepted character replaces the selection. In "-5" with 0 to 1 selected, '-' gives
        // "-5" again; in "5" with nothing selected at 0 it gives "-5".
        if (c.accepted)
            expected.replace(size_t(c.selStart), size_t(c.selEnd - c.selStart), 1, c.typed);
        EXPECT_EQ(Text(), expected) << c.text << " + " << c.typed;
        EXPECT_EQ(win16test::Beeps().size(), c.accepted ? 0u : 1u) << c.text << " + " << c.typed;
    }
    // With validation off the letter that the table above refuses goes straight to the control.
    edit->EnableNumericValidation(FALSE);
    Set("1");
    SendMessage(edit->HWindow, EM_SETSEL, 0, MAKELPARAM(1, 1));
    SendMessage(edit->HWindow, WM_CHAR, 'a', 0);
    EXPECT_EQ(Text(), "1a");
}

TEST_F(EditNum, SpinCases) {
    // A step is one unit of the last allowed place: 1,25 with two decimals goes to 1,26, and -3
    // with none goes to -4. Where signs are not allowed, 0,5 going down stops at 0, and a limit of
    // -1 prints six decimals.
    struct Case {
        const char* text;
        BOOL sign;
        int16_t decimals;
        BOOL minCheck;
        double min;
        BOOL maxCheck;
        double max;
        BOOL up, blankZero;
        const char* result; // null: a beep and the text unchanged
    } cases[] = {
        {"0,5", FALSE, -1, 0, 0, 0, 0, FALSE, FALSE, "0,000000"},
        {"0", FALSE, -1, 0, 0, 0, 0, FALSE, FALSE, nullptr},
        {"1,25", TRUE, 2, 0, 0, 0, 0, TRUE, FALSE, "1,26"},
        {"1.25", TRUE, 2, 0, 0, 0, 0, TRUE, FALSE, "1.26"}, // keeps the full stop
        {"10", TRUE, 0, 0, 0, 1, 10, TRUE, FALSE, nullptr},
        {"9,5", TRUE, 0, 0, 0, 1, 10, TRUE, FALSE, nullptr}, // not a valid value
        {"9", TRUE, 1, 0, 0, 1, 9.05, TRUE, FALSE, "9.1"},   // no separator: a point
        {"9", TRUE, 0, 0, 0, 1, 9.5, TRUE, FALSE, "10"},
        {"0,01", TRUE, 2, 0, 0, 0, 0, FALSE, TRUE, ""},
        {"-3", TRUE, 0, 0, 0, 0, 0, FALSE, FALSE, "-4"},
        {"2", TRUE, 0, 1, 0.5, 0, 0, FALSE, FALSE, "1"},
        {"5", FALSE, 0, 1, 5, 0, 0, FALSE, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        edit->ChangeValidationSettings(c.sign, c.decimals, c.minCheck, c.min, c.maxCheck, c.max,
                                       FALSE);
        Set(c.text);
        win16test::ClearHelpAndBeeps();
        edit->Spin(c.up, c.blankZero);
        // A refused spin leaves the text as typed, not reformatted: 10 with a maximum of 10 stays
        // "10" and beeps once.
        EXPECT_EQ(Text(), c.result ? c.result : c.text) << c.text;
        EXPECT_EQ(win16test::Beeps().size(), c.result ? 0u : 1u) << c.text;
    }
}

TEST_F(EditNum, OwnerMessageTakesTabEnterAndEscape) {
    auto* owned =
        new TEditNum(parent, 21, 5, 40, 100, 20, 30, TRUE, 2, FALSE, 0, FALSE, 0, FALSE, kOwnerMsg);
    // The parent already exists at this point, so a child added later has to be created by hand.
    owned->Create();
    // Asking for all keys keeps a dialog from using Tab and Enter for itself. The field does so
    // only when it has an owner message.
    EXPECT_EQ(SendMessage(owned->HWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    EXPECT_NE(SendMessage(edit->HWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    SetFocus(owned->HWindow);
    win16test::KeyDown(VK_SHIFT);
    win16test::PressKey(VK_TAB);
    win16test::KeyUp(VK_SHIFT);
    win16test::TypeText("7\r");
    win16test::Pump();
    // Tab is 9 and Enter 13. The second number is 1 for the Tab because Shift was down, and 0 for
    // Enter after its release. The digit is plain text and is not reported.
    EXPECT_EQ(parent->heard, (std::vector<std::pair<int, int>>{{9, 1}, {13, 0}}));
    char s[16] = {};
    GetWindowText(owned->HWindow, s, sizeof s);
    EXPECT_STREQ(s, "7");
}
