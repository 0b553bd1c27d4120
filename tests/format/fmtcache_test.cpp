// Formats used in turn: each return to a format gives the tokens, sections
// and renderings a fresh engine gives, whatever was set in between.
#include "fmtfixture.h"

namespace {

// Runs one long-lived engine through changing formats and holds it against engines that have seen
// a single format. Comparison covers the rendered text, the output flags, the blanks, and the
// state behind them: tokens, sections and date mode. The later tests do the same after the
// settings or the tokens have been changed under the engine.
class FormatCacheTest : public EngineTest {
protected:
    // What an engine that never saw another format makes of this one.
    struct Fresh {
        std::vector<int> types;
        std::vector<std::string> texts;
        std::vector<int> positions;
        TFormatInfo sections[3];
        bool dateMode;
    };
    // Types(), Texts() and Positions() read the fixture's engine member, so a new engine is put
    // there for the time of the call and the long-lived one is parked in saved. What is returned
    // is held in vectors, strings and copied sections, since the new engine is deleted before the
    // return.
    Fresh FreshOf(const char* format) {
        std::unique_ptr<TDoFormat> saved(engine.release());
        engine.reset(new TDoFormat);
        engine->SetFormat(format);
        Fresh f = {Types(), Texts(), Positions(), {}, engine->IsDateMode() != 0};
        for (int i = 0; i < 3; ++i)
            f.sections[i] = engine->GetSection(i);
        engine.reset(saved.release());
        return f;
    }
    // FreshOf has put the long-lived engine back by the time it returns, so the reads below are of
    // that one. The format must already be its current one, as the first check demands.
    void ExpectLikeFresh(const char* format) {
        Fresh f = FreshOf(format);
        EXPECT_STREQ(engine->GetCurrentFormat(), format);
        EXPECT_EQ(Types(), f.types) << format;
        EXPECT_EQ(Texts(), f.texts) << format;
        EXPECT_EQ(Positions(), f.positions) << format;
        EXPECT_EQ(engine->IsDateMode() != 0, f.dateMode) << format;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::memcmp(&engine->GetSection(i), &f.sections[i], sizeof(TFormatInfo)), 0)
                << format << " section " << i;
    }
};

TEST_F(FormatCacheTest, FormatsInTurnRenderAsWhenFresh) {
    // More formats than are kept, so that some return after being dropped.
    const char* const formats[] = {
        "#,##0.00", "0.00E+00;(0.00E+00)", "dd/mm/yyyy hh:mm", "h:mm AM/PM",
        "0%",       "0;-0;\"zero\"",       "$#,##0",           "default",
        "",         "mmmm d, yyyy",        "[red]0.0;(0.0)",   "_)0;(0)",
    };
    const double values[] = {1234.567, -0.5, 0, 42};
    const char* const date = "1995-07-04 13:05:03.250000";
    for (int round = 0; round < 3; ++round) {
        // With 12 formats, round 0 steps by 5 and visits all of them (0, 5, 10, 3, ...). Round 1
        // steps by 10 and goes twice round the six even indexes, and round 2 steps by 15, which is
        // 3 modulo 12, and goes four times as often over 0, 3, 6 and 9.
        for (size_t i = 0; i < std::size(formats); ++i) {
            // Walk the list in a different order each round.
            const char* format = formats[(i * (round + 1) * 5) % std::size(formats)];
            for (double v : values) {
                char want[512], got[512];
                int16_t wantFlags = 0, gotFlags = 0;
                char *wantBlanks = nullptr, *gotBlanks = nullptr;
                TDoFormat fresh;
                fresh.FormatData(FMT_DOUBLE, &v, want, format);
                fresh.GetOutputDetails(&wantFlags, &wantBlanks, nullptr);
                engine->FormatData(FMT_DOUBLE, &v, got, format);
                engine->GetOutputDetails(&gotFlags, &gotBlanks, nullptr);
                EXPECT_STREQ(got, want) << format << " " << v;
                EXPECT_EQ(gotFlags, wantFlags) << format << " " << v;
                EXPECT_EQ(std::string(gotBlanks ? gotBlanks : "-"),
                          std::string(wantBlanks ? wantBlanks : "-"))
                    << format;
                // The blanks come back as an array that the caller must delete; a null one is
                // harmless here.
                delete[] wantBlanks;
                delete[] gotBlanks;
            }
            char want[512], got[512];
            TDoFormat fresh;
            fresh.FormatData(FMT_DATETIME, date, want, format);
            engine->FormatData(FMT_DATETIME, date, got, format);
            EXPECT_STREQ(got, want) << format;
            // Checked after the renderings, so a rendering that altered the tokens or sections
            // would show too.
            ExpectLikeFresh(format);
        }
    }
}

TEST_F(FormatCacheTest, ReturningClearsTheFlagsAsANewFormatDoes) {
    // Visits "0" first, so that setting it at the end is a return to a known format.
    Long(5, "0");
    Long(5, "0.00");
    EXPECT_EQ(engine->GetOutputFlags(), FMT_OUT_POSITIVE);
    engine->SetFormat("0.00"); // the same text: nothing changes
    EXPECT_EQ(engine->GetOutputFlags(), FMT_OUT_POSITIVE);
    engine->SetFormat("0");
    EXPECT_EQ(engine->GetOutputFlags(), 0);
}

TEST_F(FormatCacheTest, SettingsReadAgainAreFollowed) {
    engine->SetFormat("#,##0.00 DM");
    engine->SetFormat("dd/mm/yy");
    // Written directly and not through Intl(), which would replace the engine and with it the
    // formats it has already seen.
    win16test::WriteFile("WIN.INI", std::string("[intl]\n") + kGermanIntl);
    engine->InitIntl();
    const double v = 1234.5;
    char want[512];
    TDoFormat fresh;
    fresh.FormatData(FMT_DOUBLE, &v, want, "#,##0.00 DM");
    EXPECT_EQ(Double(v, "#,##0.00 DM"), want);
    // Shows that the German settings took effect; otherwise both engines could agree on the US
    // rendering.
    EXPECT_NE(std::string(want), "1,234.50 DM");
    ExpectLikeFresh("#,##0.00 DM");
}

TEST_F(FormatCacheTest, TokensRedoneByHandAreNotKept) {
    engine->SetFormat("h:mm");
    // Tokenised again without the resolution of minutes.
    engine->PerformLex();
    EXPECT_EQ(Types(), (std::vector<int>{ttHour, ttTimeSep, ttMonth2}));
    // Another format has to come between, because setting the current text again changes nothing.
    engine->SetFormat("0");
    engine->SetFormat("h:mm");
    ExpectLikeFresh("h:mm");
    // Minutes read as a month would give 07 here, not 05.
    EXPECT_EQ(DateTime("1995-07-04 13:05:03.250000", "h:mm"), "13:05");

    // Sections filled again by hand are not kept either.
    engine->SetFormat("0;(0)");
    engine->AnalyzeFormat(); // adds to the sections' counts
    engine->SetFormat("0");
    engine->SetFormat("0;(0)");
    ExpectLikeFresh("0;(0)");
}

} // namespace
