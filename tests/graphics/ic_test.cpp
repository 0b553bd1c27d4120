// Information contexts: what their caches keep and select, the mapping
// memo, the printer's contexts, ports drawing through them, and the
// library's start-up.
#include <gtest/gtest.h>
#include <ic.h>
#include <label.h>
#include <marker.h>
#include <port.h>
#include <shapes.h>
#include <space.h>
#include <vglentry.h>
#include <win16test.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

std::unique_ptr<TPen> Pen(COLORREF rgb, int16_t width, TLineStyle style, TComboMode combo = 1,
                          int16_t trans = 1) {
    TColor c(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    auto p = std::make_unique<TPen>(&c);
    p->width = width;
    p->style = style;
    p->combo = combo;
    p->trans = trans;
    return p;
}

std::unique_ptr<TTextPen> Text(TSymFont font, int16_t height, COLORREF rgb = 0) {
    TColor c(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    auto t = std::make_unique<TTextPen>(&c, nullptr);
    t->font = font;
    t->height = height;
    return t;
}

int Count(HDC dc, const std::string& prefix) {
    int n = 0;
    for (const auto& l : win16test::Journal(dc))
        n += l.rfind(prefix, 0) == 0;
    return n;
}

// An information context on a display context of its own.
class OwnIC : public TPortIC {
public:
    OwnIC() { hdc = CreateIC("DISPLAY", nullptr, nullptr, nullptr); }
};

} // namespace

TEST(InformationContexts, PensDifferingInModesShareAnEntry) {
    OwnIC ic;
    ASSERT_NE(ic.hdc, 0);
    HDC port = CreateCompatibleDC(0);
    auto copy = Pen(RGB(255, 0, 0), 2, 1, 1);
    auto xored = Pen(RGB(255, 0, 0), 2, 1, 4, 0);
    ic.SetPen(port, copy.get());
    ic.SetPen(port, xored.get());
    EXPECT_EQ(ic.pens->getCount(), 1);
    // The raster and background modes are set at every selection into a
    // port's context; the current entry stays as it was.
    auto j = win16test::Journal(port);
    EXPECT_EQ(std::count(j.begin(), j.end(), "SetROP2(13)"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "SetROP2(7)"), 1);
    EXPECT_EQ(GetBkMode(port), OPAQUE);
    EXPECT_EQ(ic.curPen, nullptr);

    // Another width or colour is another entry; on the own context the entry
    // becomes current and is not selected again while it stays.
    auto wide = Pen(RGB(255, 0, 0), 3, 1);
    ic.SetPen(wide.get());
    ic.SetPen(wide.get());
    EXPECT_EQ(ic.pens->getCount(), 2);
    EXPECT_EQ(Count(ic.hdc, "SelectObject(Pen("), 1);
    ASSERT_NE(ic.curPen, nullptr);
    EXPECT_EQ(ic.curPen->hdcSelected, ic.hdc);
    DeleteDC(port);
}

// The modes the own context holds are what the last pen asked for, even
// when an entry's copy of its pen had other modes.
TEST(InformationContexts, OwnContextModesFollowEachPen) {
    OwnIC ic;
    auto a = Pen(RGB(0, 0, 0), 1, 1, 1);
    auto aXor = Pen(RGB(0, 0, 0), 1, 1, 4, 0);
    auto b = Pen(RGB(0, 0, 255), 1, 1, 1);
    ic.SetPen(a.get());
    ic.SetPen(aXor.get());
    EXPECT_EQ(GetROP2(ic.hdc), R2_XORPEN);
    EXPECT_EQ(GetBkMode(ic.hdc), OPAQUE);
    ic.SetPen(b.get());
    EXPECT_EQ(GetROP2(ic.hdc), R2_COPYPEN);
    EXPECT_EQ(GetBkMode(ic.hdc), TRANSPARENT);
}

TEST(InformationContexts, StockFontsOutliveTheContext) {
    int before = win16test::GdiObjectCount();
    {
        OwnIC ic;
        for (TSymFont f : {1, 2, 6, 4, 5}) {
            auto t = Text(f, 12);
            ic.SetTextPen(t.get());
        }
        ASSERT_EQ(ic.fonts->getCount(), 5);
        auto* first = static_cast<TICFontEntry*>(ic.fonts->at(0));
        auto* fixed = static_cast<TICFontEntry*>(ic.fonts->at(2));
        EXPECT_EQ(first->hFont, GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(fixed->hFont, GetStockObject(SYSTEM_FIXED_FONT));
        EXPECT_EQ(first->bStock, 1);
        EXPECT_EQ(static_cast<TICFontEntry*>(ic.fonts->at(3))->bStock, 0);
        EXPECT_EQ(win16test::GdiObjectCount(), before + 2); // the two fonts made
    }
    // The made fonts went; the stock fonts are still there.
    EXPECT_EQ(win16test::GdiObjectCount(), before);
    HDC dc = CreateCompatibleDC(0);
    EXPECT_NE(SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT)), 0);
    DeleteDC(dc);
}

TEST(InformationContexts, TextPenSetsOnlyWhatChanged) {
    OwnIC ic;
    auto t = Text(4, 12, RGB(255, 0, 0));
    t->trans = 0;
    ic.SetTextPen(t.get());
    EXPECT_EQ(GetTextColor(ic.hdc), RGB(255, 0, 0));
    EXPECT_EQ(GetBkMode(ic.hdc), OPAQUE);
    win16test::ClearJournal(ic.hdc);
    auto blue = Text(4, 12, RGB(0, 0, 255));
    blue->trans = 0;
    ic.SetTextPen(blue.get());
    EXPECT_EQ(ic.fonts->getCount(), 1); // colours are not part of the key
    EXPECT_EQ(Count(ic.hdc, "SelectObject("), 0);
    EXPECT_EQ(Count(ic.hdc, "SetTextColor("), 1);
    EXPECT_EQ(Count(ic.hdc, "SetBkMode("), 0);
    EXPECT_EQ(GetTextColor(ic.hdc), RGB(0, 0, 255));
}

TEST(InformationContexts, MappingIsAppliedOnceAndGivesTheTolerance) {
    OwnIC ic;
    TGraphSpace inches(uInches, 100);
    inches.Recalculate();
    ic.SetMapping(&inches);
    ic.SetMapping(&inches);
    EXPECT_EQ(Count(ic.hdc, "SetMapMode("), 1);
    EXPECT_EQ(ic.tolerance, 5);
    EXPECT_EQ(ic.memoDC, ic.hdc);

    struct Case {
        TUnits units;
        int16_t n;
        int16_t tolerance;
    } cases[] = {
        {uCentimeters, 10, 1},                          // 1.27
        {uInches, 1000, 50},   {uCentimeters, 100, 12}, // 12.7
        {uPixels, 1, 12},                               // kept from before
        {uPoints, 72, 12},
    };
    for (const Case& c : cases) {
        TGraphSpace s(c.units, c.n);
        s.Recalculate();
        ic.SetMapping(&s);
        EXPECT_EQ(ic.tolerance, c.tolerance) << int(c.units) << " " << c.n;
    }
    // A changed mapping rectangle is applied again.
    win16test::ClearJournal(ic.hdc);
    TMathRect shown(0, 0, 400, 300);
    inches.SetMappingRect(&shown);
    inches.Recalculate();
    ic.SetMapping(&inches);
    ic.SetMapping(&inches);
    EXPECT_EQ(Count(ic.hdc, "SetMapMode("), 1);
}

TEST(InformationContexts, PrinterContextsCloseOnlyWhatTheyOpened) {
    HDC job = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(job, 0);
    auto* borrowed = new TPrinterIC;
    EXPECT_EQ(borrowed->bBorrowed, 1);
    EXPECT_EQ(borrowed->hdc, 0);
    borrowed->hdc = job;
    auto t = Text(4, 12);
    borrowed->SetTextPen(t.get());
    delete borrowed;
    // The job's context is still open and holds the stock font again.
    EXPECT_NE(GetDeviceCaps(job, HORZRES), 0);
    EXPECT_EQ(SelectObject(job, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
    DeleteDC(job);

    int before = win16test::GdiObjectCount();
    char device[] = "Screen", driver[] = "DISPLAY", port[] = "LPT1:";
    auto* own = new TPrinterIC(device, driver, port);
    EXPECT_EQ(own->bBorrowed, 0);
    ASSERT_NE(own->hdc, 0);
    delete own;
    EXPECT_EQ(win16test::GdiObjectCount(), before);

    // A context that could not be opened leaves every operation idle.
    win16test::FailNextDC();
    TPrinterIC none(device, driver, port);
    EXPECT_EQ(none.hdc, 0);
    auto p = Pen(0, 1, 1);
    EXPECT_EQ(none.SetPen(p.get()), 0);
    EXPECT_EQ(none.SetTextPen(t.get()), 0);
    EXPECT_EQ(none.pens->getCount(), 0);
}

// A port drawing on the context's own device context (the print job's,
// which a borrowing printer context holds) leaves the cached entries no
// longer selected there: text measured next gets its font again.
TEST(InformationContexts, APortsSelectionIntoTheOwnContextIsNoticed) {
    OwnIC ic;
    auto small = Text(4, 10);
    auto large = Text(4, 40);
    ic.SetTextPen(small.get());
    DWORD before = GetTextExtent(ic.hdc, "Wide text", 9);
    ic.SetTextPen(ic.hdc, large.get()); // the printing port's label
    ASSERT_NE(GetTextExtent(ic.hdc, "Wide text", 9), before);
    ic.SetTextPen(small.get()); // the next label measured
    EXPECT_EQ(GetTextExtent(ic.hdc, "Wide text", 9), before);

    auto thin = Pen(0, 1, 1);
    auto thick = Pen(0, 5, 1);
    ic.SetPen(thin.get());
    ic.SetPen(ic.hdc, thick.get());
    win16test::ClearJournal(ic.hdc);
    ic.SetPen(thin.get());
    EXPECT_EQ(Count(ic.hdc, "SelectObject(Pen(PS_SOLID,1,"), 1);
}

TEST(InformationContexts, FailedCreationsAreNotCached) {
    OwnIC ic;
    auto t = Text(4, 12);
    auto p = Pen(0, 2, 1);
    win16test::FailNextGdiObject();
    ic.SetTextPen(t.get());
    EXPECT_EQ(ic.fonts->getCount(), 0);
    EXPECT_EQ(ic.curFont, nullptr);
    win16test::FailNextGdiObject();
    ic.SetPen(p.get());
    EXPECT_EQ(ic.pens->getCount(), 0);
    // Next time they are made.
    ic.SetTextPen(t.get());
    ic.SetPen(p.get());
    EXPECT_EQ(ic.fonts->getCount(), 1);
    EXPECT_EQ(ic.pens->getCount(), 1);
    EXPECT_NE(static_cast<TICFontEntry*>(ic.fonts->at(0))->hFont, 0);
}

// Ports take their pens and fonts from the screen's caches, or from the
// printer's while it exists, and never delete them.
TEST(InformationContexts, PortsSelectThroughTheCaches) {
    ASSERT_NE(gpScreenIC, nullptr);
    EXPECT_EQ(_GetScreenICPtr(), gpScreenIC);
    TSystemColor::InitColors();
    TPort one, two;
    EXPECT_EQ(TPort::pScreenIC, gpScreenIC);
    ASSERT_TRUE(one.AssociateScreen());
    ASSERT_TRUE(two.AssociateScreen());
    auto red = Pen(RGB(255, 0, 0), 3, 2);
    one.SetPen(red.get());
    two.SetPen(red.get());
    EXPECT_EQ(one.bStockPen, 1);
    EXPECT_EQ(one.bStockFont, 1);
    int made = 0;
    for (ccIndex i = 0; i < gpScreenIC->pens->getCount(); ++i) {
        auto* e = static_cast<TICPenEntry*>(gpScreenIC->pens->at(i));
        made += e->pen->width == 3 && e->pen->color->crColor == RGB(255, 0, 0);
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Count(one.hdc, "SelectObject(Pen(PS_DASH,3,RGB(255,0,0)))"), 1);
    EXPECT_EQ(Count(two.hdc, "SelectObject(Pen(PS_DASH,3,RGB(255,0,0)))"), 1);
    TRectangle r(10, 10, 50, 50, 1);
    r.Draw(&one);
    EXPECT_EQ(win16test::Pixel(one.hdc, 10, 30), RGB(255, 0, 0));

    // While a printer context exists, it serves every port.
    TLabel::PrinterIC = new TPrinterIC;
    auto blue = Pen(RGB(0, 0, 255), 1, 1);
    one.SetPen(blue.get());
    auto big = Text(4, 30);
    two.SetTextPen(big.get());
    EXPECT_EQ(TLabel::PrinterIC->pens->getCount(), 1);
    EXPECT_EQ(TLabel::PrinterIC->fonts->getCount(), 1);
    one.Dissociate();
    two.Dissociate();
    delete TLabel::PrinterIC;
    TLabel::PrinterIC = nullptr;
}

// The program links the library: its start-up ran before the first test.
TEST(GraphicsStartUp, TheLinkedLibraryStartedInOrder) {
    HINSTANCE h = GetModuleHandle("KJ_VGLWL");
    ASSERT_NE(h, 0);
    ASSERT_NE(lpVglModule, nullptr);
    EXPECT_STREQ(lpVglModule->Name, "VARUZUR");
    EXPECT_EQ(lpVglModule->hInstance, h);
    EXPECT_EQ(lpVglModule->Status, 0);

    ASSERT_NE(TPolymark::StdMarker, nullptr);
    EXPECT_EQ(TPolymark::StdMarker->Right(), GetSystemMetrics(SM_CXHSCROLL) / 2);
    EXPECT_EQ(TPolymark::StdMarker->Bottom(), GetSystemMetrics(SM_CYHSCROLL) / 2);
    EXPECT_EQ(TPolymark::StdMarker->pen, TGraphic::NullPen);
    ASSERT_NE(TIcon::StdSize, nullptr);
    EXPECT_EQ(TIcon::StdSize->x, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(TIcon::StdSize->y, GetSystemMetrics(SM_CYICON));

    char name[32] = {};
    EXPECT_NE(TPort::GClipFormat, 0);
    GetClipboardFormatName(TPort::GClipFormat, name, sizeof name);
    EXPECT_STREQ(name, "CF_VGC");

    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    TEXTMETRIC tm;
    GetTextMetrics(ic, &tm);
    EXPECT_EQ(TTextPen::StdHeight, tm.tmHeight);
    EXPECT_EQ(TSystemColor::Colors[COLOR_WINDOW], GetSysColor(COLOR_WINDOW));
    DeleteDC(ic);
    for (TUnits u = uInches; u <= uPixels; ++u)
        EXPECT_NE(TGraphSpace::StdSpaces[u], nullptr) << int(u);

    ASSERT_NE(gpScreenIC, nullptr);
    EXPECT_NE(gpScreenIC->hdc, 0);

    // The storable classes, each under its name.
    for (const char* n : {"TBezier",        "TBitmap",     "TBrush",
                          "TChooser",       "TColor",      "TEllipse",
                          "TEllipticalArc", "TGraphSpace", "TGScroller",
                          "TGWindow",       "TIcon",       "TIndexColor",
                          "TLabel",         "TLine",       "TMathRect",
                          "TPalette",       "TPen",        "TPicture",
                          "TPie",           "TPoint",      "TPointCollection",
                          "TPolygon",       "TPolyline",   "TPolymark",
                          "TPort",          "TRectangle",  "TRegion",
                          "TRoundRect",     "TShape",      "TSubpicture",
                          "TSystemColor",   "TTextPen"})
        EXPECT_NE(pstream::types ? pstream::types->lookup(n) : nullptr, nullptr) << n;
}
