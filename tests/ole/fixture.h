// A frame window, the application object and a document over a fresh
// compound file, as a host sets them up.
#pragma once

#include <gtest/gtest.h>
#include <win16test.h>

#include <memory>
#include <string>
#include <vector>

#include "fakeserver.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "oleobj.h"

namespace oletest {

// Messages the test windows received: "msg wParam".
inline std::vector<std::string>& Received() {
    // An inline function's static is one object for the whole program, so the window procedure and
    // the tests share this list; SetUp empties it between tests.
    static std::vector<std::string> v;
    return v;
}

inline LRESULT FAR PASCAL RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Both scroll messages still go on to DefWindowProc, so noting them does not change what the
    // window does.
    if (msg == WM_VSCROLL || msg == WM_HSCROLL)
        Received().push_back((msg == WM_VSCROLL ? "WM_VSCROLL " : "WM_HSCROLL ") +
                             std::to_string(wParam));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

const CLSID kContainerClass = {0x0BADF00D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// A white memory bitmap of w x h pixels to draw objects on, and the rows
// of it in red ('#') and white ('.').
struct Paper {
    HDC dc = 0;
    HBITMAP bitmap = 0, old = 0;
    Paper(int w, int h) {
        dc = CreateCompatibleDC(0);
        HDC screen = GetDC(0);
        // Made to match the screen, not dc: a new memory DC holds a monochrome bitmap, and one
        // compatible with it could not keep red apart from other colours.
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(0, screen);
        old = static_cast<HBITMAP>(SelectObject(dc, bitmap));
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Paper() {
        // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    std::vector<std::string> Rows(int x, int y, int w, int h) const {
        return win16test::PixelRows(dc, x, y, w, h, RGB(255, 255, 255), RGB(255, 0, 0));
    }
};

class OleTest : public testing::Test {
protected:
    void SetUp() override {
        Received().clear();
        g_atomHiddenClass = 0; // the window classes went with the reset
        WNDCLASS wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "OleTestWindow";
        RegisterClass(&wc);
        frame = CreateWindow("OleTestWindow", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                             480, 0, 0, 0, nullptr);
        // maxRunning is read here, so a derived fixture that needs another limit has to set it
        // before calling this SetUp.
        app = std::make_unique<OleClientApp>(HINSTANCE(0), kContainerClass, frame, maxRunning,
                                             "Tabulon");
        docWnd = CreateWindow("OleTestWindow", "Doc", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame,
                              0, 0, nullptr);
    }
    void TearDown() override {
        // Reverse order of creation: the objects were built on the documents and the documents on
        // the application.
        objects.clear();
        docs.clear();
        app.reset();
    }
    OleClientDoc* NewDoc(HFILE hf = 0, const char* name = "REPORT.TAB") {
        OLEDOCINFO info = {app.get(), name, docWnd, FALSE, 10000, 10000, &notify};
        // The document is handed out as a plain pointer and stays owned by docs until TearDown.
        docs.push_back(std::make_unique<OleClientDoc>(&info, hf, name));
        return docs.back().get();
    }
    OleClientObj* NewObj(OleClientDoc* doc, FakeServer* server = nullptr, POINT pos = {0, 0}) {
        OLEOBJINFO info = {doc, &pos};
        objects.push_back(std::make_unique<OleClientObj>(&info));
        OleClientObj* obj = objects.back().get();
        if (server) {
            // Counts the pointer stored in m_pOleObject; the FakeServer's memory still belongs to
            // servers.
            server->AddRef();
            obj->m_pOleObject = server;
        }
        return obj;
    }

    FakeServer* NewServer() {
        servers.push_back(std::make_unique<FakeServer>());
        return servers.back().get();
    }

    // Declared before app, docs and objects and so destroyed after them, which lets each
    // FakeServer outlive the objects that point to it.
    std::vector<std::unique_ptr<FakeServer>> servers;
    UINT maxRunning = 10;
    HWND frame = 0, docWnd = 0;
    OleClientNotify notify;
    std::unique_ptr<OleClientApp> app;
    std::vector<std::unique_ptr<OleClientDoc>> docs;
    std::vector<std::unique_ptr<OleClientObj>> objects;
};

} // namespace oletest
