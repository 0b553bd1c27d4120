// Small drawing surfaces for the GDI tests.
#pragma once

#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// A memory context holding a white colour bitmap of w x h pixels.
struct Canvas {
    HDC dc = 0;
    HBITMAP bitmap = 0, old = 0;
    // The bitmap is made from the screen's context and not from dc, because a new memory context
    // holds a monochrome bitmap and one compatible with it would have no colours. The screen
    // context is needed for these two calls only.
    Canvas(int w, int h) {
        HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        old = SelectObject(dc, bitmap);
        // A new bitmap has no defined contents, so it is painted white. Clearing the journal
        // afterwards keeps that painting out of what a test sees.
        PatBlt(dc, 0, 0, w, h, WHITENESS);
        win16test::ClearJournal(dc);
    }
    ~Canvas() {
        // The bitmap must be out of the context before it can be deleted, so the first one goes
        // back in.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    std::vector<std::string> Rows(int x, int y, int w, int h, COLORREF ink = 0) const {
        return win16test::PixelRows(dc, x, y, w, h, RGB(255, 255, 255), ink);
    }
    COLORREF At(int x, int y) const { return win16test::Pixel(dc, x, y); }
    int Count(COLORREF c, int w, int h) const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += At(x, y) == c;
        return n;
    }
};

using Rows = std::vector<std::string>;

// Runs Debian's own Python (with PIL) on a script; answers its output.
inline std::string Python(const std::string& script) {
    std::string path = win16test::WindowsDir() + "/check.py";
    win16test::WriteFile(path, script);
    // Error output is joined to the normal output, so a failing script shows its message in the
    // comparison.
    std::string cmd = "/usr/bin/python3 " + path + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    // Line ends at the end are dropped, so callers that compare whole lines add the last newline
    // themselves. If the command cannot be started, the result is empty.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
