/*
 * Runs the same checks over the local and the global atom tables by way of a table of function
 * pointers. String atoms are counted, ignore case and start at 0xC000, while integer atoms lie
 * below that and take no place in a table. The tests expect empty tables on entry, and the last
 * one shows that Reset provides them.
 */
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <string>

namespace {

// Both families have the same signatures, so a test loops over kTables and names the current one
// with SCOPED_TRACE.
struct Api {
    const char* name;
    ATOM (*add)(LPCSTR);
    ATOM (*del)(ATOM);
    ATOM (*find)(LPCSTR);
    UINT (*get)(ATOM, LPSTR, int);
};

const Api kTables[] = {
    {"local", AddAtom, DeleteAtom, FindAtom, GetAtomName},
    {"global", GlobalAddAtom, GlobalDeleteAtom, GlobalFindAtom, GlobalGetAtomName},
};

// Also checks that the returned length matches the text. The initial filling exposes a call that
// returns 0 without ending the string, as 0 would not match its nine characters. cb must not
// exceed the 256 bytes of the buffer.
std::string NameOf(const Api& api, ATOM a, int cb = 256) {
    char buf[256] = "untouched";
    UINT n = api.get(a, buf, cb);
    EXPECT_EQ(n, std::string(buf).size());
    return buf;
}

} // namespace

TEST(Atoms, StringAtomsAreCaseInsensitiveAndCounted) {
    for (const Api& api : kTables) {
        SCOPED_TRACE(api.name);
        ATOM a = api.add("Tabulon Document");
        EXPECT_GE(a, 0xC000);
        EXPECT_EQ(api.add("TABULON document"), a);
        EXPECT_EQ(api.find("tabulon DOCUMENT"), a);
        EXPECT_EQ(NameOf(api, a), "Tabulon Document"); // as first added
        // Case folding must reach beyond ASCII: 0xC9 and 0xE9 are the capital and small form of
        // one letter in the Windows character set.
        ATOM accented = api.add("\xC9t\xE9");          // "Été"
        EXPECT_EQ(api.find("\xE9T\xC9"), accented);
        EXPECT_NE(accented, a);

        // Zero means success here; a failed deletion returns the atom it was given.
        EXPECT_EQ(api.del(a), 0); // two additions: still there after one deletion
        EXPECT_EQ(api.find("Tabulon Document"), a);
        EXPECT_EQ(api.del(a), 0);
        EXPECT_EQ(api.find("Tabulon Document"), 0);
        EXPECT_EQ(api.del(a), a); // gone: the deletion fails
        EXPECT_EQ(NameOf(api, a), "");
        // The accented name still holds its own value, so the freed one is the lowest available.
        EXPECT_EQ(api.add("Other"), a); // the lowest free value again
    }
}

TEST(Atoms, LocalAndGlobalTablesAreApart) {
    ATOM local = AddAtom("Shared Name");
    EXPECT_EQ(GlobalFindAtom("Shared Name"), 0);
    ATOM global = GlobalAddAtom("Shared Name");
    EXPECT_NE(global, 0);
    // Deleting the local atom must leave the global one of the same name alone.
    EXPECT_EQ(DeleteAtom(local), 0);
    EXPECT_EQ(GlobalFindAtom("shared name"), global);
}

TEST(Atoms, IntegerAtomsAnswerThemselves) {
    struct Case {
        LPCSTR name;
        ATOM atom;
    };
    // Integer names work from 1 to 0xBFFF, which is 49151, given either as a number or as "#" and
    // decimal digits; leading zeros do not count. Zero, 0xC000 and above, and a number too long
    // for any integer all give 0 rather than wrapping round.
    const Case cases[] = {
        {MAKEINTATOM(1), 1},
        {MAKEINTATOM(0xBFFF), 0xBFFF},
        {"#123", 123},
        {"#00042", 42},
        {"#49151", 0xBFFF},
        {MAKEINTATOM(0), 0},
        {MAKEINTATOM(0xC000), 0},
        {"#49152", 0},
        {"#0", 0},
        {"#99999999999999", 0},
    };
    for (const Api& api : kTables) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(api.name) + " " + std::to_string(c.atom));
            EXPECT_EQ(api.add(c.name), c.atom);
            EXPECT_EQ(api.find(c.name), c.atom);
        }
        // Deleting an integer atom reports success although nothing is removed.
        EXPECT_EQ(api.del(123), 0);
        EXPECT_EQ(api.find("#123"), 123); // integer atoms are never removed
        EXPECT_EQ(NameOf(api, 123), "#123");
        // "#" followed by anything but digits is an ordinary name.
        ATOM s = api.add("#12a");
        EXPECT_GE(s, 0xC000);
        EXPECT_EQ(NameOf(api, s), "#12a");
    }
}

TEST(Atoms, BadNamesAndBuffers) {
    for (const Api& api : kTables) {
        SCOPED_TRACE(api.name);
        EXPECT_EQ(api.add(""), 0);
        // A name may have 255 characters; the 256th makes add and find alike return 0.
        EXPECT_EQ(api.add(std::string(256, 'x').c_str()), 0);
        ATOM longest = api.add(std::string(255, 'x').c_str());
        EXPECT_NE(longest, 0);
        EXPECT_EQ(NameOf(api, longest).size(), 255u);
        EXPECT_EQ(api.find(std::string(256, 'x').c_str()), 0);

        ATOM a = api.add("Embed Source");
        // The size includes the terminating zero, so 6 leaves room for the five letters of "Embed"
        // and 1 for an empty string.
        EXPECT_EQ(NameOf(api, a, 6), "Embed");
        EXPECT_EQ(NameOf(api, a, 1), "");
        // Integer names are cut in the same way: "#1234" in four bytes becomes "#12".
        EXPECT_EQ(NameOf(api, 1234, 4), "#12");
        char buf[4] = "abc";
        // With size 0 not even a terminator is written, so the buffer keeps its text.
        EXPECT_EQ(api.get(a, buf, 0), 0u);
        EXPECT_STREQ(buf, "abc");
        EXPECT_EQ(api.get(a, nullptr, 10), 0u);
        EXPECT_EQ(api.get(0, buf, 4), 0u);
        EXPECT_EQ(api.get(0xFFFF, buf, 4), 0u);
        EXPECT_EQ(api.del(0xFFFF), 0xFFFF);
    }
}

TEST(Atoms, ResetEmptiesTheTables) {
    ATOM a = AddAtom("Before Reset");
    GlobalAddAtom("Before Reset");
    win16test::Reset();
    EXPECT_EQ(FindAtom("Before Reset"), 0);
    EXPECT_EQ(GlobalFindAtom("Before Reset"), 0);
    // Numbering starts afresh as well: the first name after the reset gets the value that the
    // first name before it had.
    EXPECT_EQ(AddAtom("After"), a);
}
