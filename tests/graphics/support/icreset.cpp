// Linked into every test program that uses the graphics library: the
// caches of the shared screen information context keep device objects of
// the test that made them; they go when the test ends, before the
// stand-ins' reset takes those objects, and so does a printer context a
// test left behind.
#include <gtest/gtest.h>
#include <ic.h>
#include <label.h>

namespace {

void EmptyCaches(TPortIC* ic) {
    if (!ic) return;
    if (ic->hdc) {
        SelectObject(ic->hdc, GetStockObject(BLACK_PEN));
        SelectObject(ic->hdc, GetStockObject(SYSTEM_FONT));
        SelectObject(ic->hdc, GetStockObject(WHITE_BRUSH));
    }
    for (ccIndex i = 0; ic->pens && i < ic->pens->getCount(); ++i) {
        auto* e = static_cast<TICPenEntry*>(ic->pens->at(i));
        DeleteObject(e->hPen);
        delete e->pen;
        delete e;
    }
    for (ccIndex i = 0; ic->brushes && i < ic->brushes->getCount(); ++i) {
        auto* e = static_cast<TICBrushEntry*>(ic->brushes->at(i));
        DeleteObject(e->hBrush);
        delete e->brush;
        delete e;
    }
    for (ccIndex i = 0; ic->fonts && i < ic->fonts->getCount(); ++i) {
        auto* e = static_cast<TICFontEntry*>(ic->fonts->at(i));
        if (!e->bStock) DeleteObject(e->hFont);
        delete e->textPen;
        delete e;
    }
    for (TNSCollection* l : {ic->pens, ic->brushes, ic->fonts})
        if (l) l->removeAll();
    ic->curPen = nullptr;
    ic->curBrush = nullptr;
    ic->curFont = nullptr;
    ic->memoDC = 0;
}

class EmptyScreenCaches : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        EmptyCaches(gpScreenIC);
        delete TLabel::PrinterIC;
        TLabel::PrinterIC = nullptr;
    }
};

const bool listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EmptyScreenCaches);
    return true;
}();

} // namespace
