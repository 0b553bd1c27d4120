// TMemoryBuf over a block, its counting mode, and HugeMemCopy.
#include <memorybuf.h>
#include <point.h>

#include <cstring>
#include <numeric>

#include "streamtest.h"

TEST(MemoryBuf, WritingPastTheBlockKeepsWhatFitsAndFails) {
    // The buffer is told of 10 bytes out of 12, so the last two dots show whether anything was
    // written beyond its limit.
    char block[12];
    std::memset(block, '.', sizeof block);
    {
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
    // The low byte is the last one in the block, 5; the high byte keeps its 0x77 because there was
    // nothing left to replace it.
    EXPECT_EQ(last, 0x7705);
    EXPECT_TRUE(is.eof() && is.fail());
    EXPECT_TRUE(win16test::MessageBoxes().empty());
    EXPECT_EQ(buf.GetPos(), 5);
}

// Blocks larger than the staging area pass through it in turns.
TEST(MemoryBuf, LargeBlocksRoundTrip) {
    const int32_t n = 100000;
    std::vector<char> src(n), block(n), back(n);
    // The bytes repeat every 256, and the pieces of 1000 and 500 are no multiple of that, so a
    // piece put in the wrong place would usually show.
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
    // Written while 0x2222 is still unread: switching from reading to writing and back must keep
    // both positions.
    os << int16_t(0x3333);
    int16_t b = 0, c = 0;
    is >> b >> c;
    EXPECT_EQ(a, 0x1111);
    EXPECT_EQ(b, 0x2222);
    EXPECT_EQ(c, 0x3333);
}

TEST(MemoryBuf, CountingModeMeasuresWithoutABlock) {
    // A null block makes the buffer count without storing; the limit is the largest signed 32-bit
    // value.
    TMemoryBuf counter(nullptr, 0x7FFFFFFF);
    opstream os(&counter);
    std::string text(1000, 'k');
    for (int i = 0; i < 10; ++i)
        os.fwriteBytes(text.data(), UINT(text.size()));
    os << int32_t(1);
    // Overflow with the end-of-file value carries no character, so the count stays at 10 * 1000 +
    // 4.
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
    // Source and destination are equal by now, so a shifted source would show up if a zero or
    // negative count copied anything.
    HugeMemCopy(src.data() + 1, dst.data(), 0);
    HugeMemCopy(src.data() + 1, dst.data(), -5);
    EXPECT_EQ(dst, untouched);
}

// Values that straddle the staging area's turns, and the block's end, keep
// their bytes: the same as a stream buffer that never runs out of room.
TEST(MemoryBuf, ValuesAcrossStagingTurnsKeepTheirBytes) {
    auto write = [](opstream& os) {
        // Each round writes 15 bytes and each seventh one 11 more, 11600 in all. The odd lengths
        // shift values against the staging boundaries, so some are split.
        for (int i = 0; i < 700; ++i) {
            os << uint8_t(i) << int16_t(-i) << int32_t(i * 65599) << double(i) / 3;
            if (i % 7 == 0) os << float(i) << 'x' << uint16_t(i) << uint32_t(~i);
        }
    };
    std::string expected = Written(write);
    ASSERT_GT(expected.size(), 10000u); // several turns of the staging area
    // The smaller sizes end the block early; 13 stops inside the first double, which fills bytes 7
    // to 14. What fits must match the start of the expected text, and the rest must stay dots.
    for (size_t size : {expected.size(), size_t(8185), size_t(4093), size_t(509), size_t(13)}) {
        std::vector<char> block(expected.size(), '.');
        {
            TMemoryBuf buf(block.data(), int32_t(size));
            opstream os(&buf);
            write(os);
            EXPECT_EQ(os.fail(), size < expected.size()) << size;
        }
        EXPECT_EQ(std::string(block.data(), size), expected.substr(0, size)) << size;
        EXPECT_EQ(std::string(block.data() + size, block.size() - size),
                  std::string(block.size() - size, '.'))
            << size;
    }

    std::vector<char> block(expected.begin(), expected.end());
    TMemoryBuf buf(block.data(), int32_t(block.size()));
    ipstream is(&buf);
    for (int i = 0; i < 700; ++i) {
        uint8_t b = 0;
        int16_t s = 0;
        int32_t l = 0;
        double d = 0;
        is >> b >> s >> l >> d;
        ASSERT_TRUE(b == uint8_t(i) && s == -i && l == i * 65599 && d == double(i) / 3) << i;
        if (i % 7 == 0) {
            float f = 0;
            char c = 0;
            uint16_t w = 0;
            uint32_t u = 0;
            is >> f >> c >> w >> u;
            ASSERT_TRUE(f == float(i) && c == 'x' && w == i && u == uint32_t(~i)) << i;
        }
    }
    EXPECT_TRUE(is.good());
    uint8_t past = 0;
    is >> past;
    // A single byte read at the end takes the end-of-file value, -1 cut to 0xFF.
    EXPECT_EQ(past, 0xFF);
    EXPECT_TRUE(is.eof());
}
