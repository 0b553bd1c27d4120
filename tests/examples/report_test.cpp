// The demonstration's report layout and its checks of the script it is
// given: pages for any number of rows, headings and page numbers on each,
// columns that stay on the paper, red values in red; and the refusals.
#include <gtest/gtest.h>
#include <win16test.h>

#include <demo_input.h>
#include <demo_report.h>

#include <color.h>
#include <label.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

namespace {

using demoreport::Cell;
using demoreport::Layout;
using demoreport::PageSize;
using demoreport::Table;

class Report : public testing::Test {
protected:
    // The layouts below are handed the address of inches, so the space is recalculated before a
    // test body can build a page with it.
    void SetUp() override {
        TSystemColor::InitColors();
        inches.Recalculate();
    }
    void TearDown() override { graphtest::ClearUserFonts(); }

    // Builds n rows of cols cells. Column 0 is the numeric one and holds the row number from 1;
    // the other columns repeat text. The flag on a cell marks it red, and it is set in column 0
    // where r % 7 == 3, which gives the numbers 4, 11, 18 and so on.
    static Table Rows(size_t n, size_t cols = 3, const std::string& text = "Adler & Sohn") {
        Table t;
        for (size_t c = 0; c < cols; ++c) {
            t.headings.push_back("col" + std::to_string(c));
            t.numeric.push_back(c == 0);
        }
        for (size_t r = 0; r < n; ++r) {
            std::vector<Cell> row;
            for (size_t c = 0; c < cols; ++c)
                row.push_back({c == 0 ? std::to_string(r + 1) : text, c == 0 && r % 7 == 3});
            t.rows.push_back(row);
        }
        return t;
    }

    // The texts of the page's labels, in order.
    static std::vector<std::string> Texts(TPicture* page) {
        std::vector<std::string> out;
        // Graphics that are not labels are skipped, while a label without text still yields an
        // empty string, so the number of entries equals the number of labels.
        for (int32_t i = 0; i < page->count; ++i)
            if (auto* l = dynamic_cast<TLabel*>(page->At(i))) out.push_back(l->text ? l->text : "");
        return out;
    }

    TGraphSpace inches{uInches, 100};
};

TEST_F(Report, EveryRowOnSomePageUnderRepeatedHeadings) {
    for (size_t n : {size_t(0), size_t(1), size_t(46), size_t(47), size_t(300), size_t(1000)}) {
        SCOPED_TRACE(n);
        Table t = Rows(n);
        Layout layout(t, &inches, PageSize{}, "Orders", 260);
        size_t seen = 0;
        for (size_t p = 0; p < layout.Pages(); ++p) {
            std::unique_ptr<TPicture> page(layout.BuildPage(p));
            std::vector<std::string> texts = Texts(page.get());
            // Five labels are the least a page can have here: the title, three headings and the
            // page number. Stopping below that also keeps the unsigned subtraction further down
            // from wrapping.
            ASSERT_GE(texts.size(), 5u);
            EXPECT_EQ(texts[0], "Orders");
            EXPECT_EQ(texts[1], "col0");
            char number[32];
            std::snprintf(number, sizeof number, "Page %zu of %zu", p + 1, layout.Pages());
            EXPECT_NE(std::find(texts.begin(), texts.end(), number), texts.end());
            // Takes off the title, the three headings and the page number, then divides by the
            // three cells of a row. A page with 35 labels thus holds (35 - 5) / 3 = 10 rows.
            const size_t rows = (texts.size() - 1 - 3 - 1) / 3;
            // For n == 0 the added 1 lets a page without rows pass; with rows to print, a page
            // must carry at least one.
            EXPECT_GT(rows + (n == 0), 0u) << "an empty page " << p;
            seen += rows;
        }
        // The pages together hold the n rows, so none is lost or repeated at a page break.
        EXPECT_EQ(seen, n);
    }
    EXPECT_GT(Layout(Rows(300), &inches, PageSize{}, "x", 260).Pages(), 5u);
}

TEST_F(Report, WideColumnsStayOnThePaper) {
    // Eight of the nine columns carry a text of 51 characters.
    Table t = Rows(20, 9, "Eberhardt Papierwaren und Buerobedarf GmbH & Co. KG");
    PageSize size;
    Layout layout(t, &inches, size, "Wide", 0);
    std::unique_ptr<TPicture> page(layout.BuildPage(0));
    for (int32_t i = 0; i < page->count; ++i) {
        TGraphic* g = page->At(i);
        // Origin and corner may lie in either order, so the larger x is held against the right
        // margin and the smaller against the left, with one unit of slack.
        EXPECT_LE(std::max(g->origin->x, g->corner->x), size.width - size.margin + 1) << i;
        EXPECT_GE(std::min(g->origin->x, g->corner->x), size.margin - 1) << i;
    }
}

TEST_F(Report, RedValuesHaveARedPen) {
    Table t = Rows(8);
    Layout layout(t, &inches, PageSize{}, "Red", 0);
    std::unique_ptr<TPicture> page(layout.BuildPage(0));
    int red = 0, ink = 0;
    for (int32_t i = 0; i < page->count; ++i) {
        auto* l = dynamic_cast<TLabel*>(page->At(i));
        // With eight rows the text "4" belongs to row index 3, the one row that Rows flags.
        // Headings and the page number hold more than the digit, so an exact comparison picks out
        // that cell.
        if (!l || !l->text || std::string(l->text) != "4") continue;
        COLORREF c = l->textPen->color->crColor;
        (GetRValue(c) > 150 && GetGValue(c) < 50 ? red : ink)++;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(ink, 0);
}

TEST(DemoScript, RefusedBeforeAnythingIsWritten) {
    const std::string dir = win16test::WindowsDir();
    // Writes a file and returns its path, so the case table can create its inputs while it is
    // being initialised.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    };
    // The binary case passes the length 9 (six letters and three control bytes), since a string
    // built from the bare literal would end at the zero byte.
    const struct {
        std::string path;
        const char* why; // nullptr: accepted
    } cases[] = {
        {write("ok.sql", "-- Title\nSELECT 1;"), nullptr},
        {write("empty.sql", ""), "holds no SQL statement"},
        {write("comments.sql", "-- only\n-- comments\n"), "holds no SQL statement"},
        {write("binary.sql", std::string("SELECT\0\1\2", 9)),
         "holds binary data, not an SQL script"},
        {dir, "is a directory, not an SQL script"},
        {dir + "/missing.sql", "cannot be read: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, why;
        EXPECT_EQ(demoinput::ReadScript(c.path, &text, &why), c.why == nullptr);
        if (c.why) {
            EXPECT_EQ(why, c.why);
        }
    }
    EXPECT_EQ(demoinput::Title("-- Orders by customer\nSELECT 1;", "a/b.sql"),
              "Orders by customer");
    // Without a leading comment the title comes from the path: the directory and the last
    // extension go, and the earlier dot in the name stays.
    EXPECT_EQ(demoinput::Title("SELECT 1;", "/x/y/sales.2027.sql"), "sales.2027");
}

} // namespace
