/*
 * Checks a growable text buffer whose length and capacity are kept in 16-bit counts. Constructors
 * and append size a new buffer as the text length plus a spare amount, the delta, so that later
 * appends can often write in place. Status comes back through the constructors' first argument or
 * as append's return value, where 0 is success and 1 a refusal. The later tests make allocations
 * fail or push the length to its limit, and check that the string keeps its earlier text.
 */
#include <dstring.h>
#include <libpool.h>
#include <win16test.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TDString, DefaultStringGrowsByTwentyAndFillsInPlaceUpToOneSpareByte) {
    TDString s;
    EXPECT_EQ(s.lpszText, nullptr);
    EXPECT_EQ(s.nDelta, 20);
    ASSERT_EQ(s.append("abc"), 0);
    EXPECT_EQ(s.nLength, 3);
    // Capacity is the new length plus the delta: 3 + 20 = 23.
    EXPECT_EQ(s.nCapacity, 23);

    char* before = s.lpszText;
    // The result needs 21 + 1 = 22 of the 23 bytes, so the pointer stays the same and one byte is
    // left over.
    ASSERT_EQ(s.append("123456789012345678"), 0); // 18 more: 2 bytes left, so in place
    EXPECT_EQ(s.lpszText, before);
    EXPECT_EQ(s.nLength, 21);
    EXPECT_EQ(s.nCapacity, 23);
    EXPECT_STREQ(s.lpszText, "abc123456789012345678");

    TDString t;
    t.append("abc");
    // The result would need 22 + 1 = 23 bytes, exactly the capacity, yet append moves to a new
    // buffer of 22 + 20 = 42. Working in place requires a byte to spare beyond the terminator.
    ASSERT_EQ(t.append("1234567890123456789"), 0); // 19 more: a new buffer
    EXPECT_EQ(t.nLength, 22);
    EXPECT_EQ(t.nCapacity, 42);
    EXPECT_STREQ(t.lpszText, "abc1234567890123456789");
}

TEST(TDString, NothingToAppendChangesNothing) {
    int16_t status = -1;
    TDString s(status, "abc", 5);
    TDString none;
    // The cast picks the overload that takes plain text. A null text and an empty TDString both
    // count as success and leave the capacity at 3 + 5 = 8.
    EXPECT_EQ(s.append(static_cast<LPCSTR>(nullptr)), 0);
    EXPECT_EQ(s.append(none), 0);
    EXPECT_STREQ(s.lpszText, "abc");
    EXPECT_EQ(s.nLength, 3);
    EXPECT_EQ(s.nCapacity, 8);
}

TEST(TDString, ConstructorsTakeTheirDeltas) {
    int16_t status = -1;
    TDString zero(status, "abcd", 0); // a delta of 0 becomes 2
    EXPECT_EQ(status, 0);
    EXPECT_EQ(zero.nDelta, 2);
    EXPECT_EQ(zero.nCapacity, 6);

    // Having no text is not an error: nothing is allocated and the status is still 0.
    TDString empty(status, nullptr, 0);
    EXPECT_EQ(empty.lpszText, nullptr);
    EXPECT_EQ(status, 0);

    TDString kept(status, 150); // stored unchanged
    EXPECT_EQ(kept.nDelta, 150);
    EXPECT_EQ(kept.lpszText, nullptr);

    TDString copy(status, zero, 50); // the source's capacity, but at least the delta
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(copy.lpszText, "abcd");
    EXPECT_NE(copy.lpszText, zero.lpszText);
    EXPECT_EQ(copy.nCapacity, 50);
    TDString copy2(status, zero, 3);
    EXPECT_EQ(copy2.nCapacity, 6);
}

TEST(TDString, SetDeltaKeepsAtLeastOne) {
    struct {
        int16_t given, kept;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}};
    // The lower bound here is 1, whereas the constructor above turns a delta of 0 into 2.
    for (auto c : cases) {
        TDString s;
        EXPECT_EQ(s.setdelta(c.given), 0);
        EXPECT_EQ(s.nDelta, c.kept) << c.given;
    }
}

// A negative delta would size buffers below their texts; they still get
// the text and its terminator.
TEST(TDString, NegativeDeltaStillHoldsTheText) {
    int16_t status = -1;
    // Length plus delta would be 5 - 5 = 0 bytes, so the buffer has to be raised to at least 6 for
    // the text and its terminator.
    TDString s(status, "hello", -5);
    ASSERT_EQ(status, 0);
    EXPECT_STREQ(s.lpszText, "hello");
    EXPECT_GE(s.nCapacity, 6);
    ASSERT_EQ(s.append(" world"), 0);
    EXPECT_STREQ(s.lpszText, "hello world");
    EXPECT_GE(s.nCapacity, s.nLength + 1);

    TDString t(status, -3);
    ASSERT_EQ(t.append("abc"), 0);
    EXPECT_GE(t.nCapacity, 4);
    TDString u(status, t, -8);
    EXPECT_STREQ(u.lpszText, "abc");
    EXPECT_GE(u.nCapacity, 4);
}

TEST(TDString, FallsBackToTheExactSizeWhenTheRoomyBufferFails) {
    int16_t status = -1;
    // Only the next allocation fails. The constructor first asks for 6 + 10 = 16 bytes, then
    // settles for 6 + 1 = 7.
    win16test::FailAllocation(1);
    TDString s(status, "abcdef", 10);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(s.lpszText, "abcdef");
    EXPECT_EQ(s.nCapacity, 7);

    // Append has the same fallback: 9 + 10 = 19 bytes fail, 9 + 1 = 10 succeed.
    win16test::FailAllocation(1);
    ASSERT_EQ(s.append("xyz"), 0);
    EXPECT_STREQ(s.lpszText, "abcdefxyz");
    EXPECT_EQ(s.nCapacity, 10);

    // The first buffer has no fallback: the string stays empty.
    TDString t;
    win16test::FailAllocation(1);
    EXPECT_EQ(t.append("abc"), 1);
    EXPECT_EQ(t.lpszText, nullptr);
    EXPECT_EQ(t.nLength, 0);
}

TEST(TDString, TextBeyondSixteenBitsIsRefusedAndTheStringKept) {
    TDString s;
    s.append("abc");
    std::string big(40000, 'x');
    EXPECT_EQ(s.append(big.c_str()), 1);
    EXPECT_STREQ(s.lpszText, "abc");
    // That is 32744 characters. The new length is 32747, and with the delta of 20 the capacity is
    // 32767, the largest 16-bit signed value.
    std::string almost(0x7FFF - 3 - 20, 'y'); // fits with the delta
    EXPECT_EQ(s.append(almost.c_str()), 0);
    EXPECT_EQ(s.nLength, 3 + static_cast<int>(almost.size()));
    // 32747 + 30 = 32777 no longer fits in 16 bits, so the text is refused and the length stays.
    EXPECT_EQ(s.append(std::string(30, 'z').c_str()), 1);
    EXPECT_EQ(s.nLength, 3 + static_cast<int>(almost.size()));
}

TEST(TDString, AppendsItselfAndClears) {
    int16_t status;
    TDString s(status, "ab", 1);
    // The source is the string's own buffer. With a delta of 1 there is no room for doubling, so
    // each call changes buffers and must still read the old text while it fills the new one.
    ASSERT_EQ(s.append(s), 0);
    ASSERT_EQ(s.append(s), 0);
    EXPECT_STREQ(s.lpszText, "abababab");
    EXPECT_EQ(s.nLength, 8);
    s.clear();
    EXPECT_EQ(s.lpszText, nullptr);
    EXPECT_EQ(s.nLength, 0);
    EXPECT_EQ(s.nCapacity, 0);
    // A cleared string has no buffer, so this append allocates a first one again.
    EXPECT_EQ(s.append("c"), 0);
    EXPECT_STREQ(s.lpszText, "c");
}

TEST(TDString, LivesInTheUtilitiesPool) {
    auto* s = new TDString;
    ASSERT_NE(s, nullptr);
    s->append("pooled");
    // Both the object and its text buffer are charged to the same pool, so neither depends on the
    // module that called new.
    EXPECT_STREQ(TLibraryPool::OwnerOf(s), "KJ_SIFUT");
    EXPECT_STREQ(TLibraryPool::OwnerOf(s->lpszText), "KJ_SIFUT");
    delete s;
}

} // namespace
