#include <doformat.h>
#include <fmtentry.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {
// Taken when the program starts, after the linked libraries' start-up and
// before any test resets the stand-ins.
const bool engineInGlobalMemoryAtStart = GlobalPtrHandle(_GetDoFormatPtr()) != 0;
} // namespace

// The program links the library, so it started with the program.
TEST(FmtEntry, TheLinkedLibraryStartedInOrder) {
    HINSTANCE h = GetModuleHandle("KJ_FMT");
    ASSERT_NE(h, 0);
    ASSERT_NE(lpFmtModule, nullptr);
    EXPECT_STREQ(lpFmtModule->Name, "KJ_FMT");
    EXPECT_EQ(lpFmtModule->hInstance, h);
    EXPECT_EQ(lpFmtModule->Status, 0);
    // The module object is the window class library's, in its pool.
    EXPECT_STREQ(TLibraryPool::OwnerOf(lpFmtModule), "KJ_CSM31");

    // The engine was made before the pool opened: it lives in global memory.
    TDoFormat* engine = _GetDoFormatPtr();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine, _pGlobalDoFormat);
    EXPECT_TRUE(engineInGlobalMemoryAtStart);
    EXPECT_EQ(TLibraryPool::OwnerOf(engine), nullptr);

    char path[260];
    ASSERT_GT(GetModuleFileName(h, path, sizeof path), 0);
    EXPECT_NE(std::strstr(path, "KJ_FMT.so"), nullptr);
}

// The engine is never deleted: its block outlives the stand-ins' resets.
TEST(FmtEntry, TheEngineOutlivesEveryReset) { EXPECT_NE(GlobalPtrHandle(_GetDoFormatPtr()), 0); }
