// Points and point lists pass their coordinates through the read-time
// conversion while it is on.
#include <gtest/gtest.h>
#include <objstrm.h>
#include <pointcol.h>
#include <space.h>
#include <spacemap.h>

#include <memory>
#include <sstream>

namespace {
// Gives a space without units, where the world rectangle supplies the ratios for the read-time
// conversion. The caller must hand it to TSpaceMap or delete it.
TGraphSpace* SpaceOf(int16_t w, int16_t h) {
    TGraphSpace* s = new TGraphSpace(uNone, 1);
    TMathRect world(0, 0, w, h);
    s->SetWorldRect(&world);
    return s;
}

class ReadConversion : public testing::Test {
protected:
    void SetUp() override {
        // Source widths double, heights become a quarter.
        TSpaceMap::SetSrcSpace(SpaceOf(100, 100));
        TSpaceMap::SetDestSpace(SpaceOf(200, 25));
    }
    // The flag and the two spaces are static, so a conversion left on would also change what later
    // tests read.
    void TearDown() override {
        TSpaceMap::bConvert = FALSE;
        TSpaceMap::FreeSpaces();
    }

    // Writes obj by pointer and reads a new object, which the caller owns. A failed read is
    // recorded without stopping, and the result may then be null.
    template <class T> std::unique_ptr<T> RoundTrip(T& obj) {
        std::stringbuf sb;
        opstream os(&sb);
        os << static_cast<TStreamable*>(&obj);
        ipstream is(&sb);
        T* back = nullptr;
        is >> back;
        EXPECT_TRUE(is.good());
        return std::unique_ptr<T>(back);
    }
};
} // namespace

TEST_F(ReadConversion, AppliesOnlyWhileOn) {
    TPoint p(10, 40);
    auto plain = RoundTrip(p);
    EXPECT_EQ(plain->x, 10);
    EXPECT_EQ(plain->y, 40);

    TSpaceMap::bConvert = TRUE;
    auto converted = RoundTrip(p);
    // 10 * 200 / 100 = 20 and 40 * 25 / 100 = 10; p itself still holds (10, 40), since writing
    // does not convert.
    EXPECT_EQ(converted->x, 20);
    EXPECT_EQ(converted->y, 10);
}

TEST_F(ReadConversion, PointListsAndTheirArrayAreConverted) {
    TPointCollection list(4, 4);
    list.Add(new TPoint(10, 40));
    list.Add(new TPoint(-5, 8));
    TSpaceMap::bConvert = TRUE;
    auto back = RoundTrip(list);
    ASSERT_EQ(back->getCount(), 2);
    EXPECT_EQ(back->Last()->x, -9); // (-100 + 5) / 10, truncated
    // In tenths this is (20 + 5) / 10, cut to 2.
    EXPECT_EQ(back->Last()->y, 2);
    EXPECT_FALSE(back->bStale);
    ASSERT_NE(back->lpPoints, nullptr);
    // The flat array must hold the converted points too, not the values as stored.
    EXPECT_EQ(back->lpPoints[0].x, 20);
    EXPECT_EQ(back->lpPoints[0].y, 10);
}

TEST(ConvertToDisplay, ConvertsBothPointsInPlace) {
    std::unique_ptr<TGraphSpace> s(SpaceOf(100, 100));
    TMathRect m(0, 0, 100, 100);
    s->SetMappingRect(&m);
    TMathRect r(10, 20, 30, 40);
    TPoint o(10, 20), c(30, 40), wo(0, 0), wc(0, 0);
    // The expected corners come from separate points, because ConvertToDisplay overwrites the
    // rectangle's own.
    s->WorldToDisplay(&o, wo);
    s->WorldToDisplay(&c, wc);
    r.ConvertToDisplay(s.get());
    EXPECT_TRUE(r.origin->isEqual(wo));
    EXPECT_TRUE(r.corner->isEqual(wc));
    // A null space must leave the converted corners as they are.
    r.ConvertToDisplay(nullptr);
    EXPECT_TRUE(r.corner->isEqual(wc));
}
