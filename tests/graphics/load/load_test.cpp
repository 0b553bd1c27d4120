#include <casementtest.h>
#include <gtest/gtest.h>
#include <module.h>

#include <cstring>

namespace {
typedef void* (*GetPtrProc)();

int ManagerUsage() { return GetModuleUsage(GetModuleHandle("SMRTHEAP")); }

template <class T> T* Exported(HINSTANCE h, const char* name) {
    return reinterpret_cast<T*>(reinterpret_cast<void*>(GetProcAddress(h, name)));
}
} // namespace

// Both loads in one test: a library that stays mapped after it is freed
// keeps its statics, and the stand-ins' reset between tests would take the
// memory they point to.
TEST(GraphicsLoad, AModuleErrorFailsTheLoadThenANormalLoadRunsTheStartUp) {
    ASSERT_EQ(GetModuleHandle("KJ_VGLWL"), 0);
    int usage = ManagerUsage();
    casementtest::ForceNextModuleStatus(EM_INVALIDMODULE);
    HINSTANCE h = LoadLibrary("KJ_VGLWL.DLL");
    EXPECT_LT(h, 32);
    EXPECT_EQ(GetModuleHandle("KJ_VGLWL"), 0);
    EXPECT_EQ(ManagerUsage(), usage);
    TModule after("AFTER", 0, "");
    EXPECT_EQ(after.Status, 0);

    h = LoadLibrary("KJ_VGLWL.DLL");
    ASSERT_GE(h, 32);
    EXPECT_EQ(GetModuleHandle("KJ_VGLWL"), h);
    EXPECT_EQ(ManagerUsage(), usage + 2); // imported, and once more by its pool

    auto* module = Exported<TModule*>(h, "lpVglModule");
    ASSERT_NE(module, nullptr);
    ASSERT_NE(*module, nullptr);
    EXPECT_STREQ((*module)->Name, "VARUZUR");
    EXPECT_EQ((*module)->hInstance, h);

    auto getScreenIC = reinterpret_cast<GetPtrProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, "_GetScreenICPtr")));
    ASSERT_NE(getScreenIC, nullptr);
    EXPECT_NE(getScreenIC(), nullptr);
    // Made before the pool opened: in global memory.
    EXPECT_NE(GlobalPtrHandle(getScreenIC()), 0);

    UINT format = RegisterClipboardFormat("CF_VGC");
    auto* clip = Exported<UINT>(h, "_ZN5TPort11GClipFormatE");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(*clip, format);

    FreeLibrary(h);
    EXPECT_EQ(GetModuleHandle("KJ_VGLWL"), 0);
    EXPECT_EQ(ManagerUsage(), usage);
}
