// Painting: the update area, BeginPaint with the background, clipping of
// window contexts, UpdateWindow and ScrollWindow.
#include <gtest/gtest.h>

#include "wintest.h"

using wintest::Make;
using wintest::Trace;
using Lines = std::vector<std::string>;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

RECT Rect(int l, int t, int r, int b) {
    // RECT has 16-bit members here, and braces do not allow an int to be narrowed without a cast.
    return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Takes references so that a temporary from Rect can be passed, which EqualRect's pointers would
// not allow directly.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

// A second class painting its background blue.
void RegisterBlue() {
    // Shares RecordProc with the usual test windows, so its messages reach the same log. The brush
    // is not deleted here because the class goes on using it.
    WNDCLASS wc{};
    wc.lpfnWndProc = wintest::RecordProc;
    wc.hbrBackground = CreateSolidBrush(kBlue);
    wc.lpszClassName = "Blue";
    RegisterClass(&wc);
}

} // namespace

TEST(Paint, UpdateAreaGrowsAndShrinks) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // A window that has just been shown is wholly invalid. Validating it gives the sums below an
    // empty area to start from.
    ValidateRect(a, nullptr);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(a, &r, FALSE));
    EXPECT_TRUE(IsRectEmpty(&r));
    RECT one = Rect(10, 10, 20, 20), two = Rect(50, 40, 60, 70);
    InvalidateRect(a, &one, FALSE);
    InvalidateRect(a, &two, FALSE);
    EXPECT_TRUE(GetUpdateRect(a, &r, FALSE));
    // The rectangle only bounds the two areas: left and top come from the first, right and bottom
    // from the second. The region behind it keeps them apart, which the next step relies on.
    EXPECT_TRUE(Same(r, Rect(10, 10, 60, 70)));
    ValidateRect(a, &one);
    GetUpdateRect(a, &r, FALSE);
    EXPECT_TRUE(Same(r, two)); // exact: the first one is gone
    RECT outside = Rect(90, 90, 200, 200);
    InvalidateRect(a, &outside, FALSE);
    GetUpdateRect(a, &r, FALSE);
    EXPECT_EQ(r.right, 100); // cut to the client area
    ValidateRect(a, nullptr);
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));

    // An elliptic region invalidates its own pixels only.
    HRGN e = CreateEllipticRgn(0, 0, 40, 40);
    InvalidateRgn(a, e, FALSE);
    // GetUpdateRgn fills a region that exists already, so an empty one is made for it.
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(a, got, FALSE), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(got, e));
    // This corner lies inside the ellipse's bounding box but outside its curve.
    EXPECT_FALSE(PtInRegion(got, 1, 1));
    ValidateRgn(a, e);
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
    DeleteObject(e);
    DeleteObject(got);
}

TEST(Paint, BeginPaintErasesValidatesAndClips) {
    wintest::Start(0, CreateSolidBrush(kRed));
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    EXPECT_EQ(win16test::WindowPixel(a, 5, 5), RGB(255, 255, 255)); // nothing painted yet
    wintest::Log().clear();
    EXPECT_EQ(win16test::Pump(), 1);
    // The erase message comes second because BeginPaint sends it while WM_PAINT is being handled.
    EXPECT_EQ(Trace(), (Lines{"A WM_PAINT", "A WM_ERASEBKGND"}));
    EXPECT_EQ(win16test::WindowPixel(a, 5, 5), kRed);
    EXPECT_EQ(win16test::WindowPixel(a, 99, 79), kRed);

    // Only the invalid part is drawn on; fErase says whether the window
    // must erase it itself.
    RECT part = Rect(10, 10, 30, 20);
    InvalidateRect(a, &part, TRUE);
    wintest::Hook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_ERASEBKGND) return false;
        r = 0; // did not erase
        return true;
    };
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(a, &ps);
    ASSERT_TRUE(hdc);
    EXPECT_TRUE(Same(ps.rcPaint, part));
    EXPECT_TRUE(ps.fErase);
    // BeginPaint has already validated the window, before EndPaint is called.
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
    RECT all = Rect(0, 0, 100, 80);
    HBRUSH green = CreateSolidBrush(kGreen);
    // The fill covers the whole client area, but the context is clipped to the part that was
    // invalid. Right and bottom edges are exclusive, so x = 29 turns green and x = 30 stays red.
    FillRect(hdc, &all, green);
    EndPaint(a, &ps);
    EXPECT_EQ(win16test::WindowPixel(a, 10, 10), kGreen);
    EXPECT_EQ(win16test::WindowPixel(a, 29, 19), kGreen);
    EXPECT_EQ(win16test::WindowPixel(a, 30, 19), kRed);
    EXPECT_EQ(win16test::WindowPixel(a, 9, 10), kRed);
    DeleteObject(green);
    wintest::Hook() = nullptr;
    EXPECT_EQ(win16test::OpenDCs(), 0); // EndPaint gave the context back
}

TEST(Paint, HiddenWindowsWaitUntilShown) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 50, 50);
    InvalidateRect(a, nullptr, TRUE);
    // Invalidating a hidden window is not remembered. The full update area seen further down comes
    // from ShowWindow.
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
    EXPECT_EQ(win16test::Pump(), 0);
    ShowWindow(a, SW_SHOWNA);
    RECT r;
    EXPECT_TRUE(GetUpdateRect(a, &r, FALSE));
    EXPECT_TRUE(Same(r, Rect(0, 0, 50, 50)));
    wintest::Log().clear();
    // The paint is delivered within this call, without a Pump.
    UpdateWindow(a);
    EXPECT_EQ(Trace({WM_PAINT}), (Lines{"A WM_PAINT"}));
    UpdateWindow(a); // valid now: nothing
    EXPECT_EQ(wintest::Of(WM_PAINT).size(), 1u);
    ShowWindow(a, SW_HIDE);
    InvalidateRect(a, nullptr, FALSE);
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
}

TEST(Paint, ChildrenPaintAfterTheirParentUnlessClipped) {
    wintest::Start(0, CreateSolidBrush(kRed));
    RegisterBlue();
    for (bool clip : {false, true}) {
        HWND p = Make("P", WS_POPUP | WS_VISIBLE | (clip ? WS_CLIPCHILDREN : 0), 0, 0, 100, 100);
        HWND c = CreateWindow("Blue", "", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, p, HMENU(1), 0,
                              nullptr);
        // The child is not created through Make, so its name for the trace is entered by hand.
        wintest::Names()[c] = "C";
        wintest::Log().clear();
        win16test::Pump();
        EXPECT_EQ(Trace({WM_PAINT}), (Lines{"P WM_PAINT", "C WM_PAINT"}));
        EXPECT_EQ(win16test::WindowPixel(p, 25, 25), kBlue);
        EXPECT_EQ(win16test::WindowPixel(c, 0, 0), kBlue);
        EXPECT_EQ(win16test::WindowPixel(p, 19, 19), kRed);

        // Invalidating the parent over the child repaints the child only
        // when the parent paints over it.
        wintest::Log().clear();
        InvalidateRect(p, nullptr, TRUE);
        win16test::Pump();
        // With WS_CLIPCHILDREN the parent's erase leaves the child's pixels alone and only the
        // parent paints. Without it the child is painted over and has to paint again.
        EXPECT_EQ(wintest::Of(WM_PAINT).size(), clip ? 1u : 2u);
        EXPECT_EQ(win16test::WindowPixel(p, 25, 25), kBlue) << clip;

        // A parent's context leaves a clipped child alone.
        HDC hdc = GetDC(p);
        RECT all = Rect(0, 0, 100, 100);
        HBRUSH green = CreateSolidBrush(kGreen);
        FillRect(hdc, &all, green);
        ReleaseDC(p, hdc);
        DeleteObject(green);
        EXPECT_EQ(win16test::WindowPixel(p, 25, 25), clip ? kBlue : kGreen);
        // A child's context stays inside the child.
        hdc = GetDC(c);
        RECT big = Rect(-50, -50, 200, 200);
        // A colour used nowhere else, so these pixels can be told from both the class background
        // and the green fill.
        HBRUSH blue = CreateSolidBrush(RGB(1, 2, 3));
        FillRect(hdc, &big, blue);
        ReleaseDC(c, hdc);
        DeleteObject(blue);
        // The child covers x from 20 to 49 in the parent. The fill reaches beyond both sides, yet
        // 19 and 50 keep the parent's green.
        EXPECT_EQ(win16test::WindowPixel(p, 19, 25), kGreen);
        EXPECT_EQ(win16test::WindowPixel(p, 20, 25), RGB(1, 2, 3));
        EXPECT_EQ(win16test::WindowPixel(p, 50, 25), kGreen);
        DestroyWindow(p);
    }
    EXPECT_EQ(win16test::OpenDCs(), 0);
}

TEST(Paint, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers) {
    wintest::Start(0, CreateSolidBrush(kRed));
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    win16test::Pump();
    HDC hdc = GetDC(a);
    RECT mark = Rect(0, 0, 10, 10);
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(hdc, &mark, green);
    ReleaseDC(a, hdc);
    DeleteObject(green);
    // Moves the contents 5 right and 10 down, so the mark from 0 to 9 lands on x 5 to 14 and y 10
    // to 19. That makes (14, 19) its last green pixel.
    ScrollWindow(a, 5, 10, nullptr, nullptr);
    EXPECT_EQ(win16test::WindowPixel(a, 5, 10), kGreen);
    EXPECT_EQ(win16test::WindowPixel(a, 14, 19), kGreen);
    EXPECT_EQ(win16test::WindowPixel(a, 15, 19), kRed);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(a, got, FALSE);
    // The strips along the top and the left.
    EXPECT_TRUE(PtInRegion(got, 39, 9));
    EXPECT_TRUE(PtInRegion(got, 4, 39));
    // The first pixel that was moved, not uncovered: the strips are 10 high and 5 wide, so they
    // end just before it.
    EXPECT_FALSE(PtInRegion(got, 5, 10));
    DeleteObject(got);
}

TEST(Paint, WindowContextsStartAtTheirCornerAndGoBack) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 60, 60);
    win16test::Pump();
    HDC whole = GetWindowDC(a);
    HDC client = GetDC(a);
    ASSERT_TRUE(whole && client);
    SetPixel(whole, 0, 0, kRed);
    // Both contexts draw at their own origin: the window's outer corner for one, the client area's
    // corner for the other, which is (1, 20) in window coordinates.
    SetPixel(client, 0, 0, kBlue);
    EXPECT_EQ(GetPixel(whole, 0, 0), kRed);
    EXPECT_EQ(GetPixel(whole, 1, 20), kBlue); // the client area begins below the caption
    EXPECT_EQ(win16test::WindowPixel(a, 0, 0), kBlue);
    EXPECT_EQ(win16test::OpenDCs(), 2);
    EXPECT_EQ(ReleaseDC(a, client), 1);
    // The repeated release must not lower the count of open contexts again, as the other one is
    // still out.
    EXPECT_EQ(ReleaseDC(a, client), 0); // already given back
    EXPECT_EQ(ReleaseDC(a, whole), 1);
    EXPECT_EQ(win16test::OpenDCs(), 0);
    // A hidden window's context draws nothing.
    ShowWindow(a, SW_HIDE);
    HDC hidden = GetDC(a);
    SetPixel(hidden, 5, 5, kGreen);
    ReleaseDC(a, hidden);
    EXPECT_NE(win16test::WindowPixel(a, 5, 5), kGreen);
}

TEST(Paint, AHugeWindowKeepsABoundedSurface) {
    wintest::Start(0, CreateSolidBrush(kRed));
    // At four bytes a pixel, a full surface of 32000 by 32000 would need about 4 GB. The window
    // still reports its full client size and can be painted at (1000, 1000).
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, -100, -100, 32000, 32000);
    ASSERT_TRUE(a);
    win16test::Pump();
    EXPECT_EQ(win16test::WindowPixel(a, 1000, 1000), kRed);
    RECT r;
    GetClientRect(a, &r);
    EXPECT_EQ(r.right, 32000);
}
