// Pictures and selections: the item list and its ownership, iteration,
// bounds and alignment, drawing with the picture's tools, text, and the
// stored form with its older count.
#include <applicat.h>
#include <gregion.h>
#include <gtest/gtest.h>
#include <picture.h>
#include <win16test.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

struct Box {
    int16_t l, t, r, b;
    bool operator==(const Box&) const = default;
};
Box Of(TMathRect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }
std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "(" << b.l << "," << b.t << ")-(" << b.r << "," << b.b << ")";
}

// A rectangle with null tools, so that its bounds are its rectangle.
TRectangle* Rect(int16_t l, int16_t t, int16_t r, int16_t b) {
    return new TRectangle(l, t, r, b, 1);
}

// A graphic with a text, counting its deletions.
struct Text : TRectangle {
    Text(const char* s, int* deaths = nullptr)
        : TRectangle(0, 0, 1, 1, 1), text(s), deaths(deaths) {}
    ~Text() override {
        if (deaths) ++*deaths;
    }
    TRectangle* Copy() override { return new Text(text.c_str(), deaths); }
    uint16_t TextLength() override { return uint16_t(text.size()); }
    void AsText(char* buffer, uint16_t size) override {
        if (!buffer || !size) return;
        std::strncpy(buffer, text.c_str(), size - 1);
        buffer[size - 1] = 0;
    }
    std::string text;
    int* deaths;
};

std::vector<TGraphic*> Items(TPicture& p) {
    std::vector<TGraphic*> v;
    for (int32_t i = 0; i < p.count; ++i)
        v.push_back(p.At(i));
    return v;
}

std::string ShapeData(int16_t l, int16_t t, int16_t r, int16_t b) {
    return Point(l, t) + Point(r, b) + Word(2) + Word(0) + Word(0) + Bytes({0, 0});
}

} // namespace

TEST(Pictures, ClassesAndConstruction) {
    TPicture withTools(0, 5, 10);
    EXPECT_EQ(withTools.isA(), 10025);
    EXPECT_STREQ(withTools.nameOf(), "TPicture");
    EXPECT_STREQ(withTools.StreamClassName(), "TPicture");
    EXPECT_NE(withTools.pen, TGraphic::NullPen);
    EXPECT_NE(withTools.textPen, TGraphic::NullTextPen);
    EXPECT_EQ(withTools.limit, 5);
    EXPECT_EQ(withTools.count, 0);
    EXPECT_TRUE(withTools.ownsItems);

    TSubpicture bare(1, 0, 10);
    EXPECT_EQ(bare.isA(), 10035);
    EXPECT_STREQ(bare.nameOf(), "TSubpicture");
    EXPECT_EQ(bare.textPen, TGraphic::NullTextPen);
    EXPECT_EQ(bare.items, nullptr);
    // Without an array, the searches fail.
    EXPECT_EQ(bare.ForEach([](TGraphic*, void*) {}, nullptr), -1);
    EXPECT_EQ(bare.First(), nullptr);
    EXPECT_EQ(bare.IndexOf(&bare), -1);
}

TEST(Pictures, InsertingRemovingAndGrowing) {
    TPicture p(1, 0, 2);
    TGraphic *a = Rect(0, 0, 1, 1), *b = Rect(0, 0, 2, 2), *c = Rect(0, 0, 3, 3);
    EXPECT_EQ(p.FastAdd(nullptr), -1);
    EXPECT_EQ(p.Add(a), 0);
    EXPECT_EQ(p.Add(c), 0);
    EXPECT_EQ(p.limit, 2);
    EXPECT_EQ(p.AtInsert(1, b), 0); // grows by delta
    EXPECT_EQ(p.limit, 4);
    EXPECT_EQ(Items(p), (std::vector<TGraphic*>{a, b, c}));
    EXPECT_EQ(p.IndexOf(c), 2);
    EXPECT_EQ(p.At(3), nullptr);
    EXPECT_EQ(p.At(-1), nullptr);
    EXPECT_EQ(p.AtRemove(3), -1);
    EXPECT_EQ(p.Remove(b), 0);
    EXPECT_EQ(Items(p), (std::vector<TGraphic*>{a, c}));
    EXPECT_EQ(p.Remove(b), -1);
    p.SendBack(c);
    EXPECT_EQ(Items(p), (std::vector<TGraphic*>{c, a}));
    p.BringFront(c);
    EXPECT_EQ(Items(p), (std::vector<TGraphic*>{a, c}));
    p.BringFront(b); // not in the picture: simply added
    EXPECT_EQ(Items(p), (std::vector<TGraphic*>{a, c, b}));
    EXPECT_EQ(p.AtInsert(99, Rect(0, 0, 0, 0)), 0); // clamped to the end
    EXPECT_EQ(p.count, 4);
    EXPECT_EQ(p.AtFree(3), 0);
    EXPECT_EQ(p.Free(b), 0);
    EXPECT_EQ(p.count, 2);
}

TEST(Pictures, SetLimit) {
    TPicture p(1, 0, 10);
    EXPECT_EQ(p.SetLimit(TPicture::kMaxLimit), -1);
    EXPECT_EQ(p.SetLimit(3), 0);
    ASSERT_NE(p.items, nullptr);
    EXPECT_EQ(p.SetLimit(0), 0); // empty: the array goes
    EXPECT_EQ(p.items, nullptr);
    EXPECT_EQ(p.hItems, 0);
    p.Add(Rect(0, 0, 1, 1));
    p.Add(Rect(0, 0, 1, 1));
    EXPECT_EQ(p.SetLimit(0), 0); // raised to the count: nothing freed
    EXPECT_EQ(p.limit, 2);
    EXPECT_EQ(p.count, 2);

    // A failed growth leaves the list as it was.
    TGraphic* g = Rect(0, 0, 1, 1);
    win16test::FailAllocation(1);
    EXPECT_EQ(p.FastAdd(g), -1);
    EXPECT_EQ(p.AtInsert(0, g), 0); // the failure was used up
    EXPECT_EQ(p.count, 3);
    win16test::FailAllocation(1);
    EXPECT_EQ(p.SetLimit(100), -1);
    EXPECT_EQ(p.limit, 12);
    EXPECT_EQ(p.At(0), g);
}

TEST(Pictures, FullArrayThatCannotGrow) {
    TPicture p(1, 1, 0);
    EXPECT_EQ(p.FastAdd(Rect(0, 0, 1, 1)), 0);
    TRectangle extra(0, 0, 1, 1, 1);
    EXPECT_EQ(p.FastAdd(&extra), -1);
    EXPECT_EQ(p.AtInsert(0, &extra), -1);
    EXPECT_EQ(p.count, 1);
}

TEST(Pictures, PicturesDeleteAndSelectionsShare) {
    int deaths = 0;
    {
        TPicture owner(1, 0, 10);
        Text* a = new Text("a", &deaths);
        Text* b = new Text("b", &deaths);
        owner.Add(a);
        owner.Add(b);
        {
            TSubpicture sel(1, 0, 10);
            sel.Add(a);
            sel.Add(b);
            EXPECT_EQ(sel.AtPut(0, b), 0); // replaced, not deleted
            EXPECT_EQ(sel.Free(b), 0);
            std::unique_ptr<TSubpicture> copy(sel.Copy());
            EXPECT_EQ(copy->At(0), b);
        } // neither the selection nor its copy deletes an item
        EXPECT_EQ(deaths, 0);
        std::unique_ptr<TPicture> deep(owner.Copy());
        EXPECT_NE(deep->At(0), a);
        EXPECT_EQ(static_cast<Text*>(deep->At(1))->text, "b");
        EXPECT_EQ(owner.AtPut(0, new Text("c", &deaths)), 0);
        EXPECT_EQ(deaths, 1); // the old one goes
    }
    EXPECT_EQ(deaths, 5); // the replaced one, two in the picture, two copies
}

// A graphic held twice is deleted once, and not while the list still holds it.
TEST(Pictures, SameGraphicTwice) {
    int deaths = 0;
    Text* a = new Text("a", &deaths);
    {
        TPicture p(1, 0, 10);
        p.Add(a);
        p.Add(a);
        p.Add(a);
        EXPECT_EQ(p.AtFree(0), 0);
        EXPECT_EQ(p.AtPut(0, new Text("b", &deaths)), 0);
        p.Add(a);
        EXPECT_EQ(p.Free(a), 0);
        EXPECT_EQ(p.count, 2);
        EXPECT_EQ(deaths, 0);
        p.Add(a);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(Pictures, Iteration) {
    TPicture p(1, 0, 10);
    std::vector<TGraphic*> g;
    for (int i = 0; i < 3; ++i) {
        g.push_back(Rect(0, 0, 1, 1));
        g.back()->id = int16_t(10 + i);
        p.Add(g.back());
    }
    TRectangle stranger(0, 0, 1, 1, 1);
    EXPECT_EQ(p.Next(g[2]), g[0]);
    EXPECT_EQ(p.Previous(g[0]), g[2]);
    EXPECT_EQ(p.Next(&stranger), nullptr);
    EXPECT_EQ(p.Previous(&stranger), nullptr);
    EXPECT_EQ(p.FindWithId(11), g[1]);
    EXPECT_EQ(p.FindWithId(99), nullptr);

    auto two = [](TGraphic*, void*) -> int16_t { return 2; };
    EXPECT_EQ(p.FirstThat(two, nullptr), nullptr);
    EXPECT_EQ(p.LastThat(two, nullptr), g[2]);

    auto isFirst = [](TGraphic* x, void* d) -> int16_t { return x == *(TGraphic**)d; };
    TGraphic* want = g[0];
    EXPECT_EQ(p.NextThat(g[1], isFirst, &want), g[0]);     // wraps
    EXPECT_EQ(p.PreviousThat(g[0], isFirst, &want), g[0]); // itself comes last
    EXPECT_EQ(p.NextThat(&stranger, isFirst, &want), nullptr);

    std::vector<TGraphic*> seen;
    p.ForEachBackwards([](TGraphic* x, void* d) { ((std::vector<TGraphic*>*)d)->push_back(x); },
                       &seen);
    EXPECT_EQ(seen, (std::vector<TGraphic*>{g[2], g[1], g[0]}));

    TSubpicture sel(1, 0, 10);
    auto odd = [](TGraphic* x, void*) -> int16_t { return x->id % 2; };
    EXPECT_EQ(p.ChooseThat(odd, sel, nullptr), 0);
    EXPECT_EQ(Items(sel), (std::vector<TGraphic*>{g[1]}));
}

TEST(Pictures, HitTestsCycleThroughOverlaps) {
    TPicture p(1, 0, 10);
    TGraphic *a = Rect(0, 0, 10, 10), *b = Rect(5, 5, 15, 15), *c = Rect(50, 50, 60, 60);
    p.Add(a);
    p.Add(b);
    p.Add(c);
    TPoint in(7, 7), out(30, 30);
    EXPECT_EQ(p.ThatContains(&in), a);
    EXPECT_EQ(p.NextContains(&in, a), b);
    EXPECT_EQ(p.NextContains(&in, b), a);
    EXPECT_EQ(p.PreviousContains(&in, a), b);
    EXPECT_EQ(p.ThatContains(&out), nullptr);
    EXPECT_EQ(p.ThatContains(nullptr), nullptr);
}

TEST(Pictures, BoundsFollowTheItems) {
    TPicture p(1, 0, 10);
    p.Add(Rect(10, 10, 20, 20));
    EXPECT_EQ(Of(p), (Box{10, 10, 20, 20}));
    p.Add(Rect(-5, 15, 12, 40));
    EXPECT_EQ(Of(p), (Box{-5, 10, 20, 40}));
    TPoint q(100, 100);
    p.SetOrigin(&q); // ignored: the rectangle follows its items
    p.SetRight(0);
    EXPECT_EQ(Of(p), (Box{-5, 10, 20, 40}));
    p.AtFree(1);
    p.FindBounds();
    EXPECT_EQ(Of(p), (Box{10, 10, 20, 20}));
    TPoint d(5, -10);
    p.Offset(&d);
    EXPECT_EQ(Of(p), (Box{15, 0, 25, 10}));
    EXPECT_EQ(Of(*p.At(0)), (Box{15, 0, 25, 10}));
    p.FreeAll();
    EXPECT_EQ(Of(p), (Box{15, 0, 15, 0}));

    // A pen widens the bounds of the picture that holds the item.
    TPicture inner(0, 0, 10);
    inner.Add(Rect(0, 0, 10, 10));
    TMathRect b(0, 0, 0, 0);
    inner.GetBoundsRect(b);
    EXPECT_EQ(Of(b), (Box{-1, -1, 11, 11}));
}

TEST(Pictures, Alignment) {
    struct Case {
        void (TPicture::*align)();
        Box a, b;
    } cases[] = {
        {&TPicture::AlignLeft, {0, 0, 10, 10}, {0, 20, 4, 30}},
        {&TPicture::AlignTop, {0, 0, 10, 10}, {20, 0, 24, 10}},
        {&TPicture::AlignRight, {14, 0, 24, 10}, {20, 20, 24, 30}},
        {&TPicture::AlignBottom, {0, 20, 10, 30}, {20, 20, 24, 30}},
        {&TPicture::AlignHCenter, {7, 0, 17, 10}, {10, 20, 14, 30}},
        {&TPicture::AlignVCenter, {0, 10, 10, 20}, {20, 10, 24, 20}},
    };
    for (const Case& c : cases) {
        TPicture p(1, 0, 10);
        TGraphic* a = Rect(0, 0, 10, 10);
        TGraphic* b = Rect(20, 20, 24, 30);
        p.Add(a);
        p.Add(b);
        (p.*c.align)();
        EXPECT_EQ(Of(*a), c.a);
        EXPECT_EQ(Of(*b), c.b);
    }
}

TEST(Pictures, ScaleAboutTheOrigin) {
    TPicture p(0, 0, 10);
    p.SetPen(TGraphic::NullPen);
    p.Add(Rect(10, 10, 20, 20));
    p.Add(Rect(30, 10, 40, 30));
    p.textPen->height = 30;
    p.Scale(200, 50);
    EXPECT_EQ(Of(p), (Box{10, 10, 70, 20}));
    EXPECT_EQ(Of(*p.At(1)), (Box{50, 10, 70, 20}));
    EXPECT_EQ(p.textPen->height, 15);
    // A height that would wrap in 16 bits is held at the largest one.
    p.textPen->height = 20000;
    p.Scale(100, 1000);
    EXPECT_EQ(p.textPen->height, INT16_MAX);
}

namespace {
struct RecordingPort : TPort {
    void SetPen(TPen* p) override { log.push_back(p == TGraphic::NullPen ? "pen:null" : "pen"); }
    void SetBrush(TBrush*) override { log.push_back("brush"); }
    void SetTextPen(TTextPen*) override { log.push_back("text"); }
    void DrawRect(TRectangle*) override { log.push_back("rect"); }
    std::vector<std::string> log;
};
} // namespace

TEST(Pictures, DrawingHandsOnThePicturesTools) {
    TPicture p(0, 0, 10);
    p.Add(Rect(0, 0, 5, 5));              // null tools: the picture's
    p.Add(new TRectangle(0, 0, 5, 5, 0)); // its own pen and brush
    RecordingPort port;
    p.Draw(&port);
    EXPECT_EQ(port.log, (std::vector<std::string>{"pen", "brush", "text", "pen:null", "brush",
                                                  "rect", "text", "pen", "brush", "rect"}));
    port.log.clear();
    p.FastDraw(&port);
    EXPECT_EQ(port.log, (std::vector<std::string>{"pen", "brush", "text", "rect", "rect"}));

    TPicture empty(1, 0, 10);
    empty.SetBounds(int16_t(1), int16_t(2), int16_t(30), int16_t(40));
    empty.Draw(&port);
    EXPECT_EQ(Of(empty), (Box{1, 2, 1, 2}));
}

TEST(Pictures, Text) {
    TPicture p(1, 0, 10);
    p.Add(new Text("Hello"));
    p.Add(Rect(0, 0, 1, 1));
    p.Add(new Text(", world"));
    EXPECT_EQ(p.TextLength(), 12);
    char buf[32];
    p.AsText(buf, sizeof buf);
    EXPECT_STREQ(buf, "Hello, world");
    p.AsText(buf, 8);
    EXPECT_STREQ(buf, "Hello, ");
    std::memset(buf, 'x', sizeof buf);
    p.AsText(buf, 1);
    EXPECT_STREQ(buf, "");
    p.AsText(buf, 0); // nothing written
    EXPECT_EQ(buf[1], 'x');
    p.AsText(nullptr, 10);
}

TEST(Pictures, FastRegionHoldsTheItemsBounds) {
    TPicture p(1, 0, 10);
    p.Add(Rect(0, 0, 10, 10));
    p.Add(new TEllipse(20, 20, 30, 40, 0)); // pen 1 wide: bounds grow by 1
    TRegion region(1);
    p.GetFastRegion(region);
    ASSERT_EQ(region.count, 2);
    EXPECT_EQ(region.At(1)->isA(), 10013);
    EXPECT_EQ(Of(*region.At(1)), (Box{19, 19, 31, 41}));
    EXPECT_EQ(Of(region), (Box{0, 0, 31, 41}));
}

namespace {
struct RecordingApp : TApplication {
    RecordingApp() : TApplication("Test", 0, 0, "", 0) {}
    void Error(int16_t code) override { errors.push_back(code); }
    std::vector<int16_t> errors;
};
} // namespace

TEST(Pictures, ValidGraphic) {
    RecordingApp app;
    TPicture p(1, 0, 10);
    TRectangle r(0, 0, 1, 1, 1);
    EXPECT_EQ(p.ValidGraphic(&r, 1), &r);
    EXPECT_TRUE(app.errors.empty());

    // A failed allocation gives up the reserve: the next graphic is refused.
    int deaths = 0;
    win16test::FailAllocation(1);
    EXPECT_EQ(new TRectangle(0, 0, 1, 1, 1), nullptr);
    ASSERT_TRUE(app.LowMemory());
    EXPECT_EQ(p.ValidGraphic(new Text("x", &deaths), 1), nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(app.errors, (std::vector<int16_t>{-6}));
    EXPECT_FALSE(app.LowMemory());
}

TEST(Pictures, StoredForm) {
    TPicture p(1, 0, 10);
    TGraphic* shared = Rect(1, 2, 3, 4);
    p.Add(shared);
    p.Add(Rect(5, 6, 7, 8));
    p.Add(shared);
    std::string stored = Stored(&p);
    std::string head = NewObject("TPicture", "").substr(0, 11); // tag, '[', name
    EXPECT_EQ(stored.substr(0, head.size()), head);
    EXPECT_NE(stored.find(Word(0xFFFF) + Bytes({3, 0, 0, 0})), std::string::npos);

    auto back = RoundTrip(&p);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count, 3);
    EXPECT_EQ(back->At(0), back->At(2)); // one object at both places
    EXPECT_EQ(Of(*back->At(1)), (Box{5, 6, 7, 8}));
    EXPECT_EQ(Of(*back), (Box{1, 2, 7, 8}));
    EXPECT_EQ(back->textPen, TGraphic::NullTextPen);

    auto sel = RoundTrip(static_cast<TPicture*>(new TSubpicture(1, 0, 10)));
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->isA(), 10035);
}

// A graphic that a nested picture owns and the outer picture names again
// comes back as two objects, so the two owners never delete one twice.
TEST(Pictures, AnItemOfANestedPictureComesBackAsACopy) {
    TPicture outer(1, 0, 10);
    auto* inner = new TPicture(1, 0, 10);
    TGraphic* g = Rect(1, 2, 3, 4);
    inner->Add(g);
    outer.Add(inner);
    outer.Add(g);
    std::string stored = Stored(&outer);
    outer.Remove(g); // the source shared it only to be written so

    Read<TPicture> r(stored);
    ASSERT_TRUE(r.is.good());
    ASSERT_EQ(r.obj->count, 2);
    auto* back = dynamic_cast<TPicture*>(r.obj->At(0));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count, 1);
    EXPECT_NE(back->At(0), r.obj->At(1));
    EXPECT_EQ(Of(*r.obj->At(1)), (Box{1, 2, 3, 4}));
}

// A selection stored without its picture names graphics that nobody would
// own once read: the reader refuses it rather than keep them.
TEST(Pictures, AStoredSelectionOnlyRefersToAPicturesGraphics) {
    TPicture owner(1, 0, 10);
    TGraphic* g = Rect(1, 2, 3, 4);
    owner.Add(g);
    TSubpicture sel(1, 0, 10);
    sel.Add(g);
    Read<TPicture> r(Stored(static_cast<TPicture*>(&sel)));
    EXPECT_FALSE(r.is.good());
}

// A copy that shares the text pen gets its own before it is written, and the
// source keeps its pen.
TEST(Pictures, SharedTextPenIsWrittenAsItsOwn) {
    TPicture source(0, 0, 10);
    source.wShare |= gsShareWithCopies;
    source.textPen->height = 33;
    std::unique_ptr<TPicture> copy(source.Copy());
    ASSERT_EQ(copy->textPen, source.textPen);
    std::string stored = Stored(copy.get());
    EXPECT_NE(copy->textPen, source.textPen);
    EXPECT_FALSE(copy->wShare & gsSharedTextPen);
    EXPECT_EQ(copy->textPen->height, 33);
    Read<TPicture> back(stored);
    ASSERT_TRUE(back.obj);
    EXPECT_EQ(back.obj->textPen->height, 33);
}

// A text pen given to a picture that shares with copies and has none yet
// is the picture's own, deleted with it (the leak checker sees it).
TEST(Pictures, TextPenMadeInPlaceOfTheNullOneIsOwned) {
    TPicture p(1, 0, 10);
    p.wShare = gsShareWithCopies | gsSharedTextPen;
    ASSERT_EQ(p.textPen, TGraphic::NullTextPen);
    TTextPen t(nullptr, nullptr);
    t.height = 21;
    p.SetTextPen(&t);
    EXPECT_NE(p.textPen, TGraphic::NullTextPen);
    EXPECT_EQ(p.textPen->height, 21);
    EXPECT_FALSE(p.wShare & gsSharedTextPen);
}

TEST(Pictures, OlderAndBadStreams) {
    std::string item = NewObject("TRectangle", ShapeData(1, 1, 2, 2));
    std::string pic = ShapeData(0, 0, 2, 2) + Bytes({0});
    {
        // The older 16-bit count.
        Read<TPicture> r(NewObject("TPicture", pic + Word(2) + item + item));
        EXPECT_TRUE(r.is.good());
        ASSERT_TRUE(r.obj);
        EXPECT_EQ(r.obj->count, 2);
    }
    {
        Read<TPicture> r(
            NewObject("TPicture", pic + Word(0xFFFF) + Bytes({0xFF, 0xFF, 0xFF, 0xFF})));
        ASSERT_TRUE(r.obj);
        EXPECT_EQ(r.obj->count, 0);
    }
    {
        // A null item adds nothing.
        Read<TPicture> r(NewObject("TPicture", pic + Word(2) + Bytes({0}) + item));
        ASSERT_TRUE(r.obj);
        EXPECT_EQ(r.obj->count, 1);
    }
    {
        // An item that is not a graphic stops the reading.
        Read<TPicture> r(NewObject("TPicture", pic + Word(2) + Point(1, 1) + item));
        EXPECT_FALSE(r.is.good());
        if (r.obj) {
            EXPECT_EQ(r.obj->count, 0);
        }
    }
    {
        // A count the stream does not hold stops at the end.
        std::string bytes =
            NewObject("TPicture", pic + Word(0xFFFF) + Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + item);
        Read<TPicture> r(bytes);
        EXPECT_FALSE(r.is.good());
        if (r.obj) {
            EXPECT_LE(r.obj->count, 1);
        }
    }
}
