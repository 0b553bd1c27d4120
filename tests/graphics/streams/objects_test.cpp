// Object pointers: full forms, back-references, numbering and the checks a
// reader makes on what it is given.
#include <applicat.h>
#include <mathrect.h>
#include <memorybuf.h>
#include <point.h>
#include <windobj.h>

#include <fstream>

#include "streamtest.h"

namespace {
// Left open after the name: each use adds the coordinates and the closing bracket. It has to stay
// above kRectBytes, which is built from it when the program starts.
const std::string kPoint = "\x02[" + Counted("TPoint");
const std::string kRectBytes = "\x02[" + Counted("TMathRect") + kPoint + Bytes({0, 0, 0, 0}) + "]" +
                               kPoint + Bytes({100, 0, 50, 0}) + "]]";
} // namespace

TEST(ObjectPointers, RectangleIsFortyOneBytesAndThenABackReference) {
    TMathRect rect(0, 0, 100, 50);
    std::string bytes = Written([&](opstream& os) { os << &rect << &rect; });
    // The second write of the same object is the tag 1 and its number as a word, low byte first.
    EXPECT_EQ(bytes, kRectBytes + Bytes({1, 1, 0}));
    EXPECT_EQ(kRectBytes.size(), 41u);
    EXPECT_EQ(StreamedSize(&rect), 41);
    TPoint p(1, 2);
    EXPECT_EQ(StreamedSize(&p), 14);
    EXPECT_EQ(StreamedSize(nullptr), 1);
}

// Objects are numbered as their full forms begin: the rectangle 1, its
// points 2 and 3.
TEST(ObjectPointers, NumberingIsPreOrder) {
    TMathRect rect(1, 2, 3, 4);
    std::string bytes = Written([&](opstream& os) {
        // Both points already went out inside the rectangle, so each gives a back-reference of 3
        // bytes: corner 3, then origin 2.
        os << &rect << static_cast<TStreamable*>(rect.corner) << rect.origin;
    });
    EXPECT_EQ(bytes.substr(bytes.size() - 6), Bytes({1, 3, 0, 1, 2, 0}));

    Reader r(bytes);
    TMathRect* back = nullptr;
    TPoint* corner = nullptr;
    TPoint* origin = nullptr;
    r.is >> back >> corner >> origin;
    ASSERT_TRUE(back);
    EXPECT_TRUE(r.is.good());
    // The pointers read back are the rectangle's own points, so deleting the rectangle is enough.
    EXPECT_EQ(corner, back->corner);
    EXPECT_EQ(origin, back->origin);
    EXPECT_TRUE(back->isEqual(rect));
    delete back;
}

TEST(ObjectPointers, NullIsOneByteAndTakesNoNumber) {
    TLeaf leaf(5);
    std::string bytes =
        Written([&](opstream& os) { os << static_cast<TStreamable*>(nullptr) << &leaf << &leaf; });
    EXPECT_EQ(bytes,
              Bytes({0}) + "\x02[" + Counted("TLeaf") + Bytes({5, 0}) + "]" + Bytes({1, 1, 0}));
    Reader r(bytes);
    // Starts non-null, so the null below must come from the stream.
    TLeaf* a = &leaf;
    TLeaf* b = nullptr;
    void* c = nullptr;
    r.is >> a >> b >> c;
    EXPECT_EQ(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 5);
    EXPECT_EQ(c, static_cast<void*>(b));
    delete b;
}

TEST(ObjectPointers, ReferenceFormHasNoTagButTakesANumber) {
    TLeaf leaf(9);
    // The object written by reference takes number 1, which the pointer after it then names.
    std::string bytes = Written([&](opstream& os) { os << leaf << &leaf; });
    EXPECT_EQ(bytes, "[" + Counted("TLeaf") + Bytes({9, 0}) + "]" + Bytes({1, 1, 0}));
    Reader r(bytes);
    TLeaf into(0);
    TLeaf* again = nullptr;
    r.is >> into >> again;
    EXPECT_EQ(into.value, 9);
    // The pointer leads to the local object, so there is nothing to delete.
    EXPECT_EQ(again, &into);
}

// Numbering starts again after every repositioning, on both sides.
TEST(ObjectPointers, SeekRestartsNumbering) {
    TLeaf leaf(3);
    std::stringbuf sb;
    opstream os(&sb);
    os << &leaf;
    // The position was at the end already; the call itself is what empties the table, so the leaf
    // is written in full again.
    os.seekp(0, std::ios::end);
    os << &leaf;
    std::string full = "\x02[" + Counted("TLeaf") + Bytes({3, 0}) + "]";
    EXPECT_EQ(sb.str(), full + full);

    ipstream is(&sb);
    TLeaf* first = nullptr;
    TLeaf* again = nullptr;
    is.seekg(0);
    is >> first;
    is.seekg(0);
    is >> again;
    ASSERT_TRUE(first && again);
    EXPECT_NE(first, again);
    EXPECT_EQ(again->value, 3);
    // The table was emptied: index 1 names only what was read since.
    is.seekg(0);
    // The buffer now holds just a reference to object 1. The seek before it has dropped that
    // entry, so the leaf read last must not be found.
    sb.str(Bytes({1, 1, 0}));
    TLeaf* ref = nullptr;
    is >> ref;
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Invalid file format."}));
    delete first;
    delete again;
}

// However many objects a stream has written, a repositioning forgets them
// all: each is written in full again, and numbered afresh.
TEST(ObjectPointers, SeekForgetsEveryObjectWritten) {
    std::vector<TLeaf> leaves(300);
    std::stringbuf sb;
    opstream os(&sb);
    for (int round = 0; round < 2; ++round) {
        for (TLeaf& l : leaves)
            os << &l;
        // The last leaf has number 300, which is 0x012C and is stored as 44, 1; the first has
        // number 1.
        os << &leaves[299] << &leaves[0];
        os.seekp(0, std::ios::end);
    }
    std::string full = "\x02[" + Counted("TLeaf") + Bytes({0, 0}) + "]";
    std::string one;
    for (size_t i = 0; i < leaves.size(); ++i)
        one += full;
    one += Bytes({1, 44, 1, 1, 1, 0});
    EXPECT_EQ(sb.str(), one + one);
}

TEST(ObjectPointers, FileStreamsRoundTrip) {
    std::string path = win16test::WindowsDir() + "/objects.bin";
    TMathRect rect(0, 0, 100, 50);
    {
        std::filebuf fb;
        ASSERT_TRUE(fb.open(path, std::ios::out | std::ios::binary));
        opstream os(&fb);
        os << &rect << int32_t(123456) << &rect;
        os.flush();
    }
    std::filebuf fb;
    ASSERT_TRUE(fb.open(path, std::ios::in | std::ios::binary));
    ipstream is(&fb);
    TMathRect* a = nullptr;
    TMathRect* b = nullptr;
    int32_t n = 0;
    is >> a >> n >> b;
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(n, 123456);
    EXPECT_EQ(a->Right(), 100);
    EXPECT_EQ(a->Bottom(), 50);
    delete a;
    // 123456 is 0x1E240, stored low byte first. The integer takes no object number, so the final
    // reference is still to 1.
    EXPECT_EQ(win16test::ReadFile(path), kRectBytes + Bytes({0x40, 0xE2, 1, 0, 1, 1, 0}));
}

// Each report shows its box, owned by the main window, then fails the
// stream; from then on reads do nothing.
TEST(StreamErrors, UnknownClassShowsOneBoxAndStopsTheStream) {
    TApplication app("App", 0, 0, "", 1);
    app.MainWindow = new TWindowsObject(nullptr, &app);
    // A recognisable handle, so that the box's owner can be checked.
    app.MainWindow->HWindow = 0x1234;

    Reader r("\x02[" + Counted("TNobody") + Bytes({1, 2}) + "]" + Bytes({7, 0}));
    // Non-null at first, so the null below shows that the failing read cleared the slot.
    void* p = &app;
    r.is >> p;
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(r.is.rdstate(), pstream::failbit | pstream::badbit);
    ASSERT_EQ(win16test::MessageBoxes().size(), 1u);
    const auto& box = win16test::MessageBoxes()[0];
    EXPECT_EQ(box.text, "Invalid Type Encountered");
    EXPECT_EQ(box.caption, "PStream Error Condition");
    EXPECT_EQ(box.style, 0x30);
    EXPECT_EQ(box.owner, 0x1234);

    // Once the stream has failed, a read leaves its target alone: v keeps 99 and q is not even set
    // to null. No second box appears.
    int16_t v = 99;
    void* q = &v;
    r.is >> v >> q;
    EXPECT_EQ(v, 99);
    EXPECT_EQ(q, &v);
    EXPECT_EQ(win16test::MessageBoxes().size(), 1u);
}

TEST(StreamErrors, BadFormsAndTheirTexts) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> boxes;
    } cases[] = {
        {"tag 3", Bytes({3}), {"Invalid Type Encountered"}},
        {"tag at the end", "", {"Invalid Type Encountered"}},
        {"no ']'", "\x02[" + Counted("TLeaf") + Bytes({1, 0}) + "x", {"Invalid file format."}},
        {"no '['",
         "\x02(" + Counted("TLeaf"),
         {"Invalid file format.", "Invalid Type Encountered"}},
        {"back-reference to nothing", Bytes({1, 1, 0}), {"Invalid file format."}},
        {"back-reference 0", Bytes({1, 0, 0}), {"Invalid file format."}},
    };
    for (const Case& c : cases) {
        win16test::ClearMessageBoxes();
        Reader r(c.bytes);
        TLeaf* p = nullptr;
        r.is >> p;
        delete p; // a full form without its ']' is still delivered
        EXPECT_TRUE(r.is.bad()) << c.what;
        EXPECT_EQ(Boxes(), c.boxes) << c.what;
        EXPECT_EQ(TLeaf::live, 0) << c.what;
    }
}

TEST(StreamErrors, UnregisteredClassIsWrittenEmpty) {
    TStranger s;
    // The class is found unregistered on each write, so there are two reports. Name and brackets
    // still go out, with no data between them.
    std::string bytes = Written([&](opstream& os) { os << &s << &s; });
    // No number was given, so the second write is a full form again.
    std::string empty = "\x02[" + Counted("TStranger") + "]";
    EXPECT_EQ(bytes, empty + empty);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Type Not Registered", "Type Not Registered"}));
}

TEST(StreamErrors, NoMemoryForTheObjectIsReported) {
    TPoint p(1, 2);
    std::string bytes = Written([&](opstream& os) { os << &p; });
    Reader r(bytes);
    TPoint* back = &p;
    // Armed after the reader is built, so the allocation that fails belongs to the read itself.
    win16test::FailAllocation(1);
    r.is >> back;
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Insuffient memory available."}));
}

// A slot takes only objects of its own class.
TEST(StreamSafety, ObjectOfTheWrongClassIsRefusedAndDeleted) {
    TNode node;
    node.leaf = new TLeaf(4);
    // The node becomes number 1 and its leaf number 2.
    std::string bytes = Written([&](opstream& os) { os << &node << node.leaf; });
    ASSERT_EQ(TLeaf::live, 1);
    {
        Reader r(bytes);
        TLeaf* leaf = nullptr;
        r.is >> leaf;
        EXPECT_EQ(leaf, nullptr);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Invalid Type Encountered"}));
        // The node that was read is deleted again together with its leaf, which leaves just the
        // two objects made at the top.
        EXPECT_EQ(TNode::live, 1);
        EXPECT_EQ(TLeaf::live, 1);
    }
    {
        // A back-reference to an object of another class gives null and
        // deletes nothing.
        win16test::ClearMessageBoxes();
        Reader r(bytes);
        TNode* n = nullptr;
        TNode* wrong = nullptr;
        r.is >> n;
        ASSERT_NE(n, nullptr);
        // Number 2 is the leaf inside n. The node still owns it, so refusing it must not delete
        // it, or deleting n would free it twice.
        r.sb.str(Bytes({1, 2, 0}));
        r.is >> wrong;
        EXPECT_EQ(wrong, nullptr);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Invalid Type Encountered"}));
        delete n;
    }
    EXPECT_EQ(TNode::live, 1);
    EXPECT_EQ(TLeaf::live, 1);
}

// A rectangle whose corner names its origin again gets a point of its own.
TEST(StreamSafety, BackReferenceIntoAnOwningSlotGetsACopy) {
    // The rectangle is 1 and its origin 2, so the corner's reference to 2 names the origin.
    // Sharing that point would have it deleted twice.
    std::string bytes = "\x02[" + Counted("TMathRect") + kPoint + Bytes({7, 0, 8, 0}) + "]" +
                        Bytes({1, 2, 0}) + "]";
    Reader r(bytes);
    TMathRect* rect = nullptr;
    r.is >> rect;
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(r.is.good());
    EXPECT_NE(rect->origin, rect->corner);
    EXPECT_EQ(rect->Right(), 7);
    EXPECT_EQ(rect->Bottom(), 8);
    delete rect;

    // The same for a leaf named twice by one node.
    Reader n("\x02[" + Counted("TNode") + Bytes({0}) + "\x02[" + Counted("TLeaf") + Bytes({2, 0}) +
             "]" + Bytes({1, 2, 0}) + "]" + "\x02[" + Counted("TNode") + Bytes({0, 1, 2, 0, 0}) +
             "]");
    TNode* a = nullptr;
    TNode* b = nullptr;
    n.is >> a >> b;
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->link, a->leaf);
    EXPECT_NE(b->leaf, a->leaf);
    EXPECT_EQ(b->leaf->value, 2);
    delete a;
    delete b;
    EXPECT_EQ(TLeaf::live, 0);
}

// A rectangle whose stream holds no proper points still has points.
TEST(StreamSafety, RectangleWithBadPointsStaysWhole) {
    // The origin slot is given a rectangle with two null points, and the corner slot a null.
    std::string bytes = "\x02[" + Counted("TMathRect") + "\x02[" + Counted("TMathRect") +
                        Bytes({0, 0}) + "]" + Bytes({0}) + "]";
    Reader r(bytes);
    TMathRect* rect = nullptr;
    r.is >> rect;
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(r.is.bad());
    ASSERT_TRUE(rect->origin && rect->corner);
    EXPECT_EQ(rect->Width(), 0);
    delete rect;
}

// Builds from the innermost node outwards; the node returned owns the others through child, so
// deleting it frees them all. A depth of 0 gives null.
static TNode* Chain(int depth) {
    TNode* top = nullptr;
    for (int i = 0; i < depth; ++i) {
        TNode* n = new TNode;
        n->child = top;
        top = n;
    }
    return top;
}

TEST(StreamSafety, NestingIsLimitedToAThousandFullForms) {
    for (int depth : {1000, 1001}) {
        win16test::ClearMessageBoxes();
        TNode* chain = Chain(depth);
        std::string bytes = Written([&](opstream& os) { os << chain; });
        // Deleted before the read, so the live count at the end covers the nodes read back.
        delete chain;
        Reader r(bytes);
        TNode* back = nullptr;
        r.is >> back;
        // Past the limit the stream fails, but the nodes read up to there are still delivered and
        // have to be deleted.
        ASSERT_NE(back, nullptr);
        if (depth == 1000) {
            EXPECT_TRUE(r.is.good());
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_TRUE(r.is.bad());
            EXPECT_EQ(Boxes(), (std::vector<std::string>{"Invalid file format."}));
        }
        delete back;
        EXPECT_EQ(TNode::live, 0);
    }
}

// Back-references carry 16 bits: an object numbered beyond 0xFFFF is written
// in full again, never under another's number.
TEST(StreamSafety, ObjectsBeyondIndexFFFFAreWrittenAgain) {
    // Leaf i gets number i + 1, so the last of the 65536 leaves would be 0x10000, one more than a
    // word can hold.
    const int n = 0x10000;
    std::vector<TLeaf> leaves;
    leaves.reserve(n);
    for (int i = 0; i < n; ++i)
        leaves.emplace_back(int16_t(i));
    TNode self;
    self.link = &self;
    std::string bytes = Written([&](opstream& os) {
        for (TLeaf& l : leaves)
            os << &l;
        os << &leaves[0] << &leaves[n - 1] << &self;
        EXPECT_TRUE(os.fail()); // self's link could not be written
    });
    std::string full = "\x02[" + Counted("TLeaf");
    // The first leaf is still within reach as number 1. The last is written in full with its value
    // 65535, which is -1 in 16 bits. The node's own number is out of reach as well, so its link
    // goes out as null.
    std::string tail = Bytes({1, 1, 0}) + full + Bytes({0xFF, 0xFF}) + "]" + "\x02[" +
                       Counted("TNode") + Bytes({0, 0, 0}) + "]";
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    Reader r(bytes);
    std::vector<TLeaf*> back(n + 2, nullptr);
    for (TLeaf*& p : back)
        r.is >> p;
    EXPECT_TRUE(r.is.good());
    EXPECT_EQ(back[n], back[0]);
    ASSERT_NE(back[n + 1], back[n - 1]);
    EXPECT_EQ(back[n + 1]->value, int16_t(n - 1));
    // back[n] is the same object as back[0] and is left out here; back[n + 1] is a separate leaf
    // and is deleted by itself.
    for (int i = 0; i < n; ++i)
        delete back[i];
    delete back[n + 1];
}

TEST(StreamSafety, ReadTableCountsBeyondSixteenBits) {
    // More objects than 16 bits can number, so a counter that wrapped would give low numbers out
    // twice.
    const int n = 0x10001;
    std::string one = "\x02[" + Counted("TLeaf") + Bytes({1, 0}) + "]";
    std::string bytes;
    for (int i = 0; i < n; ++i)
        bytes += one;
    bytes += Bytes({1, 0xFF, 0xFF});
    Reader r(bytes);
    std::vector<TLeaf*> back(n + 1, nullptr);
    for (TLeaf*& p : back)
        r.is >> p;
    EXPECT_TRUE(r.is.good());
    // Number 0xFFFF belongs to the object at index 0xFFFE, since numbers begin at 1.
    EXPECT_EQ(back[n], back[0xFFFE]);
    for (int i = 0; i < n; ++i)
        delete back[i];
}
