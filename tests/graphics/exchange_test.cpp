// Picture exchange: the header, the block on the clipboard and in resources,
// blocks that lie or break off, and palette animation on a port.
#include <applicat.h>
#include <bezier.h>
#include <bitmap.h>
#include <gregion.h>
#include <gtest/gtest.h>
#include <gwindow.h>
#include <label.h>
#include <memorybuf.h>
#include <picture.h>
#include <port.h>
#include <space.h>
#include <tools.h>
#include <win16test.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

// The name parameter decays to a pointer and ten bytes are copied from it, so the argument must
// have that many: "VGC_FILE\0" has eight letters, the written NUL and the literal's own. The
// format goes in low byte first, so 256 puts 0x00 at byte 10 and 0x01 at byte 11. All later bytes
// stay zero.
std::string Header(const char name[10], uint16_t format) {
    std::string h(130, '\0');
    std::memcpy(h.data(), name, 10);
    h[10] = char(format & 0xFF);
    h[11] = char(format >> 8);
    return h;
}

// A block as the library writes it: header, space and graphic on one stream.
std::string Block(TGraphSpace* space, TGraphic* g) {
    // Both objects go through one opstream, space before graphic, which is the order
    // FramesAHostStream reads them in. The casts choose the pointer form of the operator, so
    // either argument may be null and still takes its place in the stream.
    std::stringbuf sb(std::ios::out);
    opstream os(&sb);
    EXPECT_EQ(WRITEGSTREAMHEADER(os), 130);
    os << static_cast<TStreamable*>(space) << static_cast<TStreamable*>(g);
    return sb.str();
}

// Shapes, a curve and a region, each with its own tools.
std::unique_ptr<TPicture> Sample() {
    // Four top-level members result: rectangle, ellipse, curve and region. LoadFromResources
    // counts on that number, and ResourceFileIsTheWritersBlock compares the stored bytes with
    // exchange.vgc, so a change here means making that file again.
    auto p = std::make_unique<TPicture>(0, 10, 10);
    p->Add(new TRectangle(10, 10, 60, 40, 0));
    p->Add(new TEllipse(20, 25, 90, 70, 0));
    auto* curve = new TBezier(0);
    // Only the first element names its type; the braced ones after it take std::pair<int, int>
    // from it.
    for (auto [x, y] : {std::pair{0, 0}, {30, 90}, {60, 90}, {100, 0}})
        curve->FastAdd(new TPoint(int16_t(x), int16_t(y)));
    // The points went in through FastAdd, so the bounds are worked out here once, after the last
    // of them and before the curve joins the picture.
    curve->FindBounds();
    p->Add(curve);
    auto* region = new TRegion(0);
    region->Add(new TRectangle(5, 5, 15, 15, 1));
    region->Add(new TEllipse(10, 10, 30, 30, 1));
    p->Add(region);
    return p;
}

// Units, scale and grid are chosen to differ from the plain pixel space most tests receive into,
// so a transfer that forgot to set the space would show up as a different stored form.
std::unique_ptr<TGraphSpace> SampleSpace() {
    auto s = std::make_unique<TGraphSpace>(uInches, 100);
    TPoint grid(10, 10);
    s->SetGrid(&grid);
    return s;
}

// The ASSERT macros need a void function and leave only this helper when they fail; the calling
// test goes on.
void PutOnClipboard(UINT format, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // GlobalAlloc with GMEM_MOVEABLE and size 0 gives a discarded block that cannot be locked for
    // use, so an empty string gets a block of one byte.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size() ? bytes.size() : 1));
    ASSERT_NE(h, 0);
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    // From here the clipboard owns the memory, so it must be unlocked before this call and not
    // freed afterwards.
    SetClipboardData(format, h);
    CloseClipboard();
}

// An empty result means that the clipboard did not open, the format is absent or the memory could
// not be locked. The length comes from GlobalSize, which may be more than the writer asked for, so
// callers may see extra bytes at the end.
std::string ClipboardBytes(UINT format) {
    std::string out;
    if (!OpenClipboard(0)) return out;
    if (HANDLE h = GetClipboardData(format)) {
        const char* p = static_cast<const char*>(GlobalLock(h));
        if (p) out.assign(p, GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

// A file that cannot be opened gives an empty string, so the failure appears in the caller's
// comparison. Binary mode keeps the bytes from being translated. Without KJ_SOURCE_DIR the path
// starts at the working directory.
std::string SourceFile(const std::string& name) {
    const char* root = std::getenv("KJ_SOURCE_DIR");
    std::string path = std::string(root ? root : ".") + "/tests/graphics/" + name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Exchange : public testing::Test {
protected:
    void SetUp() override {
        TSystemColor::InitColors();
        // GClipFormat is static and outlives a single test, so the format is registered only while
        // it is still zero.
        if (!TPort::GClipFormat) TPort::GClipFormat = RegisterClipboardFormat("CF_VGC");
        app = std::make_unique<TApplication>("Test", GetModuleHandle(nullptr), 0, "", 0);
    }
    void TearDown() override { win16test::ClearMessageBoxes(); }

    // The caller's picture and space got nothing.
    static void ExpectUntouched(TPicture& pic, TGraphSpace& space, const std::string& before) {
        // A count of zero proves nothing was added only if the caller's picture began empty. The
        // space is compared through its stored form, so "before" must be taken ahead of the call
        // under test.
        EXPECT_EQ(pic.count, 0);
        EXPECT_EQ(Stored(&space), before);
    }

    // Held by the fixture, so it outlives the ports and pictures that are locals of a test body.
    std::unique_ptr<TApplication> app;
};

} // namespace

// ---- the header ----

TEST(ExchangeHeader, WrittenBytes) {
    std::stringbuf sb(std::ios::out);
    opstream os(&sb);
    EXPECT_EQ(WRITEGSTREAMHEADER(os), 130);
    std::string h = sb.str();
    ASSERT_EQ(h.size(), 130u);
    // Bytes 10 and 11 are 0x00 and 0x01, the value 256 with its low byte first, just as Header
    // builds it.
    EXPECT_EQ(h.substr(0, 18), Bytes({0x56, 0x47, 0x43, 0x5F, 0x46, 0x49, 0x4C, 0x45, 0x00, 0x00,
                                      0x00, 0x01, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(h.substr(18), std::string(112, '\0'));

    std::stringbuf in(h, std::ios::in);
    ipstream is(&in);
    char back[130];
    EXPECT_EQ(READGSTREAMHEADER(is, back), 1);
    EXPECT_EQ(std::string(back, 130), h);
}

// The name is matched without regard to case, its NUL at byte 8 is required, and the format must
// be exactly 256. "VGC_FILEX" fails because the X lands on byte 8. Header leaves bytes 12 to 17
// zero, unlike the real writer, and its blocks are still accepted, so those bytes do not decide
// validity.
TEST(ExchangeHeader, Validity) {
    struct Case {
        std::string bytes;
        BOOL valid;
    } cases[] = {
        {Header("VGC_FILE\0", 256), 1},
        {Header("vgc_file\0", 256), 1},
        {Header("Vgc_File\0X", 256), 1}, // byte 9 does not count
        {Header("VGC_FILE\0", 257), 0},
        {Header("VGC_FILE\0", 0), 0},
        {Header("VGC_FILEX", 256), 0},
        {Header("VGC_FIL\0\0", 256), 0},
        {Header("VGC_FILE\0", 256).substr(0, 129), 0}, // short
        {"", 0},
    };
    for (const Case& c : cases) {
        std::stringbuf sb(c.bytes, std::ios::in);
        ipstream is(&sb);
        char h[130];
        // The fill makes a zero at byte 9 meaningful: with the empty input nothing is read over
        // it, so the reader itself must have cleared it. In the row with X at byte 9, the check
        // shows that the X is cleared too.
        std::memset(h, 0x55, sizeof h);
        EXPECT_EQ(READGSTREAMHEADER(is, h), c.valid) << c.bytes.substr(0, 10);
        EXPECT_EQ(h[9], 0);
    }
}

// The header reads raw from the buffer: whatever follows it is the stream's.
TEST(ExchangeHeader, FramesAHostStream) {
    auto pic = Sample();
    auto space = SampleSpace();
    // The four extra bytes stand for data of the host stream; reading them intact at the end shows
    // that neither the header nor the objects consumed too much.
    std::stringbuf sb(Block(space.get(), pic.get()) + "tail", std::ios::in);
    ipstream is(&sb);
    char h[130];
    ASSERT_EQ(READGSTREAMHEADER(is, h), 1);
    TGraphSpace* s = nullptr;
    TPicture* p = nullptr;
    is >> s >> p;
    // Ownership is taken before the assertions, since a failing ASSERT returns at once and would
    // leak both objects.
    std::unique_ptr<TGraphSpace> sOwn(s);
    std::unique_ptr<TPicture> pOwn(p);
    ASSERT_TRUE(is.good());
    ASSERT_TRUE(s && p);
    EXPECT_EQ(Stored(s), Stored(space.get()));
    EXPECT_EQ(Stored(p), Stored(pic.get()));
    // One byte more than is read, all zero, so the text ends in a NUL for the string comparison.
    char tail[5] = {};
    is.readBytes(tail, 4);
    EXPECT_STREQ(tail, "tail");
}

// ---- the clipboard ----

TEST_F(Exchange, RoundTripThroughTheClipboard) {
    TPort port;
    auto space = SampleSpace();
    port.SetSpace(space.get());
    ASSERT_TRUE(port.AssociateScreen());
    auto pic = Sample();
    ASSERT_EQ(port.ToClipboard(pic.get()), 1);

    // Sized by counting before writing: header, space, graphic.
    std::string block = ClipboardBytes(TPort::GClipFormat);
    std::string expected = Block(port.space, pic.get());
    // The space and the graphic are counted separately here but written to one stream. The block
    // may therefore be longer than the bytes in "expected", and the two checks below ask for an
    // exact match first and zeros for whatever is left.
    EXPECT_EQ(int32_t(block.size()), 130 + StreamedSize(port.space) + StreamedSize(pic.get()));
    EXPECT_EQ(block.substr(0, expected.size()), expected);
    EXPECT_EQ(block.substr(expected.size()), std::string(block.size() - expected.size(), '\0'));
    // Shapes have no text, so there is no CF_TEXT.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    TGraphSpace into(uPixels, 1);
    TPicture target(0, 0, 10);
    target.Add(new TRectangle(1, 1, 2, 2, 0)); // what was there stays, first
    ASSERT_EQ(port.FromClipboard(into, target), 1);
    // The pasted picture is unpacked: its members are added, not the picture itself. With four
    // members in the sample the count becomes 5, the old rectangle keeps index 0, and pasted
    // member i sits at 1 + i.
    ASSERT_EQ(target.count, 1 + pic->count);
    for (int32_t i = 0; i < pic->count; ++i)
        EXPECT_EQ(Stored(target.At(1 + i)), Stored(pic->At(i))) << i;
    EXPECT_EQ(Stored(&into), Stored(space.get()));
    EXPECT_EQ(GetOpenClipboardWindow(), 0); // closed again
    port.DissociateScreen();
}

// A port on a graphics window opens the clipboard for that window; while
// another window holds the clipboard open, nothing is copied.
TEST_F(Exchange, WindowPortOpensTheClipboardForItsWindow) {
    auto w = std::make_unique<TGWindow>(nullptr, "Graphics");
    w->Attr.Style = WS_POPUP;
    w->Attr.W = 200;
    w->Attr.H = 100;
    // The window must really exist before Associate, because the port works with its handle;
    // MakeWindow returns the same pointer on success.
    ASSERT_EQ(app->MakeWindow(w.get()), w.get());
    TPort* port = w->port;
    ASSERT_TRUE(port->Associate(w.get()));
    auto pic = Sample();

    // A second window takes the clipboard, so the port's own attempt to open it has to fail for
    // both copying and pasting.
    HWND other = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(OpenClipboard(other));
    EXPECT_EQ(port->ToClipboard(pic.get()), 0);
    TGraphSpace into(uPixels, 1);
    TPicture target(0, 0, 10);
    EXPECT_EQ(port->FromClipboard(into, target), 0);
    CloseClipboard();
    DestroyWindow(other);
    EXPECT_FALSE(IsClipboardFormatAvailable(TPort::GClipFormat));

    ASSERT_EQ(port->ToClipboard(pic.get()), 1);
    // EmptyClipboard gives ownership to the window that opened the clipboard, so the owner shows
    // which handle the port passed.
    EXPECT_EQ(GetClipboardOwner(), w->HWindow);
    ASSERT_EQ(port->FromClipboard(into, target), 1);
    EXPECT_EQ(target.count, pic->count);
    // The port lets go while the window still exists. ShutDownWindow then ends the window's life,
    // and the unique_ptr is released so that it does not delete the object a second time.
    port->Dissociate();
    w->ShutDownWindow();
    (void)w.release();
}

// The clipboard is left alone by ports that have no window or screen, or
// when there is nothing to copy.
TEST_F(Exchange, CopyNeedsAWindowOrTheScreen) {
    auto pic = Sample();
    // Serves only as a non-null association, so that the bitmap and printer ports are refused for
    // their kind and not for lacking an associated graphic.
    TRectangle other(0, 0, 1, 1, 1);
    for (int16_t kind : {pkNone, pkBitmap, pkPrinter, pkScreen}) {
        // The length 5 takes in the closing NUL. Text is put there anew for each kind, so its
        // survival shows that the refused copy did not even empty the clipboard.
        PutOnClipboard(CF_TEXT, std::string("keep", 5));
        TPort port;
        HDC dc = 0;
        if (kind == pkScreen) {
            ASSERT_TRUE(port.AssociateScreen());
        } else if (kind != pkNone) {
            dc = CreateCompatibleDC(0);
            port.hdc = dc;
            port.kind = kind;
            port.pAssociated = &other;
        }
        // The screen port is one that could copy, so it gets a null graphic; the other kinds get a
        // real picture and must fail because of the port.
        EXPECT_EQ(port.ToClipboard(kind == pkScreen ? nullptr : pic.get()), 0) << kind;
        EXPECT_EQ(ClipboardBytes(CF_TEXT), std::string("keep", 5)) << kind;
        EXPECT_FALSE(IsClipboardFormatAvailable(TPort::GClipFormat)) << kind;
        if (kind == pkScreen) port.DissociateScreen();
        // These fields were set by hand and not through an association, so they are cleared by
        // hand before the port is destroyed and before the test deletes its DC.
        port.hdc = 0;
        port.kind = pkNone;
        port.pAssociated = nullptr;
        if (dc) DeleteDC(dc);
    }
}

TEST_F(Exchange, PasteNeedsAnAssociation) {
    // The temporary picture lives until the end of this statement, by which time its bytes have
    // been written.
    PutOnClipboard(TPort::GClipFormat, Block(nullptr, Sample().get()));
    TPort port;
    TGraphSpace space(uPixels, 1);
    TPicture pic(0, 0, 10);
    EXPECT_EQ(port.FromClipboard(space, pic), 0);
    EXPECT_EQ(pic.count, 0);

    // Nothing the paste knows: nothing added.
    ASSERT_TRUE(port.AssociateScreen());
    // Emptying the clipboard also removes the earlier block, so the associated port finds nothing
    // but this format.
    PutOnClipboard(CF_OEMTEXT, "text");
    EXPECT_EQ(port.FromClipboard(space, pic), 0);
    EXPECT_EQ(pic.count, 0);
    port.DissociateScreen();
}

// A header that is not valid, or a stream that is cut short or holds the
// wrong classes, leaves the caller's picture and space as they were.
TEST_F(Exchange, BadBlocksAddNothing) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    auto pic = Sample();
    auto stored = SampleSpace();
    std::string good = Block(stored.get(), pic.get());
    TPoint notAGraphic(1, 2);

    // In order: a wrong format number, a wrong name, an object that opens but holds garbage, a
    // sound space followed by a TPoint where a graphic belongs, and a TPoint where the space
    // belongs. The fourth matters most: its space reads well, yet it must not reach the caller
    // when the graphic then fails. Dropping the first 130 bytes of the good block removes its
    // header.
    std::vector<std::string> blocks = {
        Header("VGC_FILE\0", 257) + good.substr(130),
        Header("VGC_FILX\0", 256) + good.substr(130),
        Header("VGC_FILE\0", 256) + "\x02[garbage",
        Header("VGC_FILE\0", 256) + Stored(stored.get()) + Stored(&notAGraphic),
        Header("VGC_FILE\0", 256) + Stored(&notAGraphic),
    };
    // Cut at every length short of the whole.
    for (size_t n = 0; n < good.size(); ++n)
        blocks.push_back(good.substr(0, n));

    TGraphSpace space(uPixels, 1);
    TPicture target(0, 0, 10);
    std::string before = Stored(&space);
    for (const std::string& b : blocks) {
        PutOnClipboard(TPort::GClipFormat, b);
        EXPECT_EQ(port.FromClipboard(space, target), 0) << b.size();
        ExpectUntouched(target, space, before);
        // Clears any message boxes a block raised, so that they do not pile up over the many
        // blocks.
        win16test::ClearMessageBoxes();
    }
    port.DissociateScreen();
}

// A block that holds no picture but another graphic gives that graphic.
TEST_F(Exchange, AGraphicThatIsNoPictureIsAddedItself) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    TEllipse e(3, 4, 50, 60, 0);
    ASSERT_EQ(port.ToClipboard(&e), 1);
    TGraphSpace space(uInches, 10);
    TPicture target(0, 0, 10);
    ASSERT_EQ(port.FromClipboard(space, target), 1);
    ASSERT_EQ(target.count, 1);
    EXPECT_EQ(Stored(target.At(0)), Stored(&e));
    EXPECT_EQ(Stored(&space), Stored(port.space));

    // A valid block with nothing in it transfers nothing.
    PutOnClipboard(TPort::GClipFormat, Block(nullptr, nullptr));
    EXPECT_EQ(port.FromClipboard(space, target), 0);
    EXPECT_EQ(target.count, 1);
    port.DissociateScreen();
}

// ---- text and bitmaps ----

TEST_F(Exchange, CopiedTextIsTheGraphicsText) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    TLabel five(0, 0, "Hello", 0);
    ASSERT_EQ(port.ToClipboard(&five), 1);
    // Five letters and the NUL make six bytes, so the block must be exactly as long as the text
    // and its terminator.
    EXPECT_EQ(ClipboardBytes(CF_TEXT), std::string("Hello", 6));
    EXPECT_TRUE(IsClipboardFormatAvailable(TPort::GClipFormat));

    // A picture's text is its labels' joined, to the last character.
    TPicture pic(0, 0, 10);
    pic.Add(new TLabel(0, 0, "ab", 0));
    pic.Add(new TRectangle(0, 0, 5, 5, 0));
    pic.Add(new TLabel(0, 20, "cd", 0));
    ASSERT_EQ(port.ToClipboard(&pic), 1);
    // The two labels are joined with no separator, and the rectangle between them contributes
    // nothing: four letters and a NUL.
    EXPECT_EQ(ClipboardBytes(CF_TEXT), std::string("abcd", 5));
    port.DissociateScreen();
}

// Three lines give one picture of three labels, each starting where the
// measured height of the one before ends.  The block need not hold a NUL.
TEST_F(Exchange, PastedTextStacksItsLines) {
    TPort port;
    auto space = SampleSpace();
    port.SetSpace(space.get());
    ASSERT_TRUE(port.AssociateScreen());
    // PutOnClipboard copies just the 15 characters, so the paste has to find the end from the size
    // of the block.
    PutOnClipboard(CF_TEXT, "one\r\ntwo\r\nthree");
    TGraphSpace into(uPixels, 1);
    TPicture target(0, 0, 10);
    ASSERT_EQ(port.FromClipboard(into, target), 1);
    // Unlike a pasted block, whose members are added one by one, the lines arrive together as a
    // single nested picture.
    ASSERT_EQ(target.count, 1);
    TPicture* lines = dynamic_cast<TPicture*>(target.At(0));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->count, 3);
    const char* texts[] = {"one", "two", "three"};
    int16_t y = 0;
    for (int i = 0; i < 3; ++i) {
        TLabel* l = dynamic_cast<TLabel*>(lines->At(i));
        ASSERT_TRUE(l) << i;
        EXPECT_STREQ(l->text, texts[i]);
        EXPECT_EQ(l->origin->x, 0);
        EXPECT_EQ(l->origin->y, y) << i;
        // The heights are tested only for being different, so the check holds whichever way the y
        // axis of the space runs.
        EXPECT_NE(l->corner->y, l->origin->y) << i; // measured
        EXPECT_GT(l->corner->x, l->origin->x) << i;
        y = l->corner->y;
    }
    EXPECT_EQ(lines->Bottom(), y);
    EXPECT_EQ(Stored(&into), Stored(port.space));
    port.DissociateScreen();
}

TEST_F(Exchange, PastedBitmap) {
    TPort port;
    auto space = SampleSpace();
    port.SetSpace(space.get());
    ASSERT_TRUE(port.AssociateScreen());
    HBITMAP bmp = CreateCompatibleBitmap(port.hdc, 40, 20);
    ASSERT_NE(bmp, 0);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // The clipboard now owns the bitmap, which is why the test never deletes it.
    SetClipboardData(CF_BITMAP, bmp);
    CloseClipboard();

    TGraphSpace into(uPixels, 1);
    TPicture target(0, 0, 10);
    ASSERT_EQ(port.FromClipboard(into, target), 1);
    ASSERT_EQ(target.count, 1);
    TBitmap* b = dynamic_cast<TBitmap*>(target.At(0));
    ASSERT_TRUE(b);
    EXPECT_NE(b->pen, TGraphic::NullPen);
    EXPECT_NE(b->brush, TGraphic::NullBrush);
    EXPECT_EQ(b->width, 40);
    EXPECT_EQ(b->height, 20);
    // The 40 by 20 pixels are converted with the port's own space, and the result is left in
    // "world". The corner minus the origin must equal that size, while width and height remain in
    // pixels.
    TPoint pixels(40, 20), world(0, 0);
    port.space->ScreenToWorld(&pixels, world);
    EXPECT_EQ(b->corner->x - b->origin->x, world.x);
    EXPECT_EQ(b->corner->y - b->origin->y, world.y);
    EXPECT_EQ(b->hDDB, 0);
    BITMAP bm;
    // GetObject fills the structure only for a live handle, so this also proves that the paste did
    // not delete the bitmap.
    EXPECT_EQ(GetObject(bmp, sizeof bm, &bm), int(sizeof bm)); // still the clipboard's
    EXPECT_EQ(Stored(&into), Stored(port.space));

    // The bitmap goes out again as a device bitmap of its own.
    ASSERT_EQ(port.ToClipboard(b), 1);
    HBITMAP out = 0;
    ASSERT_TRUE(OpenClipboard(0));
    // This handle belongs to the clipboard too; it is only inspected and never deleted.
    out = HBITMAP(GetClipboardData(CF_BITMAP));
    CloseClipboard();
    ASSERT_NE(out, 0);
    ASSERT_EQ(GetObject(out, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 40);
    EXPECT_EQ(bm.bmHeight, 20);
    EXPECT_TRUE(IsClipboardFormatAvailable(TPort::GClipFormat));
    port.DissociateScreen();
}

// ---- resources ----

// exchange.vgc is the block that Block(SampleSpace(), Sample()) writes, made
// by running this test with KJ_MAKE_EXCHANGE_VGC=1; it compares them, so a
// change of the stored forms shows here first.
TEST_F(Exchange, ResourceFileIsTheWritersBlock) {
    auto pic = Sample();
    auto space = SampleSpace();
    std::string block = Block(space.get(), pic.get());
    if (std::getenv("KJ_MAKE_EXCHANGE_VGC")) {
        const char* root = std::getenv("KJ_SOURCE_DIR");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is read back below. A run that makes the file therefore compares the block
        // with what it has just written.
        std::ofstream(std::string(root ? root : ".") + "/tests/graphics/exchange.vgc",
                      std::ios::binary)
            << block;
    }
    EXPECT_EQ(SourceFile("exchange.vgc"), block);
}

TEST_F(Exchange, LoadFromResources) {
    auto pic = Sample();
    auto space = SampleSpace();
    TPort port;
    for (int by = 0; by < 2; ++by) {
        TGraphSpace into(uPixels, 1);
        TPicture target(0, 0, 10);
        // The first pass loads by name and the second by number; the cast selects the overload
        // that takes a 16-bit number.
        BOOL rc = by == 0 ? port.LoadGResource("sample", into, target)
                          : port.LoadGResource(int16_t(7), into, target);
        ASSERT_EQ(rc, 1) << by;
        ASSERT_EQ(target.count, pic->count);
        for (int32_t i = 0; i < pic->count; ++i)
            EXPECT_EQ(Stored(target.At(i)), Stored(pic->At(i))) << i;
        EXPECT_EQ(Stored(&into), Stored(space.get()));
    }

    // Not there, a header that is not valid, a stream cut short.
    for (const char* name : {"MISSING", "BADHEADER", "CUTSHORT"}) {
        TGraphSpace into(uPixels, 1);
        TPicture target(0, 0, 10);
        std::string before = Stored(&into);
        EXPECT_EQ(port.LoadGResource(name, into, target), 0) << name;
        ExpectUntouched(target, into, before);
    }
    // Here the target already has members, so the check after it shows that a failed load neither
    // adds to a picture nor clears it.
    EXPECT_EQ(port.LoadGResource(int16_t(8), *space, *pic), 0);
    EXPECT_EQ(pic->count, 4);
}

// ---- palettes ----

namespace {

// Add returns the index of the new entry, which is then used to flag it for animation. Entries
// keep the order of the list, and the tests depend on that.
std::unique_ptr<TPalette> Palette(std::initializer_list<COLORREF> colours, bool animated) {
    auto p = std::make_unique<TPalette>(8, 8);
    for (COLORREF c : colours) {
        ccIndex i = p->Add(new TColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        if (animated) p->SetAnimateFlag(i, 1);
    }
    return p;
}

// Reads at most 16 entries, which is enough for the small palettes here, and drops the flags so
// that only colours are compared.
std::vector<COLORREF> Entries(HPALETTE h) {
    std::vector<COLORREF> out;
    PALETTEENTRY e[16];
    UINT n = GetPaletteEntries(h, 0, 16, e);
    for (UINT i = 0; i < n; ++i)
        out.push_back(RGB(e[i].peRed, e[i].peGreen, e[i].peBlue));
    return out;
}

} // namespace

// Entries of the given palette from "index" on replace those of the port's palette from "start"
// on. Only the port's own palette is flagged for animation, since Windows animates just the
// entries marked PC_RESERVED in the palette being changed.
TEST_F(Exchange, AnimatePaletteTakesEntriesFromIndex) {
    const COLORREF a = RGB(1, 1, 1), b = RGB(2, 2, 2), c = RGB(3, 3, 3), d = RGB(4, 4, 4);
    const COLORREF w = RGB(10, 0, 0), x = RGB(20, 0, 0), y = RGB(30, 0, 0);
    TPort port;
    auto own = Palette({a, b, c, d}, true);
    auto with = Palette({w, x, y}, false);

    // No physical palette before an association.
    port.SetPalette(own.get());
    // Nothing can change yet; the check after the association shows that the port's palette still
    // starts with its own colours.
    port.AnimateGPalette(with.get(), 0, 0, 3);
    ASSERT_TRUE(port.AssociateScreen());
    ASSERT_NE(port.hPhysPalette, 0);
    EXPECT_EQ(Entries(port.hPhysPalette), (std::vector<COLORREF>{a, b, c, d}));

    // With index 0, start 2 and count 3, only slots 2 and 3 are left in the port's palette, so w
    // and x go in and y is dropped. With index 2, start 1 and count 5, y is the only colour left
    // to give, so slot 1 alone changes. A negative index or a count of zero changes nothing.
    struct Case {
        int16_t index, start, count;
        std::vector<COLORREF> after;
    } cases[] = {
        {1, 0, 2, {x, y, c, d}},  {0, 2, 3, {a, b, w, x}}, // the port's palette ends first
        {2, 1, 5, {a, y, c, d}},                           // the given palette ends first
        {3, 0, 1, {a, b, c, d}},                           // beyond the given palette
        {-1, 0, 1, {a, b, c, d}}, {0, 0, 0, {a, b, c, d}},
    };
    for (const Case& k : cases) {
        // Animation alters the physical palette in place, so every case starts again from a, b, c,
        // d. SetPaletteEntries overwrites the flags as well, and without PC_RESERVED the next
        // animation would have no effect.
        PALETTEENTRY reset[4];
        for (int i = 0; i < 4; ++i) {
            COLORREF v = std::vector<COLORREF>{a, b, c, d}[i];
            reset[i] = {GetRValue(v), GetGValue(v), GetBValue(v), PC_RESERVED};
        }
        SetPaletteEntries(port.hPhysPalette, 0, 4, reset);
        port.AnimateGPalette(with.get(), k.index, k.start, k.count);
        EXPECT_EQ(Entries(port.hPhysPalette), k.after) << k.index << "," << k.start;
    }
    port.AnimateGPalette(nullptr, 0, 0, 1);
    port.DissociateScreen();
}

TEST_F(Exchange, PhysicalPaletteFollowsTheLogicalOne) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    // With the stock palette in use the port holds no palette handle of its own: the flag is 1 and
    // the handle 0.
    EXPECT_EQ(port.bStockPalette, 1);
    EXPECT_EQ(port.hPhysPalette, 0);

    auto pal = Palette({RGB(1, 2, 3), RGB(4, 5, 6)}, false);
    // Emptied so that the journal holds only what SetPalette does to the DC. Realizing must come
    // last, because it acts on the palette selected at that moment.
    win16test::ClearJournal(port.hdc);
    port.SetPalette(pal.get());
    EXPECT_EQ(port.bStockPalette, 0);
    ASSERT_NE(port.hPhysPalette, 0);
    EXPECT_EQ(Entries(port.hPhysPalette), (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6)}));
    auto j = win16test::Journal(port.hdc);
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j.back(), "RealizePalette()");

    // An empty palette changes nothing; none puts the default one back.
    HPALETTE was = port.hPhysPalette;
    TPalette empty(4, 4);
    port.SetPalette(&empty);
    EXPECT_EQ(port.hPhysPalette, was);
    EXPECT_EQ(port.bStockPalette, 0);
    // Counted just before the change, so that a drop of exactly one means that the port's palette
    // was deleted and no new object was made for the stock one.
    int objects = win16test::GdiObjectCount();
    port.SetPalette(nullptr);
    EXPECT_EQ(port.bStockPalette, 1);
    EXPECT_EQ(win16test::GdiObjectCount(), objects - 1); // the port's palette is gone
    port.DissociateScreen();
}
