// Temporary files, the record limit, DOS error texts and the hours of a
// format text.
#include <gtest/gtest.h>
#include <hostapp.h>
#include <hosthelp.h>
#include <win16test.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Points the host's TempDir setting at a folder of the test's own, so that the names and the
// number of files can be predicted.
class TempFileTest : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        dir = win16test::WindowsDir() + "/tmpfiles";
        fs::create_directories(dir);
        UseDirectory(dir);
    }
    void UseDirectory(const std::string& d) {
        win16test::WriteFile("TABHOST.INI", "[Directories]\nTempDir=" + d + "\n");
    }
    // Asks for the next name and checks that the rest of the given size is zeroed, not just one
    // terminator. For an empty name that means the whole buffer.
    std::string Next(WORD size = 260) {
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(GetTempFile(buf, size), buf);
        for (size_t i = std::strlen(buf); i < size; ++i)
            EXPECT_EQ(buf[i], '\0') << i;
        return buf;
    }
    size_t FileCount() {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    std::unique_ptr<THostApp> app;
    std::string dir;
    char buf[260];
};

} // namespace

TEST_F(TempFileTest, NamesAndMakesTheNextFileForItsOwnerAlone) {
    EXPECT_EQ(Next(), dir + "\\~KJM1");
    struct stat st;
    // lstat does not follow links, so a link in place of the file would fail the next check.
    ASSERT_EQ(lstat((dir + "/~KJM1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(Next(), dir + "\\~KJM2");
    // The counter holds the number last used.
    EXPECT_EQ(app->pHostData->wTempFileCount, 2);
}

TEST_F(TempFileTest, TakenNamesAndLinksAreSkippedAndLeftAlone) {
    win16test::WriteFile(dir + "/~KJM1", "keep");
    win16test::WriteFile(dir + "/~kjm2", "keep too"); // DOS names ignore case
    win16test::WriteFile(dir + "/outside", "outside");
    fs::create_symlink(dir + "/outside", dir + "/~KJM3");
    // This link has no target. Opening it for creation in the ordinary way would make the file
    // "nowhere", which is why its absence is checked below.
    fs::create_symlink(dir + "/nowhere", dir + "/~KJM4");
    EXPECT_EQ(Next(), dir + "\\~KJM5");
    EXPECT_EQ(win16test::ReadFile(dir + "/~KJM1"), "keep");
    EXPECT_EQ(win16test::ReadFile(dir + "/outside"), "outside");
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
}

// The counter goes up before it is used and is printed as a signed number: 65535 wraps to 0, and
// 32767 becomes 32768, which prints as -32768.
TEST_F(TempFileTest, TheCounterRunsInSixteenBits) {
    struct Case {
        uint16_t before;
        const char* name;
    } cases[] = {{65535, "~KJM0"}, {32767, "~KJM-32768"}, {99, "~KJM100"}};
    for (const Case& c : cases) {
        app->pHostData->wTempFileCount = c.before;
        EXPECT_EQ(Next(), dir + "\\" + c.name);
    }
}

TEST_F(TempFileTest, APathThatDoesNotFitLeavesTheBufferEmpty) {
    std::string expected = dir + "\\~KJM1";
    EXPECT_EQ(Next(WORD(expected.size())), ""); // no room for the terminator
    // The length is checked without leaving a file behind.
    EXPECT_EQ(FileCount(), 0u);
    // Starts the numbering again, so that the same name is expected whatever the failed call did
    // to the counter.
    app->pHostData->wTempFileCount = 0;
    EXPECT_EQ(Next(WORD(expected.size() + 1)), expected);
}

TEST_F(TempFileTest, WithoutAUsableFolderOrHostTheNameIsEmpty) {
    UseDirectory(dir + "/missing");
    EXPECT_EQ(Next(), "");

    UseDirectory(dir);
    app->pHostData->wTempFileCount = 0;
    for (int i = 1; i <= 100; ++i)
        win16test::WriteFile(dir + "/~KJM" + std::to_string(i), "");
    // All of the first hundred names are taken and the call stops there. The counter keeps its
    // place, so the next call goes on at 101.
    EXPECT_EQ(Next(), ""); // gives up rather than search for ever
    EXPECT_EQ(Next(), dir + "\\~KJM101");

    app->pHostData = nullptr;
    EXPECT_EQ(Next(), "");
    app.reset();
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(GetTempFile(nullptr, 10), nullptr);
    buf[0] = 'x';
    // With a size of 0 the pointer comes back and not even a terminator is written.
    EXPECT_EQ(GetTempFile(buf, 0), buf);
    EXPECT_EQ(buf[0], 'x');
}

// Without a data block, or without a host at all, setting reports -1 and reading gives 0.
TEST(RecordLimit, LivesInTheHostDataBlock) {
    auto app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    EXPECT_EQ(SetRecordLimit(123456789), 0);
    EXPECT_EQ(GetRecordLimit(), 123456789);
    int32_t stored = app->pHostData->lRecordLimit;
    EXPECT_EQ(stored, 123456789);
    app->pHostData = nullptr;
    EXPECT_EQ(SetRecordLimit(5), -1);
    EXPECT_EQ(GetRecordLimit(), 0);
    app.reset();
    EXPECT_EQ(SetRecordLimit(5), -1);
    EXPECT_EQ(GetRecordLimit(), 0);
}

// Codes with no string of their own, here 2 and 0xFFFF, share 4301.
TEST(MapDOSFileError, GivesTheHostStringOfEachCode) {
    const WORD cases[][2] = {{3, 4303},  {4, 4304},  {5, 4305}, {15, 4306},
                             {21, 4307}, {31, 4308}, {2, 4301}, {0xFFFF, 4301}};
    for (const auto& c : cases)
        EXPECT_EQ(MapDOSFileError(c[0]), c[1]) << c[0];
}

// The last hour letter of a run is written twice, in its own case: h gives hh, hh gives hhh and hH
// gives hHH. Text within single or double quotes is copied as it is.
TEST(FixRURFormat, DoublesEveryLoneHourOutsideQuotes) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"h:mm", "hh:mm"}, {"hh:mm", "hhh:mm"}, {"H:mm AM/PM", "HH:mm AM/PM"},
        {"hH", "hHH"},     {"'h' h", "'h' hh"}, {"\"hh\"h", "\"hh\"hh"},
        {"d 'h", "d 'h"}, // an unclosed run goes to the end
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        // The fill makes a missing terminator show up in the comparison.
        std::memset(out, 'x', sizeof out);
        FixRURFormat(c.in, out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    char out[4] = "x";
    FixRURFormat(nullptr, out);
    EXPECT_STREQ(out, "");
}
