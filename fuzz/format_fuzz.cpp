// Format strings through SetFormat, IsValidFormat and FormatData of every
// value type.  The first byte picks the settings (US or German WIN.INI) and
// the packed decimal's precision and scale; the format runs to the first
// line break and the rest is the value: a date/time text, a number text and
// the bytes of a packed decimal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <doformat.h>
#include <hostapp.h>
#include <win16test.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

TDoFormat* engines[2];

TDoFormat* MakeEngine(const char* intl) {
    win16test::WriteFile("WIN.INI", std::string("[intl]\n") + intl);
    TDoFormat* e = new TDoFormat;
    e->SetFormat("0"); // reads the settings now
    return e;
}

void Render(TDoFormat* e, int16_t type, const void* value) {
    char out[512];
    std::memset(out, 0x7f, sizeof out);
    Check(e->FormatData(type, value, out, nullptr) == 0);
    Check(std::memchr(out, 0, sizeof out) != nullptr);
    int16_t flags = 0;
    char* blanks = nullptr;
    e->GetOutputDetails(&flags, &blanks, nullptr);
    Check((flags & ~0x1E) == 0);
    delete[] blanks;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win16test::Reset();
    static THostApp app("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    engines[0] = MakeEngine("sDate=/\nsTime=:\nsThousand=,\nsDecimal=.\nsCurrency=$\n");
    engines[1] = MakeEngine("sDate=.\nsTime=:\nsThousand=.\nsDecimal=,\nsCurrency=DM\n"
                            "sShortDate=dd.MM.yyyy\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t opts = data[0];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    rest.erase(std::find(rest.begin(), rest.end(), '\0'), rest.end());
    size_t nl = rest.find('\n');
    std::string format = rest.substr(0, nl);
    std::string value = nl == std::string::npos ? std::string() : rest.substr(nl + 1);

    TDoFormat* e = engines[opts & 1];
    Check(e->SetFormat(format.c_str()) == 0);
    for (int16_t numeric = 0; numeric <= 1; ++numeric) {
        int16_t start = -1, end = -1;
        int16_t ok = e->IsValidFormat(numeric, &start, &end);
        Check(ok == 0 || ok == 1);
        Check(start >= 0 && end >= 0);
        if (ok) Check(start == 0 && end == 0);
    }

    // Numbers: a few fixed values and the one the text reads as.
    double d = 0;
    TDoFormat::String2Double(value.c_str(), &d);
    const double doubles[] = {0, -1234567.891, 0.5, 1e300, -1e-300, d};
    for (double x : doubles)
        Render(e, FMT_DOUBLE, &x);

    // The format kept from before renders as it did when it was new.
    static std::string previous = "0";
    char first[512], again[512];
    e->FormatData(FMT_DOUBLE, &d, first, nullptr);
    e->SetFormat(previous.c_str());
    e->SetFormat(format.c_str());
    e->FormatData(FMT_DOUBLE, &d, again, nullptr);
    Check(std::strcmp(first, again) == 0);
    previous = format;
    float f = static_cast<float>(d);
    Render(e, FMT_FLOAT, &f);
    int32_t l = 0;
    TDoFormat::String2Long(value.c_str(), &l);
    Render(e, FMT_LONG, &l);
    int16_t i = static_cast<int16_t>(l);
    Render(e, FMT_INTEGER, &i);

    // A packed decimal from the value's bytes, whatever they hold.
    uint16_t p = static_cast<uint16_t>((opts >> 1) % 32);
    uint16_t s = static_cast<uint16_t>((opts >> 6) % (p + 1));
    std::vector<BYTE> bytes(p / 2 + 1, 0x0C);
    std::memcpy(bytes.data(), value.data(), std::min(value.size(), bytes.size()));
    TDecimalData dec = {bytes.data(), p, s};
    Render(e, FMT_DECIMAL, &dec);
    std::vector<BYTE> packed(p / 2 + 1, 0xEE);
    TDoFormat::lDouble2Decimal(d, packed.data(), p, s);
    for (size_t k = 0; k + 1 < packed.size(); ++k)
        Check((packed[k] >> 4) <= 9 && (packed[k] & 0xF) <= 9);
    Check((packed.back() >> 4) <= 9 &&
          ((packed.back() & 0xF) == 0xC || (packed.back() & 0xF) == 0xD));

    // Dates and times, the value text as the date/time text and as a format.
    for (int16_t type : {int16_t(FMT_DATETIME), int16_t(FMT_DATE), int16_t(FMT_TIME)}) {
        Render(e, type, value.c_str());
        Render(e, type, "1995-07-04 09:05:03.999999");
    }
    Render(e, FMT_FIXEDTEXT, value.c_str());
    int16_t len = 0;
    e->GetMaxFormattedDateTimeLen(format.c_str(), &len);
    Check(len >= 5);
    return 0;
}
