// Presses, releases, hover reports and the host's callback.
#include "ribtest.h"

namespace {

using namespace ribtest;

// Push, radio and toggle pairs of 20 x 20 bevelled buttons side by side,
// then a label.
class RibMouse : public Ribbon {
protected:
    HWND rib = 0;
    void SetUp() override {
        Ribbon::SetUp();
        rib = Make(300, 30);
        ASSERT_EQ(Configure(rib, 0,
                            {Group(0, 0, 40, 20, RIBK_PUSH, RIBL_BUTTON, 2),
                             Group(50, 0, 90, 20, RIBK_RADIO, RIBL_BUTTON, 2),
                             Group(100, 0, 140, 20, RIBK_TOGGLE, RIBL_BUTTON, 2),
                             Group(150, 0, 230, 20, RIBK_LABEL, DT_LEFT, 10)}),
                  0);
        Heard().clear();
    }
    // Whether the button with its left edge at x looks pressed.
    bool LooksPressed(int x) { return At(rib, x, 10) == Shadow(); }
    // Answers the value that a get message stores through its pointer. 0xEEEE is left over if the
    // ribbon stores nothing, so it cannot pass for a real state.
    WORD Value(UINT msg, WPARAM wp) {
        WORD v = 0xEEEE;
        EXPECT_EQ(SendMessage(rib, msg, wp, LPARAM(&v)), 0);
        return v;
    }
};

TEST_F(RibMouse, EachKindReportsItsClick) {
    // Press and release carry 0, the group and the item, while the pushed and selected notes carry
    // the group, the item and then a state. A click at 75 hits item 1 of group 1, giving {0, 1, 1}
    // and then {1, 1, 0}.
    struct Case {
        const char* what;
        int x;
        Notes want;
    } cases[] = {
        {"push", 25, {{RIBN_PRESS, 0, 0, 1}, {RIBN_RELEASE, 0, 0, 1}, {RIBN_PUSHED, 0, 1, 0}}},
        {"radio", 75, {{RIBN_PRESS, 0, 1, 1}, {RIBN_RELEASE, 0, 1, 1}, {RIBN_SELECTED, 1, 1, 0}}},
        {"radio, selected: nothing", 75, {}},
        {"toggle on",
         105,
         {{RIBN_PRESS, 0, 2, 0}, {RIBN_RELEASE, 0, 2, 0}, {RIBN_SELECTED, 2, 0, 1}}},
        {"toggle off",
         105,
         {{RIBN_PRESS, 0, 2, 0}, {RIBN_RELEASE, 0, 2, 0}, {RIBN_SELECTED, 2, 0, 0}}},
        {"label", 160, {}},
        {"between groups", 45, {}},
    };
    // The order matters, since all cases share one ribbon: the second radio click finds the button
    // already selected, and the second toggle click undoes the first.
    for (const Case& c : cases) {
        Heard().clear();
        win16test::Click(rib, c.x, 10);
        win16test::Pump();
        EXPECT_EQ(Actions(), c.want) << c.what;
        // The capture taken by a press has to be given back after every click, even one that
        // reports nothing.
        EXPECT_EQ(GetCapture(), 0) << c.what;
        EXPECT_FALSE(LooksPressed(0)) << c.what;
        EXPECT_FALSE(LooksPressed(20)) << c.what;
    }
    // What the clicks leave behind: radio button 1 selected and looking pressed, and the toggle
    // off again after two clicks.
    EXPECT_EQ(Value(RIBM_GETRADIO, 1), 1);
    EXPECT_TRUE(LooksPressed(70));
    EXPECT_FALSE(LooksPressed(50));
    EXPECT_EQ(Value(RIBM_GETTOGGLE, RIBITEM(2, 0)), 0);
    EXPECT_FALSE(LooksPressed(100));
}

TEST_F(RibMouse, ThePressedLookFollowsThePointerAndReleasingOutsideDoesNothing) {
    Press(rib, 5, 5);
    EXPECT_EQ(GetCapture(), rib);
    EXPECT_TRUE(LooksPressed(0));
    MoveTo(rib, 5, 25); // below the button
    EXPECT_FALSE(LooksPressed(0));
    MoveTo(rib, 15, 15);
    EXPECT_TRUE(LooksPressed(0));
    MoveTo(rib, 25, 5); // the neighbour is not the pressed button
    EXPECT_FALSE(LooksPressed(0));
    EXPECT_FALSE(LooksPressed(20));
    Release();
    // The release is still reported, but no RIBN_PUSHED follows it, as the pointer was not over
    // the pressed button.
    EXPECT_EQ(Actions(), (Notes{{RIBN_PRESS, 0, 0, 0}, {RIBN_RELEASE, 0, 0, 0}}));

    // A toggle dragged off keeps its state and its look.
    for (WORD state : {0, 1}) {
        ASSERT_EQ(SendMessage(rib, RIBM_SETTOGGLE, RIBITEM(2, 1), state), 0);
        Heard().clear();
        Press(rib, 125, 5);
        EXPECT_TRUE(LooksPressed(120));
        MoveTo(rib, 125, 28);
        // While the pointer is outside, even a toggle that is on looks raised. The look returns to
        // the real state only on release.
        EXPECT_FALSE(LooksPressed(120));
        Release();
        EXPECT_EQ(Actions(), (Notes{{RIBN_PRESS, 0, 2, 1}, {RIBN_RELEASE, 0, 2, 1}}));
        EXPECT_EQ(Value(RIBM_GETTOGGLE, RIBITEM(2, 1)), state);
        EXPECT_EQ(LooksPressed(120), state == 1);
    }
}

TEST_F(RibMouse, CancelModeEndsThePressWithoutAction) {
    // Item 1 is pressed while item 0 is the selected one, so a wrongly completed click would show
    // as a changed selection.
    Press(rib, 75, 5);
    EXPECT_TRUE(LooksPressed(70));
    SendMessage(rib, WM_CANCELMODE, 0, 0);
    win16test::Pump();
    EXPECT_EQ(GetCapture(), 0);
    // The release note is sent although the mouse button is still down, so the host sees each
    // press paired with a release.
    EXPECT_EQ(Actions(), (Notes{{RIBN_PRESS, 0, 1, 1}, {RIBN_RELEASE, 0, 1, 1}}));
    EXPECT_EQ(Value(RIBM_GETRADIO, 1), 0);
    EXPECT_FALSE(LooksPressed(70));
    EXPECT_TRUE(LooksPressed(50)); // the selection, as it was
    Release();                     // no capture any more: nothing
    EXPECT_EQ(Actions().size(), 2u);
}

TEST_F(RibMouse, DisabledButtonsAndGroupsIgnorePressesButStillReportHover) {
    ASSERT_EQ(SendMessage(rib, RIBM_ENABLEITEM, RIBITEM(0, 1), 0), 0);
    ASSERT_EQ(SendMessage(rib, RIBM_ENABLEGROUP, 2, 0), 0);
    Heard().clear();
    // 25 is the disabled item 1 of group 0. 105 and 125 are the two buttons of the disabled group
    // 2.
    for (int x : {25, 105, 125}) {
        win16test::Click(rib, x, 10);
        win16test::Pump();
    }
    EXPECT_EQ(Actions(), Notes{});
    // The first click was at 25, so the first hover report names group 0, item 1, although that
    // button is disabled.
    EXPECT_EQ(Only(RIBN_HOVER).front(), (Note{RIBN_HOVER, 0, 0, 1}));
}

TEST_F(RibMouse, HoverNamesTheButtonOrNone) {
    struct Case {
        int x, y;
        // Hover carries the group and the item in the same places as a press. 0xFFFF in all three
        // values means no button.
        Note want;
    } cases[] = {
        {5, 5, {RIBN_HOVER, 0, 0, 0}},
        {135, 19, {RIBN_HOVER, 0, 2, 1}},
        {160, 10, {RIBN_HOVER, 0xFFFF, 0xFFFF, 0xFFFF}}, // a label
        {45, 10, {RIBN_HOVER, 0xFFFF, 0xFFFF, 0xFFFF}},
    };
    for (const Case& c : cases) {
        Heard().clear();
        MoveTo(rib, c.x, c.y);
        ASSERT_FALSE(Heard().empty());
        // Only the last report counts, as a move may be preceded by others.
        EXPECT_EQ(Heard().back(), c.want) << c.x << "," << c.y;
    }
}

TEST_F(RibMouse, ACallbackThatReconfiguresDuringTheReleaseIsSafe) {
    Answer() = [this](HWND hwnd, const Note& n) -> DWORD {
        if (n.code != RIBN_RELEASE) return 0;
        Answer() = nullptr;
        Configure(hwnd, 0, {Group(0, 0, 20, 20, RIBK_PUSH, RIBL_BUTTON, 1)});
        return 0;
    };
    win16test::Click(rib, 25, 10);
    win16test::Pump();
    // Item 1 was pressed, but the new configuration has a single button. The click must therefore
    // end without RIBN_PUSHED, which would name an item that is gone.
    EXPECT_EQ(Actions(), (Notes{{RIBN_PRESS, 0, 0, 1}, {RIBN_RELEASE, 0, 0, 1}}));
    EXPECT_EQ(GetCapture(), 0);
    RibConfig back{};
    ASSERT_EQ(SendMessage(rib, RIBM_GETCONFIG, 0, LPARAM(&back)), 0);
    // One group instead of the original four shows that the callback's configuration is the one in
    // force.
    EXPECT_EQ(back.nGroups, 1);
}

} // namespace

namespace {

using namespace ribtest;

TEST_F(RibMouse, ACallbackThatDestroysTheRibbonDuringThePressIsSafe) {
    Answer() = [](HWND hwnd, const Note& n) -> DWORD {
        // The window disappears while the ribbon is still handling the press, so nothing of it may
        // be used once the callback returns.
        if (n.code == RIBN_PRESS) DestroyWindow(hwnd);
        return 0;
    };
    Press(rib, 5, 5);
    EXPECT_FALSE(IsWindow(rib));
    Release();
    // After the destroy note nothing more is heard: releasing the mouse finds no ribbon to report
    // it.
    EXPECT_EQ(Actions(), (Notes{{RIBN_PRESS, 0, 0, 0}, {RIBN_DESTROY, 0, 0, 0}}));
}

} // namespace
