// Presses, releases, capture and the host's callback: what each behaviour
// reports and how the pressed button looks meanwhile.
#include "tbtest.h"

namespace {

using namespace tbtest;

// Push, radio and toggle groups of two 20 x 20 text buttons, one above the
// other.
class TbMouse : public Palette {
protected:
    HWND tb = 0;
    void SetUp() override {
        Palette::SetUp();
        tb = Make(100, 100);
        // Behaviour 7 in the last group is none of the three that act, which lets the tests see a
        // press that is tracked but has no effect. Each group is 20 high, so y / 20 gives its
        // index and x / 20 the item.
        ASSERT_EQ(Configure(tb, 0,
                            {Group(0, 0, 40, 20, TBB_PUSH, TBL_TEXT, 1, 2),
                             Group(0, 20, 40, 40, TBB_RADIO, TBL_TEXT, 1, 2),
                             Group(0, 40, 40, 60, TBB_TOGGLE, TBL_TEXT, 1, 2),
                             Group(0, 60, 40, 80, 7, TBL_TEXT, 1, 2)}),
                  0);
        Heard().clear();
    }
    // Whether the button at (x, y) looks pressed: shadow on its left edge.
    bool LooksPressed(int x, int y) { return At(tb, x, y + 10) == Shadow(); }
    // The start value is not a state or index used here, so a get that succeeds without writing
    // its buffer is noticed.
    WORD Value(UINT msg, WPARAM wp) {
        WORD v = 0xEEEE;
        EXPECT_EQ(SendMessage(tb, msg, wp, LPARAM(&v)), 0);
        return v;
    }
};

// The cases share one window and their order matters: the second radio click needs the selection
// made by the first, and the toggle goes off only because the case before turned it on.
TEST_F(TbMouse, EachBehaviourReportsItsClick) {
    struct Case {
        const char* what;
        int x, y;
        // In press and release notes the group and item are the last two values; in pushed and
        // selected notes they are the first two, followed for a toggle by its new state. Toggling
        // item 0 of group 2 on thus ends in 2, 0, 1.
        Notes want;
    } cases[] = {
        {"push", 25, 5, {{TBN_PRESS, 0, 0, 1}, {TBN_RELEASE, 0, 0, 1}, {TBN_PUSHED, 0, 1, 0}}},
        {"radio, not selected",
         25,
         25,
         {{TBN_PRESS, 0, 1, 1}, {TBN_RELEASE, 0, 1, 1}, {TBN_SELECTED, 1, 1, 0}}},
        {"radio, selected: nothing at all", 25, 25, {}},
        {"toggle on",
         5,
         45,
         {{TBN_PRESS, 0, 2, 0}, {TBN_RELEASE, 0, 2, 0}, {TBN_SELECTED, 2, 0, 1}}},
        {"toggle off",
         5,
         45,
         {{TBN_PRESS, 0, 2, 0}, {TBN_RELEASE, 0, 2, 0}, {TBN_SELECTED, 2, 0, 0}}},
        {"other behaviour: tracked, no action",
         5,
         65,
         {{TBN_PRESS, 0, 3, 0}, {TBN_RELEASE, 0, 3, 0}}},
        {"between groups", 70, 5, {}},
    };
    for (const Case& c : cases) {
        Heard().clear();
        win16test::Click(tb, c.x, c.y);
        win16test::Pump();
        EXPECT_EQ(Actions(), c.want) << c.what;
        EXPECT_EQ(GetCapture(), 0) << c.what;
        EXPECT_FALSE(LooksPressed(0, 0)) << c.what;
    }
    // The table leaves item 1 selected in the radio group and the toggle back at 0, and the looks
    // must agree with both.
    EXPECT_EQ(Value(TBM_GETRADIO, 1), 1);
    EXPECT_TRUE(LooksPressed(20, 20));
    EXPECT_FALSE(LooksPressed(0, 20));
    EXPECT_EQ(Value(TBM_GETTOGGLE, TBITEM(2, 0)), 0);
    EXPECT_FALSE(LooksPressed(0, 40));
}

TEST_F(TbMouse, ThePressedLookFollowsThePointerAndReleasingOutsideDoesNothing) {
    Press(tb, 5, 5);
    EXPECT_EQ(GetCapture(), tb);
    EXPECT_TRUE(LooksPressed(0, 0));
    MoveTo(tb, 70, 70);
    EXPECT_FALSE(LooksPressed(0, 0));
    MoveTo(tb, 15, 15);
    EXPECT_TRUE(LooksPressed(0, 0));
    MoveTo(tb, 25, 5); // the neighbour is not the pressed button
    EXPECT_FALSE(LooksPressed(0, 0));
    EXPECT_FALSE(LooksPressed(20, 0));
    Release();
    // Press and release are still paired, but no TBN_PUSHED follows because the pointer was over
    // another button at the end.
    EXPECT_EQ(Actions(), (Notes{{TBN_PRESS, 0, 0, 0}, {TBN_RELEASE, 0, 0, 0}}));
    EXPECT_FALSE(LooksPressed(0, 0));

    // A toggle dragged off keeps its state and its look.
    for (WORD state : {0, 1}) {
        ASSERT_EQ(SendMessage(tb, TBM_SETTOGGLE, TBITEM(2, 1), state), 0);
        Heard().clear();
        Press(tb, 25, 45);
        EXPECT_TRUE(LooksPressed(20, 40));
        MoveTo(tb, 70, 45); // off: raised while held, whatever its state
        EXPECT_FALSE(LooksPressed(20, 40));
        Release();
        EXPECT_EQ(Actions(), (Notes{{TBN_PRESS, 0, 2, 1}, {TBN_RELEASE, 0, 2, 1}}));
        EXPECT_EQ(Value(TBM_GETTOGGLE, TBITEM(2, 1)), state);
        // Once the button is let go, the look comes from the stored state again, so a toggle that
        // is on returns to pressed although it was raised during the drag.
        EXPECT_EQ(LooksPressed(20, 40), state == 1);
    }
}

TEST_F(TbMouse, CancelModeEndsThePressLikeAReleaseOutside) {
    Press(tb, 25, 25);
    EXPECT_TRUE(LooksPressed(20, 20));
    // Windows sends this message when a window has to give up modes such as mouse capture, so the
    // press has to end without a button-up.
    SendMessage(tb, WM_CANCELMODE, 0, 0);
    win16test::Pump();
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(Actions(), (Notes{{TBN_PRESS, 0, 1, 1}, {TBN_RELEASE, 0, 1, 1}}));
    EXPECT_FALSE(LooksPressed(20, 20));
    // Item 0 is still the selected one: the cancelled press on item 1 selected nothing.
    EXPECT_EQ(Value(TBM_GETRADIO, 1), 0);
    Release(); // no capture any more: nothing
    EXPECT_EQ(Actions().size(), 2u);
}

TEST_F(TbMouse, DisabledItemsAndGroupsIgnorePresses) {
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEITEM, TBITEM(0, 1), 0), 0);
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEGROUP, 2, 0), 0);
    win16test::Click(tb, 25, 5);
    win16test::Click(tb, 5, 45);
    win16test::Pump();
    EXPECT_TRUE(Actions().empty());
    // Hovering still names a disabled item of an enabled group, but not the
    // items of a disabled group.
    Heard().clear();
    MoveTo(tb, 25, 5);
    MoveTo(tb, 5, 45);
    // Four times 0xFFFF would not fit: after the code, all three values are 0xFFFF, the same
    // answer as for a pointer over no item.
    EXPECT_EQ(Heard(), (Notes{{TBN_HOVER, 0, 0, 1}, {TBN_HOVER, 0xFFFF, 0xFFFF, 0xFFFF}}));
}

TEST_F(TbMouse, DestroyingTellsTheHostOnceAndFreesEverything) {
    DestroyWindow(tb);
    // Taken once the fixture's own palette is gone, so the last check compares two moments without
    // a configured window.
    int objects = win16test::GdiObjectCount();
    HWND other = Make(100, 100);
    // Twenty rows of 20 pixels make 400 in a window 100 high, so there is something to scroll and
    // the down arrow at the bottom can be held.
    ASSERT_EQ(Configure(other, TBF_VARROWS, {Group(0, 0, 40, 400, TBB_PUSH, TBL_TEXT, 20, 1)}), 0);
    // Shows that the configuration does own objects, without which the equal count at the end
    // would prove nothing.
    EXPECT_GT(win16test::GdiObjectCount(), objects);
    Press(other, 50, 95); // hold the down arrow: the timer runs
    EXPECT_EQ(win16test::TimerCount(), 1);
    Heard().clear();
    DestroyWindow(other);
    // Destroying in the middle of a press sends no release note, only the one farewell.
    EXPECT_EQ(Heard(), (Notes{{TBN_DESTROY, 0, 0, 0}}));
    EXPECT_EQ(win16test::TimerCount(), 0);
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
}

TEST_F(TbMouse, TheHostMayReconfigureOrDestroyFromItsCallback) {
    // Each callback pulls the block away mid-handler; the palette must not
    // touch the old one afterwards.
    struct Case {
        const char* what;
        WORD when;
        bool destroy;
        std::function<void(HWND)> act;
    } cases[] = {
        {"reconfigure on press", TBN_PRESS, false, nullptr},
        {"reconfigure on release", TBN_RELEASE, false, nullptr},
        {"reconfigure on push", TBN_PUSHED, false, nullptr},
        {"reconfigure before a scroll", TBN_VSCROLLING, false, nullptr},
        {"reconfigure after a scroll", TBN_VSCROLLED, false, nullptr},
        {"destroy on press", TBN_PRESS, true, nullptr},
        {"destroy on hover", TBN_HOVER, true, nullptr},
        {"destroy before a scroll", TBN_VSCROLLING, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND p = Make(60, 50);
        ASSERT_EQ(Configure(p, TBF_VARROWS, {Group(0, 0, 40, 400, TBB_PUSH, TBL_TEXT, 20, 1)}), 0);
        // Limits the callback to the first matching note, and afterwards proves that the note
        // arrived at all.
        bool fired = false;
        Answer() = [&](HWND hwnd, const Note& n) -> DWORD {
            if (n.code != c.when || fired) return 0;
            fired = true;
            if (c.destroy) {
                DestroyWindow(hwnd);
            } else {
                TbGroup g = Group(0, 0, 40, 20, TBB_PUSH, TBL_TEXT, 1, 1);
                // Recorder has to be passed again, since the new record replaces the callback
                // along with the groups.
                TbConfig config{0, 0, Recorder, 1, &g};
                EXPECT_EQ(SendMessage(hwnd, TBM_SETCONFIG, 0, LPARAM(&config)), 0);
            }
            return 0;
        };
        if (c.when == TBN_VSCROLLING || c.when == TBN_VSCROLLED)
            SendMessage(p, WM_VSCROLL, SB_LINEDOWN, 0);
        else
            win16test::Click(p, 5, 19); // below the up arrow
        // The same point serves both layouts: y = 19 is below the up arrow in the first one and in
        // the last row of the single 20-pixel item in the second.
        win16test::Pump();
        EXPECT_TRUE(fired);
        // The callback refers to fired and c, so it is removed before they go out of scope and
        // before the window is clicked or destroyed again.
        Answer() = nullptr;
        if (IsWindow(p)) {
            // The new configuration is whole and works.
            Heard().clear();
            win16test::Click(p, 5, 19);
            win16test::Pump();
            EXPECT_EQ(Actions(),
                      (Notes{{TBN_PRESS, 0, 0, 0}, {TBN_RELEASE, 0, 0, 0}, {TBN_PUSHED, 0, 0, 0}}));
            DestroyWindow(p);
        }
        EXPECT_EQ(win16test::TimerCount(), 0);
    }
}

} // namespace
