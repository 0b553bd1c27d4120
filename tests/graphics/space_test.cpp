// Coordinate spaces: standard spaces, the display rectangle's derivation,
// conversions, lengths between spaces, the stored form and the read-time
// conversion.
#include <failloop.h>
#include <gtest/gtest.h>
#include <win16test.h>

#include <memorybuf.h>
#include <objstrm.h>
#include <space.h>
#include <spacemap.h>

#include <sstream>
#include <string>

namespace {

// The standard spaces are static, so a call here also changes how spaces already made reach the
// screen. Sizes are narrowed to the 16 bits a TPoint holds.
void UseDisplay(int px, int py, int mmx, int mmy) {
    TPoint pixels{int16_t(px), int16_t(py)}, mm{int16_t(mmx), int16_t(mmy)};
    TGraphSpace::InitStdSpaces(&pixels, &mm);
}

// Each test starts on the default screen, with no read-time conversion.
class Space : public testing::Test {
protected:
    // 169 by 127 mm is 665 by 500 hundredths of an inch, which gives 96 pixels to the inch both
    // ways: 640 * 100 / 665 = 96.2 and 480 * 100 / 500 = 96.
    void SetUp() override { UseDisplay(640, 480, 169, 127); }
    // The map's flag and spaces are static like the standard spaces; left set, they would change
    // what later tests read. Rebuilding the screen undoes a test that moved to another display.
    void TearDown() override {
        TSpaceMap::bConvert = FALSE;
        TSpaceMap::FreeSpaces();
        UseDisplay(640, 480, 169, 127);
    }
};

// Edges are held by value, so EXPECT_EQ compares coordinates rather than pointers and a failure
// prints them. A pair of edges may run backwards, as in a world with top 800 and bottom 0.
struct Rect {
    int16_t l, t, r, b;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rect& r) {
    return o << "(" << r.l << ", " << r.t << ")-(" << r.r << ", " << r.b << ")";
}
// The edges are copied out at once, so the result stays the same when the rectangle changes later.
// The pointer must not be null.
Rect R(TMathRect* r) { return {r->Left(), r->Top(), r->Right(), r->Bottom()}; }

struct Pt {
    int16_t x, y;
    bool operator==(const Pt&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Pt& p) {
    return o << "(" << p.x << ", " << p.y << ")";
}
Pt P(TPoint* p) { return {p->x, p->y}; }

// A space of units 0 (no device) showing world on display.
TGraphSpace* OwnSpace(Rect world, Rect display) {
    // The caller deletes the result, unless it hands it to TSpaceMap.
    auto* s = new TGraphSpace(uNone, 1);
    TMathRect w(world.l, world.t, world.r, world.b), d(display.l, display.t, display.r, display.b);
    s->SetWorldRect(&w);
    s->SetMappingRect(&w);
    // SetMappingRect flags a recalculation, and FitToRectangle keeps a pending flag. Clearing it
    // before the fit stops the next WorldToDisplay from recomputing the display rectangle over the
    // fitted one.
    s->Recalculate();
    s->FitToRectangle(&d);
    return s;
}

// The output starts at (0, 0), so a conversion that writes nothing also answers (0, 0). Tests that
// must tell the two apart expect another value or pass their own output point.
Pt W2D(TGraphSpace& s, int16_t x, int16_t y) {
    TPoint p(x, y), out(0, 0);
    s.WorldToDisplay(&p, out);
    return P(&out);
}
Pt D2W(TGraphSpace& s, int16_t x, int16_t y) {
    TPoint p(x, y), out(0, 0);
    s.DisplayToWorld(&p, out);
    return P(&out);
}
Pt W2S(TGraphSpace& s, int16_t x, int16_t y) {
    TPoint p(x, y), out(0, 0);
    s.WorldToScreen(&p, out);
    return P(&out);
}
Pt S2W(TGraphSpace& s, int16_t x, int16_t y) {
    TPoint p(x, y), out(0, 0);
    s.ScreenToWorld(&p, out);
    return P(&out);
}

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string h;
    // Unsigned, because a signed byte of 0x80 or more would shift to a negative index into digits.
    for (unsigned char c : s) {
        h += digits[c >> 4];
        h += digits[c & 15];
        h += ' ';
    }
    return h;
}

// The stream is new on each call, so object numbers start again at 1 and writing the same object
// twice gives comparable strings.
std::string Write(TStreamable* t) {
    std::stringbuf sb(std::ios::out);
    opstream os(&sb);
    os << t;
    return sb.str();
}

// Reads one object pointer; state answers the stream's state.
TGraphSpace* Read(const std::string& bytes, uint16_t* state = nullptr) {
    std::stringbuf sb(bytes, std::ios::in);
    ipstream is(&sb);
    // Null to begin with, so a read that delivers nothing answers null. The caller deletes
    // whatever comes back.
    TGraphSpace* s = nullptr;
    is >> s;
    if (state) *state = is.rdstate();
    return s;
}

// The length is a single byte, so this holds for texts of up to 255 characters. "TPoint" becomes
// the byte 6 and its six letters.
std::string Counted(const std::string& text) { return char(text.size()) + text; }
// Low byte first: 665 is 0x0299 and gives 99 02. Negative values come out in two's complement, so
// -2 gives FE FF.
std::string Word(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// A point takes 14 bytes: tag and bracket 2, counted name 7, two words 4, closing bracket 1.
std::string PointBytes(int x, int y) {
    return "\x02[" + Counted("TPoint") + Word(x) + Word(y) + "]";
}
// A rectangle holds its origin and corner as whole point forms: 2 + 10 + 14 + 14 + 1 = 41 bytes.
std::string RectBytes(Rect r) {
    return "\x02[" + Counted("TMathRect") + PointBytes(r.l, r.t) + PointBytes(r.r, r.b) + "]";
}

} // namespace

// Runs without the fixture, so nothing in the test itself sets up a display before the spaces are
// looked at.
TEST(StandardSpaces, TheLibraryStartsWithTheDisplaysSpaces) {
    ASSERT_NE(TGraphSpace::StdSpaces[uInches], nullptr);
    EXPECT_EQ(R(TGraphSpace::StdSpaces[uInches]->world), (Rect{0, 0, 665, 500}));
    EXPECT_EQ(R(TGraphSpace::StdSpaces[uPixels]->display), (Rect{0, 0, 640, 480}));
}

TEST_F(Space, StandardSpacesOfTheScreen) {
    struct Case {
        TUnits units;
        int16_t n;
        // Picas and points agree with the inch world of 665 by 500, cut to whole units: 665 * 72 /
        // 100 = 478.8 gives 478, where 169 mm taken directly would give 479.
        Rect world;
    } cases[] = {
        {uInches, 100, {0, 0, 665, 500}}, {uCentimeters, 10, {0, 0, 169, 127}},
        {uPicas, 1, {0, 0, 39, 30}},      {uPoints, 1, {0, 0, 478, 360}},
        {uPixels, 1, {0, 0, 640, 480}},
    };
    EXPECT_EQ(TGraphSpace::StdSpaces[uNone], nullptr);
    for (const Case& c : cases) {
        TGraphSpace* s = TGraphSpace::StdSpaces[c.units];
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(c.units);
        EXPECT_EQ(s->units, c.units);
        EXPECT_EQ(s->n, c.n);
        EXPECT_EQ(R(s->world), c.world);
        EXPECT_EQ(R(s->mapping), c.world);
        EXPECT_EQ(R(s->display), (Rect{0, 0, 640, 480}));
        EXPECT_EQ(P(s->zoom), (Pt{100, 100}));
        EXPECT_EQ(s->aspectLock, 1);
        EXPECT_EQ(s->bRecalc, 0);
    }
    // The correction is a percentage, and 100 stands for pixels as dense down as across.
    EXPECT_EQ(TGraphSpace::AspectCorr(), 100);

    // 96 pixels to the inch, and back.
    TGraphSpace inch(uInches, 100);
    EXPECT_EQ(W2S(inch, 100, 100), (Pt{96, 96}));
    // 96 * 665 / 640 = 99.75, so the way back has to round to reach 100; cutting off would give
    // 99.
    EXPECT_EQ(S2W(inch, 96, 96), (Pt{100, 100}));
}

TEST_F(Space, RebuiltFromAPrinterEverySpaceOfTheUnitReachesItsPixels) {
    TGraphSpace inch(uInches, 100); // made while the screen's spaces stand
    UseDisplay(2550, 3300, 216, 279);
    EXPECT_EQ(R(TGraphSpace::StdSpaces[uInches]->world), (Rect{0, 0, 850, 1098}));
    EXPECT_EQ(R(TGraphSpace::StdSpaces[uPoints]->world), (Rect{0, 0, 612, 790}));
    EXPECT_EQ(R(TGraphSpace::StdSpaces[uPicas]->world), (Rect{0, 0, 51, 65}));
    EXPECT_EQ(R(TGraphSpace::StdSpaces[uCentimeters]->world), (Rect{0, 0, 216, 279}));
    EXPECT_EQ(R(TGraphSpace::StdSpaces[uPixels]->display), (Rect{0, 0, 2550, 3300}));
    EXPECT_EQ(R(inch.world), (Rect{0, 0, 665, 500})); // its own rectangles stay
    // Conversion looks up the current standard space rather than a ratio kept from construction.
    // Across, 100 * 2550 / 850 = 300; down, 100 * 3300 / 1098 = 300.5, which rounds to 301.
    EXPECT_EQ(W2S(inch, 100, 100), (Pt{300, 301}));   // the millimetres round
    UseDisplay(640, 480, 169, 127);
    EXPECT_EQ(W2S(inch, 100, 100), (Pt{96, 96}));
}

TEST_F(Space, NonSquarePixelsAndTheAspectLock) {
    UseDisplay(640, 350, 169, 127);
    // Across there are 640 / 665 = 0.962 pixels per hundredth of an inch, down 350 / 500 = 0.7.
    // The ratio 0.7 / 0.962 is 72.7 percent, rounded to 73.
    EXPECT_EQ(TGraphSpace::AspectCorr(), 73);

    TGraphSpace s(uPixels, 1);
    TMathRect map(0, 0, 1000, 500), wide(0, 0, 400, 400);
    s.SetMappingRect(&map);
    // Zero is the value that locks the proportions; a new space starts with 1, unlocked.
    s.SetAspectLock(0);
    s.FitToRectangle(&wide);
    // Height sets the zoom, 400 / 500 = 80 percent. The width becomes 1000 * 0.80 = 800, and the
    // height 500 * 0.80 = 400 is then corrected by 73 percent to 292.
    EXPECT_EQ(R(s.display), (Rect{0, 0, 800, 292}));
}

TEST_F(Space, WorldToDisplayAndBack) {
    TGraphSpace* down = OwnSpace({0, 0, 1000, 800}, {0, 0, 500, 400});
    EXPECT_EQ(W2D(*down, 250, 100), (Pt{125, 50}));
    EXPECT_EQ(D2W(*down, 125, 50), (Pt{250, 100}));
    // -3 * 500 / 1000 = -1.5, which goes to -2.
    EXPECT_EQ(W2D(*down, -3, -3), (Pt{-2, -2})); // halves away from zero
    EXPECT_EQ(R(down->display), (Rect{0, 0, 500, 400}));
    EXPECT_EQ(down->bRecalc, 0);

    // The world's top is 800 and its bottom 0, so y grows upwards: (700 - 800) * 400 / (0 - 800) =
    // 50.
    TGraphSpace* up = OwnSpace({0, 800, 1000, 0}, {0, 0, 500, 400});
    EXPECT_EQ(up->YDir(), -1);
    EXPECT_EQ(W2D(*up, 250, 700), (Pt{125, 50}));
    EXPECT_EQ(D2W(*up, 125, 50), (Pt{250, 700}));

    TPoint p(250, 100);
    down->WorldToDisplay(&p, p); // the input may be the output
    EXPECT_EQ(P(&p), (Pt{125, 50}));
    // A null input leaves the output at the values of the call before.
    down->WorldToDisplay(nullptr, p);
    EXPECT_EQ(P(&p), (Pt{125, 50}));
    delete down;
    delete up;
}

TEST_F(Space, WideProductsAndZeroDivisors) {
    TGraphSpace* big = OwnSpace({0, 0, 32000, 32000}, {0, 0, 30000, 30000});
    // The product 32000 * 30000 = 960,000,000 needs 32 bits before the division brings it back
    // into range.
    EXPECT_EQ(W2D(*big, 32000, 16000), (Pt{30000, 15000}));
    EXPECT_EQ(D2W(*big, 30000, 15000), (Pt{32000, 16000}));
    delete big;

    // World, mapping and display all have zero extent, so every ratio would divide by zero. A
    // conversion then falls back on the origin of the side it goes to: (0, 0) on the display, (5,
    // 7) in the world.
    TGraphSpace* empty = OwnSpace({5, 7, 5, 7}, {0, 0, 0, 0});
    EXPECT_EQ(W2D(*empty, 100, 100), (Pt{0, 0}));
    EXPECT_EQ(D2W(*empty, 100, 100), (Pt{5, 7}));
    EXPECT_EQ(empty->ConvertWidth(10, empty), 0);
    delete empty;

    TGraphSpace zeroN(uInches, 0);
    EXPECT_EQ(W2S(zeroN, 100, 100), (Pt{0, 0}));
}

TEST_F(Space, ZoomAndRecalculation) {
    TGraphSpace s(uPixels, 1);
    s.SetZoomLevel(200, 50);
    EXPECT_EQ(P(s.zoom), (Pt{200, 50}));
    // Unlocked, each axis has its own percentage: 640 * 2 = 1280 and 480 / 2 = 240.
    EXPECT_EQ(R(s.display), (Rect{0, 0, 1280, 240}));

    s.SetAspectLock(0);
    EXPECT_EQ(s.bRecalc, 1);
    s.SetZoomLevel(200, 50);
    // With the lock on, the x percentage is used for both axes and the 50 is dropped.
    EXPECT_EQ(P(s.zoom), (Pt{200, 200}));
    EXPECT_EQ(R(s.display), (Rect{0, 0, 1280, 960}));
    EXPECT_EQ(s.bRecalc, 0);

    // What flags a recalculation, and what does not.
    TMathRect half(0, 0, 320, 240);
    s.SetMappingRect(&half);
    EXPECT_EQ(s.bRecalc, 1);
    s.SetAspectLock(0); // the same lock clears a pending flag
    EXPECT_EQ(s.bRecalc, 0);
    // The same unit and n still set the flag, which the line before had cleared.
    s.SetUnits(uPixels, 1);
    EXPECT_EQ(s.bRecalc, 1);
    TPoint at(10, 10);
    s.MoveMappingRect(&at);
    EXPECT_EQ(R(s.mapping), (Rect{10, 10, 330, 250}));
    // The mapping's origin lands on the display's origin. The pending recalculation also applies
    // the 200 percent zoom to the new mapping, 320 by 240, which gives 640 by 480.
    EXPECT_EQ(W2D(s, 10, 10), (Pt{0, 0})); // recalculates first
    EXPECT_EQ(s.bRecalc, 0);
    EXPECT_EQ(R(s.display), (Rect{0, 0, 640, 480}));
    // Height comes first and width second: right = 10 + 200, bottom = 10 + 100.
    s.ResizeMappingRect(100, 200);
    EXPECT_EQ(R(s.mapping), (Rect{10, 10, 210, 110}));
    EXPECT_EQ(s.bRecalc, 1);
    TMathRect screen(0, 0, 100, 100);
    s.FitToRectangle(&screen); // keeps the flag
    EXPECT_EQ(s.bRecalc, 1);
}

TEST_F(Space, FitToRectangleKeepsTheMappingsProportionsWhenLocked) {
    struct Case {
        Rect fit, display;
        Pt zoom;
    } cases[] = {
        {{0, 0, 400, 400}, {0, 0, 800, 400}, {80, 80}},
        {{0, 0, 400, 600}, {0, 0, 400, 200}, {40, 40}},
        {{10, 20, 410, 420}, {10, 20, 810, 420}, {80, 80}},
    };
    for (const Case& c : cases) {
        // A new space for each case, because a fit overwrites both display and zoom.
        TGraphSpace s(uPixels, 1);
        TMathRect map(0, 0, 1000, 500), fit(c.fit.l, c.fit.t, c.fit.r, c.fit.b);
        s.SetMappingRect(&map);
        s.SetAspectLock(0);
        s.FitToRectangle(&fit);
        EXPECT_EQ(R(s.display), c.display) << c.fit;
        EXPECT_EQ(P(s.zoom), c.zoom) << c.fit;
    }
    TGraphSpace unlocked(uPixels, 1);
    TMathRect fit(0, 0, 320, 120);
    unlocked.FitToRectangle(&fit);
    EXPECT_EQ(R(unlocked.display), (Rect{0, 0, 320, 120}));
    // Without the lock each axis fits by itself: 320 / 640 is 50 percent, 120 / 480 is 25.
    EXPECT_EQ(P(unlocked.zoom), (Pt{50, 25}));
    unlocked.FitToRectangle(nullptr);
    EXPECT_EQ(R(unlocked.display), (Rect{0, 0, 320, 120}));
}

TEST_F(Space, GridSnapping) {
    TGraphSpace s(uPixels, 1);
    // A negative step is stored as its absolute value. A step of 0 leaves that axis alone, which
    // is why y stays 7 in all cases below.
    TPoint g(-10, 0);
    s.SetGrid(&g);
    EXPECT_EQ(P(s.grid), (Pt{10, 0}));
    struct Case {
        int16_t v, snapped;
    } cases[] = {{14, 10},
                 {15, 20},
                 {5, 10},
                 {-5, -10},
                 {4, 0},
                 {-4, 0},
                 {-14, -10},
                 {0, 0},
                 // near the edges the nearest multiple that fits
                 {32767, 32760},
                 {32764, 32760},
                 {-32768, -32760}};
    for (const Case& c : cases) {
        TPoint p(c.v, 7);
        s.SnapToGrid(p);
        EXPECT_EQ(P(&p), (Pt{c.snapped, 7})) << c.v;
    }
    s.SetGrid(nullptr);
    TPoint p(14, 7);
    s.SnapToGrid(p);
    EXPECT_EQ(P(&p), (Pt{14, 7}));
}

TEST_F(Space, DirectionsAndTheWorldsEdges) {
    struct Case {
        Rect world;
        int16_t xdir, ydir;
        // The sides follow the world's direction, not the size of the number: -1 lies left of a
        // world running 0 to 100 but right of one running 100 to 0.
        BOOL left, right, above, below;     // of (-1, -1)
        BOOL left2, right2, above2, below2; // of (101, 101)
    } cases[] = {
        {{0, 0, 100, 100}, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1},
        {{100, 100, 0, 0}, -1, -1, 0, 1, 0, 1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        TGraphSpace* s = OwnSpace(c.world, {0, 0, 10, 10});
        EXPECT_EQ(s->XDir(), c.xdir);
        EXPECT_EQ(s->YDir(), c.ydir);
        EXPECT_EQ(s->LeftOfWorld(-1), c.left);
        EXPECT_EQ(s->RightOfWorld(-1), c.right);
        EXPECT_EQ(s->AboveWorld(-1), c.above);
        EXPECT_EQ(s->BelowWorld(-1), c.below);
        EXPECT_EQ(s->LeftOfWorld(101), c.left2);
        EXPECT_EQ(s->RightOfWorld(101), c.right2);
        EXPECT_EQ(s->AboveWorld(101), c.above2);
        EXPECT_EQ(s->BelowWorld(101), c.below2);
        EXPECT_EQ(s->LeftOfWorld(50) | s->RightOfWorld(50), 0);
        delete s;
    }
}

TEST_F(Space, ConversionsBetweenSpaces) {
    TGraphSpace* a = OwnSpace({0, 0, 1000, 800}, {0, 0, 10, 10});
    TGraphSpace* b = OwnSpace({0, 0, 500, 400}, {0, 0, 10, 10});
    EXPECT_EQ(a->ConvertWidth(100, b), 50);
    EXPECT_EQ(a->ConvertHeight(80, b), 40);
    // The figure fits a sum in tenths: -500 + 5 = -495, and dividing by 10 cuts it to -49.
    EXPECT_EQ(a->ConvertWidth(-100, b), -49); // 5 is added below zero too
    EXPECT_EQ(b->ConvertWidth(33, a), 66);
    EXPECT_EQ(a->ConvertWidth(100, nullptr), 0);
    delete a;
    delete b;

    TGraphSpace inch(uInches, 100), mm(uCentimeters, 10);
    TPoint p(100, 200), out(0, 0);
    inch.ConvertPoint(&p, &mm, out);
    // The point passes through whole screen pixels. 100 becomes 96, and 96 * 169 / 640 = 25.35
    // gives 25; 200 becomes 192, and 192 * 127 / 480 = 50.8 gives 51.
    EXPECT_EQ(P(&out), (Pt{25, 51}));
    // A null target leaves the output as it was, whereas ConvertWidth answers 0 for one.
    inch.ConvertPoint(&p, nullptr, out);
    EXPECT_EQ(P(&out), (Pt{25, 51}));
}

TEST_F(Space, UnitsWithoutAStandardSpaceConvertNothing) {
    // The unit also serves as an index into StdSpaces, so 6 and 0xFFFF check that values outside
    // the table are not looked up.
    for (TUnits u : {TUnits(uNone), TUnits(6), TUnits(0xFFFF)}) {
        TGraphSpace s(u, 1);
        EXPECT_EQ(s.units, u);
        EXPECT_EQ(R(s.world), (Rect{0, 0, 0, 0}));
        EXPECT_EQ(W2S(s, 123, -45), (Pt{123, -45}));
        EXPECT_EQ(S2W(s, 123, -45), (Pt{123, -45}));
        s.SetZoomLevel(100, 100);
        // World and mapping are empty here, so the display conversion gives its origin instead of
        // passing the point through as the screen conversion does.
        EXPECT_EQ(W2D(s, 10, 10), (Pt{0, 0}));
    }
    // A unit whose standard space is gone.
    TGraphSpace* inch = TGraphSpace::StdSpaces[uInches];
    // No ASSERT may stand between here and the restoring line: leaving the test early would lose
    // the saved pointer and keep the slot null.
    TGraphSpace::StdSpaces[uInches] = nullptr;
    TGraphSpace s(uInches, 100);
    EXPECT_EQ(W2S(s, 100, 100), (Pt{100, 100}));
    EXPECT_EQ(TGraphSpace::AspectCorr(), 100);
    TGraphSpace::StdSpaces[uInches] = inch;
}

TEST_F(Space, ConstructionCopyAndCopyFrom) {
    // n changes how lengths are read, not the rectangles: they are the standard ones, made for n =
    // 100.
    TGraphSpace s(uInches, 300);
    EXPECT_EQ(s.n, 300);
    EXPECT_EQ(R(s.world), (Rect{0, 0, 665, 500})); // the standard space's
    EXPECT_EQ(R(s.display), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(s.bRecalc, 0);

    TGraphSpace own(uNone, 1);
    EXPECT_EQ(P(own.zoom), (Pt{100, 100}));
    EXPECT_EQ(P(own.grid), (Pt{0, 0}));
    EXPECT_EQ(own.aspectLock, 1);

    TPoint g(5, 5);
    s.SetGrid(&g);
    s.SetAspectLock(0);
    TGraphSpace* c = s.Copy();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->units, uInches);
    EXPECT_EQ(c->n, 300);
    EXPECT_EQ(P(c->grid), (Pt{5, 5}));
    EXPECT_EQ(c->aspectLock, 0);
    // The copy has a recalculation pending, as its source has since the lock was changed.
    EXPECT_EQ(c->bRecalc, 1);
    EXPECT_NE(c->world, s.world);
    // Equality means the same object; a copy with equal contents does not count.
    EXPECT_FALSE(c->isEqual(s));
    EXPECT_TRUE(s.isEqual(s));
    EXPECT_EQ(s.isA(), 10032);
    EXPECT_STREQ(s.StreamClassName(), "TGraphSpace");

    // Copying a space onto itself must not free the parts it is about to read.
    s.CopyFrom(&s);
    s.CopyFrom(nullptr);
    EXPECT_EQ(R(s.world), (Rect{0, 0, 665, 500}));
    EXPECT_EQ(P(s.grid), (Pt{5, 5}));
    own.CopyFrom(c);
    EXPECT_EQ(own.units, uInches);
    EXPECT_EQ(R(own.world), (Rect{0, 0, 665, 500}));
    delete c;
}

// A length is first brought to hundredths of an inch, then to the target unit, so both steps can
// lose a fraction. Units other than centimetres and inches, and a null space, give 1 whatever the
// length; n = 0 gives 0.
TEST(Lengths, BetweenSpacesThroughHundredthsOfAnInch) {
    TGraphSpace cm(uCentimeters, 10), inch(uInches, 100), fine(uInches, 300);
    TGraphSpace pts(uPoints, 1), own(uNone, 1), noCm(uCentimeters, 0), noInch(uInches, 0);
    TGraphSpace coarse(uCentimeters, 1);
    struct Case {
        TGraphSpace* s;
        int16_t in, out;
    };
    const Case toHi[] = {
        {&cm, 25, 98},    {&cm, -25, -97}, {&inch, 250, 250},        {&fine, 300, 100},
        {&pts, 250, 1},   {&own, 250, 1},  {nullptr, 250, 1},        {&noCm, 25, 0},
        {&noInch, 25, 0}, {&cm, 0, 0},     {&coarse, 32767, -20681}, // narrowed, not trapped
    };
    for (const Case& c : toHi)
        EXPECT_EQ(SPACETOHI(c.s, c.in), c.out) << c.in;
    const Case fromHi[] = {
        {&cm, 98, 24},  {&cm, -97, -24}, {&inch, 250, 250}, {&fine, 100, 300},
        {&pts, 250, 1}, {&own, 250, 1},  {nullptr, 5, 1},   {&noCm, 98, 0},
    };
    for (const Case& c : fromHi)
        EXPECT_EQ(HITOSPACE(c.s, c.in), c.out) << c.in;
    // There and back loses one: 25 gives 98, and 98 * 0.254 = 24.9 is cut to 24.
    EXPECT_EQ(SPACETOSPACE(&cm, &cm, 25), 24);
    EXPECT_EQ(SPACETOSPACE(&inch, &cm, 100), 25);
    EXPECT_EQ(SPACETOSPACE(&fine, &inch, 300), 100);
}

TEST_F(Space, StoredFormIsByteExact) {
    TGraphSpace s(uInches, 100);
    TPoint g(10, 20);
    s.SetGrid(&g);
    // The order is units, n, world, mapping, lock, zoom, grid. The mapping equals the world but is
    // an object of its own, so it is written in full and not as a back-reference.
    std::string expected = "\x02[" + Counted("TGraphSpace") + Word(1) + Word(100) +
                           RectBytes({0, 0, 665, 500}) + RectBytes({0, 0, 665, 500}) + Word(1) +
                           PointBytes(100, 100) + PointBytes(10, 20) + "]";
    // Name and brackets 15, units, n and lock 6, two rectangles 82, two points 28.
    ASSERT_EQ(expected.size(), 131u);
    EXPECT_EQ(Hex(Write(&s)), Hex(expected));
    EXPECT_EQ(StreamedSize(&s), 131);

    // Starts at a value no good read leaves, so the 0 below shows that Read stored the state.
    uint16_t state = 0xFFFF;
    TGraphSpace* back = Read(expected, &state);
    EXPECT_EQ(state, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->units, uInches);
    EXPECT_EQ(back->n, 100);
    EXPECT_EQ(R(back->world), (Rect{0, 0, 665, 500}));
    EXPECT_EQ(R(back->mapping), (Rect{0, 0, 665, 500}));
    EXPECT_EQ(R(back->display), (Rect{0, 0, 640, 480})); // recomputed, not stored
    EXPECT_EQ(P(back->zoom), (Pt{100, 100}));
    EXPECT_EQ(P(back->grid), (Pt{10, 20}));
    EXPECT_EQ(back->bRecalc, 0);
    delete back;
}

TEST_F(Space, ReadingOddStreams) {
    std::string head = "\x02[" + Counted("TGraphSpace");
    // Null parts read as empty ones; units that name no standard space.
    std::string nulls =
        head + Word(7) + Word(1) + std::string(2, '\0') + Word(0) + '\0' + '\0' + "]";
    uint16_t state = 0xFFFF;
    TGraphSpace* s = Read(nulls, &state);
    EXPECT_EQ(state, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->world && s->mapping && s->display && s->zoom && s->grid);
    EXPECT_EQ(P(s->zoom), (Pt{100, 100}));
    EXPECT_EQ(W2S(*s, 3, 4), (Pt{3, 4}));
    delete s;

    // A zoom that refers back to the world's origin gets a copy of its own.
    std::string shared = head + Word(5) + Word(1) + RectBytes({0, 0, 64, 48}) + "\x01" + Word(2) +
                         Word(0) + "\x01" + Word(3) + PointBytes(0, 0) + "]";
    s = Read(shared, &state);
    EXPECT_EQ(state, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->mapping, s->world);
    EXPECT_NE(s->zoom, s->world->origin);
    EXPECT_EQ(R(s->mapping), (Rect{0, 0, 64, 48}));
    delete s; // each part once

    // Cut short: the stream fails and nothing is handed out half-made.
    std::string whole = Write(TGraphSpace::StdSpaces[uPixels]);
    // The cuts fall inside the class name, just after the world's opening bracket, after the
    // mapping's tag, and before the final bracket.
    for (size_t cut : {size_t(5), size_t(20), size_t(60), whole.size() - 1}) {
        TGraphSpace* part = Read(whole.substr(0, cut), &state);
        EXPECT_NE(state, 0) << cut;
        if (part) {
            ASSERT_TRUE(part->world && part->zoom && part->display) << cut;
            TPoint p(1, 1), out(0, 0);
            part->WorldToDisplay(&p, out);
        }
        delete part;
    }
    // The failed reads have recorded message boxes, which a later test would otherwise find.
    win16test::ClearMessageBoxes();
}

TEST_F(Space, ReadingIntoAnExistingSpaceReplacesItsParts) {
    TGraphSpace src(uPixels, 1);
    TPoint g(2, 3);
    src.SetGrid(&g);
    // Reading into an object by reference expects the form that starts at the bracket.
    std::string body = Write(&src).substr(1); // the full form without the tag
    TGraphSpace target(uInches, 100);
    std::stringbuf sb(body, std::ios::in);
    ipstream is(&sb);
    is >> static_cast<TStreamable&>(target);
    EXPECT_EQ(is.rdstate(), 0);
    EXPECT_EQ(target.units, uPixels);
    EXPECT_EQ(R(target.world), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(P(target.grid), (Pt{2, 3}));
}

TEST_F(Space, ReadTimeConversionLeavesTheZoomAlone) {
    TGraphSpace* from = OwnSpace({0, 0, 1000, 1000}, {0, 0, 10, 10});
    TGraphSpace* to = OwnSpace({0, 0, 500, 500}, {0, 0, 10, 10});
    // The map takes over both spaces and TearDown frees them, so the test must not delete them.
    TSpaceMap::SetSrcSpace(from);
    TSpaceMap::SetDestSpace(to);
    TSpaceMap::bConvert = TRUE;

    TGraphSpace s(uPixels, 1);
    s.SetZoomLevel(150, 150);
    TPoint g(40, 60);
    s.SetGrid(&g);
    TGraphSpace* back = Read(Write(&s));
    ASSERT_NE(back, nullptr);
    // The destination is half the source, so 640 by 480 becomes 320 by 240 and the grid (40, 60)
    // becomes (20, 30). The zoom is stored as a point too, but holds percentages and must not be
    // scaled.
    EXPECT_EQ(R(back->world), (Rect{0, 0, 320, 240}));
    EXPECT_EQ(P(back->grid), (Pt{20, 30}));
    EXPECT_EQ(P(back->zoom), (Pt{150, 150}));
    // The flag has to be on again after the read, or objects read later would go unconverted.
    EXPECT_EQ(TSpaceMap::bConvert, TRUE);
    delete back;
}

TEST_F(Space, SpaceMapConversionsAndOwnership) {
    int16_t out = 0;
    TSpaceMap::ConvertWidth(100, &out);
    EXPECT_EQ(out, 100);
    TSpaceMap::bConvert = TRUE; // no spaces yet
    TSpaceMap::ConvertHeight(100, &out);
    EXPECT_EQ(out, 100);
    TSpaceMap::ConvertWidth(100, nullptr);

    TGraphSpace* from = OwnSpace({0, 0, 1000, 800}, {0, 0, 10, 10});
    TSpaceMap::SetSrcSpace(from);
    TSpaceMap::SetSrcSpace(from); // the space already held stays
    TSpaceMap::SetDestSpace(OwnSpace({0, 0, 500, 200}, {0, 0, 10, 10}));
    TSpaceMap::ConvertWidth(100, &out);
    EXPECT_EQ(out, 50);
    TSpaceMap::ConvertHeight(100, &out);
    EXPECT_EQ(out, 25);
    TPoint p(10, 10), q(0, 0);
    TSpaceMap::ConvertPoint(&p, q); // units 0: through the screen unchanged
    EXPECT_EQ(P(&q), (Pt{10, 10}));
    TSpaceMap::bConvert = FALSE;
    TSpaceMap::ConvertHeight(100, &out);
    EXPECT_EQ(out, 100);

    // One space in both roles is deleted once.
    TSpaceMap::SetDestSpace(from);
    // The source is replaced while the old one still serves as destination, so it must survive;
    // reading from->n below relies on that. A copy is passed because the map will delete what it
    // holds.
    TSpaceMap::SetSrcSpace(TGraphSpace::StdSpaces[uPixels]->Copy());
    EXPECT_EQ(TSpaceMap::pDestSpace, from);
    EXPECT_EQ(from->n, 1);
    TSpaceMap::SetSrcSpace(from);
    TSpaceMap::FreeSpaces();
    EXPECT_EQ(TSpaceMap::pSrcSpace, nullptr);
    EXPECT_EQ(TSpaceMap::pDestSpace, nullptr);
}

// Short of memory, a space may lack some of its parts: it converts nothing
// then, but crashes nowhere and leaks nothing; with all its parts it works.
// A read gives a whole space or none.
TEST_F(Space, ShortOfMemorySpacesWorkWhole) {
    // Written before the loop, so that this text is complete whichever allocation fails inside it.
    std::string stored = Write(TGraphSpace::StdSpaces[uInches]);
    auto whole = [](TGraphSpace* s) {
        return s && s->world && s->mapping && s->display && s->zoom && s->grid;
    };
    TMathRect r(0, 0, 100, 100);
    int failed = win16test::EachAllocationFailing([&] {
        bool short_ = false;
        TGraphSpace* s = new TGraphSpace(uInches, 100);
        TGraphSpace* c = s ? s->Copy() : nullptr;
        if (s) {
            s->SetWorldRect(&r);
            s->SetMappingRect(&r);
            s->FitToRectangle(&r);
            s->SetGrid(r.corner);
            // Conversions run on incomplete spaces too, but their results are compared just when
            // the parts are there. World, mapping and display are then all 100 by 100, so points
            // come back unchanged.
            Pt d = W2D(*s, 50, 25), w = D2W(*s, 50, 25);
            std::string written = Write(s);
            if (whole(s)) {
                EXPECT_EQ(d, (Pt{50, 25}));
                EXPECT_EQ(w, (Pt{50, 25}));
            }
            // A failure may also strike during a write, leaving the space whole but its text cut
            // short; a second write shows the difference.
            short_ = !whole(s) || written != Write(s);
        }
        uint16_t state = 0;
        TGraphSpace* back = Read(stored, &state);
        if (back && state == 0) {
            EXPECT_TRUE(whole(back));
            EXPECT_EQ(back->units, uInches);
            EXPECT_EQ(R(back->world), R(TGraphSpace::StdSpaces[uInches]->world));
        }
        // On a run where nothing was made to fail, everything has to be complete. Without this
        // check, code that gave null each time would pass.
        if (win16test::InjectedFailures() == 0) {
            EXPECT_TRUE(whole(s) && whole(c) && whole(back));
            EXPECT_FALSE(short_);
        }
        delete back;
        delete c;
        delete s;
    });
    EXPECT_GE(failed, 10);
    win16test::ClearMessageBoxes();
}
