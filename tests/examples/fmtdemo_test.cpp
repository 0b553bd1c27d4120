// The demonstration table: both settings rendered, WIN.INI left as it was.
#include "fmtfixture.h"

#include <fmtdemo.h>

#include <cstdio>

namespace {

class DemoTest : public EngineTest {};

TEST_F(DemoTest, TableUnderUsAndGermanSettings) {
    // The file is seeded with a value for sDecimal and none for sCurrency, so the two reads at the
    // end can tell a key put back from a key removed.
    win16test::WriteFile("WIN.INI", "[intl]\nsDecimal=.\niTime=1\n");
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    FormatDemoTable(out);
    // Closing the stream has to come before the string is built, because text and size are settled
    // by the flush. The buffer belongs to the caller, hence the free.
    std::fclose(out);
    std::string table(text, size);
    std::free(text);
    EXPECT_NE(table.find("US settings"), std::string::npos);
    EXPECT_NE(table.find("1,234,567.89"), std::string::npos);
    EXPECT_NE(table.find("(1,234.50) (red)"), std::string::npos);
    EXPECT_NE(table.find("German settings"), std::string::npos);
    EXPECT_NE(table.find("1.234.567,89"), std::string::npos);
    EXPECT_NE(table.find("1.234.568 DM"), std::string::npos);
    EXPECT_NE(table.find("Tuesday, July 4, 1995"), std::string::npos);
    EXPECT_NE(table.find("04.07.1995"), std::string::npos);
    EXPECT_NE(table.find("12:15:00.99 AM"), std::string::npos);
    // The settings it wrote are gone again; what was there stays.
    char buf[32];
    GetProfileString("intl", "sDecimal", "-", buf, sizeof buf);
    EXPECT_STREQ(buf, ".");
    // The default "-" coming back shows that sCurrency is absent, not merely empty.
    GetProfileString("intl", "sCurrency", "-", buf, sizeof buf);
    EXPECT_STREQ(buf, "-");
}

} // namespace
