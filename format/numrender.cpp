// Rendering numbers by the sections of a numeric format, and the default
// rendering.
#include "doformat.h"
#include "exactdec.h"
#include "fmttoken.h"

#include <winsys.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::string NonFiniteText(long double x) {
    if (std::isnan(x)) return "nan";
    return x < 0 ? "-inf" : "inf";
}

// x as a plain decimal text with exactly `places` fraction digits.
std::string FixedText(long double x, int places) {
    // The kit's routine holds WINSYS_MAXSTR characters and gives up fraction
    // digits, or the plain form, when the text is longer; the digits then
    // come from the value's exact text.
    if (places <= WINSYS_MAXSTR) {
        char buf[WINSYS_MAXSTR + 1];
        EXT2STR(buf, x, 1, static_cast<int16_t>(places));
        const char* point = std::strchr(buf, '.');
        size_t frac = point ? std::strlen(point + 1) : 0;
        if (!std::strchr(buf, 'E') && frac == static_cast<size_t>(places)) return buf;
    }
    std::string t = kjfmt::ExactFixed(x, places);
    if (x < 0 && t.find_first_not_of("0.") != std::string::npos) t.insert(t.begin(), '-');
    return t;
}

// x in exponent form with nInt digits before the point and nFrac after it.
std::string ScientificText(long double x, int nInt, int nFrac) {
    if (x == 0) {
        return "+" + std::string(static_cast<size_t>(nInt), '0') + "." +
               std::string(static_cast<size_t>(nFrac), '0') + "e+0";
    }
    int prec = nInt + nFrac - 1;
    if (prec < 0) prec = 0;
    int n = std::snprintf(nullptr, 0, "%+.*Le", prec, x);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, "%+.*Le", prec, x);
    size_t e = s.find('e');
    if (e == std::string::npos) return s; // inf, nan
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (size_t i = 1; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    std::string r(1, s[0]);
    if (nInt == 0) {
        r += "." + digits;
        exponent += 1;
    } else if (nInt == 1) {
        r += digits.substr(0, 1);
        if (digits.size() > 1) r += "." + digits.substr(1);
    } else {
        size_t k = std::min(static_cast<size_t>(nInt), digits.size());
        r += digits.substr(0, k) + "." + digits.substr(k);
        exponent -= nInt - 1;
    }
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "e%+d", exponent);
    return r + ebuf;
}

std::string ConvertText(int16_t nKind, const void* lpValue) {
    char buf[TDoFormat::FMT_CONV_MAXTEXT];
    switch (nKind) {
    case FMT_CONV_LDOUBLE:
        std::snprintf(buf, sizeof buf, "%#.18Le", *static_cast<const long double*>(lpValue));
        break;
    case FMT_CONV_DOUBLE:
        std::snprintf(buf, sizeof buf, "%#.14e", *static_cast<const double*>(lpValue));
        break;
    case FMT_CONV_FLOAT:
        std::snprintf(buf, sizeof buf, "%#.6e",
                      static_cast<double>(*static_cast<const float*>(lpValue)));
        break;
    default:
        return std::string();
    }
    char* e = std::strchr(buf, 'e');
    if (!e) return buf; // inf, nan
    int exponent = std::atoi(e + 1);
    std::string mant(buf, e);
    while (!mant.empty() && mant.back() == '0')
        mant.pop_back();
    std::string sign;
    if (!mant.empty() && mant[0] == '-') {
        sign = "-";
        mant.erase(0, 1);
    }
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    std::string r;
    if (exponent < 0) {
        r = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent == 0) {
        r = mant;
        if (!r.empty() && r.back() == '.') r.pop_back();
    } else {
        size_t k = static_cast<size_t>(exponent) + 1;
        if (digits.size() < k) digits.append(k - digits.size(), '0');
        r = digits.substr(0, k);
        if (digits.size() > k) r += "." + digits.substr(k);
    }
    return sign + r;
}

// Writes text in front of a text that is kept reversed.
void Prepend(std::string& reversed, const std::string& text) {
    reversed.append(text.rbegin(), text.rend());
}

} // namespace

void TDoFormat::SetOutput(const std::string& text) {
    size_t n = std::min(text.size(), sizeof szOutput - 1);
    std::memcpy(szOutput, text.data(), n);
    szOutput[n] = '\0';
}

void TDoFormat::AppendOutput(const char* text, size_t n) {
    size_t have = std::strlen(szOutput);
    n = std::min(n, sizeof szOutput - 1 - have);
    std::memcpy(szOutput + have, text, n);
    szOutput[have + n] = '\0';
}

void TDoFormat::AppendOutput(const char* text) { AppendOutput(text, std::strlen(text)); }

// The text that a literal token stands for, or nothing for other tokens.
void TDoFormat::RenderLiteral(TFormatToken FAR* t, std::string& out) const {
    const char* text = t->GetText();
    switch (t->GetType()) {
    case ttPercent:
        out = "%";
        break;
    case ttCurrency:
        out = szCurrency;
        break;
    case ttEscaped:
        out.assign(text + 1, text[1] ? 1 : 0);
        break;
    case ttDateSep:
        out = szDate;
        break;
    case ttTimeSep:
        out = szTime;
        break;
    case ttLiteral:
    case ttQuoted:
        out.clear();
        for (const char* p = text; *p; ++p)
            if (*p != '"') out += *p;
        break;
    default:
        out.clear();
        break;
    }
}

int16_t TDoFormat::FormatData(int16_t nType, const void FAR* lpValue, LPSTR lpszOut,
                              LPCSTR lpszFormat) {
    szOutput[0] = '\0';
    wOutputFlags = 0;
    if (lpszOut) lpszOut[0] = '\0';
    if (lpszFormat) SetFormat(lpszFormat);
    if (!lpValue) return 0;

    switch (nType) {
    case FMT_DATETIME:
    case FMT_DATE:
    case FMT_TIME: {
        TDateTimeInfo info;
        const char* text = static_cast<const char*>(lpValue);
        if (GetDateTimeInfo(text, &info) != 0)
            SetOutput(text);
        else
            FormatDateTime(&info);
        break;
    }
    case FMT_DECIMAL:
    case FMT_LONG:
    case FMT_INTEGER:
    case FMT_FLOAT:
    case FMT_DOUBLE: {
        long double x = 0;
        const TDecimalData* dec = static_cast<const TDecimalData*>(lpValue);
        switch (nType) {
        case FMT_DECIMAL:
            Decimal2lDouble(dec->lpDigits, &x, dec->wPrecision, dec->wScale);
            break;
        case FMT_LONG:
            x = *static_cast<const int32_t*>(lpValue);
            break;
        case FMT_INTEGER:
            x = *static_cast<const int16_t*>(lpValue);
            break;
        case FMT_FLOAT:
            x = *static_cast<const float*>(lpValue);
            break;
        default:
            x = *static_cast<const double*>(lpValue);
            break;
        }
        TFormatInfo* pInfo = nullptr;
        GetFormatInfo(x, &pInfo);
        if (!pInfo || pInfo->bDefault) {
            if (nType == FMT_DECIMAL) {
                TDecimalValue v = {x, dec->wPrecision, dec->wScale};
                ApplyDefaultFormat(nType, &v, pInfo);
            } else {
                ApplyDefaultFormat(nType, lpValue, pInfo);
            }
        } else {
            FormatlDouble(x, pInfo);
        }
        if (pInfo) wOutputFlags |= pInfo->wColour;
        wOutputFlags |= x < 0 ? FMT_OUT_NEGATIVE : (x == 0 ? FMT_OUT_ZERO : FMT_OUT_POSITIVE);
        break;
    }
    default:
        break;
    }
    if (lpszOut) std::strcpy(lpszOut, szOutput);
    return 0;
}

int16_t TDoFormat::GetFormatInfo(long double x, TFormatInfo FAR* FAR* ppInfo) {
    if (!ppInfo) return 0;
    TFormatInfo* p = nullptr;
    if (x < 0 && aSections[1].bPresent)
        p = &aSections[1];
    else if (x == 0 && aSections[2].bPresent)
        p = &aSections[2];
    else if (aSections[0].bPresent)
        p = &aSections[0];
    *ppInfo = p;
    return 0;
}

int16_t TDoFormat::FormatlDouble(long double x, TFormatInfo FAR* pInfo) {
    szOutput[0] = '\0';
    if (!pInfo) return 0;
    if (!std::isfinite(x)) {
        SetOutput(NonFiniteText(x));
        return 0;
    }
    if (pInfo->bPercent) x *= 100;
    std::string number = pInfo->bExponent ? ScientificText(x, pInfo->bIntDigits, pInfo->bFracDigits)
                                          : FixedText(x, pInfo->bFracDigits);
    ApplyNumericFormat(number.data(), x < 0, pInfo);
    return 0;
}

int16_t TDoFormat::ApplyNumericFormat(LPSTR lpszNumber, int16_t bNegative, TFormatInfo FAR* s) {
    szOutput[0] = '\0';
    if (!s || !s->bPresent || !lpszNumber) return 0;
    CleanBuffer(lpszNumber);
    const std::string number(lpszNumber);
    const int16_t nTokens = TokenCount();
    if (nTokens == 0) return 0;
    const int last = std::min<int>(s->wLast, nTokens - 1);
    const size_t point = number.find('.');
    const size_t expLetter = number.find_first_of("eE");
    // A section of text alone ("zero") shows no digits; a percent sign
    // stands for the number as a digit run does.
    const bool anyPlaceholder = s->bIntDigits + s->bFracDigits + s->bExpDigits > 0 || s->bPercent;
    std::string lit;

    // Integer part, right to left. Without a point the digits end before
    // the exponent letter, so that exponent digits never join them.
    size_t intEnd = point != std::string::npos
                        ? point
                        : (expLetter != std::string::npos ? expLetter : number.size());
    std::string digits;
    for (size_t i = 0; i < intEnd; ++i)
        if (number[i] >= '0' && number[i] <= '9') digits += number[i];
    size_t left = digits.size(); // digits[0, left) not yet written
    sIntegerText.clear();
    int written = 0;
    auto putDigit = [&](char d) {
        if (s->bThousands && written > 0 && written % 3 == 0 && szThousand[0])
            sIntegerText += szThousand[0];
        sIntegerText += d;
        ++written;
    };
    int start = s->bPoint ? s->wPoint : (s->bExponent ? s->wExponent - 1 : last);
    int placeholders = 0;
    for (int i = std::min(start, last); i >= static_cast<int>(s->wFirst) && i >= 0; --i) {
        TFormatToken* t = TokenAt(static_cast<int16_t>(i));
        if (!t) continue;
        const int len = t->GetLength();
        const TTokenType type = t->GetType();
        if (type == ttSection) break;
        if (type == ttZeroRun || type == ttDigitRun || type == ttBlankRun) {
            for (int k = 0; k < len; ++k) {
                if (left > 0)
                    putDigit(digits[--left]);
                else if (type == ttZeroRun)
                    putDigit('0');
                else if (type == ttBlankRun)
                    sIntegerText += ' ';
                else
                    break;
            }
            placeholders += len;
        } else {
            RenderLiteral(t, lit);
            Prepend(sIntegerText, lit);
        }
        // The leftmost placeholder takes the digits that are left over.
        if (anyPlaceholder && placeholders >= s->bIntDigits)
            while (left > 0)
                putDigit(digits[--left]);
    }
    if (bNegative && s == &aSections[0]) sIntegerText += '-';

    // Fraction part, left to right.
    sFractionText.clear();
    if (s->bPoint) {
        std::string frac;
        if (point != std::string::npos) {
            size_t end =
                expLetter != std::string::npos && expLetter > point ? expLetter : number.size();
            for (size_t i = point + 1; i < end; ++i)
                if (number[i] >= '0' && number[i] <= '9') frac += number[i];
        }
        size_t next = 0;
        int end = s->bExponent ? s->wExponent - 1 : last;
        for (int i = s->wPoint + 1; i <= end && i <= last; ++i) {
            TFormatToken* t = TokenAt(static_cast<int16_t>(i));
            if (!t) continue;
            const int len = t->GetLength();
            const TTokenType type = t->GetType();
            if (type == ttSection) break;
            if (type == ttZeroRun || type == ttDigitRun || type == ttBlankRun) {
                for (int k = 0; k < len; ++k) {
                    if (next < frac.size())
                        sFractionText += frac[next++];
                    else if (type == ttZeroRun)
                        sFractionText += '0';
                    else if (type == ttBlankRun)
                        sFractionText += ' ';
                    else
                        break;
                }
            } else if (type == ttPoint) {
                sFractionText += szDecimal;
            } else {
                RenderLiteral(t, lit);
                sFractionText += lit;
            }
        }
    }

    // Exponent part, right to left.
    sExponentText.clear();
    bool expNegative = false;
    if (s->bExponent && s->wExponent < last) {
        std::string edigits;
        if (expLetter != std::string::npos) {
            size_t i = expLetter + 1;
            if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
                expNegative = number[i] == '-';
                ++i;
            }
            for (; i < number.size(); ++i)
                if (number[i] >= '0' && number[i] <= '9') edigits += number[i];
        }
        size_t eleft = edigits.size();
        int eplaceholders = 0;
        for (int i = last; i >= static_cast<int>(s->wExponent); --i) {
            TFormatToken* t = TokenAt(static_cast<int16_t>(i));
            if (!t) continue;
            const int len = t->GetLength();
            const TTokenType type = t->GetType();
            if (type == ttZeroRun || type == ttDigitRun || type == ttBlankRun) {
                for (int k = 0; k < len; ++k) {
                    if (eleft > 0)
                        sExponentText += edigits[--eleft];
                    else if (type == ttZeroRun)
                        sExponentText += '0';
                    else if (type == ttBlankRun)
                        sExponentText += ' ';
                    else
                        break;
                }
                eplaceholders += len;
            } else {
                RenderLiteral(t, lit);
                Prepend(sExponentText, lit);
            }
            if (eplaceholders >= s->bExpDigits)
                while (eleft > 0)
                    sExponentText += edigits[--eleft];
        }
    }

    std::string out(sIntegerText.rbegin(), sIntegerText.rend());
    if (s->bPoint && !sFractionText.empty()) out += szDecimal + sFractionText;
    if (s->bExponent) {
        TFormatToken* e = TokenAt(static_cast<int16_t>(s->wExponent));
        const char* et = e ? e->GetText() : "E+";
        out += et[0];
        if (expNegative)
            out += '-';
        else if (et[1] == '+')
            out += '+';
        out.append(sExponentText.rbegin(), sExponentText.rend());
    }
    SetOutput(out);
    return 0;
}

int16_t TDoFormat::lDouble2Scientific(long double x, LPSTR lpszOut, int16_t nIntDigits,
                                      int16_t nFracDigits) {
    if (!lpszOut) return nIntDigits < 0 || nFracDigits < 0 ? 1 : 0;
    lpszOut[0] = '\0';
    if (nIntDigits < 0 || nFracDigits < 0) return 1;
    std::string s = ScientificText(x, nIntDigits, nFracDigits);
    std::memcpy(lpszOut, s.c_str(), s.size() + 1);
    return 0;
}

int16_t TDoFormat::ApplyDefaultFormat(int16_t nType, const void FAR* lpValue,
                                      TFormatInfo FAR* pInfo) {
    szOutput[0] = '\0';
    std::string number;
    if (lpValue) {
        switch (nType) {
        case FMT_DECIMAL: {
            const TDecimalValue* v = static_cast<const TDecimalValue*>(lpValue);
            number = std::isfinite(v->ldValue) ? FixedText(v->ldValue, v->wScale)
                                               : NonFiniteText(v->ldValue);
            break;
        }
        case FMT_LONG: {
            char buf[16];
            number = LONG2STR(buf, *static_cast<const int32_t*>(lpValue));
            break;
        }
        case FMT_INTEGER:
            number = std::to_string(*static_cast<const int16_t*>(lpValue));
            break;
        case FMT_FLOAT:
            number = ConvertText(FMT_CONV_FLOAT, lpValue);
            break;
        case FMT_DOUBLE:
            number = ConvertText(FMT_CONV_DOUBLE, lpValue);
            break;
        default:
            break;
        }
    }
    if (szDecimal[0] && szDecimal[0] != '.')
        std::replace(number.begin(), number.end(), '.', szDecimal[0]);
    const int16_t nTokens = TokenCount();
    if (!pInfo || !pInfo->bPresent || nTokens == 0) {
        SetOutput(number);
        return 0;
    }
    std::string out;
    std::string body = number;
    if (!body.empty() && body[0] == '-') {
        out = "-";
        body.erase(0, 1);
    }
    std::string lit;
    for (int i = pInfo->wFirst; i <= pInfo->wLast && i < nTokens; ++i) {
        TFormatToken* t = TokenAt(static_cast<int16_t>(i));
        if (!t) continue;
        switch (t->GetType()) {
        case ttDefault:
            out += body;
            break;
        case ttLiteral:
        case ttQuoted:
        case ttEscaped:
        case ttDateSep:
        case ttTimeSep:
            RenderLiteral(t, lit);
            out += lit;
            break;
        default:
            break;
        }
    }
    SetOutput(out);
    return 0;
}

int16_t TDoFormat::ConvertNumberToString(int16_t nKind, const void FAR* lpValue, LPSTR lpszOut) {
    if (!lpszOut) return 0;
    lpszOut[0] = '\0';
    if (!lpValue) return 0;
    std::string s = ConvertText(nKind, lpValue);
    size_t n = std::min(s.size(), static_cast<size_t>(FMT_CONV_MAXTEXT - 1));
    std::memcpy(lpszOut, s.data(), n);
    lpszOut[n] = '\0';
    return 0;
}

int16_t TDoFormat::GetOutputDetails(int16_t FAR* pwFlags, LPSTR FAR* plpszBlanks, LPSTR lpszOut) {
    if (pwFlags) *pwFlags = static_cast<int16_t>(wOutputFlags);
    if (lpszOut) std::strcpy(lpszOut, szOutput);
    if (!plpszBlanks) return 0;
    *plpszBlanks = nullptr;
    const TFormatInfo* s = nullptr;
    if ((wOutputFlags & FMT_OUT_NEGATIVE) && aSections[1].bPresent)
        s = &aSections[1];
    else if ((wOutputFlags & FMT_OUT_ZERO) && aSections[2].bPresent)
        s = &aSections[2];
    else if ((wOutputFlags & (FMT_OUT_ZERO | FMT_OUT_POSITIVE | FMT_OUT_NEGATIVE)) &&
             aSections[0].bPresent)
        s = &aSections[0];
    if (!s || s->bBlanks == 0) return 0;
    char* blanks = new (std::nothrow) char[s->bBlanks + 2];
    if (!blanks) return 0;
    int k = 0;
    blanks[k++] = '0';
    const int16_t nTokens = TokenCount();
    for (int i = s->wFirst; i <= s->wLast && i < nTokens && k <= s->bBlanks; ++i) {
        TFormatToken* t = TokenAt(static_cast<int16_t>(i));
        if (t && t->GetType() == ttBlank) blanks[k++] = t->GetText()[1];
    }
    blanks[k] = '\0';
    if (k > 1)
        *plpszBlanks = blanks;
    else
        delete[] blanks;
    return 0;
}
