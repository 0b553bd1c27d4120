/*
 * Loads the toolbox DLL and follows it through its life: a class name already in use refuses the
 * load, a good load registers the class and exports its procedures, a window of the class takes a
 * configuration, and freeing the library removes the module.
 */
#include <gtest/gtest.h>
#include <tbox.h>
#include <win16test.h>

#include "../../ctltest.h"

namespace {

using namespace ctltest;

TEST(ToolboxLoad, AClassThatCannotBeRegisteredRefusesTheLoad) {
    ExpectTakenClassRefusesTheLoad(TOOLBOX_CLASS, "KJ_WGTB.DLL", "KJ_WGTB");
}

TEST(ToolboxLoad, LoadingRegistersTheClassOnceAndInstallCallsOnlyCount) {
    HINSTANCE h = LoadLibrary("KJ_WGTB.DLL");
    // Win16 LoadLibrary reports errors as values below 32, so a check for zero alone would miss
    // them.
    ASSERT_GE(h, 32);
    ExpectClassRegisteredOnce(h, TOOLBOX_CLASS, "TOOLBOXWNDPROC", "TBTOOLBOXINSTALL");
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
    // The window goes first, since its window procedure lives in the DLL.
    DestroyWindow(tb);
    FreeLibrary(h);
    EXPECT_EQ(GetModuleHandle("KJ_WGTB"), 0);
}

} // namespace
