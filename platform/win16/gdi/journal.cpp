// How the journal writes colours and texts.
#include <cstdio>
#include <cstring>

#include "gdistate.h"

namespace win16::detail {

// Writes colours and byte strings as readable journal text, choosing a colour's form by its top
// byte and escaping what would blur a quoted string.
std::string ColorText(COLORREF c) {
    char buf[48];
    if ((c >> 24) == 1)
        std::snprintf(buf, sizeof buf, "PALETTEINDEX(%u)", unsigned(c & 0xFFFF));
    else
        std::snprintf(buf, sizeof buf, "%sRGB(%u,%u,%u)", (c >> 24) == 2 ? "PALETTE" : "",
                      unsigned(GetRValue(c)), unsigned(GetGValue(c)), unsigned(GetBValue(c)));
    return buf;
}

std::string QuoteText(const char* s, int n) {
    std::string out = "\"";
    if (s) {
        // A negative n means zero-terminated; otherwise exactly n bytes are taken, zeros included.
        // A null s gives "".
        std::size_t len = n < 0 ? std::strlen(s) : std::size_t(n);
        for (std::size_t i = 0; i < len; ++i) {
            unsigned char ch = static_cast<unsigned char>(s[i]);
            if (ch == '"' || ch == '\\') {
                out += '\\';
                out += char(ch);
            } else if (ch < 0x20 || ch == 0x7F) {
                char esc[8];
                // A line feed becomes \x0A; bytes from 0x80 up pass unchanged.
                std::snprintf(esc, sizeof esc, "\\x%02X", ch);
                out += esc;
            } else {
                out += char(ch);
            }
        }
    }
    return out + "\"";
}

} // namespace win16::detail
