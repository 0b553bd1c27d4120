// The sample host's main window as a host program builds it: the MDI frame
// with a ribbon along the top (buttons, a font combo box filled from the
// user-interface utilities' font list, a zoom field), a tool palette down
// the left, a status bar along the bottom (message and gauge, date, time
// and the lock keys), and report documents in MDI children that show the
// pages through a graphics window and its scroller.
#pragma once

#include <windows.h>

#include <gwindow.h>
#include <picture.h>
#include <ribbon.h>
#include <space.h>
#include <statusbar.h>
#include <tbox.h>
#include <tools.h>

#include <fontlist.h>

#include <hostwin.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace demoframe {

enum : WORD { kRibbonId = 100, kPaletteId = 101, kStatusId = 102 };
enum : WPARAM { kMessagePane = 0 };

// What the controls told the host, for the demo's record.
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

inline DWORD FAR PASCAL Notified(HWND, WORD code, DWORD a, DWORD b, DWORD c) {
    if (code == RIBN_HOVER || code == TBN_HOVER) return 0;
    char line[80];
    std::snprintf(line, sizeof line, "code %u (%lu, %lu, %lu)", code, (unsigned long)a,
                  (unsigned long)b, (unsigned long)c);
    Heard().push_back(line);
    return 0;
}

// A 20 x 18 button face with a small pictogram drawn by draw.
template <class Draw> HBITMAP Glyph(Draw draw) {
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 20, 18);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all = {0, 0, 20, 18};
    FillRect(dc, &all, HBRUSH(COLOR_BTNFACE + 1));
    draw(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

class TDemoFrame : public THostWindow {
public:
    explicit TDemoFrame(TModule* AModule) : THostWindow(AModule) {
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = int16_t(GetSystemMetrics(SM_CXSCREEN));
        Attr.H = int16_t(GetSystemMetrics(SM_CYSCREEN));
        Attr.Style |= WS_VISIBLE;
    }
    ~TDemoFrame() override {
        for (HBITMAP b : glyphs_)
            DeleteObject(b);
    }

    void SetupWindow() override {
        THostWindow::SetupWindow();
        HINSTANCE inst = GetModule() ? GetModule()->hInstance : 0;
        font_ = HFONT(GetStockObject(ANSI_VAR_FONT));
        ribbon = CreateWindow(RIBBON_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWindow,
                              HMENU(kRibbonId), inst, nullptr);
        palette = CreateWindow(TOOLBOX_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWindow,
                               HMENU(kPaletteId), inst, nullptr);
        status = CreateWindow("StatusBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWindow,
                              HMENU(kStatusId), inst, nullptr);
        ConfigureRibbon();
        ConfigurePalette();
        ConfigureStatus();
        Layout();
    }

    // The controls take the edges; the MDI client the rest.
    void Layout() {
        if (!HWindow) return;
        RECT r;
        GetClientRect(HWindow, &r);
        const int w = r.right, h = r.bottom;
        if (ribbon) MoveWindow(ribbon, 0, 0, w, ribbonHeight_, TRUE);
        if (status) MoveWindow(status, 0, h - statusHeight_, w, statusHeight_, TRUE);
        const int top = ribbonHeight_, bottom = h - statusHeight_;
        if (palette) MoveWindow(palette, 0, top, paletteWidth_, bottom - top, TRUE);
        if (ClientWnd && ClientWnd->HWindow)
            MoveWindow(ClientWnd->HWindow, paletteWidth_, top, w - paletteWidth_, bottom - top,
                       TRUE);
    }

    void WMSize(TMessage&) { Layout(); }

    void SetMessage(LPCSTR text) {
        if (status) SendMessage(status, STBM_SETTEXT, kMessagePane, LPARAM(text));
    }
    void BeginGauge() {
        if (status) SendMessage(status, STBM_BEGINGAUGE, kMessagePane, 0);
    }
    void SetGauge(int percent, LPCSTR label) {
        StbGauge g = {int16_t(percent), label};
        if (status) SendMessage(status, STBM_SETGAUGE, kMessagePane, LPARAM(&g));
    }
    void EndGauge() {
        if (status) SendMessage(status, STBM_ENDGAUGE, kMessagePane, 0);
    }

    HWND ribbon = 0, palette = 0, status = 0;

private:
    void ConfigureRibbon() {
        // Open, Save and Print; "Font:" and the font combo; "Zoom:" and its
        // field.
        ribGroups_ = {
            {{0, 0, 0, 0}, RIBK_PUSH, RIBL_BUTTON, 3},
            {{0, 0, 0, 0}, RIBK_LABEL, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 5},
            {{0, 0, 0, 0}, RIBK_COMBO, CBS_DROPDOWN | WS_VSCROLL, 18},
            {{0, 0, 0, 0}, RIBK_LABEL, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 6},
            {{0, 0, 0, 0}, RIBK_EDIT, ES_AUTOHSCROLL, 5},
        };
        ribConfig_ = {1, 0, font_, Notified, WORD(ribGroups_.size()), ribGroups_.data()};
        RECT size = {0, 0, 0, 0};
        RibCalcAllGroupAreaRect(&ribConfig_, 8, 4, 24, 22, &size);
        ribbonHeight_ = int(size.bottom - size.top) + 2;
        if (ribbonHeight_ < 30) ribbonHeight_ = 30;
        SendMessage(ribbon, RIBM_SETCONFIG, 0, LPARAM(&ribConfig_));
        SendMessage(ribbon, RIBM_SETLABELTEXT, 1, LPARAM("Font:"));
        SendMessage(ribbon, RIBM_SETLABELTEXT, 3, LPARAM("Zoom:"));

        auto open = Glyph([](HDC dc) {
            Rectangle(dc, 3, 5, 17, 15);
            Rectangle(dc, 3, 3, 9, 6);
        });
        auto save = Glyph([](HDC dc) {
            Rectangle(dc, 3, 2, 17, 16);
            Rectangle(dc, 6, 2, 14, 7);
        });
        auto print = Glyph([](HDC dc) {
            Rectangle(dc, 6, 2, 14, 7);
            Rectangle(dc, 2, 7, 18, 13);
            Rectangle(dc, 6, 11, 14, 16);
        });
        glyphs_ = {open, save, print};
        for (WORD i = 0; i < 3; ++i) {
            HBITMAP three[3] = {glyphs_[i], 0, 0};
            SendMessage(ribbon, RIBM_SETBITMAPS, RIBITEM(0, i), LPARAM(three));
        }

        DWORD combo = 0, zoom = 0;
        SendMessage(ribbon, RIBM_GETFIELDWINDOW, 2, LPARAM(&combo));
        SendMessage(ribbon, RIBM_GETFIELDWINDOW, 4, LPARAM(&zoom));
        fontCombo = HWND(combo);
        zoomField = HWND(zoom);
        if (fontCombo) {
            ENUMALLFACES(fontCombo);
            LRESULT at = SendMessage(fontCombo, CB_FINDSTRING, WPARAM(-1), LPARAM("DejaVu Sans"));
            SendMessage(fontCombo, CB_SETCURSEL, WPARAM(at >= 0 ? at : 0), 0);
        }
    }

    void ConfigurePalette() {
        // The drawing tools, one text item each, chosen one at a time.
        tbGroups_ = {{{4, 4, 0, 0}, TBB_RADIO, TBL_TEXT, 5, 1}};
        tbConfig_ = {1, 0, Notified, WORD(tbGroups_.size()), tbGroups_.data()};
        TbCalcGroupAreaRect(&tbConfig_, &tbGroups_[0], 48, 20);
        RECT& rc = tbGroups_[0].rc;
        OffsetRect(&rc, 4, 4);
        paletteWidth_ = int(rc.right) + 4;
        SendMessage(palette, TBM_SETCONFIG, 0, LPARAM(&tbConfig_));
        const char* tools[] = {"Select", "Text", "Line", "Box", "Object"};
        for (WORD i = 0; i < 5; ++i)
            SendMessage(palette, TBM_SETITEMTEXT, TBITEM(0, i), LPARAM(tools[i]));
        SendMessage(palette, TBM_SETRADIO, 0, 0);
    }

    void ConfigureStatus() {
        const UINT left = DT_LEFT | DT_SINGLELINE | DT_VCENTER;
        const UINT centre = DT_CENTER | DT_SINGLELINE | DT_VCENTER;
        panes_ = {
            {STBP_VISIBLE | STBP_SUNKEN, RGB(0, 0, 160), 30, left},
            {STBP_VISIBLE | STBP_SUNKEN | STBP_DATE, 0, 11, centre},
            {STBP_VISIBLE | STBP_SUNKEN | STBP_TIME, 0, 12, centre},
            {STBP_VISIBLE | STBP_SUNKEN | STBP_NUMLOCK, 0, 5, centre},
            {STBP_VISIBLE | STBP_SUNKEN | STBP_CAPSLOCK, 0, 5, centre},
            {STBP_VISIBLE | STBP_SUNKEN | STBP_SCROLLLOCK, 0, 6, centre},
        };
        StbConfig c = {font_, 1, 0, 2, 2, 2, int16_t(panes_.size()), panes_.data()};
        WORD height = 0;
        StbCalcClientHeight(&c, &height);
        statusHeight_ = height ? height : 24;
        SendMessage(status, STBM_SETCONFIG, 0, LPARAM(&c));
        SetMessage("Ready");
    }

    HFONT font_ = 0;
    std::vector<RibGroup> ribGroups_;
    RibConfig ribConfig_{};
    std::vector<TbGroup> tbGroups_;
    TbConfig tbConfig_{};
    std::vector<StbPane> panes_;
    std::vector<HBITMAP> glyphs_;
    int ribbonHeight_ = 30, statusHeight_ = 24, paletteWidth_ = 56;

public:
    HWND fontCombo = 0, zoomField = 0;

    DECLARE_RESPONSE_TABLE(TDemoFrame);
};

DEFINE_RESPONSE_TABLE(TDemoFrame, THostWindow)
RESPONSE(WM_SIZE, WMSize)
END_RESPONSE_TABLE;

// Moves the MDI child so that its client area covers the rectangle `to` of
// the MDI client, its frame and caption outside (the stand-in draws no
// frames, so they would show what was there before).
inline void PlaceClient(HWND child, const RECT& to) {
    RECT outer, inner;
    GetWindowRect(child, &outer);
    GetClientRect(child, &inner);
    POINT origin = {0, 0};
    ClientToScreen(child, &origin);
    const int left = origin.x - outer.left, top = origin.y - outer.top;
    const int extraW = (outer.right - outer.left) - inner.right;
    const int extraH = (outer.bottom - outer.top) - inner.bottom;
    MoveWindow(child, to.left - left, to.top - top, to.right - to.left + extraW,
               to.bottom - to.top + extraH, TRUE);
}

// The child's client area over the whole MDI client, as a maximised
// document window is.
inline void FillClient(HWND client, HWND child) {
    RECT area;
    GetClientRect(client, &area);
    PlaceClient(child, area);
}

// Two children side by side, their client areas sharing the MDI client.
inline void SideBySide(HWND client, HWND left, HWND right) {
    RECT area;
    GetClientRect(client, &area);
    const int16_t middle = int16_t(area.right / 2);
    PlaceClient(left, RECT{0, 0, int16_t(middle - 2), area.bottom});
    PlaceClient(right, RECT{int16_t(middle + 2), 0, area.right, area.bottom});
}

// A report document: its pages, one under the other on a grey desk, in a
// graphics window that scrolls through them; what the host draws over the
// picture (its OLE objects) comes from overlay.
class TReportWindow : public TGWindow {
public:
    TReportWindow(TWindowsObject* frame, LPCSTR title, TPicture* pages, int16_t width,
                  int32_t height, int16_t zoom)
        : TGWindow(frame, title) {
        Attr.Style |= WS_VSCROLL | WS_HSCROLL | WS_VISIBLE;
        TGraphSpace space(uInches, 100);
        space.SetZoomLevel(zoom, zoom);
        space.Recalculate();
        SetSpace(&space);
        SetPicture(pages);
        delete pages;
        TColor desk(128, 128, 128);
        TBrush brush(&desk);
        SetBrush(&brush);
        Scroller = new TGScroller(this, 10, 10, width / 10, height / 10);
    }

    void GPaint(TPort* port, TMathRect* update) override {
        TGWindow::GPaint(port, update);
        if (overlay) overlay(port);
    }

    std::function<void(TPort*)> overlay;
};

} // namespace demoframe
