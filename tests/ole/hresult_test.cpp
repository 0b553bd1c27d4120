// Result-code names and the assertion line.
#include <gtest/gtest.h>

#include <cstring>

#include "hresult.h"

namespace {

// Checks HresultString, which writes a code's name into the caller's buffer, and AssertHresult,
// whose composed line is read back with LastAssertLine. That line reflects the latest
// AssertHresult call, so each expectation has to follow its own call.
TEST(HresultString, NamesCodes) {
    struct {
        HRESULT hr;
        const char* name;
    } cases[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {HRESULT(0x80000001), "UNKNOWN SCODE"}, // E_NOTIMPL is not in the table
        {HRESULT(0x80040005), "OLE_E_NOTRUNNING"},
        {HRESULT(0x80000004), "E_NOINTERFACE"},
        {HRESULT(0x8000FFFF), "E_UNEXPECTED"},
        {HRESULT(0x80010011), "RPC_E_CANTCALLOUT_AGAIN"},
        {HRESULT(0x8001FFFF), "RPC_E_UNEXPECTED"},
        {HRESULT(0x80030108), "STG_E_EXTANTMARSHALLINGS"},
        {HRESULT(0x8004006D), "DV_E_NOIVIEWOBJECT"},
        {HRESULT(0x800401FE), "CO_E_APPDIDNTREG"},
        {HRESULT(0x000401C0), "CONVERT10_S_NO_PRESENTATION"},
        {HRESULT(0x800401C3), "CONVERT10_E_OLESTREAM_BITMAP_TO_DIB"},
        {HRESULT(0x80040005 | 0x7FF00000), "OLE_E_NOTRUNNING"}, // extra bits dropped
        {HRESULT(0x00040005), "UNKNOWN SCODE"},
    };
    for (auto& c : cases) {
        // The longest name in the table has 35 characters, so with its null it fits in 40.
        char buf[40];
        HresultString(c.hr, buf, sizeof buf);
        EXPECT_STREQ(buf, c.name) << std::hex << c.hr;
    }
}

TEST(HresultString, NeverWritesPastTheBuffer) {
    char buf[12];
    std::memset(buf, 'x', sizeof buf);
    // A size of 8 leaves room for 7 characters and the null, hence "CONVERT"; buf[8], the first
    // byte beyond, must keep its 'x'.
    HresultString(HRESULT(0x800401C3), buf, 8);
    EXPECT_STREQ(buf, "CONVERT");
    EXPECT_EQ(buf[8], 'x');
    HresultString(S_OK, buf, 0); // nothing at all
    EXPECT_STREQ(buf, "CONVERT");
}

TEST(AssertHresult, ComposesTheLineOnlyForNonZeroCodes) {
    // The code splits into severity 1 (the top bit), facility 4 and code 5. The message text
    // passed in does not appear in the line.
    AssertHresult(HRESULT(0x80040005), "cannot OleRun", "OLEAPP.CPP", 123);
    EXPECT_STREQ(LastAssertLine(),
                 "ASSERT fails -- HRESULT is OLE_E_NOTRUNNING on line 123 in file OLEAPP.CPP -- "
                 "Sev(0x1), Fac(0x4), Cod(0x5)");
    AssertHresult(S_FALSE, "cannot OleRun", "X.CPP", 7); // success codes other than 0 count too
    EXPECT_STREQ(LastAssertLine(), "ASSERT fails -- HRESULT is S_FALSE on line 7 in file X.CPP -- "
                                   "Sev(0x0), Fac(0x0), Cod(0x1)");
    AssertHresult(S_OK, "cannot OleRun", "X.CPP", 8);
    EXPECT_STREQ(LastAssertLine(), "");
    // This code has only bits that are dropped before the test for zero, so it counts as S_OK and
    // leaves the line empty.
    AssertHresult(HRESULT(0x7FF00000), "masked to zero", "X.CPP", 9);
    EXPECT_STREQ(LastAssertLine(), "");
    std::string longPath(2000, 'p');
    // The path alone is longer than the line can be: it is cut at 511 characters and still ends in
    // a null.
    AssertHresult(E_FAIL, "long", longPath.c_str(), 10);
    EXPECT_EQ(std::strlen(LastAssertLine()), 511u);
}

} // namespace
