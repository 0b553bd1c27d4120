// Number texts of the Win/Sys kit: EXT2STR and LONG2STR.
#include "winsys.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Enough for every finite long double in plain form with WINSYS_MAXSTR places.
constexpr size_t kWork = 5300;

// x lies exactly halfway between two texts of `places` fraction digits when
// x * 2^(places + 1) is an odd integer.
bool IsTie(long double x, int places) {
    long double y = std::ldexp(std::fabs(x), places + 1);
    if (!std::isfinite(y) || y != std::floor(y)) return false;
    return std::fmod(y, 2.0L) == 1.0L;
}

std::string Fixed(long double x, int places) {
    char buf[kWork];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, places);
    if (r.ec != std::errc()) return std::string();
    return std::string(buf, r.ptr);
}

std::string Scientific(long double x, int places) {
    char buf[kWork];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, places);
    if (r.ec != std::errc()) return std::string();
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// "-0.00" is not a negative number: a value that rounds to zero loses its sign.
void DropSignOfZero(std::string& s) {
    if (s.empty() || s[0] != '-') return;
    if (s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
}

// One unit more in the last digit of a plain text's magnitude.
void RoundUp(std::string& s) {
    size_t i = s.size();
    while (i-- > 0) {
        if (s[i] == '.') continue;
        if (s[i] == '-') break;
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    s.insert(s[0] == '-' ? 1 : 0, 1, '1');
}

// x taken to `places` from its exact binary value; halves go away from zero.
std::string Rounded(long double x, int places) {
    if (x == 0 || !IsTie(x, places)) return Fixed(x, places);
    // A half has exactly places + 1 digits, the last one a 5.
    std::string s = Fixed(x, places + 1);
    if (s.empty()) return s;
    s.pop_back();
    if (places == 0) s.pop_back();
    RoundUp(s);
    return s;
}

std::string Plain(long double x, int places) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    for (int p = places; p >= 0;) {
        std::string s = Rounded(x, p);
        if (s.empty()) break;
        if (s.size() <= WINSYS_MAXSTR) {
            DropSignOfZero(s);
            return s;
        }
        if (p == 0) break;
        p -= static_cast<int>(s.size() - WINSYS_MAXSTR); // fewer fraction digits
        if (p < 0) p = 0;
    }
    // Not even the integer digits fit.
    return Scientific(x, places < WINSYS_MAXSTR - 10 ? places : WINSYS_MAXSTR - 10);
}

} // namespace

extern "C" LPSTR FAR PASCAL EXT2STR(LPSTR lpszDest, long double x, int16_t nWidth,
                                    int16_t nPlaces) {
    if (!lpszDest) return lpszDest;
    int width = nWidth < 0 ? 0 : (nWidth > WINSYS_MAXSTR ? WINSYS_MAXSTR : nWidth);
    int places = nPlaces < 0 ? 0 : (nPlaces > WINSYS_MAXSTR ? WINSYS_MAXSTR : nPlaces);
    std::string s = Plain(x, places);
    if (s.size() > WINSYS_MAXSTR) s.resize(WINSYS_MAXSTR);
    if (s.size() < static_cast<size_t>(width)) s.insert(0, width - s.size(), ' ');
    std::memcpy(lpszDest, s.c_str(), s.size() + 1);
    return lpszDest;
}

extern "C" LPSTR FAR PASCAL LONG2STR(LPSTR lpszDest, LONG l) {
    if (!lpszDest) return lpszDest;
    auto r = std::to_chars(lpszDest, lpszDest + 11, l);
    *r.ptr = '\0';
    return lpszDest;
}
