// The graphic base and the simple shapes: tools and their sharing, copies,
// bounds, geometry and the stored forms with their versions.
#include <gtest/gtest.h>
#include <shapes.h>
#include <space.h>

#include <functional>
#include <memory>

#include "graphtest.h"

using namespace graphtest;

namespace {

// These are the stored bytes of a shape's rectangle: its two corner points in a row, with no
// rectangle object around them.
std::string Rect(int16_t l, int16_t t, int16_t r, int16_t b) { return Point(l, t) + Point(r, b); }

// The data of a TGraphic as the current version writes it.
std::string GraphicData(int16_t id, uint16_t flags) { return Word(2) + Word(id) + Word(flags); }

// A plain snapshot of the four edges, so one comparison checks them together and a failure prints
// both boxes.
struct Box {
    int16_t l, t, r, b;
    bool operator==(const Box&) const = default;
};
Box Of(TMathRect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }
Box BoundsOf(TGraphic& g) {
    // GetBoundsRect answers through its reference argument, so an empty rectangle is supplied for
    // it to fill.
    TMathRect b(0, 0, 0, 0);
    g.GetBoundsRect(b);
    return Of(b);
}
std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "(" << b.l << "," << b.t << ")-(" << b.r << "," << b.b << ")";
}

} // namespace

TEST(Shapes, ClassesAndRegistration) {
    struct Case {
        // A factory and not an object, so each case builds its own graphic and the loop can own
        // and delete it.
        std::function<TGraphic*()> make;
        classType isA;
        const char* name;
    } cases[] = {
        {[] { return new TShape(0, 0, 1, 1, 1); }, 10011, "TShape"},
        {[] { return new TLine(0, 0, 1, 1, 1); }, 10012, "TLine"},
        {[] { return new TRectangle(0, 0, 1, 1, 1); }, 10013, "TRectangle"},
        {[] { return new TEllipse(0, 0, 1, 1, 1); }, 10014, "TEllipse"},
        {[] { return new TEllipticalArc(0, 0, 1, 1, 0, 0, 0, 0, 1); }, 10015, "TEllipticalArc"},
        {[] { return new TPie(0, 0, 1, 1, 0, 0, 0, 0, 1); }, 10016, "TPie"},
        {[] { return new TRoundRect(0, 0, 1, 1, 1); }, 10020, "TRoundRect"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TGraphic> g(c.make());
        EXPECT_EQ(g->isA(), c.isA);
        EXPECT_STREQ(g->nameOf(), c.name);
        EXPECT_STREQ(g->StreamClassName(), c.name);
        EXPECT_EQ(g->hashValue(), 0);
        // Reading a pointer finds the class by its stored name, so a class missing from this table
        // could be written but not read back.
        ASSERT_NE(pstream::types->lookup(c.name), nullptr) << c.name;
        // Copies are of the same class.
        std::unique_ptr<TGraphic> copy(g->Copy());
        EXPECT_EQ(copy->isA(), c.isA) << c.name;
    }
    // The base class can be built but is not registered, so no stored object can name it.
    EXPECT_EQ(pstream::types->lookup("TGraphic"), nullptr);
    TGraphic g(0, 0, 0, 0);
    EXPECT_EQ(g.isA(), 10010);
}

TEST(Shapes, ToolConstruction) {
    // The last argument 0 asks for default tools and 1 leaves them null. Neither gives a simple
    // shape a text pen.
    TRectangle withTools(0, 0, 10, 10, 0);
    EXPECT_NE(withTools.pen, TGraphic::NullPen);
    EXPECT_NE(withTools.brush, TGraphic::NullBrush);
    EXPECT_EQ(withTools.textPen, TGraphic::NullTextPen);
    // The default is a black pen, 0, on a white brush, 0xFFFFFF.
    EXPECT_EQ(withTools.pen->color->crColor, 0u);
    EXPECT_EQ(withTools.brush->color->crColor, 0xFFFFFFu);
    TRectangle bare(0, 0, 10, 10, 1);
    EXPECT_EQ(bare.pen, TGraphic::NullPen);
    EXPECT_EQ(bare.brush, TGraphic::NullBrush);
    // Lines and arcs have a pen only.
    TLine line(0, 0, 10, 10, 0);
    TEllipticalArc arc(0, 0, 10, 10, 0, 0, 0, 0, 0);
    EXPECT_NE(line.pen, TGraphic::NullPen);
    EXPECT_EQ(line.brush, TGraphic::NullBrush);
    EXPECT_NE(arc.pen, TGraphic::NullPen);
    EXPECT_EQ(arc.brush, TGraphic::NullBrush);
    TBrush blue(nullptr);
    // Setting a brush on a line or an arc must have no effect. Their stored form has no place for
    // one.
    line.SetBrush(&blue);
    arc.SetBrush(&blue);
    EXPECT_EQ(line.brush, TGraphic::NullBrush);
    EXPECT_EQ(arc.brush, TGraphic::NullBrush);
}

TEST(Shapes, SettingToolsKeepsPrivateCopies) {
    TRectangle r(0, 0, 10, 10, 1);
    TPen pen(nullptr);
    pen.width = 4;
    r.SetPen(&pen);
    // The shape keeps a copy, so the caller's pen, here on the stack, may go away first.
    ASSERT_NE(r.pen, &pen);
    EXPECT_EQ(r.pen->width, 4);
    // The argument is the pen about to be replaced, so deleting the old one before copying would
    // read freed memory.
    r.SetPen(r.pen); // its own pen again
    EXPECT_EQ(r.pen->width, 4);
    // A null pointer and NullPen itself both lead back to the one shared NullPen object, not to a
    // copy of it.
    r.SetPen(nullptr);
    EXPECT_EQ(r.pen, TGraphic::NullPen);
    r.SetPen(&pen);
    r.SetPen(TGraphic::NullPen);
    EXPECT_EQ(r.pen, TGraphic::NullPen);
}

TEST(Shapes, CopiesShareToolsWhenAllowed) {
    TRectangle source(1, 2, 3, 4, 0);
    // Sharing is the source's choice. With this flag, Copy hands over the same pen and brush, and
    // the copy's share bits keep it from deleting them.
    source.wShare = gsShareWithCopies;
    source.id = 9;
    source.flags = 0x55;
    // Each user field gets its own value, which shows that wUser1 and dwUser2 are carried over
    // while dwUser1 is left at 0.
    source.wUser1 = 1;
    source.dwUser1 = 77;
    source.dwUser2 = 88;
    {
        std::unique_ptr<TRectangle> copy(source.Copy());
        EXPECT_EQ(copy->pen, source.pen);
        EXPECT_EQ(copy->brush, source.brush);
        EXPECT_EQ(copy->wShare & 7, 7);
        EXPECT_EQ(copy->id, 9);
        EXPECT_EQ(copy->flags, 0x55);
        EXPECT_EQ(copy->wUser1, 1);
        EXPECT_EQ(copy->dwUser1, 0u); // not copied
        EXPECT_EQ(copy->dwUser2, 88u);
        EXPECT_EQ(Of(*copy), (Box{1, 2, 3, 4}));
    } // deleting the copy leaves the shared tools alone
    // Reading the pen after the copy has gone shows that the copy's destructor spared it.
    EXPECT_EQ(source.pen->width, 0);

    // The switch is static and overrides the source's sharing flag, so it is turned off again
    // right after the one copy that needs it.
    TGraphic::bDeepCopy = TRUE;
    std::unique_ptr<TRectangle> deep(source.Copy());
    TGraphic::bDeepCopy = FALSE;
    EXPECT_NE(deep->pen, source.pen);
    EXPECT_NE(deep->brush, source.brush);
    // With tools of its own the copy has no share bits, so it deletes them itself.
    EXPECT_EQ(deep->wShare, 0);
}

TEST(Shapes, SharedPensChangeForEveryone) {
    TRectangle source(0, 0, 10, 10, 0);
    source.wShare = gsShareWithCopies;
    std::unique_ptr<TRectangle> copy(source.Copy());
    // The copy needs the flag too: then SetPen writes into the shared pen instead of giving this
    // shape a pen of its own, and the source sees width 9.
    copy->wShare |= gsShareWithCopies;
    TPen wide(nullptr);
    wide.width = 9;
    copy->SetPen(&wide);
    EXPECT_EQ(copy->pen, source.pen);
    EXPECT_EQ(source.pen->width, 9);

    // A shape sharing with a null pen gets a private copy instead.
    TRectangle bare(0, 0, 10, 10, 1);
    bare.wShare = gsShareWithCopies;
    // NullPen is common to every shape without a pen, so it must not be written into. The shape
    // gets its own copy of the new pen instead.
    bare.SetPen(&wide);
    EXPECT_NE(bare.pen, TGraphic::NullPen);
    EXPECT_NE(bare.pen, &wide);
    EXPECT_EQ(bare.pen->width, 9);

    // That copy is the shape's own, also where it shared the null pen.
    TRectangle none(0, 0, 10, 10, 1);
    none.wShare = gsShareWithCopies;
    std::unique_ptr<TRectangle> sharer(none.Copy());
    sharer->wShare |= gsShareWithCopies;
    sharer->SetPen(&wide);
    EXPECT_NE(sharer->pen, TGraphic::NullPen);
    // If the bit stayed set after the pen became private, nobody would delete that pen.
    EXPECT_EQ(sharer->wShare & gsSharedPen, 0); // deleted with the shape
}

TEST(Shapes, WritingMakesSharedToolsPrivate) {
    TRectangle source(0, 0, 10, 10, 0);
    source.pen->width = 5;
    source.wShare = gsShareWithCopies;
    std::unique_ptr<TRectangle> copy(source.Copy());
    // The pointer is kept because writing changes the copy's tools, and it is needed afterwards to
    // show that the source's did not change.
    TPen* shared = source.pen;
    // Writing has a side effect here: the shared pen and brush are first replaced by private
    // copies with the same contents, and the share bits are cleared.
    std::string stored = Stored(copy.get());
    EXPECT_NE(copy->pen, shared);
    EXPECT_NE(copy->brush, source.brush);
    EXPECT_EQ(copy->wShare & (gsSharedPen | gsSharedBrush), 0);
    EXPECT_EQ(copy->pen->width, 5);
    EXPECT_EQ(source.pen, shared);
    EXPECT_EQ(Stored(&source), stored);

    auto back = RoundTrip(copy.get());
    EXPECT_EQ(back->pen->width, 5);
    // Share bits describe pointers in memory, so an object read from a stream starts without them.
    EXPECT_EQ(back->wShare, 0);
}

TEST(Shapes, StoredForms) {
    TRectangle r(1, 2, 30, 40, 1);
    r.id = 7;
    r.flags = 0x8001;
    // After the corners and the version, id and flags come one zero byte for the null pen and one
    // for the null brush. The text pen is not stored, so reading sets it to NullTextPen. Flags of
    // 0x8001 check that the top bit survives.
    EXPECT_EQ(Stored(&r),
              NewObject("TRectangle", Rect(1, 2, 30, 40) + GraphicData(7, 0x8001) + Bytes({0, 0})));
    auto back = RoundTrip(&r);
    EXPECT_EQ(back->pen, TGraphic::NullPen);
    EXPECT_EQ(back->brush, TGraphic::NullBrush);
    EXPECT_EQ(back->textPen, TGraphic::NullTextPen);
    EXPECT_EQ(back->id, 7);
    EXPECT_EQ(back->flags, 0x8001);
    EXPECT_EQ(back->wUser3, 1);

    // No brush part for lines and arcs.
    TLine line(5, 6, 7, 8, 0);
    // A tool is stored the same way alone and inside a shape, so these bytes can stand for the
    // default pen of the line and of the arc below.
    std::string pen = Stored(line.pen);
    EXPECT_EQ(Stored(&line), NewObject("TLine", Rect(5, 6, 7, 8) + GraphicData(0, 0) + pen));
    TEllipticalArc arc(0, 0, 10, 10, 10, 5, 0, 5, 0);
    EXPECT_EQ(Stored(&arc), NewObject("TEllipticalArc", Rect(0, 0, 10, 10) + GraphicData(0, 0) +
                                                            pen + Point(10, 5) + Point(0, 5)));
    // A pie has a brush, so with null tools it writes two zero bytes where an arc writes just a
    // pen. The two radial points follow in both.
    TPie pie(0, 0, 10, 10, 10, 5, 0, 5, 1);
    EXPECT_EQ(Stored(&pie), NewObject("TPie", Rect(0, 0, 10, 10) + GraphicData(0, 0) +
                                                  Bytes({0, 0}) + Point(10, 5) + Point(0, 5)));
    auto p = RoundTrip(&pie);
    EXPECT_EQ(p->start->x, 10);
    EXPECT_EQ(p->end->y, 5);
    auto a = RoundTrip(&arc);
    EXPECT_NE(a->pen, TGraphic::NullPen);
    EXPECT_EQ(a->brush, TGraphic::NullBrush);
    EXPECT_EQ(a->end->x, 0);
}

TEST(Shapes, OlderVersionsRead) {
    // The first word selects the form. Zero or less is followed by a counted text, which is
    // skipped; 1 by an id; 2 by an id and flags. What a form lacks reads as 0.
    struct Case {
        std::string data;
        int16_t id;
        uint16_t flags;
    } cases[] = {
        {Word(0) + Counted("Box 1"), 0, 0},
        {Word(-3) + Counted(""), 0, 0},
        {Word(1) + Word(12), 12, 0},
        {Word(2) + Word(12) + Word(0x00F0), 12, 0x00F0},
    };
    for (const Case& c : cases) {
        Read<TRectangle> r(NewObject("TRectangle", Rect(0, 0, 5, 5) + c.data + Bytes({0, 0})));
        // The two zero bytes for the tools come after the old data, so a text skipped by the wrong
        // length would shift them and spoil the read.
        ASSERT_TRUE(r.is.good());
        EXPECT_EQ(r.obj->id, c.id);
        EXPECT_EQ(r.obj->flags, c.flags);
    }
}

TEST(Shapes, DamagedStreamsFailCleanly) {
    // A pen slot holding a colour, a pie without its radial points, and
    // streams cut short: each fails or reads without harm.
    std::string color = NewObject("TColor", Bytes({0, 0, 0, 0, 0, 0, 0}));
    Read<TRectangle> wrongClass(
        NewObject("TRectangle", Rect(0, 0, 5, 5) + GraphicData(0, 0) + color + Bytes({0})));
    // The colour is a valid object but not a pen, so it must be refused and not stored in the pen
    // slot.
    EXPECT_TRUE(wrongClass.is.fail());
    // The four zero bytes are a null pen, a null brush and two null radial points. The points are
    // replaced by real ones at (0, 0), which Scale can then use.
    Read<TPie> noPoints(
        NewObject("TPie", Rect(0, 0, 5, 5) + GraphicData(0, 0) + Bytes({0, 0, 0, 0})));
    ASSERT_TRUE(noPoints.is.good());
    EXPECT_EQ(noPoints.obj->start->x, 0);
    noPoints.obj->Scale(50, 50);
    TPie pie(0, 0, 10, 10, 10, 5, 0, 5, 0);
    std::string whole = Stored(&pie);
    // Tries every proper prefix, from no bytes to all but the last, so a cut falls inside each
    // part once.
    for (size_t n = 0; n < whole.size(); ++n) {
        Read<TPie> cut(whole.substr(0, n));
        EXPECT_TRUE(cut.is.fail()) << n;
        if (cut.obj) {
            // A partly read shape still needs usable tool pointers, since its destructor and
            // drawing rely on NullPen and not on a null pointer.
            EXPECT_NE(cut.obj->pen, nullptr);
        }
    }
}

TEST(Shapes, BoundsCoverThePen) {
    // The growth on each side is half the width, rounded down, plus 1: width 3 gives 1 + 1 = 2 and
    // width 10 gives 5 + 1 = 6. The null pen adds nothing.
    struct Case {
        int16_t width; // -1: the null pen
        int16_t grow;
    } cases[] = {{-1, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {10, 6}};
    for (const Case& c : cases) {
        // The corners are given in reverse, so the bounds must also be put in order. With width 10
        // they become (4, 4) to (26, 26).
        TEllipse e(20, 20, 10, 10, 1);
        if (c.width >= 0) {
            TPen p(nullptr);
            p.width = c.width;
            e.SetPen(&p);
        }
        EXPECT_EQ(BoundsOf(e), (Box{int16_t(10 - c.grow), int16_t(10 - c.grow),
                                    int16_t(20 + c.grow), int16_t(20 + c.grow)}))
            << c.width;
    }
}

TEST(Shapes, ContainedAndVisible) {
    TRectangle r(10, 10, 20, 20, 1);
    // One rectangle encloses r, one overlaps its lower right part, and one starts at 25, past r's
    // right edge at 20. Containment needs the whole shape, while visibility needs just an overlap.
    TMathRect around(0, 0, 30, 30), over(15, 15, 40, 40), beside(25, 0, 40, 30);
    EXPECT_TRUE(r.ContainedInRect(&around));
    EXPECT_FALSE(r.ContainedInRect(&over));
    EXPECT_TRUE(r.VisibleInRect(&over));
    EXPECT_FALSE(r.VisibleInRect(&beside));
    EXPECT_FALSE(r.VisibleInRect(nullptr));
    TPoint in(15, 15), out(25, 25);
    EXPECT_TRUE(r.Contains(&in));
    EXPECT_FALSE(r.Contains(&out));
}

TEST(Shapes, Geometry) {
    // The mirror image of a radial point gives the same rectangle.
    TEllipse a(0, 0, 20, 10, 1), b(0, 0, 20, 10, 1);
    TPoint upLeft(4, 2), downRight(16, 8);
    // The centre is (10, 5) and the point lies 6 and 3 away from it, so the new box is the centre
    // plus and minus these distances. (16, 8) has the same distances.
    a.SetRadial(&upLeft);
    b.SetRadial(&downRight);
    EXPECT_EQ(Of(a), (Box{4, 2, 16, 8}));
    EXPECT_EQ(Of(a), Of(b));
    a.SetRadial(nullptr);

    // A pie moves and scales its radial points with its rectangle, also
    // away from (0, 0): the arc keeps its place on the rectangle.
    TPie pie(100, 100, 200, 200, 200, 150, 150, 100, 1);
    // Scaling is measured from the rectangle's origin: the start goes to 100 + 100 / 2 = 150 and
    // 100 + 50 / 2 = 125. Scaling the raw coordinates would give (100, 75), off the rectangle.
    pie.Scale(50, 50);
    EXPECT_EQ(Of(pie), (Box{100, 100, 150, 150}));
    EXPECT_EQ(pie.start->x, 150);
    EXPECT_EQ(pie.start->y, 125);
    EXPECT_EQ(pie.end->x, 125);
    EXPECT_EQ(pie.end->y, 100);
    TPoint to(0, 0);
    // The move is by (-100, -100), so the start goes from (150, 125) to (50, 25) and the end from
    // (125, 100) to (25, 0).
    pie.PositionAt(&to);
    EXPECT_EQ(pie.start->x, 50);
    EXPECT_EQ(pie.start->y, 25);
    TPoint by(1, -1);
    pie.Offset(&by);
    pie.Offset(nullptr);
    EXPECT_EQ(pie.end->x, 26);
    EXPECT_EQ(pie.end->y, -1);

    // A line's copy keeps its direction.
    TLine line(10, 0, 0, 10, 1);
    // The right end lies left of the start, so putting the corners in order while copying would
    // turn the line into the other diagonal.
    std::unique_ptr<TLine> copy(line.Copy());
    EXPECT_EQ(Of(*copy), (Box{10, 0, 0, 10}));

    TGraphSpace space(uNone, 1);
    TPoint grid(10, 10);
    space.SetGrid(&grid);
    TRectangle r(13, 26, 23, 36, 1);
    // 13 goes to 10 and 26 to 30, the nearest multiples of 10, and the shape stays 10 by 10. A
    // null space changes nothing.
    r.AlignToGrid(&space);
    r.AlignToGrid(nullptr);
    EXPECT_EQ(Of(r), (Box{10, 30, 20, 40}));
}

namespace {
class TListener : public TRectangle {
public:
    TListener() : TRectangle(0, 0, 0, 0, 1) {}
    // Answers the code plus one, so a result of 6 for code 5 proves that the call got here and
    // that its answer was passed back down.
    int16_t Notify(int16_t code, void*) override { return int16_t(code + 1); }
};
} // namespace

TEST(Shapes, NotificationsClimbToTheTop) {
    TListener top;
    TRectangle middle(0, 0, 0, 0, 1), leaf(0, 0, 0, 0, 1);
    // Without a parent there is nobody to ask, and the answer is 0.
    EXPECT_EQ(leaf.Notify(5, nullptr), 0);
    middle.SetParent(&top);
    leaf.SetParent(&middle);
    EXPECT_EQ(leaf.GetParent(), &middle);
    EXPECT_EQ(leaf.Notify(5, nullptr), 6);
    std::unique_ptr<TRectangle> copy(leaf.Copy());
    // A copy starts without a parent, so it does not notify the original's.
    EXPECT_EQ(copy->GetParent(), nullptr);

    // The buffer starts filled, which shows that AsText really writes an empty string into it. A
    // null buffer must be accepted as well.
    char text[4] = "abc";
    leaf.AsText(text, sizeof text);
    EXPECT_STREQ(text, "");
    leaf.AsText(nullptr, 10);
    EXPECT_EQ(leaf.TextLength(), 0);
}
