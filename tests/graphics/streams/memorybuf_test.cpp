// TMemoryBuf over a block, its counting mode, and HugeMemCopy.
#include <memorybuf.h>
#include <point.h>

#include <cstring>
#include <numeric>

#include "streamtest.h"

TEST(MemoryBuf, WritingPastTheBlockKeepsWhatFitsAndFails) {
    char block[12];
    std::memset(block, '.', sizeof block);
    {
        // The buffer is given 10 of the 12 bytes, so the two dots at the end would show a write
        // past its limit.
        TMemoryBuf buf(block, 10);
        opstream os(&buf);
        os.fwriteBytes("abcdefghijkl", 12);
        EXPECT_TRUE(os.fail());
        EXPECT_EQ(buf.PutPos(), 10);
    }
    EXPECT_EQ(std::string(block, 12), "abcdefghij..");
}

TEST(MemoryBuf, ReadingPastTheBlockEndsInsteadOfWrapping) {
    char block[] = {1, 2, 3, 4, 5};
    TMemoryBuf buf(block, 5);
    ipstream is(&buf);
    int32_t first = 0;
    is >> first;
    EXPECT_EQ(first, 0x04030201);
    int16_t last = 0x7777;
    is >> last;
    // One byte is left for a two-byte value: 5 replaces the low byte and 0x77 stays from the
    // starting value, which gives 0x7705.
    EXPECT_EQ(last, 0x7705);
    EXPECT_TRUE(is.eof() && is.fail());
    EXPECT_TRUE(win16test::MessageBoxes().empty());
    EXPECT_EQ(buf.GetPos(), 5);
}

// Blocks larger than the staging area pass through it in turns.
TEST(MemoryBuf, LargeBlocksRoundTrip) {
    const int32_t n = 100000;
    std::vector<char> src(n), block(n), back(n);
    std::iota(src.begin(), src.end(), 0);
    {
        TMemoryBuf buf(block.data(), n);
        opstream os(&buf);
        for (int32_t i = 0; i < n; i += 1000)
            os.fwriteBytes(src.data() + i, 1000);
        EXPECT_TRUE(os.good());
    }
    EXPECT_EQ(block, src);
    TMemoryBuf buf(block.data(), n);
    ipstream is(&buf);
    // The reads are half the size of the writes, so the result can't depend on both sides cutting
    // the block at the same places.
    for (int32_t i = 0; i < n; i += 500)
        is.freadBytes(back.data() + i, 500);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(back, src);
}

TEST(MemoryBuf, WriteThenReadOneBufferLosesNothing) {
    char block[64] = {};
    TMemoryBuf buf(block, sizeof block);
    opstream os(&buf);
    ipstream is(&buf);
    os << int16_t(0x1111) << int16_t(0x2222);
    int16_t a = 0;
    is >> a;
    // This write comes after reading has begun. b must still find the earlier 0x2222, and c the
    // value added here.
    os << int16_t(0x3333);
    int16_t b = 0, c = 0;
    is >> b >> c;
    EXPECT_EQ(a, 0x1111);
    EXPECT_EQ(b, 0x2222);
    EXPECT_EQ(c, 0x3333);
}

TEST(MemoryBuf, CountingModeMeasuresWithoutABlock) {
    TMemoryBuf counter(nullptr, 0x7FFFFFFF);
    opstream os(&counter);
    std::string text(1000, 'k');
    for (int i = 0; i < 10; ++i)
        os.fwriteBytes(text.data(), UINT(text.size()));
    os << int32_t(1);
    // Passing eof adds no character, so the count stays at 10 * 1000 + 4 = 10004.
    counter.overflow(std::char_traits<char>::eof());
    EXPECT_EQ(counter.PutPos(), 10004);
    EXPECT_EQ(counter.BuffPtr(5), nullptr);
}

TEST(MemoryBuf, StreamedSizeOfAnObjectMatchesItsBytes) {
    TPoint p(3, 4);
    char block[64];
    int32_t size = StreamedSize(&p);
    {
        TMemoryBuf buf(block, sizeof block);
        opstream os(&buf);
        os << &p;
    }
    // Tag 1, '[' 1, counted name 1 + 6, two coordinates of 2 bytes each, ']' 1: 14 bytes.
    EXPECT_EQ(size, 14);
    EXPECT_EQ(std::string(block, 14), "\x02[" + Counted("TPoint") + Bytes({3, 0, 4, 0, ']'}));
}

TEST(HugeMemCopy, CopiesBeyondSixtyFourKilobytes) {
    std::vector<char> src(200000), dst(200000, 0);
    std::iota(src.begin(), src.end(), 7);
    HugeMemCopy(src.data(), dst.data(), int32_t(src.size()));
    EXPECT_EQ(dst, src);
    std::vector<char> untouched(dst);
    HugeMemCopy(nullptr, dst.data(), 10);
    HugeMemCopy(src.data(), nullptr, 10);
    // The source is shifted by one byte, so that copying anything for a count of zero or below
    // would change dst and be noticed.
    HugeMemCopy(src.data() + 1, dst.data(), 0);
    HugeMemCopy(src.data() + 1, dst.data(), -5);
    EXPECT_EQ(dst, untouched);
}
