// FormatData over many values of every type and many formats, compared
// output by output (flags included) with the renderings recorded in
// render.golden.gz.  KJ_WRITE_GOLDEN=1 records them afresh instead.
#include "fmtfixture.h"
#include "valuegen.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Table order is part of the recording: outputs are matched by position, so inserting, removing or
// moving an entry shifts all that follows and calls for a new recording. The same goes for the
// other tables.
const char* const kNumberFormats[] = {
    "#,##0.00",
    "0",
    "0.00",
    "#,##0",
    "0.0",
    "#.##",
    "0.###",
    "000",
    "???",
    "###",
    "#,###",
    "?.??",
    "#.#",
    "0,000",
    "0%",
    "0.0%",
    "%",
    "\"x\"%",
    "##,##0.00%",
    "0.00%;(0.00%)",
    "0.00E+00",
    "0.00e-00",
    "##0.0E+0",
    "0E+0",
    "00E+00",
    "E+0",
    "0.000E-0",
    "#,##0.00E+00",
    "0.0E+00;(0.0E-00)",
    "#E+#",
    ".E+0",
    "0.E+0",
    "###.###E+000",
    "0.0000000000000000E+0",
    "0.00000000000000000000E+0",
    "#,##0.00;(#,##0.00)",
    "0.00;[red]-0.00",
    "0;-0;\"zero\"",
    "0.00;(0.00);\"-\"",
    "[red]#,##0.00;[red](#,##0.00);[red]\"nil\"",
    "\"a\";\"b\"",
    "\"pos\";\"neg\";\"zero\"",
    "0.0;0.0;0.0;0.0",
    "0;;0",
    ";0",
    "0;",
    "[red]0",
    "$#,##0.00",
    "$0.00;($0.00)",
    "#,##0.00 \"kg\"",
    "\"Total: \"#,##0",
    ".00",
    "0.0#\\%",
    "(000)",
    "0.0.0",
    "+0.00",
    "- 0",
    "0:00",
    "0/0",
    "0 \\x",
    "0.00_)",
    "_)0;(0)",
    "0;0;_(_$0_-",
    "0.0000000000",
    "#,##0.0000000000000000000",
    "0.00000000000000000000000",
    "0.000000000000000000000000000000000000000000000000000000000000",
    "00000000000000000000000000",
    "#,##0.00\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"",
    "default",
    "(default)",
    "\"n=\"default;\"neg \"default",
    "\\#default",
    "",
    "0.00 dd",
};

// Rendered under the German settings, where the dot separates thousands and the comma is the
// decimal sign. "#.##0,00" is thus the counterpart of "#,##0.00" above.
const char* const kGermanFormats[] = {
    "#.##0,00", "0,00 DM", "0,0%", "#.##0 DM;-#.##0 DM", "0,00E+00", "0.0,0", "", "default",
};

// Number formats, an empty one and "default" are mixed in, so dates are also rendered by formats
// with no date parts.
const char* const kDateFormats[] = {
    "dd/mm/yyyy",
    "d-mmm-yy",
    "dddd",
    "ddd, d mmmm yyyy",
    "m/d/yy",
    "hh:mm:ss.ss",
    "h:m:s.s",
    "h:mm:ss.ssssss",
    "h:mm AM/PM",
    "a/p",
    "\"on \"dddd\\, mmm d",
    "yyyy-mm-dd\"T\"hh:mm",
    "h:mm am/pm",
    "hh:mm A/P",
    "hh:mm",
    "yy/yyyy",
    "dddd dd mmm",
    "mmmm mm",
    "dd/mm/yyyy hh:mm:ss",
    "dddd, d mmmm yyyy h:mm AM/PM",
    "default",
    "\"Date: \"default",
    "default hh:mm",
    "mm:ss",
    "h",
    "ss.sss",
    "[red]dd",
    "0.00",
    "",
    "mmmmm",
    "yyy",
    "d/m/yy h",
    "dd.mm.yyyy, (hh) + s",
};

// Well-formed texts stand beside impossible dates, wrong lengths, signs, missing digits and
// trailing characters. RenderDates picks the type code from the index modulo 3, so a text's place
// here also decides the type it is rendered as.
const char* const kDateTexts[] = {
    "1995-07-04 09:05:03.250000",
    "1995-07-04 00:15:00.000000",
    "1995-07-04 12:00:00.000000",
    "1995-07-04 23:59:59.999999",
    "1995-07-04 13:30:00.000000",
    "1995-02-30 00:00:00.000000",
    "1995-13-01 00:00:00.000000",
    "0005-01-02 00:00:00.000000",
    "not a date",
    "1995-07-04",
    "",
    " 1995-07-04 09:05:03.250000",
    "1995-7-4 9:5:3.25",
    "+1995-07-04 09:05:03.250000",
    "19950-07-04 09:05:03.250000",
    "1995-07-04 09:05:03.2500001",
    "1995-07-04T09:05:03.250000",
    "1995-07-04 09:05:03.",
    "9999-99-99 99:99:99.999999",
    "1995-07-04  09:05:03.250000",
    "1995-07-04 09:05:03.250000xyz",
    "1600-01-01 00:00:00.000000",
    "3999-12-31 23:59:59.000001",
    "1995-07-04 09:05:03.0000",
    "1995-07-04 09:05:03.-25000",
    "1995-07-04 09:05:03.99999x",
};

// Keeps each output on one line of printable ASCII, as the line-by-line comparison needs: a
// newline becomes \x0A. Backslashes are doubled so that an escape can't be confused with the same
// characters in the output. Bytes are read as unsigned, or those from 0x80 up would be negative
// where char is signed and fail the range test.
std::string Escape(const char* s) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        if (*p == '\\') {
            out += "\\\\";
        } else if (*p < 0x20 || *p >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", *p);
            out += buf;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out;
}

// Gathers all renderings in memory as text lines, in a fixed order, for the test to write out or
// compare with the recording. Both render methods append to the same list and use whatever engine
// and settings the fixture holds at the time, so the order of calls in the test is part of the
// recorded result.
class GoldenTest : public EngineTest {
protected:
    // Renders every value by every format; each output is one line of the
    // recording, each format a header line.
    void RenderAll(const char* const* formats, size_t nFormats, size_t perType) {
        // The seed is fixed so that runs produce the same values. The generators below share this
        // source, so changing a count or the order of these calls alters the values drawn after
        // it.
        valuegen::Source g(20270103);
        const auto doubles = valuegen::Doubles(g, perType * 3);
        const auto floats = valuegen::Floats(g, perType / 2);
        const auto longs = valuegen::Longs(g, perType);
        const auto ints = valuegen::Integers(g, perType / 2);
        const auto decimals = valuegen::Decimals(g, perType);
        std::vector<std::string> dates(std::begin(kDateTexts), std::end(kDateTexts));
        // Tops up the hand-written texts with generated ones; a target at or below their number
        // adds none. The years run from 1600 to 3999 and the days to 31 whatever the month, so
        // dates such as 30 February can occur.
        while (dates.size() < perType / 2) {
            char t[40];
            std::snprintf(
                t, sizeof t, "%04u-%02u-%02u %02u:%02u:%02u.%06u",
                static_cast<unsigned>(1600 + g.Below(2400)), static_cast<unsigned>(1 + g.Below(12)),
                static_cast<unsigned>(1 + g.Below(31)), static_cast<unsigned>(g.Below(24)),
                static_cast<unsigned>(g.Below(60)), static_cast<unsigned>(g.Below(60)),
                static_cast<unsigned>(g.Below(1000000)));
            dates.push_back(t);
        }
        for (size_t f = 0; f < nFormats; ++f) {
            const char* format = formats[f];
            lines.push_back("# " + Escape(format));
            // Each type starts by setting the format; the values after it keep it.
            auto one = [&](int16_t type, const void* value, const char* fmt) {
                char out[512];
                // Fills the buffer with a byte that Escape shows as \x7F, so anything the engine
                // leaves unwritten before the terminator is visible and doesn't vary with old
                // stack contents.
                std::memset(out, 0x7f, sizeof out);
                engine->FormatData(type, value, out, fmt);
                // A starting value that would show up in the recording if the call left the flags
                // alone.
                int16_t flags = -1;
                engine->GetOutputDetails(&flags, nullptr, nullptr);
                lines.push_back(std::to_string(flags) + " " + Escape(out));
            };
            // A null format keeps the current one, so the first value sets it and the others reuse
            // it.
            for (size_t i = 0; i < doubles.size(); ++i)
                one(FMT_DOUBLE, &doubles[i], i ? nullptr : format);
            for (size_t i = 0; i < floats.size(); ++i)
                one(FMT_FLOAT, &floats[i], format);
            // Alternates between setting the same format again and keeping it by null; both ways
            // must render alike within the sequence.
            for (size_t i = 0; i < longs.size(); ++i)
                one(FMT_LONG, &longs[i], i % 2 ? nullptr : format);
            for (size_t i = 0; i < ints.size(); ++i)
                one(FMT_INTEGER, &ints[i], format);
            for (const auto& d : decimals) {
                // The descriptor takes a non-const pointer, hence the cast. It points into d.bytes
                // without copying them, which is enough because d outlives the call.
                TDecimalData dec = {const_cast<BYTE*>(d.bytes.data()), d.precision, d.scale};
                one(FMT_DECIMAL, &dec, format);
            }
            for (size_t i = 0; i < dates.size(); i += 3)
                one(static_cast<int16_t>(FMT_DATETIME + i % 3), dates[i].c_str(), format);
        }
    }

    // Unlike the dates in RenderAll, the generated ones step just outside the valid ranges: months
    // 0 to 13, days 0 to 32, hours to 24, minutes and seconds to 60. This exercises the handling
    // of bad fields as well as good ones.
    void RenderDates(size_t count) {
        valuegen::Source g(19950704);
        std::vector<std::string> dates(std::begin(kDateTexts), std::end(kDateTexts));
        while (dates.size() < count) {
            char t[40];
            std::snprintf(t, sizeof t, "%04u-%02u-%02u %02u:%02u:%02u.%06u",
                          static_cast<unsigned>(g.Below(4000)), static_cast<unsigned>(g.Below(14)),
                          static_cast<unsigned>(g.Below(33)), static_cast<unsigned>(g.Below(25)),
                          static_cast<unsigned>(g.Below(61)), static_cast<unsigned>(g.Below(61)),
                          static_cast<unsigned>(g.Below(1000000)));
            dates.push_back(t);
        }
        for (const char* format : kDateFormats) {
            lines.push_back("# " + Escape(format));
            for (size_t i = 0; i < dates.size(); ++i) {
                char out[512];
                // Cycles through three consecutive type codes starting at FMT_DATETIME: text 0
                // gets the first, text 1 the second, text 3 the first again.
                engine->FormatData(static_cast<int16_t>(FMT_DATETIME + i % 3), dates[i].c_str(),
                                   out, format);
                int16_t flags = -1;
                engine->GetOutputDetails(&flags, nullptr, nullptr);
                lines.push_back(std::to_string(flags) + " " + Escape(out));
            }
        }
    }

    // Without KJ_SOURCE_DIR the path is relative to the current directory, so the test must then
    // run from the source root.
    static std::string GoldenPath() {
        const char* root = std::getenv("KJ_SOURCE_DIR");
        return std::string(root ? root : ".") + "/tests/format/render.golden.gz";
    }

    std::vector<std::string> lines;
};

TEST_F(GoldenTest, RenderingsStayAsRecorded) {
    RenderAll(kNumberFormats, std::size(kNumberFormats), 250);
    RenderDates(300);
    // Replaces both WIN.INI and the engine, so everything rendered before this uses the US
    // settings and everything after it the German ones.
    Intl(kGermanIntl);
    RenderAll(kGermanFormats, std::size(kGermanFormats), 300);
    RenderDates(60);
    // Stands before the recording branch, so a sweep that has shrunk badly can't be written out as
    // the new reference.
    ASSERT_GT(lines.size(), 100000u);

    const std::string path = GoldenPath();
    if (std::getenv("KJ_WRITE_GOLDEN")) {
        gzFile f = gzopen(path.c_str(), "wb9");
        ASSERT_NE(f, nullptr) << path;
        for (const auto& l : lines)
            gzprintf(f, "%s\n", l.c_str());
        gzclose(f);
        return;
    }
    gzFile f = gzopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::string header = "?";
    size_t mismatches = 0, n = 0;
    // An output has at most 511 characters and Escape turns each into at most four, about 2 KB in
    // all. The buffer thus takes a whole line, and n counts lines and not pieces of them.
    std::vector<char> buf(1 << 16);
    for (; gzgets(f, buf.data(), static_cast<int>(buf.size())); ++n) {
        std::string want(buf.data());
        if (!want.empty() && want.back() == '\n') want.pop_back();
        if (n >= lines.size()) break;
        // Remembers the format for the failure message. Output lines begin with the flags as a
        // number, so "# " can only start a header.
        if (want.rfind("# ", 0) == 0) header = want;
        // The count rises for every differing line, but only the first 20 are printed, which keeps
        // a broad change from flooding the log.
        if (lines[n] != want && ++mismatches <= 20)
            ADD_FAILURE() << "line " << n + 1 << " format " << header << "\n  recorded: " << want
                          << "\n  now:      " << lines[n];
    }
    gzclose(f);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(n, lines.size());
}

} // namespace
