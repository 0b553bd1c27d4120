// Date texts and pictures through the date unit's readers and writers: the
// first byte picks the options, the picture runs to the first line break and
// the date text follows.  With option 1 the picture is also WIN.INI's long
// and short date, so the settings reader takes it apart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <datepic.h>
#include <win16test.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A buffer of exactly the size the unit may fill, so that a byte too many shows.
std::string Write(const std::string& picture, int16_t d, int16_t m, int16_t y, BOOL pack) {
    std::vector<char> buf(picture.size() + 1);
    DMYTODATESTRING(buf.data(), picture.c_str(), d, m, y, pack);
    Check(std::strlen(buf.data()) <= picture.size());
    return buf.data();
}

std::string WriteDate(const std::string& picture, DayNumber n, BOOL pack) {
    std::vector<char> buf(picture.size() + 1);
    DATETODATESTRING(buf.data(), picture.c_str(), n, pack);
    Check(std::strlen(buf.data()) <= picture.size());
    return buf.data();
}

void Exercise(const std::string& picture, const std::string& text, uint8_t flags) {
    int16_t d, m, y;
    BOOL valid = DATESTRINGTODMY(picture.c_str(), text.c_str(), &d, &m, &y);
    DayNumber n = DATESTRINGTODATE(picture.c_str(), text.c_str());
    Check(valid ? n == DMYTODATE(d, m, y) && n >= 0 : n == -1);
    Check(DAYOFWEEK(n) <= 7);
    DATESTRINGISBLANK(picture.c_str(), text.c_str());
    BOOL pack = (flags & 2) != 0;
    Write(picture, d, m, y, pack);
    std::string blank = WriteDate(picture, -1, pack);
    Check(blank.size() == picture.size());
    if (valid) {
        // A date written without packing has the picture's length.
        Check(WriteDate(picture, n, FALSE).size() == picture.size());
        WriteDate(picture, INCDATE(n, static_cast<int16_t>(flags * 37), flags, 0), pack);
        WriteDate(picture, INCDATETRUNC(n, static_cast<int16_t>(-flags), 1), pack);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        win16test::Reset();
        DateUnitStartup();
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    uint8_t flags = data[0];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    rest = rest.c_str(); // the unit reads zero-terminated texts
    size_t brk = rest.find('\n');
    std::string picture = rest.substr(0, brk);
    std::string text = brk == std::string::npos ? std::string() : rest.substr(brk + 1);

    if (flags & 1) {
        std::string line = picture;
        for (char& c : line)
            if (c == '\r') c = ' ';
        win16test::WriteFile("WIN.INI", "[intl]\nsLongDate=" + line + "\nsShortDate=" + line +
                                            "\nsDate=" + std::string(1, char(flags | 0x20)) + "\n");
        RESETINTERNATIONALINFO();
        const TDateIntlInfo* info = GetDateIntlInfo();
        Check(std::strlen(info->szLongDate) <= DATEPIC_MAXLONGDATE);
        Check(std::strlen(info->szShortDate) <= DATEPIC_MAXSHORTDATE);
        for (const auto& lit : info->szLiteral)
            Check(std::strlen(lit) <= DATEPIC_MAXLITERAL);
        Exercise(info->szLongDate, text, flags);
        Exercise(info->szShortDate, text, flags);
    }
    Exercise(picture, text, flags);
    return 0;
}
