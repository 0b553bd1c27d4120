/*
 * Loads the ribbon library by name and checks that loading registers its window class, that a
 * class which cannot be registered refuses the load, and that freeing the library unloads it.
 * Between loading and freeing, a ribbon with a button group and an edit field is configured and
 * destroyed through plain messages.
 */
#include <gtest/gtest.h>
#include <ribbon.h>
#include <win16test.h>

#include "../../ctltest.h"

namespace {

using namespace ctltest;

TEST(RibbonLoad, AClassThatCannotBeRegisteredRefusesTheLoad) {
    ExpectTakenClassRefusesTheLoad(RIBBON_CLASS, "KJ_WGRIB.DLL", "KJ_WGRIB");
}

TEST(RibbonLoad, LoadingRegistersTheClassOnceAndInstallCallsOnlyCount) {
    HINSTANCE h = LoadLibrary("KJ_WGRIB.DLL");
    // LoadLibrary answers an error code below 32 when it fails.
    ASSERT_GE(h, 32);
    ExpectClassRegisteredOnce(h, RIBBON_CLASS, "RIBBONWNDPROC", "RIBRIBBONINSTALL");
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
    // The window must go before the library does, because its procedure lives there. Its edit
    // field goes with it.
    DestroyWindow(rib);
    EXPECT_FALSE(IsWindow(edit));
    FreeLibrary(h);
    EXPECT_EQ(GetModuleHandle("KJ_WGRIB"), 0);
}

} // namespace
