// Shared by the window class library's tests: an application object on the
// test program's module, which holds the test dialogs, and a window class
// whose objects record what reached them.
#pragma once

#include <applicat.h>
#include <gtest/gtest.h>
#include <win16test.h>
#include <window.h>

#include <memory>
#include <string>
#include <vector>

#include "casement_ids.h"

// Records the errors the library reports instead of printing them.
struct TTestApp : TApplication {
    TTestApp() : TApplication("TEST", GetModuleHandle(nullptr), 0, "", SW_SHOW) {}
    void Error(int16_t code) override { errors.push_back(code); }
    std::vector<int16_t> errors;
};

class CasementTest : public testing::Test {
protected:
    void SetUp() override { app = std::make_unique<TTestApp>(); }
    void TearDown() override { app.reset(); }

    std::unique_ptr<TTestApp> app;
};

// A window that logs its set-up, its responses and its end.
class TRecorder : public TWindow {
public:
    explicit TRecorder(std::vector<std::string>* ALog, TWindowsObject* AParent = nullptr)
        : TWindow(AParent, "Recorder"), log(ALog) {}
    ~TRecorder() override { log->push_back("deleted"); }

    void SetupWindow() override {
        log->push_back("setup");
        TWindow::SetupWindow();
    }
    BOOL CanClose() override { return mayClose; }
    void DefCommandProc(TMessage& Msg) override {
        log->push_back("default command " + std::to_string(Msg.WParam));
        TWindow::DefCommandProc(Msg);
    }

    void WMUser(TMessage& Msg) {
        log->push_back("user " + std::to_string(Msg.WParam));
        Msg.Result = 42;
    }
    void WMDestroy(TMessage& Msg) {
        log->push_back("destroy");
        TWindowsObject::WMDestroy(Msg);
    }
    void WMNCDestroy(TMessage& Msg) {
        log->push_back("ncdestroy");
        TWindowsObject::WMNCDestroy(Msg);
    }
    void CMOpen(TMessage&) { log->push_back("open"); }
    void ChildFive(TMessage& Msg) {
        log->push_back("child 5 code " + std::to_string(Msg.LParamHi()));
    }

    std::vector<std::string>* log;
    BOOL mayClose = TRUE;

    DECLARE_RESPONSE_TABLE(TRecorder);
};

inline constexpr UINT CM_OPEN = 101;
