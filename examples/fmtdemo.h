// A table of values rendered by a set of formats under US and German
// international settings, for the sample host's demonstration.  Each
// setting is written to WIN.INI [intl] for the time of its table (a fresh
// engine reads it) and the previous entries are put back afterwards.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "doformat.h"

// Prints, for US and then German settings, a grid of five numbers under seven formats and two
// timestamps under five date formats. The setting's index also picks the entry of each format
// pair, so both must keep US first. The profile entries are replaced before the engine is made and
// restored after it is deleted; leaving the loop body early would keep the user's profile changed.
inline void FormatDemoTable(FILE* out) {
    struct Setting {
        const char* name;
        const char* values[6]; // sDate sTime sThousand sDecimal sCurrency sShortDate
    };
    // Index k ties a key to values[k], saved[k] and had[k], so this order must match the one in
    // Setting.
    static const char* const keys[6] = {"sDate",    "sTime",     "sThousand",
                                        "sDecimal", "sCurrency", "sShortDate"};
    static const Setting settings[2] = {
        {"US", {"/", ":", ",", ".", "$", "M/d/yy"}},
        {"German", {".", ":", ".", ",", "DM", "dd.MM.yyyy"}},
    };
    // Each format as a user of that setting writes it.
    static const char* const numberFormats[][2] = {
        {"", ""},
        {"#,##0.00", "#.##0,00"},
        {"#,##0.00;[red](#,##0.00);\"zero\"", "#.##0,00;[red](#.##0,00);\"null\""},
        {"$#,##0", "#.##0 DM"},
        {"0.00E+00", "0,00E+00"},
        {"0.0%", "0,0%"},
        {"000000", "000000"},
    };
    // With the three-section format, -1234.5 takes the second section and 0 the third.
    static const double values[] = {1234567.891, -1234.5, 0, 0.256, 5000};
    static const char* const dateFormats[][2] = {
        {"", ""},
        {"mm/dd/yyyy", "dd.mm.yyyy"},
        {"dddd, mmmm d, yyyy", "dddd, d. mmmm yyyy"},
        {"h:mm:ss.ss AM/PM", "hh:mm:ss"},
        {"d-mmm-yy hh:mm", "d. mmm yy hh:mm"},
    };
    static const char* const dates[] = {"1995-07-04 21:05:03.250000", "2000-02-29 00:15:00.999999"};

    for (int s = 0; s < 2; ++s) {
        char saved[6][64];
        bool had[6];
        for (int k = 0; k < 6; ++k) {
            // The \x01 default marks an absent entry, which an empty string could not, as an entry
            // may exist with an empty value. The old value must be read before the write below
            // replaces it.
            GetProfileString("intl", keys[k], "\x01", saved[k], sizeof saved[k]);
            had[k] = std::strcmp(saved[k], "\x01") != 0;
            WriteProfileString("intl", keys[k], settings[s].values[k]);
        }
        TDoFormat* engine = new TDoFormat;
        if (engine) {
            std::fprintf(out, "%s settings\n", settings[s].name);
            std::fprintf(out, "  %-36s", "format");
            for (double v : values)
                std::fprintf(out, " %16.3f", v);
            std::fprintf(out, "\n");
            char text[512];
            for (const auto& f : numberFormats) {
                std::string label = f[s][0] ? f[s] : "(default)";
                std::fprintf(out, "  %-36s", label.c_str());
                for (double v : values) {
                    engine->FormatData(FMT_DOUBLE, &v, text, f[s]);
                    // The flags belong to the latest FormatData call, so they are read before the
                    // next value is formatted.
                    int16_t flags = 0;
                    engine->GetOutputDetails(&flags, nullptr, nullptr);
                    std::string cell = text;
                    if (flags & FMT_OUT_RED) cell += " (red)";
                    std::fprintf(out, " %16s", cell.c_str());
                }
                std::fprintf(out, "\n");
            }
            for (const auto& f : dateFormats) {
                std::string label = f[s][0] ? f[s] : "(short date)";
                std::fprintf(out, "  %-36s", label.c_str());
                for (const char* d : dates) {
                    // A timestamp is passed as its text, a number by the address of its double.
                    engine->FormatData(FMT_DATETIME, d, text, f[s]);
                    std::fprintf(out, " %30s", text);
                }
                std::fprintf(out, "\n");
            }
            std::fprintf(out, "\n");
            delete engine;
        }
        // A null value removes the key, so an entry absent before is absent again, not left empty.
        for (int k = 0; k < 6; ++k)
            WriteProfileString("intl", keys[k], had[k] ? saved[k] : nullptr);
    }
}
