#include <casementtest.h>
#include <gtest/gtest.h>
#include <module.h>

#include <cstring>

namespace {
typedef void* (*GetDoFormatPtrProc)();

// References on the memory manager, which each open pool holds once.
int ManagerUsage() { return GetModuleUsage(GetModuleHandle("SMRTHEAP")); }
} // namespace

TEST(FmtLoad, AModuleErrorFailsTheLoadAndLeavesNothingLoaded) {
    ASSERT_EQ(GetModuleHandle("KJ_FMT"), 0);
    int usage = ManagerUsage();
    casementtest::ForceNextModuleStatus(EM_INVALIDMODULE);
    HINSTANCE h = LoadLibrary("KJ_FMT.DLL");
    EXPECT_LT(h, 32);
    EXPECT_EQ(GetModuleHandle("KJ_FMT"), 0);
    // Its pool went with it, without its exit procedures.
    EXPECT_EQ(ManagerUsage(), usage);
    // The forced status was the library's module object's.
    TModule after("AFTER", 0, "");
    EXPECT_EQ(after.Status, 0);
}

TEST(FmtLoad, ANormalLoadStartsTheLibrary) {
    int usage = ManagerUsage();
    HINSTANCE h = LoadLibrary("KJ_FMT.DLL");
    ASSERT_GE(h, 32);
    EXPECT_EQ(GetModuleHandle("KJ_FMT"), h);
    EXPECT_EQ(ManagerUsage(), usage + 2); // imported, and loaded once more by its pool

    auto getEngine = reinterpret_cast<GetDoFormatPtrProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, "_GetDoFormatPtr")));
    ASSERT_NE(getEngine, nullptr);
    void* engine = getEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(GlobalPtrHandle(engine), 0); // made before the pool opened

    auto* module =
        reinterpret_cast<TModule**>(reinterpret_cast<void*>(GetProcAddress(h, "lpFmtModule")));
    ASSERT_NE(module, nullptr);
    ASSERT_NE(*module, nullptr);
    EXPECT_STREQ((*module)->Name, "KJ_FMT");
    EXPECT_EQ((*module)->hInstance, h);

    char path[260];
    GetModuleFileName(h, path, sizeof path);
    EXPECT_NE(std::strstr(path, "KJ_FMT.so"), nullptr);

    FreeLibrary(h);
    EXPECT_EQ(GetModuleHandle("KJ_FMT"), 0);
    EXPECT_EQ(ManagerUsage(), usage); // closed by its exit procedures
}
