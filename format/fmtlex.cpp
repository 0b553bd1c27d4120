// Tokenising a format: the localisation pre-pass and the scanner run.
#include "doformat.h"
#include "fmttoken.h"
#include "objcoll.h"
#include "scanner.h"

#include <cstring>
#include <new>

namespace {

// Upper case in the Windows character set.
unsigned char Fold(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return static_cast<unsigned char>(c - 0x20);
    return c;
}

// Length of word when text starts with it regardless of case, else 0.
size_t StartsWith(const char* text, const char* word) {
    size_t i = 0;
    for (; word[i]; ++i) {
        if (!text[i] ||
            Fold(static_cast<unsigned char>(text[i])) != Fold(static_cast<unsigned char>(word[i])))
            return 0;
    }
    return i;
}

// The 12-hour markers, which contain a "/" that is no date separator.
size_t StartsWithMarker(const char* text) {
    static const char* const markers[] = {"AM/PM", "am/pm", "A/P", "a/p"};
    for (const char* m : markers) {
        size_t n = std::strlen(m);
        if (std::strncmp(text, m, n) == 0) return n;
    }
    return 0;
}

} // namespace

// The format rewritten from the international forms of the current settings
// into the fixed forms of the format language.
static std::string Localise(const char* fmt, bool dateMode, const char* currency, char thousand,
                            char decimal, char timeSep, char dateSep, const char* redWord,
                            const char* defaultWord) {
    std::string work;
    work.reserve(3 * std::strlen(fmt) + 1);
    const bool otherCurrency = std::strcmp(currency, "$") != 0;
    size_t i = 0;
    const size_t n = std::strlen(fmt);
    while (i < n) {
        if (fmt[i] == '"') {
            const char* close = std::strchr(fmt + i + 1, '"');
            if (!close) {
                work.append(fmt + i);
                break;
            }
            size_t end = static_cast<size_t>(close - fmt) + 1;
            work.append(fmt + i, end - i);
            i = end;
            if (i >= n) break;
            // The character after the closing quote goes by the rules below,
            // a further quote included.
        }
        size_t len;
        if (defaultWord[0] && (len = StartsWith(fmt + i, defaultWord)) != 0) {
            work += "default";
            i += len;
            continue;
        }
        const char c = fmt[i];
        if (dateMode) {
            if ((len = StartsWithMarker(fmt + i)) != 0) {
                work.append(fmt + i, len);
                i += len;
                continue;
            }
            if (c == dateSep)
                work += '/';
            else if (c == timeSep)
                work += ':';
            else if (c == '/')
                work += "\"/\"";
            else if (c == ':')
                work += "\":\"";
            else
                work += c;
            ++i;
            continue;
        }
        if (otherCurrency && currency[0] && (len = StartsWith(fmt + i, currency)) != 0) {
            work += '$';
            i += len;
            continue;
        }
        if (redWord[0] && (len = StartsWith(fmt + i, redWord)) != 0) {
            work += "[red]";
            i += len;
            continue;
        }
        if (c == thousand)
            work += ',';
        else if (c == decimal)
            work += '.';
        else if (c == ',')
            work += "\",\"";
        else if (c == '.')
            work += "\".\"";
        else if (c == '$' && otherCurrency)
            work += "\"$\"";
        else
            work += c;
        ++i;
    }
    return work;
}

int16_t TDoFormat::PerformLex() {
    bPlanValid = false;
    bCacheable = false;
    ClearTokens();
    if (!pTokens) return 0;
    std::string work = Localise(szFormat, bDateMode != 0, szCurrency, szThousand[0], szDecimal[0],
                                szTime[0], szDate[0], szRedWord, szDefaultWord);
    TScanner scanner(work.c_str());
    int16_t nPos = 0;
    int type;
    while ((type = scanner.yylex()) != 0) {
        TFormatToken* token =
            new (std::nothrow) TFormatToken(scanner.yytext, static_cast<TTokenType>(type), nPos);
        // A token whose text could not be had is left out.
        if (token && (token->GetLength() != scanner.yyleng || pTokens->insert(token) < 0))
            delete token;
        nPos = static_cast<int16_t>(nPos + scanner.yyleng);
    }
    return 0;
}
