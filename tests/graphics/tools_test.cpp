// Colours, pens, brushes, text pens and palettes, and their stored forms.
#include <gtest/gtest.h>
#include <nscoll.h>
#include <port.h>
#include <space.h>
#include <spacemap.h>
#include <tools.h>
#include <win16test.h>

#include <memory>

#include "graphtest.h"

using namespace graphtest;

TEST(TColor, ColourReference) {
    TColor red(TPrimaryColor(2));
    // The value is laid out as a COLORREF, with red in the low byte, then green and blue. The
    // flags take the top byte, so setting them leaves the colour alone.
    EXPECT_EQ(red.crColor, 0x000000FFu);
    red.SetFlags(1);
    EXPECT_EQ(red.crColor, 0x010000FFu);
    TColor black(TPrimaryColor(0));
    // Cyan is the complement of red: 255 - 0 makes red 255.
    black.SetCyan(0);
    EXPECT_EQ(black.red, 255);
    EXPECT_EQ(black.crColor, 0x000000FFu);
    // Only the low byte of a component counts, and no neighbour is touched.
    TColor big(300, 0, 0);
    // 300 is 0x12C, so red becomes 0x2C, or 44; the carry of 1 must not reach green.
    EXPECT_EQ(big.crColor, 44u);
    big.SetRGB(1, 300, 2);
    EXPECT_EQ(big.crColor, 0x00022C01u);
    // Each part is taken from 255, giving red 0, green 255 and blue 0.
    big.SetCMY(255, 0, 255);
    EXPECT_EQ(big.crColor, 0x0000FF00u);
    EXPECT_EQ(big.Cyan(), 255);
    EXPECT_EQ(big.Magenta(), 0);
    TColor yellow(TPrimaryColor(7));
    yellow.SetFlags(1);
    yellow.SetPrimary(4); // flags kept
    EXPECT_EQ(yellow.crColor, 0x01FF0000u);
    yellow.SetPrimary(99); // no such row: black
    EXPECT_EQ(yellow.crColor, 0x01000000u);

    // Copy hands over a new object, which the caller must delete.
    std::unique_ptr<TLogColor> copy(yellow.Copy());
    EXPECT_EQ(copy->isA(), 10004);
    EXPECT_TRUE(copy->isEqual(yellow));
    TIndexColor index(5);
    EXPECT_FALSE(index.isEqual(yellow));
}

TEST(TColor, StoredForms) {
    TColor c(1, 2, 3);
    // Three 16-bit words and a flag byte make the seven bytes. The three parts differ so that a
    // swap of green and blue would show.
    EXPECT_EQ(Stored(&c), NewObject("TColor", Bytes({1, 0, 3, 0, 2, 0, 0}))); // blue before green
    c.SetFlags(1);
    auto back = RoundTrip(&c);
    EXPECT_EQ(back->crColor, 0x01030201u);
    EXPECT_EQ(back->green, 2);

    TIndexColor index(5);
    // The index sits in the low word and a 1 in the top byte marks the value as an index. Only the
    // index is stored, so reading has to set the mark again.
    EXPECT_EQ(index.crColor, 0x01000005u);
    EXPECT_EQ(index.Index(), 5);
    EXPECT_EQ(Stored(&index), NewObject("TIndexColor", Bytes({5, 0})));
    EXPECT_EQ(RoundTrip(&index)->crColor, 0x01000005u);
}

TEST(TSystemColor, FollowsTheSystemColours) {
    // The order matters: InitColors must run after the system colour changes and before a colour
    // is made or physicalized, or the old value is taken.
    win16test::SetSysColor(COLOR_WINDOW, RGB(10, 20, 30));
    TSystemColor::InitColors();
    TSystemColor window(COLOR_WINDOW);
    EXPECT_EQ(window.crColor, RGB(10, 20, 30));
    EXPECT_EQ(window.Green(), 20);
    // Yellow is the complement of blue, 255 - 30.
    EXPECT_EQ(window.Yellow(), 225);

    // A colour keeps what it took until it is asked again.
    win16test::SetSysColor(COLOR_WINDOW, RGB(1, 2, 3));
    TSystemColor::InitColors();
    EXPECT_EQ(window.crColor, RGB(10, 20, 30));
    window.Physicalize();
    EXPECT_EQ(window.crColor, RGB(1, 2, 3));

    // Stored as its symbol; the reader takes its own current colour.
    EXPECT_EQ(Stored(&window), NewObject("TSystemColor", Bytes({5, 0})));
    win16test::SetSysColor(COLOR_WINDOW, RGB(7, 7, 7));
    TSystemColor::InitColors();
    EXPECT_EQ(RoundTrip(&window)->crColor, RGB(7, 7, 7));
}

TEST(TSystemColor, SymbolsBeyondTheTable) {
    TSystemColor::InitColors();
    // A symbol just past the end, a negative one and the largest one all look up black. The symbol
    // itself is not corrected, so storing the colour again writes the same number.
    for (int16_t s : {19, -1, 32767}) {
        TSystemColor odd(s);
        EXPECT_EQ(odd.crColor, 0u) << s;
        auto back = RoundTrip(&odd);
        EXPECT_EQ(back->symbol, s); // kept for the next writer
        EXPECT_EQ(back->crColor, 0u);
    }
}

TEST(TPen, DefaultsAndCopies) {
    TColor blue(TPrimaryColor(4));
    TPen pen(&blue);
    // The pen keeps its own colour, so the caller's may live on the stack and end before the pen
    // does.
    EXPECT_NE(pen.color, &blue); // a copy
    EXPECT_EQ(pen.color->crColor, blue.crColor);
    EXPECT_EQ(pen.width, 0);
    EXPECT_EQ(pen.style, 1);
    EXPECT_EQ(pen.combo, 1);
    EXPECT_EQ(pen.trans, 1);
    // Null leaves the present colour in place, so a pen is not left without one.
    pen.SetColor(nullptr);
    EXPECT_EQ(pen.color->crColor, blue.crColor);

    pen.width = 7;
    pen.style = 3;
    pen.combo = 4;
    pen.trans = 0;
    std::unique_ptr<TPen> copy(pen.Copy());
    EXPECT_EQ(copy->width, 7);
    EXPECT_EQ(copy->style, 3);
    EXPECT_EQ(copy->combo, 4);
    EXPECT_EQ(copy->trans, 0);
    EXPECT_NE(copy->color, pen.color);
    // isEqual compares the objects and not their values, so even an exact copy differs.
    EXPECT_FALSE(copy->isEqual(pen)); // identity
    // Copying a pen onto itself must not delete its colour before reading it, and a null source
    // changes nothing.
    pen.CopyFrom(&pen);
    pen.CopyFrom(nullptr);
    EXPECT_EQ(pen.width, 7);
}

TEST(TPen, StoredForm) {
    TPen pen(nullptr);
    // A null colour gives black. After the colour object come four words; the width is the second,
    // 0 here, and the other three hold their default of 1.
    EXPECT_EQ(Stored(&pen), NewObject("TPen", NewObject("TColor", Bytes({0, 0, 0, 0, 0, 0, 0})) +
                                                  Bytes({1, 0, 0, 0, 1, 0, 1, 0})));
    pen.width = 3;
    pen.style = 99; // kept as it is, drawn as the default
    // The temporary owner deletes its colour at the end of this statement, which works because
    // SetColor takes a copy.
    pen.SetColor(std::unique_ptr<TLogColor>(new TSystemColor(8)).get());
    auto back = RoundTrip(&pen);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->style, 99);
    // The colour comes back as its own class, a system colour, and not as a plain TColor.
    EXPECT_EQ(back->color->isA(), 10037);
}

TEST(TPen, AColourNamedTwiceIsCopied) {
    // Two pens of one stream whose second names the first's colour again.
    std::string color = NewObject("TColor", Bytes({9, 0, 0, 0, 0, 0, 0}));
    std::string rest = Bytes({1, 0, 0, 0, 1, 0, 1, 0});
    // Objects are numbered as their reading begins: the first pen is 1 and its colour 2. The
    // second pen can therefore name that colour in three bytes, the tag 1 and the word 2.
    std::string bytes = NewObject("TPen", color + rest) +
                        NewObject("TPen", Bytes({1, 2, 0}) + rest); // back-reference to 2
    // Both pens must come from one ipstream, since the back-reference means an object read earlier
    // from the same stream.
    std::stringbuf sb(bytes, std::ios::in);
    ipstream is(&sb);
    TPen* a = nullptr;
    TPen* b = nullptr;
    is >> a >> b;
    ASSERT_TRUE(is.good());
    // Each pen deletes its colour, so a shared one would be deleted twice when these two owners
    // go.
    std::unique_ptr<TPen> pa(a), pb(b);
    EXPECT_NE(a->color, b->color);
    EXPECT_EQ(b->color->crColor, 9u);
}

TEST(TPen, WidthsFollowTheReadConversion) {
    // Both spaces are handed to TSpaceMap, and FreeSpaces releases them, so nothing here deletes
    // them.
    TGraphSpace* from = new TGraphSpace(uNone, 1);
    TGraphSpace* to = new TGraphSpace(uNone, 1);
    TMathRect w1(0, 0, 100, 100), w2(0, 0, 300, 50);
    from->SetWorldRect(&w1);
    to->SetWorldRect(&w2);
    TSpaceMap::SetSrcSpace(from);
    TSpaceMap::SetDestSpace(to);
    // The switch is static and would alter pens read by later tests, so it is on only for the two
    // round trips and goes off before the spaces are freed.
    TSpaceMap::bConvert = TRUE;
    TPen pen(nullptr);
    pen.width = 2;
    TTextPen text(nullptr, nullptr);
    text.height = 20;
    auto p = RoundTrip(&pen);
    auto t = RoundTrip(&text);
    TSpaceMap::bConvert = FALSE;
    TSpaceMap::FreeSpaces();
    // Widths scale with the world's width, 2 * 300 / 100 = 6, and text heights with its height, 20
    // * 50 / 100 = 10.
    EXPECT_EQ(p->width, 6);
    EXPECT_EQ(t->height, 10);
}

// Brush names live in a static table, and both adding a pattern and reading a brush can change it,
// so it is reset after each test.
class Patterns : public testing::Test {
protected:
    void TearDown() override { ResetUserPatterns(); }
};

TEST_F(Patterns, AddedPatternsTravelWithTheBrush) {
    TBrush brush(nullptr);
    // A brush without a colour starts white, whereas a pen starts black.
    EXPECT_EQ(brush.color->crColor, 0xFFFFFFu);
    EXPECT_EQ(brush.pattern, 1);
    std::string white = NewObject("TColor", Bytes({255, 0, 255, 0, 255, 0, 0}));
    brush.pattern = 19;
    // 19 is the last fixed pattern, which a reader has already, so the symbol alone is stored.
    EXPECT_EQ(Stored(&brush), NewObject("TBrush", white + Word(19)));
    brush.pattern = 20;
    // From 20 on the symbol is followed by a word that tells what comes next: 0 for a counted
    // name, 1 for a resource identifier.
    EXPECT_EQ(Stored(&brush), NewObject("TBrush", white + Word(20) + Word(0) + Counted("ten")));
    TPort::AddBrushPattern(20, int16_t(500));
    EXPECT_EQ(Stored(&brush), NewObject("TBrush", white + Word(20) + Word(1) + Word(500)));
    brush.pattern = 29;
    TPort::AddBrushPattern(29, "Stripes");
    std::string stored = Stored(&brush);
    EXPECT_EQ(stored, NewObject("TBrush", white + Word(29) + Word(0) + Counted("Stripes")));

    // The reader's table takes the stored names for those symbols.
    TPort::AddBrushPattern(20, "ten");
    // The name is put back first; otherwise the "Stripes" found after the read could be the one
    // added above.
    TPort::AddBrushPattern(29, "ten");
    Read<TBrush> r(stored);
    ASSERT_TRUE(r.is.good());
    EXPECT_EQ(r.obj->pattern, 29);
    EXPECT_STREQ(TPort::BrushNames[29], "Stripes");
    // 40000 does not fit a positive int16_t, yet the low word must give it back whole.
    Read<TBrush> byId(NewObject("TBrush", white + Word(25) + Word(1) + Word(40000)));
    ASSERT_TRUE(byId.is.good());
    EXPECT_EQ(LOWORD(reinterpret_cast<uintptr_t>(TPort::BrushNames[25])), 40000);

    std::unique_ptr<TBrush> copy(brush.Copy());
    EXPECT_EQ(copy->pattern, 29);
    EXPECT_EQ(copy->color->crColor, 0xFFFFFFu);
}

// Registered faces and the two old-version settings are static. The collection that pOldCollection
// points to is local to one test, so the pointer must be cleared before a later test reads a text
// pen.
class TextPens : public testing::Test {
protected:
    void TearDown() override {
        ClearUserFonts();
        TTextPen::bOldVersion = FALSE;
        TTextPen::pOldCollection = nullptr;
    }
};

TEST_F(TextPens, StylesAndTheChangedFlag) {
    TColor red(TPrimaryColor(2));
    TTextPen t(&red, nullptr);
    EXPECT_EQ(t.color->crColor, 0xFFu);
    EXPECT_EQ(t.backColor->crColor, 0xFFFFFFu);
    EXPECT_EQ(t.height, TTextPen::StdHeight);
    EXPECT_EQ(t.font, 1);
    EXPECT_EQ(t.extra, 1);
    EXPECT_EQ(t.trans, 1);
    EXPECT_EQ(t.bChanged, 0);
    // Colours do not raise the flag, even when the background goes from white to red; height and
    // style do.
    t.SetColor(&red);
    t.SetBackColor(&red);
    EXPECT_EQ(t.bChanged, 0);
    EXPECT_EQ(t.SetHeight(12), 12);
    EXPECT_EQ(t.bChanged, 1);
    t.bChanged = 0;
    EXPECT_EQ(t.SetStyle(tsBold), 1);
    EXPECT_EQ(t.bChanged, 1);
    // HasStyle asks whether all the given bits are set. No bits at all is therefore true, and bold
    // with italic is false while italic is missing.
    EXPECT_TRUE(t.HasStyle(0));
    EXPECT_TRUE(t.HasStyle(tsBold));
    EXPECT_FALSE(t.HasStyle(tsBold | tsItalic));
    t.bChanged = 0;
    t.extra = 5;
    t.trans = 2;
    std::unique_ptr<TTextPen> copy(t.Copy());
    // A copy starts out marked as changed although the flag of its source was cleared.
    EXPECT_EQ(copy->bChanged, 1);
    EXPECT_EQ(copy->extra, 5);
    EXPECT_EQ(copy->trans, 2);
    EXPECT_EQ(copy->height, 12);
    EXPECT_EQ(copy->style, 1);
}

TEST_F(TextPens, FaceNamesTravelWithUserFonts) {
    TTextPen t(nullptr, nullptr);
    t.height = 10;
    // Both colours come first, text then background. After them the expected forms have words for
    // style, height and font, the face name if the font is a user symbol, and words for extra and
    // trans.
    std::string colors = NewObject("TColor", Bytes({0, 0, 0, 0, 0, 0, 0})) +
                         NewObject("TColor", Bytes({255, 0, 255, 0, 255, 0, 0}));
    // 10 is the last fixed font, so no name follows its symbol.
    t.SetFont(10);
    EXPECT_EQ(Stored(&t),
              NewObject("TTextPen", colors + Word(0) + Word(10) + Word(10) + Word(1) + Word(1)));

    // A user symbol never registered writes an empty name.
    t.SetFont(40);
    std::string unnamed = NewObject("TTextPen", colors + Word(0) + Word(10) + Word(40) +
                                                    Counted("") + Word(1) + Word(1));
    EXPECT_EQ(Stored(&t), unnamed);

    TSymFont s = 11;
    TPort::AddSymFont(&s, "DejaVu Sans");
    t.SetFont(s);
    std::string stored = NewObject("TTextPen", colors + Word(0) + Word(10) + Word(11) +
                                                   Counted("DejaVu Sans") + Word(1) + Word(1));
    EXPECT_EQ(Stored(&t), stored);

    // The reader gives the face its own symbol, whatever was stored.
    ClearUserFonts();
    TSymFont other = 11;
    // Another face takes 11 first, so the stored 11 now means the wrong face and the pen must come
    // back with 12.
    TPort::AddSymFont(&other, "DejaVu Mono");
    Read<TTextPen> r(stored);
    ASSERT_TRUE(r.is.good());
    EXPECT_EQ(r.obj->font, 12);
    EXPECT_EQ(r.obj->bChanged, 1);
    TSymFont again = 11;
    TPort::AddSymFont(&again, "DejaVu Sans");
    // Registering the face again finds the entry that the read made, so it was added once and
    // under the pen's symbol.
    EXPECT_EQ(again, 12);
}

TEST_F(TextPens, OlderPicturesKeepTheirSymbols) {
    TNSCollection pens(5, 5);
    // The pen belongs to the reader below, so the collection must not delete it as well.
    pens.shouldDelete = FALSE;
    TTextPen::bOldVersion = TRUE;
    TTextPen::pOldCollection = &pens;
    std::string stored =
        NewObject("TTextPen", NewObject("TColor", Bytes({0, 0, 0, 0, 0, 0, 0})) +
                                  NewObject("TColor", Bytes({0, 0, 0, 0, 0, 0, 0})) + Word(0) +
                                  Word(10) + Word(60) + Counted("Old Face") + Word(1) + Word(1));
    Read<TTextPen> r(stored);
    ASSERT_TRUE(r.is.good());
    // In this mode the stored 60 is kept and the face is not registered, which leaves slot 11
    // empty. The pen is put into the collection instead.
    EXPECT_EQ(r.obj->font, 60);
    EXPECT_EQ(TPort::FontNames[11], nullptr);
    ASSERT_EQ(pens.getCount(), 1);
    EXPECT_EQ(pens.at(0), r.obj.get());
}

TEST(TPalette, BlockFollowsTheColours) {
    TPalette p(10, 5);
    EXPECT_EQ(p.Physical(), nullptr);
    // The palette takes over the colours it is given, so they are made with new and not deleted
    // here.
    p.Add(new TColor(1, 2, 3));
    p.Add(new TColor(TPrimaryColor(1)));
    p.Add(new TColor(TPrimaryColor(4)));
    p.SetAnimateFlag(1, TRUE);
    LOGPALETTE* lp = p.Physical();
    ASSERT_NE(lp, nullptr);
    // A LOGPALETTE is 8 bytes with room for one entry, and the size adds 4 for each colour: 8 + 3
    // * 4 = 20.
    EXPECT_EQ(p.wSize, 20);
    EXPECT_EQ(lp->palVersion, 0x0300);
    EXPECT_EQ(lp->palNumEntries, 3);
    const PALETTEENTRY* e = lp->palPalEntry;
    EXPECT_EQ(e[0].peRed, 1);
    EXPECT_EQ(e[0].peGreen, 2);
    EXPECT_EQ(e[0].peBlue, 3);
    EXPECT_EQ(e[1].peFlags, 1);
    EXPECT_EQ(e[2].peBlue, 255);
    p.SetAnimateFlag(1, FALSE);
    p.SetAnimateFlag(7, TRUE); // no such colour
    // Asking again gives a block that follows the cleared flag; the call for index 7 had no colour
    // to act on.
    EXPECT_EQ(p.Physical()->palPalEntry[1].peFlags, 0);

    std::unique_ptr<TPalette> copy(p.Copy());
    EXPECT_EQ(copy->getCount(), 3);
    EXPECT_EQ(copy->limit, 10);
    // The copy has colours of its own, so either palette can go first.
    EXPECT_NE(copy->ColorAt(0), p.ColorAt(0));
    EXPECT_EQ(copy->ColorAt(0)->crColor, p.ColorAt(0)->crColor);

    // removeAll drops the pointers without deleting them, so these owners are set up first; the
    // colours would leak otherwise.
    std::unique_ptr<TLogColor> c0(p.ColorAt(0)), c1(p.ColorAt(1)), c2(p.ColorAt(2));
    p.removeAll(); // the colours are no longer the palette's
    lp = p.Physical();
    ASSERT_NE(lp, nullptr);
    // An emptied palette still has a block of the bare 8 bytes, unlike a new one, whose block is
    // null.
    EXPECT_EQ(p.wSize, 8);
    EXPECT_EQ(lp->palNumEntries, 0);
}

TEST(TPalette, StoredForm) {
    TPalette p(10, 4);
    p.Add(new TColor(1, 2, 3));
    p.Add(new TColor(4, 5, 6));
    p.Add(new TColor(7, 8, 9));
    std::string stored = Stored(&p);
    // Only the head is compared: two tag bytes, nine for the counted name, and six for the words
    // of count, limit and delta.
    EXPECT_EQ(stored.substr(0, 2 + 9 + 6),
              "\x02[" + Counted("TPalette") + Word(3) + Word(10) + Word(4));
    auto back = RoundTrip(&p);
    EXPECT_EQ(back->getCount(), 3);
    EXPECT_EQ(back->limit, 10);
    EXPECT_EQ(back->delta, 4);
    // Size and stale flag are checked before Physical is called, so the read itself must have
    // built the block.
    EXPECT_EQ(back->wSize, 20);
    EXPECT_EQ(back->bStale, 0);
    EXPECT_EQ(back->Physical()->palPalEntry[2].peBlue, 9);

    // A palette holds colours only; a count beyond its entries fails the
    // stream without a crash.
    Read<TPalette> wrong(
        NewObject("TPalette", Word(1) + Word(5) + Word(5) + NewObject("TPen", "")));
    // The one entry is a pen, which must not be taken for a colour.
    EXPECT_TRUE(wrong.is.fail());
    // Neither this count nor the 5000 below has an entry behind it, so the count must not be
    // relied on for how much can be read.
    Read<TPalette> negative(NewObject("TPalette", Word(-1) + Word(5) + Word(5)));
    EXPECT_TRUE(negative.is.fail());
    Read<TPalette> shortStream(NewObject("TPalette", Word(5000) + Word(5) + Word(5)));
    EXPECT_TRUE(shortStream.is.fail());
}
