#include <gtest/gtest.h>
#include <tbox.h>
#include <win16test.h>

namespace {

typedef WORD(FAR PASCAL* InstallProc)(HINSTANCE, WORD);

LRESULT CALLBACK Squatter(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

template <class F> F Proc(HINSTANCE h, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
}

TEST(ToolboxLoad, AClassThatCannotBeRegisteredRefusesTheLoad) {
    // Another module's global class of that name makes the registration fail.
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = Squatter;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = TOOLBOX_CLASS;
    ASSERT_NE(RegisterClass(&wc), 0);
    HINSTANCE h = LoadLibrary("KJ_WGTB.DLL");
    EXPECT_LT(h, 32);
    EXPECT_EQ(GetModuleHandle("KJ_WGTB"), 0);
    EXPECT_TRUE(UnregisterClass(TOOLBOX_CLASS, GetModuleHandle(nullptr)));
}

TEST(ToolboxLoad, LoadingRegistersTheClassOnceAndInstallCallsOnlyCount) {
    HINSTANCE h = LoadLibrary("KJ_WGTB.DLL");
    ASSERT_GE(h, 32);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(h, TOOLBOX_CLASS, &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 2);
    EXPECT_EQ(wc.hbrBackground, 0);
    EXPECT_EQ(reinterpret_cast<void*>(wc.lpfnWndProc),
              reinterpret_cast<void*>(GetProcAddress(h, "TOOLBOXWNDPROC")));

    // Registering again would fail and answer 2: these only count.
    auto install = Proc<InstallProc>(h, "TBTOOLBOXINSTALL");
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install(h, 0), 0);
    EXPECT_EQ(install(h, 1), 0);
    EXPECT_EQ(install(0, 0), 0);
    ASSERT_NE(GetProcAddress(h, "TBCALCGROUPAREARECT"), nullptr);

    // A window of the class takes a configuration.
    HWND tb = CreateWindow(TOOLBOX_CLASS, "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, 0, 0,
                           GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(tb, 0);
    TbGroup g{{0, 0, 40, 20}, TBB_PUSH, TBL_TEXT, 1, 2};
    TbConfig config{0, 0, nullptr, 1, &g};
    EXPECT_EQ(SendMessage(tb, TBM_SETCONFIG, 0, LPARAM(&config)), 0);
    WORD enabled = 0;
    EXPECT_EQ(SendMessage(tb, TBM_ISITEMENABLED, TBITEM(0, 1), LPARAM(&enabled)), 0);
    EXPECT_EQ(enabled, 1);
    DestroyWindow(tb);
    FreeLibrary(h);
    EXPECT_EQ(GetModuleHandle("KJ_WGTB"), 0);
}

} // namespace
