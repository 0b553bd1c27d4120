// Text labels and icons: text, measuring on the information contexts and on
// a port's context, lines, scaling, the stored forms, and drawing through a
// port onto the stand-in's screen.
#include <applicat.h>
#include <color.h>
#include <gtest/gtest.h>
#include <gwindow.h>
#include <ic.h>
#include <label.h>
#include <picture.h>
#include <port.h>
#include <space.h>
#include <win16test.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

std::string Rect(int16_t l, int16_t t, int16_t r, int16_t b) { return Point(l, t) + Point(r, b); }
std::string GraphicData(int16_t id, uint16_t flags) { return Word(2) + Word(id) + Word(flags); }

// A text pen in a FreeType face (the Swiss family) of the given height.
std::unique_ptr<TTextPen> SwissPen(int16_t height) {
    auto t = std::make_unique<TTextPen>(nullptr, nullptr);
    t->SetFont(5);
    t->SetHeight(height);
    return t;
}

bool Unmeasured(TLabel& l) { return l.Left() == l.Right() && l.Top() == l.Bottom(); }

// The extent of text on a context of its own in the pen's font, without
// any mapping: what a pixel space measures.
DWORD PlainExtent(LPCSTR driver, TTextPen* t, const char* text) {
    HDC ic = CreateIC(driver, "Test Printer", "LPT1:", nullptr);
    HFONT f = TPort::AsPhysicalFont(t);
    HGDIOBJ old = SelectObject(ic, f);
    DWORD e = GetTabbedTextExtent(ic, text, int(std::strlen(text)), 0, nullptr);
    SelectObject(ic, old);
    DeleteObject(f);
    DeleteDC(ic);
    return e;
}

struct PrinterICGone {
    ~PrinterICGone() { TLabel::ReleasePrinterIC(); }
};

struct App : TApplication {
    App() : TApplication("Test", GetModuleHandle(nullptr), 0, "", 0) {}
};

int Count(HDC dc, const std::string& start) {
    auto lines = win16test::Journal(dc);
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

HGLOBAL Block(const std::string& bytes) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
    GlobalUnlock(g);
    return g;
}

void PutOnClipboard(UINT format, HANDLE data) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    SetClipboardData(format, data);
    CloseClipboard();
}

} // namespace

TEST(Labels, ClassesAndConstruction) {
    TLabel l(3, 4, "Total", 0);
    EXPECT_EQ(l.isA(), 10009);
    EXPECT_STREQ(l.nameOf(), "TLabel");
    EXPECT_STREQ(l.StreamClassName(), "TLabel");
    EXPECT_NE(l.textPen, TGraphic::NullTextPen);
    EXPECT_EQ(l.pen, TGraphic::NullPen);
    EXPECT_EQ(l.brush, TGraphic::NullBrush);
    EXPECT_STREQ(l.text, "Total");
    EXPECT_TRUE(Unmeasured(l));
    EXPECT_EQ(l.Left(), 3);
    EXPECT_EQ(l.Top(), 4);
    // The label found the shared screen context.
    EXPECT_EQ(TLabel::pScreenIC, _GetScreenICPtr());

    char own[] = "abc";
    TLabel n(0, 0, own, 1);
    EXPECT_EQ(n.textPen, TGraphic::NullTextPen);
    EXPECT_NE(n.text, own);
    TLabel none(0, 0, nullptr, 1);
    EXPECT_EQ(none.text, nullptr);
    EXPECT_EQ(none.TextLength(), 0);

    TIcon i(0, 0, 5);
    EXPECT_EQ(i.isA(), 10028);
    EXPECT_STREQ(i.nameOf(), "TIcon");
    EXPECT_STREQ(i.StreamClassName(), "TIcon");
}

// IsModified: the null text pen, a label whose corner is its origin, and a
// text pen whose metrics changed since the last measure.
TEST(Labels, WhenALabelMustBeMeasured) {
    TLabel l(10, 10, "abc", 0);
    EXPECT_EQ(l.IsModified(), 1); // unmeasured
    TPoint size(30, 12);
    l.FixSize(&size);
    EXPECT_EQ(l.Right(), 40);
    EXPECT_EQ(l.Bottom(), 22);
    EXPECT_EQ(l.IsModified(), 0);
    l.textPen->SetHeight(20);
    EXPECT_EQ(l.IsModified(), 1);
    l.FixSize(&size);
    EXPECT_EQ(l.IsModified(), 0);
    l.textPen->SetColor(nullptr); // colours do not change the measure
    EXPECT_EQ(l.IsModified(), 0);
    l.FixSize(nullptr);
    EXPECT_EQ(l.Right(), 40);

    // Text and text pen changes make it unmeasured again.
    l.SetText("longer");
    EXPECT_TRUE(Unmeasured(l));
    EXPECT_STREQ(l.text, "longer");
    l.FixSize(&size);
    auto t = SwissPen(14);
    l.SetTextPen(t.get());
    EXPECT_TRUE(Unmeasured(l));
    EXPECT_NE(l.textPen, t.get());
    EXPECT_EQ(l.textPen->height, 14);
    l.SetText(nullptr);
    EXPECT_EQ(l.text, nullptr);

    TLabel bare(0, 0, "x", 1);
    bare.FixSize(&size);
    EXPECT_EQ(bare.IsModified(), 1); // no text pen
}

TEST(Labels, TextPenSharing) {
    TLabel source(0, 0, "shared", 0);
    source.wShare = gsShareWithCopies;
    std::unique_ptr<TLabel> copy(source.Copy());
    EXPECT_EQ(copy->textPen, source.textPen);
    EXPECT_TRUE(copy->wShare & gsSharedTextPen);

    // The shared pen itself takes new values, for both labels.
    copy->wShare |= gsShareWithCopies;
    auto big = SwissPen(40);
    copy->SetTextPen(big.get());
    EXPECT_EQ(source.textPen->height, 40);
    copy.reset(); // leaves the shared pen to its owner
    EXPECT_EQ(source.textPen->height, 40);

    // Sharing with the null text pen: the label gets a copy of its own.
    TLabel empty(0, 0, "x", 1);
    empty.wShare = gsShareWithCopies | gsSharedTextPen;
    empty.SetTextPen(big.get());
    EXPECT_NE(empty.textPen, TGraphic::NullTextPen);
    EXPECT_NE(empty.textPen, big.get());
    EXPECT_FALSE(empty.wShare & gsSharedTextPen);

    // Without sharing a label keeps a private copy; null gives the null pen.
    TLabel own(0, 0, "x", 0);
    own.SetTextPen(big.get());
    EXPECT_NE(own.textPen, big.get());
    own.SetTextPen(nullptr);
    EXPECT_EQ(own.textPen, TGraphic::NullTextPen);
}

TEST(Labels, CopyKeepsTextAndMeasure) {
    TLabel l(5, 6, "Copy me", 0);
    TPoint size(50, 10);
    l.FixSize(&size);
    l.id = 9;
    std::unique_ptr<TLabel> c(l.Copy());
    EXPECT_EQ(c->isA(), 10009);
    EXPECT_STREQ(c->text, "Copy me");
    EXPECT_NE(c->text, l.text);
    EXPECT_NE(c->textPen, l.textPen);
    EXPECT_EQ(c->id, 9);
    EXPECT_EQ(c->Left(), 5);
    EXPECT_EQ(c->Right(), 55);
    EXPECT_EQ(c->Bottom(), 16);
    l.CopyFrom(nullptr);
    l.CopyFrom(&l);
    EXPECT_STREQ(l.text, "Copy me");
}

TEST(Labels, TextAndLength) {
    TLabel l(0, 0, "Hello", 1);
    EXPECT_EQ(l.TextLength(), 5);
    struct Case {
        uint16_t size;
        std::string got;
    } cases[] = {{1, "H"}, {3, "Hel"}, {5, "Hello"}, {6, "Hello"}, {20, "Hello"}};
    for (const Case& c : cases) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        l.AsText(buf, c.size);
        EXPECT_EQ(std::string(buf, c.got.size()), c.got) << c.size;
        // terminated only where there is room left; nothing beyond size
        if (c.size > 5)
            EXPECT_EQ(buf[5], '\0');
        else
            EXPECT_EQ(buf[c.size], '#') << c.size;
    }
    char buf[4] = "xyz";
    TLabel none(0, 0, nullptr, 1);
    none.AsText(buf, 4);
    EXPECT_STREQ(buf, "");
    none.AsText(nullptr, 4);
}

TEST(Labels, LinesOfText) {
    TLabel l(7, 100, "one\r\ntwo\rstill two\nand\r\nthree", 0);
    l.textPen->SetHeight(12);
    TPicture p(1, 0, 10);
    l.AsMultilineText(p);
    ASSERT_EQ(p.count, 3);
    const char* texts[] = {"one", "two\rstill two\nand", "three"};
    for (int32_t i = 0; i < 3; ++i) {
        auto* line = dynamic_cast<TLabel*>(p.At(i));
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(line->text, texts[i]);
        EXPECT_EQ(line->Left(), 7);
        EXPECT_EQ(line->Top(), 100 + 14 * i); // 12 + 12 / 6 apart
        EXPECT_EQ(line->textPen, TGraphic::NullTextPen);
    }
    // The lines draw with the picture's text pen, a copy of the label's.
    EXPECT_NE(p.textPen, l.textPen);
    EXPECT_EQ(p.textPen->height, 12);
    EXPECT_STREQ(l.text, "one\r\ntwo\rstill two\nand\r\nthree");

    TPoint next(0, 0);
    l.textPen->SetHeight(30);
    l.GetNextLinePos(next);
    EXPECT_EQ(next.x, 7);
    EXPECT_EQ(next.y, 135);

    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"single", {"single"}},     {"", {""}}, {nullptr, {""}}, {"end\r\n", {"end", ""}},
        {"\r\n\r\n", {"", "", ""}},
    };
    for (const Case& c : cases) {
        TLabel s(0, 0, c.text, 0);
        TPicture q(1, 0, 10);
        s.AsMultilineText(q);
        std::vector<std::string> got;
        for (int32_t i = 0; i < q.count; ++i)
            got.push_back(static_cast<TLabel*>(q.At(i))->text);
        EXPECT_EQ(got, c.lines) << (c.text ? c.text : "(null)");
    }
}

TEST(Labels, Scaling) {
    TLabel l(10, 20, "abc", 0);
    l.textPen->SetHeight(15);
    TPoint size(40, 10);
    l.FixSize(&size);
    l.Scale(50, 200);
    EXPECT_EQ(l.textPen->height, 30);
    // about its origin: (10, 20)-(50, 30) becomes (10, 20)-(30, 40)
    EXPECT_EQ(l.Left(), 10);
    EXPECT_EQ(l.Top(), 20);
    EXPECT_EQ(l.Right(), 30);
    EXPECT_EQ(l.Bottom(), 40);
    EXPECT_EQ(l.IsModified(), 1);
    l.Scale(100, 33); // truncated toward zero
    EXPECT_EQ(l.textPen->height, 9);
    l.textPen->SetHeight(-15);
    l.Scale(100, 50);
    EXPECT_EQ(l.textPen->height, -7);

    int16_t nullHeight = TGraphic::NullTextPen->height;
    TLabel bare(0, 0, "x", 1);
    bare.Scale(300, 300);
    EXPECT_EQ(TGraphic::NullTextPen->height, nullHeight);
}

// Without a port, on the screen's information context under the label's
// space: the same extent as on a context of its own in a pixel space.
TEST(Labels, MeasuredOnTheScreen) {
    TLabel first(0, 0, "", 1); // fetches the screen's context
    ASSERT_NE(TLabel::pScreenIC, nullptr);
    TGraphSpace pixels(uPixels, 1);
    auto t = SwissPen(20);
    struct Case {
        const char* text;
    } cases[] = {{"Hello"}, {"Total\tsum"}, {"i"}, {"WWWWW"}};
    for (const Case& c : cases) {
        TLabel l(10, 10, c.text, 1);
        l.SetTextPen(t.get());
        l.CalcCorner(&pixels);
        DWORD e = PlainExtent("DISPLAY", t.get(), c.text);
        EXPECT_GT(LOWORD(e), 0);
        EXPECT_EQ(l.Right(), 10 + LOWORD(e)) << c.text;
        EXPECT_EQ(l.Bottom(), 10 + HIWORD(e)) << c.text;
        EXPECT_EQ(l.IsModified(), 0);
    }
    // A tab is measured as a tab stop, wider than the text around it.
    TLabel narrow(0, 0, "a b", 1), tab(0, 0, "a\tb", 1);
    narrow.SetTextPen(t.get());
    tab.SetTextPen(t.get());
    narrow.CalcCorner(&pixels);
    tab.CalcCorner(&pixels);
    EXPECT_GT(tab.Right(), narrow.Right());

    TLabel none(4, 4, nullptr, 0);
    none.CalcCorner(&pixels);
    EXPECT_EQ(none.Right(), 4);
    EXPECT_EQ(none.IsModified(), 1); // still: corner = origin

    // A space whose y runs upwards measures the height downwards.
    TGraphSpace up(uPixels, 1);
    TMathRect world(0, 480, 640, 0);
    up.SetWorldRect(&world);
    up.SetMappingRect(&world);
    up.Recalculate();
    ASSERT_EQ(up.YDir(), -1);
    TLabel l(10, 100, "Hello", 1);
    l.SetTextPen(t.get());
    l.CalcCorner(&up);
    EXPECT_EQ(l.Bottom(), 100 - HIWORD(PlainExtent("DISPLAY", t.get(), "Hello")));
    EXPECT_GT(l.Right(), 10);
}

// On the printer's context while one exists with a device context, else on
// the screen's; without either the label stays as it is.
TEST(Labels, MeasuredOnThePrinter) {
    PrinterICGone gone;
    TGraphSpace pixels(uPixels, 1);
    auto t = SwissPen(40);
    int before = win16test::OpenDCs();
    EXPECT_EQ(TLabel::GetPrinterIC(const_cast<char*>("Test Printer"), const_cast<char*>("KJLASER"),
                                   const_cast<char*>("LPT1:")),
              0);
    ASSERT_NE(TLabel::PrinterIC, nullptr);
    ASSERT_NE(TLabel::PrinterIC->hdc, 0);
    EXPECT_EQ(win16test::OpenDCs(), before + 1);
    EXPECT_EQ(GetDeviceCaps(TLabel::PrinterIC->hdc, LOGPIXELSX), 300);

    TLabel l(0, 0, "Printed text", 1);
    l.SetTextPen(t.get());
    l.CalcCorner(&pixels);
    DWORD e = PlainExtent("KJLASER", t.get(), "Printed text");
    EXPECT_EQ(l.Right(), LOWORD(e));
    EXPECT_EQ(l.Bottom(), HIWORD(e));

    // A new one replaces the old; releasing closes the context it opened.
    EXPECT_EQ(TLabel::GetPrinterIC(const_cast<char*>("Test Printer"), const_cast<char*>("KJLASER"),
                                   const_cast<char*>("LPT1:")),
              0);
    EXPECT_EQ(win16test::OpenDCs(), before + 1);
    EXPECT_EQ(TLabel::ReleasePrinterIC(), 0);
    EXPECT_EQ(TLabel::PrinterIC, nullptr);
    EXPECT_EQ(win16test::OpenDCs(), before);
    EXPECT_EQ(TLabel::ReleasePrinterIC(), 0);

    // A print job's context that has no device context yet: the screen
    // measures.
    EXPECT_EQ(TLabel::GetPrinterIC(), 0);
    ASSERT_NE(TLabel::PrinterIC, nullptr);
    EXPECT_EQ(TLabel::PrinterIC->hdc, 0);
    TLabel s(0, 0, "Printed text", 1);
    s.SetTextPen(t.get());
    s.CalcCorner(&pixels);
    EXPECT_EQ(s.Right(), LOWORD(PlainExtent("DISPLAY", t.get(), "Printed text")));
    TLabel::ReleasePrinterIC();

    TPortIC* screen = TLabel::pScreenIC;
    TLabel n(3, 3, "Nothing", 0);
    TLabel::pScreenIC = nullptr;
    n.CalcCorner(&pixels);
    TLabel::pScreenIC = screen;
    EXPECT_TRUE(Unmeasured(n));
}

TEST(Labels, StoredForm) {
    TLabel l(1, 2, "Hi", 0);
    l.id = 3;
    std::string pen = Stored(l.textPen);
    EXPECT_EQ(Stored(&l),
              NewObject("TLabel", Rect(1, 2, 1, 2) + GraphicData(3, 0) + pen + Counted("Hi")));
    TLabel bare(0, 0, nullptr, 1);
    EXPECT_EQ(Stored(&bare),
              NewObject("TLabel", Rect(0, 0, 0, 0) + GraphicData(0, 0) + Bytes({0, 0})));

    // Read back: the text in an exact-size copy, the label unmeasured
    // whatever corner was stored, the null text pen by identity.
    TPoint size(60, 20);
    l.FixSize(&size);
    auto back = RoundTrip(&l);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->text, "Hi");
    EXPECT_EQ(back->id, 3);
    EXPECT_EQ(back->Left(), 1);
    EXPECT_TRUE(Unmeasured(*back));
    EXPECT_EQ(back->textPen->height, l.textPen->height);
    EXPECT_EQ(back->textPen->font, l.textPen->font);
    auto bareBack = RoundTrip(&bare);
    ASSERT_NE(bareBack, nullptr);
    EXPECT_EQ(bareBack->textPen, TGraphic::NullTextPen);
    EXPECT_STREQ(bareBack->text, "");

    // A shared text pen is written in full and becomes the label's own.
    TLabel owner(0, 0, "o", 0);
    owner.wShare = gsShareWithCopies;
    std::unique_ptr<TLabel> sharing(owner.Copy());
    ASSERT_EQ(sharing->textPen, owner.textPen);
    std::string stored = Stored(sharing.get());
    EXPECT_NE(sharing->textPen, owner.textPen);
    EXPECT_FALSE(sharing->wShare & gsSharedTextPen);
    EXPECT_EQ(stored, Stored(sharing.get()));

    // A stream that ends inside the text keeps what arrived.
    std::string whole = Stored(&l);
    Read<TLabel> cut(whole.substr(0, whole.size() - 3));
    EXPECT_FALSE(cut.is.good());
}

TEST(Icons, SizeAndGeometry) {
    ASSERT_NE(TIcon::StdSize, nullptr);
    int16_t w = TIcon::StdSize->x, h = TIcon::StdSize->y;
    EXPECT_EQ(w, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(h, GetSystemMetrics(SM_CYICON));

    TIcon i(10, 20, "TESTICON");
    EXPECT_EQ(i.Right(), 10 + w);
    EXPECT_EQ(i.Bottom(), 20 + h);
    TPoint away(500, 600);
    i.SetCorner(&away);
    i.Scale(300, 50);
    EXPECT_EQ(i.Right(), 10 + w);
    EXPECT_EQ(i.Bottom(), 20 + h);
    TPoint to(-5, 7);
    i.SetOrigin(&to);
    EXPECT_EQ(i.Left(), -5);
    EXPECT_EQ(i.Top(), 7);
    EXPECT_EQ(i.Right(), -5 + w);
    EXPECT_EQ(i.Bottom(), 7 + h);
    i.SetOrigin(nullptr);
    EXPECT_EQ(i.Left(), -5);
}

TEST(Icons, ResourceNamesAndCopies) {
    char name[] = "TESTICON";
    TIcon i(0, 0, name);
    ASSERT_FALSE(IS_INTRESOURCE(i.resource));
    EXPECT_NE(i.resource, name);
    EXPECT_STREQ(i.resource, "TESTICON");
    std::unique_ptr<TIcon> c(i.Copy());
    EXPECT_STREQ(c->resource, "TESTICON");
    EXPECT_NE(c->resource, i.resource);

    i.SetResourceId(77);
    EXPECT_EQ(i.resource, MAKEINTRESOURCE(77));
    i.SetResourceId("other");
    EXPECT_STREQ(i.resource, "other");
    i.SetResourceId(i.resource);
    EXPECT_STREQ(i.resource, "other");
    i.SetResourceId(nullptr);
    EXPECT_EQ(i.resource, nullptr);
    TIcon n(0, 0, 12);
    std::unique_ptr<TIcon> nc(n.Copy());
    EXPECT_EQ(nc->resource, MAKEINTRESOURCE(12));
}

TEST(Icons, StoredForm) {
    TIcon byId(1, 2, 5);
    int16_t w = TIcon::StdSize->x, h = TIcon::StdSize->y;
    EXPECT_EQ(Stored(&byId), NewObject("TIcon", Rect(1, 2, int16_t(1 + w), int16_t(2 + h)) +
                                                    GraphicData(0, 0) + Word(1) + Word(5)));
    TIcon byName(0, 0, "Bell");
    EXPECT_EQ(Stored(&byName),
              NewObject("TIcon", Rect(0, 0, w, h) + GraphicData(0, 0) + Word(0) + Counted("Bell")));
    TIcon none(0, 0, 0);
    EXPECT_EQ(Stored(&none),
              NewObject("TIcon", Rect(0, 0, w, h) + GraphicData(0, 0) + Word(1) + Word(0)));

    auto id = RoundTrip(&byId);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->resource, MAKEINTRESOURCE(5));
    EXPECT_EQ(id->Right(), 1 + w);
    auto named = RoundTrip(&byName);
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->resource, "Bell");
    auto empty = RoundTrip(&none);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->resource, nullptr);
    // An identifier above 32767 keeps its 16 bits.
    TIcon high(0, 0, 40000);
    EXPECT_EQ(RoundTrip(&high)->resource, MAKEINTRESOURCE(40000));
}

// Through a port on the screen: the label is measured on the port's own
// context and its text inked inside the measured rectangle only.
TEST(Labels, DrawnThroughAPort) {
    TPort port;
    auto t = SwissPen(24);
    TColor black(0, 0, 0), white(255, 255, 255);
    t->SetColor(&black);
    t->SetBackColor(&white);
    t->trans = 0;
    ASSERT_TRUE(port.AssociateScreen());
    HDC dc = port.hdc;
    std::vector<COLORREF> before;
    for (int y = 20; y < 70; ++y)
        for (int x = 10; x < 110; ++x)
            before.push_back(win16test::Pixel(dc, x, y));
    TLabel l(20, 30, "Hello", 1);
    l.SetTextPen(t.get());
    l.Draw(&port);
    DWORD e = GetTabbedTextExtent(dc, "Hello", 5, 0, nullptr);
    EXPECT_EQ(l.Right(), 20 + LOWORD(e));
    EXPECT_EQ(l.Bottom(), 30 + HIWORD(e));
    EXPECT_EQ(l.IsModified(), 0);
    EXPECT_EQ(Count(dc, "TabbedTextOut(20,30,\"Hello\""), 1);

    int inked = 0, changedOutside = 0;
    size_t k = 0;
    for (int y = 20; y < 70; ++y)
        for (int x = 10; x < 110; ++x, ++k) {
            COLORREF c = win16test::Pixel(dc, x, y);
            bool in = x >= l.Left() && x < l.Right() && y >= l.Top() && y < l.Bottom();
            if (in)
                inked += c == RGB(0, 0, 0);
            else
                changedOutside += c != before[k];
        }
    EXPECT_GT(inked, 30);
    EXPECT_EQ(changedOutside, 0);

    // Measured labels outside the update area are skipped; unmeasured ones
    // are drawn to be measured.
    win16test::ClearJournal(dc);
    port.updateRect = new TMathRect(200, 200, 300, 300);
    l.Draw(&port);
    EXPECT_EQ(Count(dc, "TabbedTextOut("), 0);
    TLabel fresh(20, 30, "New", 1);
    fresh.Draw(&port);
    EXPECT_EQ(Count(dc, "TabbedTextOut(20,30,\"New\""), 1);
    EXPECT_FALSE(Unmeasured(fresh));
    delete port.updateRect;
    port.updateRect = nullptr;

    // FastDraw leaves the tools to the caller; a label without text is
    // measured and draws nothing.
    win16test::ClearJournal(dc);
    TLabel none(5, 5, nullptr, 0);
    none.FastDraw(&port);
    EXPECT_EQ(Count(dc, "TabbedTextOut("), 0);
    EXPECT_EQ(none.IsModified(), 1); // measured as (0, 0)
    EXPECT_EQ(Count(dc, "SelectObject("), 0);
    l.Draw(nullptr);
    port.DrawText(nullptr);
}

TEST(Labels, FixedAndInvalidatedByAPort) {
    TPort port;
    auto t = SwissPen(18);
    port.SetTextPen(t.get());
    TLabel l(0, 0, "Port\ttab", 1);
    l.SetTextPen(t.get());
    port.FixText(&l); // no context: nothing
    EXPECT_TRUE(Unmeasured(l));
    port.InvalidateText(&l, 1); // not associated: nothing
    EXPECT_TRUE(Unmeasured(l));

    ASSERT_TRUE(port.AssociateScreen());
    port.FixText(&l);
    DWORD e = GetTabbedTextExtent(port.hdc, "Port\ttab", 8, 0, nullptr);
    EXPECT_EQ(l.Right(), LOWORD(e));
    EXPECT_EQ(l.Bottom(), HIWORD(e));

    // Invalidating measures with the label's own text pen first.
    auto big = SwissPen(36);
    TLabel m(0, 0, "Port\ttab", 1);
    m.SetTextPen(big.get());
    port.InvalidateText(&m, 0);
    EXPECT_EQ(port.textPen->height, 36);
    EXPECT_GT(m.Bottom(), l.Bottom());
    EXPECT_EQ(m.IsModified(), 0);
    m.Invalidate(&port);
    m.Redraw(&port);
    port.InvalidateText(nullptr, 1);
}

// The icon comes from the application's resources, by name or by number,
// else from the system; it is drawn at its origin through its mask.
TEST(Icons, DrawnThroughAPort) {
    App app;
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    HDC dc = port.hdc;
    COLORREF paper = win16test::Pixel(dc, 40, 40);
    TIcon byName(40, 40, "TESTICON"), byId(100, 40, 4242);
    for (TIcon* i : {&byName, &byId}) {
        win16test::ClearJournal(dc);
        i->Draw(&port);
        int x = i->Left(), y = i->Top();
        EXPECT_EQ(Count(dc, "DrawIcon(" + std::to_string(x) + "," + std::to_string(y) + ")"), 1);
        EXPECT_EQ(win16test::Pixel(dc, x + 10, y + 10), RGB(255, 0, 0));
        EXPECT_EQ(win16test::Pixel(dc, x + 10, y + 20), RGB(0, 255, 0));
        EXPECT_EQ(win16test::Pixel(dc, x + 1, y + 1), paper); // clear border
    }

    // Not among the application's icons: the system's application icon.
    TIcon system(200, 40, 32512);
    win16test::ClearJournal(dc);
    system.Draw(&port);
    EXPECT_EQ(Count(dc, "DrawIcon(200,40)"), 1);
    HDC mine = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = SelectObject(mine, bm);
    PatBlt(mine, 0, 0, 32, 32, WHITENESS);
    DrawIcon(mine, 0, 0, LoadIcon(0, IDI_APPLICATION));
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 3)
            if (COLORREF c = win16test::Pixel(mine, x, y); c != RGB(255, 255, 255)) {
                EXPECT_EQ(win16test::Pixel(dc, 200 + x, 40 + y), c);
            }
    SelectObject(mine, old);
    DeleteObject(bm);
    DeleteDC(mine);

    // No resource, or one that nobody has: nothing drawn.
    win16test::ClearJournal(dc);
    TIcon none(0, 0, 0), missing(0, 0, "NOSUCHICON");
    none.Draw(&port);
    missing.Draw(&port);
    port.DrawGIcon(nullptr);
    EXPECT_EQ(Count(dc, "DrawIcon("), 0);

    // Outside the update area an icon is skipped.
    port.updateRect = new TMathRect(300, 300, 400, 400);
    byName.Draw(&port);
    EXPECT_EQ(Count(dc, "DrawIcon("), 0);
    delete port.updateRect;
    port.updateRect = nullptr;
}

TEST(Labels, TextFromTheClipboard) {
    TPort port;
    TLabel l(0, 0, "old", 0);
    PutOnClipboard(CF_TEXT, Block(std::string("pasted\0junk", 11)));
    EXPECT_EQ(port.FromClipboard(l), 0); // not associated
    EXPECT_STREQ(l.text, "old");

    ASSERT_TRUE(port.AssociateScreen());
    auto t = SwissPen(22);
    port.SetTextPen(t.get());
    TPoint size(10, 10);
    l.FixSize(&size);
    EXPECT_EQ(port.FromClipboard(l), 1);
    EXPECT_STREQ(l.text, "pasted");
    EXPECT_NE(l.textPen, port.textPen);
    EXPECT_EQ(l.textPen->height, 22);
    EXPECT_TRUE(Unmeasured(l));
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
    ASSERT_TRUE(OpenClipboard(0)); // closed again
    CloseClipboard();

    // Text that runs to the end of its block without a terminator.
    PutOnClipboard(CF_TEXT, Block("no end"));
    EXPECT_EQ(port.FromClipboard(l), 1);
    EXPECT_STREQ(l.text, "no end");

    PutOnClipboard(CF_BITMAP, CreateBitmap(4, 4, 1, 1, nullptr));
    EXPECT_EQ(port.FromClipboard(l), 0);
    EXPECT_STREQ(l.text, "no end");
    ASSERT_TRUE(OpenClipboard(0));
    CloseClipboard();
}

// In a graphics window: the picture's label and icon are painted, and a
// label invalidated through a port tied to the window is measured first and
// asks for its measured area (one pixel more on each side) to be repainted.
TEST(Labels, InAGraphicsWindow) {
    TSystemColor::InitColors();
    App app;
    auto w = std::make_unique<TGWindow>(nullptr, "Labels");
    w->Attr.Style = WS_POPUP;
    w->Attr.X = 20;
    w->Attr.Y = 30;
    w->Attr.W = 300;
    w->Attr.H = 200;
    auto t = SwissPen(20);
    auto* l = new TLabel(10, 10, "Window text", 1);
    l->SetTextPen(t.get());
    w->picture->Add(l);
    w->picture->Add(new TIcon(150, 50, "TESTICON"));
    ASSERT_EQ(app.MakeWindow(w.get()), w.get());
    w->Show(SW_SHOWNORMAL);
    win16test::Pump();
    HWND h = w->HWindow;
    EXPECT_EQ(win16test::WindowPixel(h, 160, 60), RGB(255, 0, 0));
    EXPECT_EQ(win16test::WindowPixel(h, 160, 70), RGB(0, 255, 0));
    ASSERT_FALSE(Unmeasured(*l));
    int ink = 0;
    for (int y = l->Top(); y < l->Bottom(); ++y)
        for (int x = l->Left(); x < l->Right(); ++x)
            ink += win16test::WindowPixel(h, x, y) != RGB(255, 255, 255);
    EXPECT_GT(ink, 30);

    TPort* port = w->port;
    ASSERT_TRUE(port->Associate(w.get()));
    l->SetText("Changed and longer");
    ValidateRect(h, nullptr);
    l->Invalidate(port);
    EXPECT_FALSE(Unmeasured(*l));
    RECT rc = {};
    ASSERT_TRUE(GetUpdateRect(h, &rc, FALSE));
    EXPECT_EQ(rc.left, l->Left() - 1);
    EXPECT_EQ(rc.top, l->Top() - 1);
    EXPECT_EQ(rc.right, l->Right() + 1);
    EXPECT_EQ(rc.bottom, l->Bottom() + 1);

    // The clipboard is opened for the window itself.
    PutOnClipboard(CF_TEXT, Block(std::string("from the window", 16)));
    TLabel pasted(0, 0, nullptr, 1);
    EXPECT_EQ(port->FromClipboard(pasted), 1);
    EXPECT_STREQ(pasted.text, "from the window");
    port->Dissociate();
    win16test::Pump();
}
