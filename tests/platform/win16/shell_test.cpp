// Files dropped from the file manager: only on windows that accept them,
// as a drop handle that tells the names and the point and is freed after.
#include <gtest/gtest.h>
#include <shellapi.h>

#include <cstring>

#include "wintest.h"

using wintest::Make;

TEST(Shell, DroppedFilesReachWindowsThatAcceptThem) {
    wintest::Start();
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    EXPECT_FALSE(win16test::DropFiles(w, {5, 6}, {"C:\\A.TXT"}));
    DragAcceptFiles(w, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    ASSERT_TRUE(win16test::DropFiles(w, {5, 6}, {"C:\\A.TXT", "C:\\DATA\\LONGER.TSD"}));
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, w, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
    HDROP drop = HDROP(m.wParam);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 18u);
    char buf[144];
    EXPECT_EQ(DragQueryFile(drop, 1, buf, sizeof buf), 18u);
    EXPECT_STREQ(buf, "C:\\DATA\\LONGER.TSD");
    EXPECT_EQ(DragQueryFile(drop, 0, buf, 5), 4u); // cut to the buffer
    EXPECT_STREQ(buf, "C:\\A");
    EXPECT_EQ(DragQueryFile(drop, 2, buf, sizeof buf), 0u);
    POINT pt;
    EXPECT_TRUE(DragQueryPoint(drop, &pt));
    EXPECT_EQ(pt.x, 5);
    EXPECT_EQ(pt.y, 6);
    DragFinish(drop);
    EXPECT_EQ(GlobalSize(drop), 0u);

    DragAcceptFiles(w, FALSE);
    EXPECT_FALSE(win16test::DropFiles(w, {0, 0}, {"C:\\A.TXT"}));
    DestroyWindow(w);
}

TEST(Shell, DamagedDropBlocksStayInside) {
    // Names without their final NUL, an offset past the end, a block too short.
    const std::string blocks[] = {std::string("\x08\0\0\0\0\0\0\0ABC", 11),
                                  std::string("\xFF\0\0\0\0\0\0\0A\0\0", 11),
                                  std::string("\x08\0", 2)};
    for (const std::string& b : blocks) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(b.size()));
        std::memcpy(GlobalLock(h), b.data(), b.size());
        GlobalUnlock(h);
        EXPECT_EQ(DragQueryFile(h, 0xFFFF, nullptr, 0), 0u);
        char buf[8] = "x";
        EXPECT_EQ(DragQueryFile(h, 0, buf, sizeof buf), 0u);
        POINT pt;
        if (b.size() < 8) {
            EXPECT_FALSE(DragQueryPoint(h, &pt));
        }
        DragFinish(h);
    }
}
