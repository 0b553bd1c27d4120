#include <gtest/gtest.h>
#include <ribbon.h>
#include <win16test.h>

namespace {

typedef WORD(FAR PASCAL* InstallProc)(HINSTANCE, WORD);

LRESULT CALLBACK Squatter(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

template <class F> F Proc(HINSTANCE h, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
}

TEST(RibbonLoad, AClassThatCannotBeRegisteredRefusesTheLoad) {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = Squatter;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = RIBBON_CLASS;
    ASSERT_NE(RegisterClass(&wc), 0);
    HINSTANCE h = LoadLibrary("KJ_WGRIB.DLL");
    EXPECT_LT(h, 32);
    EXPECT_EQ(GetModuleHandle("KJ_WGRIB"), 0);
    EXPECT_TRUE(UnregisterClass(RIBBON_CLASS, GetModuleHandle(nullptr)));
}

TEST(RibbonLoad, LoadingRegistersTheClassOnceAndInstallCallsOnlyCount) {
    HINSTANCE h = LoadLibrary("KJ_WGRIB.DLL");
    ASSERT_GE(h, 32);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(h, RIBBON_CLASS, &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 2);
    EXPECT_EQ(wc.hbrBackground, 0);
    EXPECT_EQ(reinterpret_cast<void*>(wc.lpfnWndProc),
              reinterpret_cast<void*>(GetProcAddress(h, "RIBBONWNDPROC")));

    auto install = Proc<InstallProc>(h, "RIBRIBBONINSTALL");
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install(h, 0), 0);
    EXPECT_EQ(install(h, 1), 0);
    EXPECT_EQ(install(0, 0), 0);
    for (const char* name : {"RIBEDITPROC", "RIBCALCALLGROUPAREARECT"})
        EXPECT_NE(GetProcAddress(h, name), nullptr) << name;

    HWND rib = CreateWindow(RIBBON_CLASS, "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 30, 0, 0,
                            GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(rib, 0);
    RibGroup g[] = {{{0, 0, 40, 20}, RIBK_PUSH, RIBL_BUTTON, 2},
                    {{50, 0, 110, 20}, RIBK_EDIT, 0, 6}};
    RibConfig config{0, 0, HFONT(GetStockObject(SYSTEM_FONT)), nullptr, 2, g};
    EXPECT_EQ(SendMessage(rib, RIBM_SETCONFIG, 0, LPARAM(&config)), 0);
    WORD enabled = 0;
    EXPECT_EQ(SendMessage(rib, RIBM_ISITEMENABLED, RIBITEM(0, 1), LPARAM(&enabled)), 0);
    EXPECT_EQ(enabled, 1);
    HWND edit = GetDlgItem(rib, 1);
    EXPECT_TRUE(IsWindow(edit));
    DestroyWindow(rib);
    EXPECT_FALSE(IsWindow(edit));
    FreeLibrary(h);
    EXPECT_EQ(GetModuleHandle("KJ_WGRIB"), 0);
}

} // namespace
