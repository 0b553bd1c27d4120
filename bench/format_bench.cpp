// FormatData for doubles, integers, packed decimals and dates, with one
// format repeated and with two formats in turn (columns that differ),
// beside snprintf with a grouping pass and sscanf with strftime doing the
// same job.
#include <benchmark/benchmark.h>

#include <doformat.h>
#include <hostapp.h>
#include <win16test.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// Each benchmark registers itself at start-up and calls its formatter or baseline once per pass,
// writing into a local buffer that DoNotOptimize keeps alive. Those that go through FormatData
// share one engine, built on the first call here and kept for the rest of the process; they fetch
// it before their timed loop, so the set-up is not measured. That set-up runs in order: Reset, the
// host application, the separators in WIN.INI, and only then the formatter. The snprintf and
// strftime baselines and Double2Decimal never touch the engine.
TDoFormat& Engine() {
    static TDoFormat* engine = [] {
        win16test::Reset();
        static THostApp app("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        win16test::WriteFile("WIN.INI", "[intl]\nsThousand=,\nsDecimal=.\n");
        TDoFormat* e = new TDoFormat;
        e->SetFormat("0");
        return e;
    }();
    return *engine;
}

// The mix covers fractions, whole numbers, both signs and zero. Loops index it modulo kCount,
// which follows the list's length.
const double kValues[] = {1234567.891, -0.5, 42, 98765.4321, 0, -1e6};
const int kCount = sizeof kValues / sizeof kValues[0];

// The baseline groups the thousands by hand, as printf has no such flag in
// the "C" locale.
void GroupedFixed(char* out, size_t size, double x) {
    char digits[64];
    // The sign is taken off first, so that intLen counts digits alone and the grouping below
    // cannot place a comma after a minus.
    std::snprintf(digits, sizeof digits, "%.2f", x < 0 ? -x : x);
    const char* point = std::strchr(digits, '.');
    size_t intLen = static_cast<size_t>(point - digits);
    size_t k = 0;
    if (x < 0 && k < size) out[k++] = '-';
    for (size_t i = 0; i < intLen && k + 1 < size; ++i) {
        // A comma goes in wherever a multiple of three digits remains. 1234567.891 gives
        // "1234567.89" with intLen 7, so commas fall at i = 1 (6 left) and i = 4 (3 left):
        // 1,234,567.89. The i > 0 test keeps one from leading a number such as 123456.
        if (i > 0 && (intLen - i) % 3 == 0) out[k++] = ',';
        out[k++] = digits[i];
    }
    for (const char* p = point; *p && k + 1 < size; ++p)
        out[k++] = *p;
    out[k] = '\0';
}

void BM_FormatDataDouble(benchmark::State& state) {
    TDoFormat& e = Engine();
    char out[512];
    int i = 0;
    for (auto _ : state) {
        double x = kValues[i++ % kCount];
        e.FormatData(FMT_DOUBLE, &x, out, "#,##0.00");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataDouble);

void BM_FormatDataDoubleAlternating(benchmark::State& state) {
    TDoFormat& e = Engine();
    const char* formats[] = {"#,##0.00", "0.00E+00;(0.00E+00)"};
    char out[512];
    int i = 0;
    for (auto _ : state) {
        double x = kValues[i % kCount];
        // One counter picks both value and format, and kCount is even, so the pairing is fixed:
        // 1234567.891, 42 and 0 meet the first format, -0.5, 98765.4321 and -1e6 the second. An
        // odd number of values would make each value meet both formats.
        e.FormatData(FMT_DOUBLE, &x, out, formats[i++ & 1]);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataDoubleAlternating);

void BM_SnprintfDouble(benchmark::State& state) {
    char out[512];
    int i = 0;
    for (auto _ : state) {
        GroupedFixed(out, sizeof out, kValues[i++ % kCount]);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SnprintfDouble);

void BM_FormatDataLong(benchmark::State& state) {
    TDoFormat& e = Engine();
    char out[512];
    int32_t x = 0;
    for (auto _ : state) {
        // Stepping before the call makes 7919 the first value formatted and gives each pass a
        // different number from the last.
        x += 7919;
        e.FormatData(FMT_LONG, &x, out, "#,##0");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataLong);

void BM_FormatDataLongAlternating(benchmark::State& state) {
    TDoFormat& e = Engine();
    const char* formats[] = {"#,##0", "000000;(000000)"};
    char out[512];
    int32_t x = 0;
    int i = 0;
    for (auto _ : state) {
        x += 7919;
        e.FormatData(FMT_LONG, &x, out, formats[i++ & 1]);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataLongAlternating);

// The grouped baseline: snprintf's digits, then the thousands put in.
void GroupedLong(char* out, size_t size, int32_t x) {
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", x);
    const char* d = digits;
    size_t k = 0;
    // Both halves of the comma expression belong to the if: the minus is copied and skipped, and n
    // drops to the digits alone. For -7919, n goes from 5 to 4 and the comma falls at i = 1,
    // giving -7,919.
    if (*d == '-') out[k++] = *d++, --n;
    for (int i = 0; i < n && k + 1 < size; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out[k++] = ',';
        out[k++] = d[i];
    }
    out[k] = '\0';
}

void BM_SnprintfLong(benchmark::State& state) {
    char out[512];
    int32_t x = 0;
    for (auto _ : state) {
        x += 7919;
        GroupedLong(out, sizeof out, x);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SnprintfLong);

void BM_FormatDataDecimal(benchmark::State& state) {
    TDoFormat& e = Engine();
    // Ten digits and a sign at half a byte each need 5.5 bytes, hence six.
    BYTE digits[6];
    TDoFormat::Double2Decimal(1234567.89, digits, 10, 2);
    // The descriptor points at digits, so the array must outlive it. Packing is done once, outside
    // the loop, leaving only the formatting to be timed.
    TDecimalData dec = {digits, 10, 2};
    char out[512];
    for (auto _ : state) {
        e.FormatData(FMT_DECIMAL, &dec, out, "#,##0.00");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataDecimal);

void BM_FormatDataDecimalAlternating(benchmark::State& state) {
    TDoFormat& e = Engine();
    const char* formats[] = {"#,##0.00", "0.0000;-0.0000;\"-\""};
    BYTE digits[6];
    TDoFormat::Double2Decimal(1234567.89, digits, 10, 2);
    TDecimalData dec = {digits, 10, 2};
    char out[512];
    int i = 0;
    for (auto _ : state) {
        e.FormatData(FMT_DECIMAL, &dec, out, formats[i++ & 1]);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataDecimalAlternating);

void BM_SnprintfDecimal(benchmark::State& state) {
    BYTE digits[6];
    TDoFormat::Double2Decimal(1234567.89, digits, 10, 2);
    char out[512];
    for (auto _ : state) {
        long double x = 0;
        // Unpacking sits inside the loop because printf cannot read packed digits, so the baseline
        // has to pay for it on every pass.
        TDoFormat::Decimal2lDouble(digits, &x, 10, 2);
        GroupedFixed(out, sizeof out, static_cast<double>(x));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SnprintfDecimal);

void BM_Double2Decimal(benchmark::State& state) {
    // Precision 18 takes ten bytes by the same reckoning: 18 digits and a sign are 9.5.
    BYTE digits[10];
    double x = 0.01;
    for (auto _ : state) {
        // The moving value keeps the conversion from being timed on a single digit pattern.
        x += 1.37;
        TDoFormat::Double2Decimal(x, digits, 18, 4);
        benchmark::DoNotOptimize(digits);
    }
}
BENCHMARK(BM_Double2Decimal);

const char kDate[] = "1995-07-04 21:05:03.250000";

void BM_FormatDataDate(benchmark::State& state) {
    TDoFormat& e = Engine();
    char out[512];
    for (auto _ : state) {
        e.FormatData(FMT_DATETIME, kDate, out, "dd/mm/yyyy hh:mm:ss");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataDate);

void BM_FormatDataDateAlternating(benchmark::State& state) {
    TDoFormat& e = Engine();
    const char* formats[] = {"dd/mm/yyyy hh:mm:ss", "dddd, d mmmm yyyy h:mm AM/PM"};
    char out[512];
    int i = 0;
    for (auto _ : state) {
        e.FormatData(FMT_DATETIME, kDate, out, formats[i++ & 1]);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDataDateAlternating);

void BM_Strftime(benchmark::State& state) {
    char out[512];
    for (auto _ : state) {
        unsigned y, mo, d, h, mi, s;
        unsigned long f;
        // The field widths match kDate's layout. The fraction is read into f but goes no further,
        // as std::tm has no place for it.
        std::sscanf(kDate, "%4u-%2u-%2u %2u:%2u:%2u.%6lu", &y, &mo, &d, &h, &mi, &s, &f);
        std::tm tm = {};
        // std::tm counts years from 1900 and months from zero, so 1995-07 is stored as 95 and 6.
        // The weekday stays zero from the initialiser, which does no harm as the format prints
        // none.
        tm.tm_year = static_cast<int>(y) - 1900;
        tm.tm_mon = static_cast<int>(mo) - 1;
        tm.tm_mday = static_cast<int>(d);
        tm.tm_hour = static_cast<int>(h);
        tm.tm_min = static_cast<int>(mi);
        tm.tm_sec = static_cast<int>(s);
        std::strftime(out, sizeof out, "%d/%m/%Y %H:%M:%S", &tm);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Strftime);

} // namespace

BENCHMARK_MAIN();
