// Shared by the engine's tests: the sample host with its string table, a
// WIN.INI of the test's own, and a fresh engine that reads it on first use.
#pragma once

#include <doformat.h>
#include <fmttoken.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <objcoll.h>
#include <win16test.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// WIN.INI [intl] lines of the two settings the tests use most.
inline const char* const kUsIntl = "sDate=/\nsTime=:\nsThousand=,\nsDecimal=.\nsCurrency=$\n";
inline const char* const kGermanIntl =
    "sDate=.\nsTime=:\nsThousand=.\nsDecimal=,\nsCurrency=DM\nsShortDate=dd.MM.yyyy\n";

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        Intl(kUsIntl);
    }
    void TearDown() override {
        engine.reset();
        app.reset();
    }

    // Writes WIN.INI [intl] and makes a new engine, which reads it lazily;
    // the keys of `over` come first and so take the place of the others.
    void Intl(const std::string& lines, const std::string& over = "") {
        win16test::WriteFile("WIN.INI", "[intl]\n" + over + lines);
        engine.reset(new TDoFormat);
        ASSERT_NE(engine, nullptr);
    }

    // The value rendered by the format; flags receives the output flags.
    template <class T>
    std::string Render(int16_t type, T value, const char* format, int16_t* flags = nullptr) {
        char out[512];
        std::memset(out, 0x7f, sizeof out);
        engine->FormatData(type, &value, out, format);
        if (flags) engine->GetOutputDetails(flags, nullptr, nullptr);
        return out;
    }
    std::string Double(double x, const char* format, int16_t* flags = nullptr) {
        return Render<double>(FMT_DOUBLE, x, format, flags);
    }
    std::string Long(int32_t x, const char* format, int16_t* flags = nullptr) {
        return Render<int32_t>(FMT_LONG, x, format, flags);
    }
    std::string DateTime(const char* text, const char* format) {
        char out[512];
        engine->FormatData(FMT_DATETIME, text, out, format);
        return out;
    }

    // Types and texts of the current format's tokens.
    std::vector<int> Types() const {
        std::vector<int> v;
        TObjectCollection* c = engine->GetTokens();
        for (int16_t i = 0; i < c->getCount(); ++i)
            v.push_back(static_cast<TFormatToken*>(c->at(i))->GetType());
        return v;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> v;
        TObjectCollection* c = engine->GetTokens();
        for (int16_t i = 0; i < c->getCount(); ++i)
            v.push_back(static_cast<TFormatToken*>(c->at(i))->GetText());
        return v;
    }
    std::vector<int> Positions() const {
        std::vector<int> v;
        TObjectCollection* c = engine->GetTokens();
        for (int16_t i = 0; i < c->getCount(); ++i)
            v.push_back(static_cast<TFormatToken*>(c->at(i))->GetPosition());
        return v;
    }

    std::unique_ptr<THostApp> app;
    std::unique_ptr<TDoFormat> engine;
};
