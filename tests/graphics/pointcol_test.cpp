// Point lists: ownership, the cached array and the stored form.
#include <gtest/gtest.h>
#include <objstrm.h>
#include <pointcol.h>
#include <win16test.h>

#include <memory>
#include <sstream>

namespace {
// Builds a list with limit 10 and delta 5, the two numbers the stored-form test expects after the
// count. The points are handed over as new objects, and callers put the list itself in a
// unique_ptr.
TPointCollection* ListOf(std::initializer_list<std::pair<int16_t, int16_t>> pts) {
    auto* list = new TPointCollection(10, 5);
    for (auto [x, y] : pts)
        list->Add(new TPoint(x, y));
    return list;
}

// A length byte and then the characters: "TPointCollection" has 16, so it comes out as \x10 and
// the name. The length must fit in that one byte.
std::string Counted(const std::string& s) { return char(s.size()) + s; }
} // namespace

TEST(TPointCollection, ArrayFollowsThePoints) {
    std::unique_ptr<TPointCollection> list(new TPointCollection(10, 5));
    EXPECT_EQ(list->First(), nullptr);
    EXPECT_EQ(list->Last(), nullptr);
    EXPECT_EQ(list->Physical(), nullptr);
    list->Add(new TPoint(1, 2));
    list->Add(new TPoint(3, 4));
    EXPECT_TRUE(list->bStale);
    // Asking for the array brings it up to date and clears the stale flag. Two points of 4 bytes
    // each make the 8 bytes checked below.
    POINT* pts = list->Physical();
    ASSERT_NE(pts, nullptr);
    EXPECT_FALSE(list->bStale);
    EXPECT_EQ(list->dwPointsSize, 8u);
    EXPECT_EQ(pts[1].x, 3);
    EXPECT_EQ(list->Last()->y, 4);

    // Offset keeps points and array in step, so the list is not stale afterwards: (1,2) becomes
    // (11,-8), with x read from the point and y from the array.
    TPoint d(10, -10);
    list->Offset(&d);
    EXPECT_FALSE(list->bStale);
    EXPECT_EQ(list->First()->x, 11);
    EXPECT_EQ(list->Physical()[0].y, -8);

    // The pointer is taken before the removal, since afterwards Last() would give the other point.
    TPoint* second = list->Last();
    list->remove(second);
    delete second; // removing does not delete
    EXPECT_TRUE(list->bStale);
    EXPECT_EQ(list->Physical()[0].x, 11);
    EXPECT_EQ(list->dwPointsSize, 4u);
    EXPECT_EQ(list->isA(), 10003);
}

TEST(TPointCollection, CopyIsDeepAndCopyOntoItselfChangesNothing) {
    std::unique_ptr<TPointCollection> list(ListOf({{1, 1}, {2, 2}, {3, 3}}));
    std::unique_ptr<TPointCollection> copy(list->Copy());
    ASSERT_EQ(copy->getCount(), 3);
    EXPECT_NE(copy->First(), list->First());
    EXPECT_EQ(copy->Last()->x, 3);
    EXPECT_EQ(copy->limit, list->limit);
    ASSERT_NE(copy->Physical(), nullptr);
    EXPECT_EQ(copy->Physical()[2].y, 3);
    EXPECT_FALSE(copy->bStale);

    // Source and target are the same list here, so emptying the target before copying would lose
    // the three points. A null source must leave them alone too.
    list->CopyFrom(list.get());
    list->CopyFrom(nullptr);
    EXPECT_EQ(list->getCount(), 3);
    EXPECT_EQ(list->First()->x, 1);
}

TEST(TPointCollection, StoredFormRoundTrips) {
    std::unique_ptr<TPointCollection> list(ListOf({{1, -1}, {300, 2}, {-32768, 32767}}));
    std::stringbuf sb;
    opstream os(&sb);
    os << static_cast<TStreamable*>(list.get());
    // Count, limit and delta, then x and y of each point: 6 + 12 bytes.
    const char raw[] = "\x03\x00\x0A\x00\x05\x00"
                       "\x01\x00\xFF\xFF"
                       "\x2C\x01\x02\x00"
                       "\x00\x80\xFF\x7F";
    // The length is given because the data holds zero bytes; without it the string would end after
    // the first byte. Numbers are stored low byte first: 300 is 0x012C, written 2C 01.
    std::string data(raw, 18);
    EXPECT_EQ(sb.str(), "\x02[" + Counted("TPointCollection") + data + "]");

    ipstream is(&sb);
    TPointCollection* back = nullptr;
    is >> back;
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(is.good());
    ASSERT_EQ(back->getCount(), 3);
    EXPECT_EQ(back->limit, 10);
    EXPECT_EQ(back->delta, 5);
    EXPECT_EQ(back->PointAt(1)->x, 300);
    EXPECT_EQ(back->Last()->y, 32767);
    EXPECT_FALSE(back->bStale);
    // The field is read directly, without Physical(), so reading the stream must already have
    // built the array.
    ASSERT_NE(back->lpPoints, nullptr);
    EXPECT_EQ(back->lpPoints[2].x, -32768);
    delete back;
}

// The three records promise -1, 2 and 2 points. The second breaks off inside its second point and
// even the complete first one is dropped; the third has limit 1 and delta 0, so one point fits and
// is kept.
TEST(TPointCollection, BadCountsGiveAnEmptyList) {
    struct Case {
        const char* what;
        std::string data;
        int16_t count;
        const char* box;
    } cases[] = {
        {"negative count", std::string("\xFF\xFF\x0A\x00\x0A\x00", 6), 0, "Invalid file format."},
        {"cut short", std::string("\x02\x00\x0A\x00\x0A\x00\x01\x00\x02\x00\x03", 11), 0, nullptr},
        {"no room to grow",
         std::string("\x02\x00\x01\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00", 14), 1,
         "Invalid file format."},
    };
    for (const Case& c : cases) {
        // Boxes are recorded across cases, so the record is emptied first and a count of 1 means
        // this case's own box.
        win16test::ClearMessageBoxes();
        std::stringbuf sb("\x02[" + Counted("TPointCollection") + c.data);
        ipstream is(&sb);
        TPointCollection* list = nullptr;
        is >> list;
        ASSERT_NE(list, nullptr) << c.what;
        EXPECT_EQ(list->getCount(), c.count) << c.what;
        EXPECT_TRUE(is.fail()) << c.what;
        EXPECT_EQ(list->dwPointsSize, uint32_t(c.count) * 4) << c.what;
        if (c.box) {
            ASSERT_EQ(win16test::MessageBoxes().size(), 1u) << c.what;
            EXPECT_EQ(win16test::MessageBoxes()[0].text, c.box) << c.what;
        } else {
            EXPECT_TRUE(win16test::MessageBoxes().empty()) << c.what;
        }
        delete list;
    }
}
