// Conversions between the host's ANSI code page and the data sources'
// character sets.
#include "charset.h"

#include <strings.h>

#include <cstring>

// Converts text between Windows 1252 and a data source's character set, one character at a time
// with the Unicode code point as the middle step. SourceCopy takes patterns and connect strings
// outward into a pool block, and ToAnsi brings results back into a caller's buffer.
// DataSourceCharset reads the setting that decides which conversion applies. Characters without a
// counterpart become "?" in both directions, so a round trip can lose them but never fails on
// them.
extern "C" int SQLGetPrivateProfileString(const char* lpszSection, const char* lpszEntry,
                                          const char* lpszDefault, char* lpszRetBuffer,
                                          int cbRetBuffer, const char* lpszFilename);

namespace {

// The characters of Windows 1252 from 0x80 to 0x9F; 0 where it has none.
const uint16_t kAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Only 0x80 to 0x9F differ from Unicode: 0x80 gives 0x20AC, while 0x81, which has no character,
// gives "?". Other bytes are their own code points.
unsigned AnsiToUnicode(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kAnsiHigh[b - 0x80] ? kAnsiHigh[b - 0x80] : '?';
    return b;
}

// Searches the table backwards: 0x20AC is found at index 0 and gives 0x80. The zero entries never
// match, since code point 0 has already returned above.
char UnicodeToAnsi(unsigned u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (unsigned i = 0; i < 32; ++i)
        if (kAnsiHigh[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

// The code point at p (n bytes left) and its length; a byte that begins no
// well-formed sequence stands alone, as U+FFFD.
unsigned DecodeUtf8(const unsigned char* p, size_t n, size_t* pLength) {
    unsigned b = p[0];
    // The first byte tells the length. 0xC0 and 0xC1 could begin only overlong forms, and bytes
    // from 0xF5 only values beyond Unicode, so they count as malformed.
    size_t len = b < 0x80                ? 1
                 : b >= 0xC2 && b < 0xE0 ? 2
                 : b >= 0xE0 && b < 0xF0 ? 3
                 : b >= 0xF0 && b < 0xF5 ? 4
                                         : 0;
    *pLength = 1;
    if (len == 1) return b;
    // Malformed or truncated input consumes one byte, so decoding resumes at the next byte and a
    // caller's loop always advances.
    if (len == 0 || len > n) return 0xFFFD;
    // The mask keeps the payload bits of the first byte. For E2 82 AC the length is 3 and the mask
    // 0x0F, so u goes from 2 to 0x82 to 0x20AC.
    unsigned u = b & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0xFFFD;
        u = (u << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    if ((len == 3 && u < 0x800) || (len == 4 && (u < 0x10000 || u > 0x10FFFF)) ||
        (u >= 0xD800 && u < 0xE000))
        return 0xFFFD;
    *pLength = len;
    return u;
}

size_t EncodeUtf8(unsigned u, char* out) {
    if (u < 0x80) {
        out[0] = static_cast<char>(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        return 2;
    }
    // Three bytes are enough: every code point AnsiToUnicode yields lies below 0x10000. SourceSize
    // relies on this limit.
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
}

} // namespace

BOOL CharsetNamed(LPCSTR lpszName, TCharset FAR* pCharset) {
    static const struct {
        const char* name;
        TCharset charset;
    } names[] = {
        {"", CHARSET_UTF8},
        {"UTF-8", CHARSET_UTF8},
        {"UTF8", CHARSET_UTF8},
        {"Windows-1252", CHARSET_ANSI},
        {"CP1252", CHARSET_ANSI},
        {"ANSI", CHARSET_ANSI},
        {"ISO-8859-1", CHARSET_LATIN1},
        {"Latin1", CHARSET_LATIN1},
    };
    // An unknown name leaves *pCharset untouched, so DataSourceCharset can set its default before
    // the call.
    for (const auto& n : names)
        if (strcasecmp(lpszName, n.name) == 0) {
            *pCharset = n.charset;
            return TRUE;
        }
    return FALSE;
}

BOOL DataSourceCharset(LPCSTR lpszDSN, TCharset FAR* pCharset, LPSTR lpszName, size_t cbName) {
    char name[64] = "";
    SQLGetPrivateProfileString(lpszDSN, "KJCharset", "", name, sizeof name, "odbc.ini");
    name[sizeof name - 1] = '\0';
    // The name is handed out even when it is unknown, so that CONNECT can quote it in its report.
    if (lpszName && cbName > 0) {
        std::strncpy(lpszName, name, cbName - 1);
        lpszName[cbName - 1] = '\0';
    }
    *pCharset = CHARSET_UTF8;
    return CharsetNamed(name, pCharset);
}

size_t ToAnsi(TCharset cs, const char FAR* lpIn, size_t n, LPSTR lpOut, size_t cbOut,
              BOOL FAR* pCut) {
    const auto* in = reinterpret_cast<const unsigned char*>(lpIn);
    // One byte is held back for the NUL. With cbOut 0 nothing is written and only the length is
    // counted.
    size_t room = cbOut > 0 ? cbOut - 1 : 0, w = 0, total = 0;
    for (size_t r = 0; r < n;) {
        char c;
        if (cs == CHARSET_ANSI || in[r] < 0x80) {
            c = static_cast<char>(in[r++]);
        } else if (cs == CHARSET_LATIN1) {
            c = UnicodeToAnsi(in[r++]);
        } else {
            size_t len = 1;
            c = UnicodeToAnsi(DecodeUtf8(in + r, n - r, &len));
            r += len;
        }
        // Each character takes at least one input byte and yields one output byte, so w never
        // passes r and converting in place is possible. Counting goes on after the buffer is full:
        // 200 characters into 128 bytes store 127, answer 200 and set *pCut.
        if (w < room) lpOut[w++] = c;
        ++total;
    }
    if (cbOut > 0) lpOut[w] = '\0';
    if (pCut) *pCut = total > w;
    return total;
}

LPSTR SourceCopy(TCharset cs, LPCSTR lpszAnsi) {
    if (!lpszAnsi) return nullptr;
    size_t n = std::strlen(lpszAnsi);
    // Allocates for the longest form, three bytes per character for UTF-8, so the loop needs no
    // bounds check. The caller frees the block with OdbcFree.
    auto* copy = static_cast<LPSTR>(OdbcAlloc(SourceSize(cs, n) + 1));
    if (!copy) return nullptr;
    size_t w = 0;
    for (size_t r = 0; r < n; ++r) {
        auto b = static_cast<unsigned char>(lpszAnsi[r]);
        if (cs == CHARSET_ANSI || b < 0x80)
            copy[w++] = static_cast<char>(b);
        else if (cs == CHARSET_LATIN1)
            copy[w++] = AnsiToUnicode(b) <= 0xFF ? static_cast<char>(AnsiToUnicode(b)) : '?';
        else
            w += EncodeUtf8(AnsiToUnicode(b), copy + w);
    }
    copy[w] = '\0';
    return copy;
}
