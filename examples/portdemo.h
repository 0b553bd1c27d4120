// A picture drawn through a port on the screen, for the sample host's
// demonstration: shapes with pens of several widths, styles and colours and
// brushes of several colours, then the screen saved as a PNG file through
// the stand-in's test interface.
#pragma once

#include <win16test.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "port.h"
#include "shapes.h"

// Answers false when the port got no screen or the file was not written.
inline bool SavePortDemo(const std::string& pngPath) {
    TSystemColor::InitColors();
    TPort port;
    if (!port.AssociateScreen()) return false;

    auto pen = [](int16_t r, int16_t g, int16_t b, int16_t width, TLineStyle style) {
        TColor c(r, g, b);
        TPen p(&c);
        p.width = width;
        p.style = style;
        return p.Copy();
    };
    auto brush = [](int16_t r, int16_t g, int16_t b, TBrushPattern pattern) {
        TColor c(r, g, b);
        TBrush br(&c);
        br.pattern = pattern;
        return br.Copy();
    };
    std::vector<std::unique_ptr<TShape>> shapes;
    auto add = [&](TShape* s, TPen* p, TBrush* b) {
        std::unique_ptr<TPen> hp(p);
        std::unique_ptr<TBrush> hb(b);
        s->SetPen(hp.get());
        s->SetBrush(hb.get());
        shapes.emplace_back(s);
    };

    add(new TRectangle(0, 0, 640, 480, 1), pen(0, 0, 0, 1, 6), brush(250, 248, 240, 1));
    add(new TRectangle(20, 20, 300, 220, 1), pen(20, 40, 120, 3, 1), brush(180, 200, 240, 1));
    add(new TRoundRect(340, 20, 620, 220, 1), pen(120, 20, 20, 5, 1), brush(250, 210, 180, 1));
    add(new TEllipse(40, 250, 300, 460, 1), pen(0, 100, 0, 2, 1), brush(200, 240, 200, 1));
    add(new TPie(340, 250, 560, 460, 560, 355, 450, 250, 1), pen(80, 0, 80, 2, 1),
        brush(230, 190, 240, 1));
    add(new TEllipticalArc(360, 270, 600, 470, 450, 470, 600, 370, 1), pen(200, 120, 0, 4, 1),
        nullptr);
    for (int16_t i = 0; i < 5; ++i) {
        add(new TLine(40, int16_t(60 + 30 * i), 280, int16_t(60 + 30 * i), 1),
            pen(0, 0, 0, 1, TLineStyle(i + 1)), nullptr);
    }
    add(new TRectangle(120, 320, 220, 390, 1), pen(0, 0, 0, 1, 1), brush(255, 255, 255, 2));
    for (auto& s : shapes)
        s->Draw(&port);

    bool saved = win16test::SavePng(port.hdc, pngPath);
    port.Dissociate();
    return saved;
}
