// The formatting engine: one instance for the whole system, which turns
// numbers, packed decimals, dates and times into text by format strings.
#pragma once

#include <windows.h>

#include <libpool.h>

#include <string>
#include <vector>

class TObjectCollection;
class TFormatToken;
struct TFormatCache;
namespace kjfmt {
struct TNumberParts;
}

// Value types shared with the SQL interface's column types.
enum {
    FMT_FIXEDTEXT = 1,
    FMT_VARTEXT = 2,
    FMT_DECIMAL = 3,
    FMT_LONG = 4,
    FMT_INTEGER = 5,
    FMT_FLOAT = 6,
    FMT_DOUBLE = 7,
    FMT_DATETIME = 8,
    FMT_DATE = 9,
    FMT_TIME = 10
};

// Output flags of the last rendering.
enum { FMT_OUT_ZERO = 2, FMT_OUT_POSITIVE = 4, FMT_OUT_NEGATIVE = 8, FMT_OUT_RED = 16 };

// Kinds of ConvertNumberToString.
enum { FMT_CONV_LDOUBLE = 1000, FMT_CONV_DOUBLE = 1001, FMT_CONV_FLOAT = 1002 };

// A packed decimal as FormatData takes it (type 3).
struct TDecimalData {
    BYTE FAR* lpDigits;
    uint16_t wPrecision;
    uint16_t wScale;
};

// A packed decimal's value as ApplyDefaultFormat takes it (type 3).
struct TDecimalValue {
    long double ldValue;
    uint16_t wPrecision;
    uint16_t wScale;
};

// One date/time value; the user-interface library reads and writes the
// members in place.
struct TDateTimeInfo {
    uint16_t wMonth;
    uint16_t wDay;
    uint16_t wYear;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint32_t dwFraction; // millionths of a second
};
static_assert(sizeof(TDateTimeInfo) == 16, "TDateTimeInfo keeps its layout");

// One section of a numeric format.
struct TFormatInfo {
    uint16_t wFirst;    // 0, or the index of the section's opening ";"
    uint16_t wLast;     // index of its last token
    uint16_t wPoint;    // index of the decimal point (bPoint)
    uint16_t wExponent; // index of the exponent (bExponent)
    uint8_t bIntDigits;
    uint8_t bFracDigits;
    uint8_t bExpDigits;
    uint8_t bBlanks;  // "_x" tokens
    uint16_t wColour; // FMT_OUT_RED for "[red]"
    uint8_t bThousands;
    uint8_t bPoint;
    uint8_t bDefault;
    uint8_t bPresent;
    uint8_t bPercent;
    uint8_t bExponent;
};
static_assert(sizeof(TFormatInfo) == 20, "TFormatInfo keeps its layout");

class TDoFormat {
public:
    TDoFormat();
    ~TDoFormat();

    // International settings and names.  When the host's string table lacks
    // day or month names (or there is no application object to load them
    // from), the first InitIntl of the engine writes one line saying so to
    // stderr, and HasDateNames() answers FALSE; those names render blank.
    int16_t InitIntl();
    BOOL HasDateNames() const { return !bNamesMissing; }

    // Format strings.
    int16_t SetFormat(LPCSTR lpszFormat);
    int16_t PerformLex();
    int16_t ResolveAmbiguity(int16_t FAR* pbSwitched);
    int16_t AnalyzeFormat();
    int16_t IsValidFormat(int16_t bNumeric, int16_t FAR* pErrStart, int16_t FAR* pErrEnd);
    int16_t AreAnyDateTimeSpecificTokens(int16_t FAR* pErrStart, int16_t FAR* pErrEnd);
    int16_t AreAnyNumericSpecificTokens(int16_t FAR* pErrStart, int16_t FAR* pErrEnd);
    int16_t CheckDefaultUsage(int16_t FAR* pErrStart, int16_t FAR* pErrEnd);

    // Rendering.
    int16_t FormatData(int16_t nType, const void FAR* lpValue, LPSTR lpszOut, LPCSTR lpszFormat);
    int16_t GetFormatInfo(long double x, TFormatInfo FAR* FAR* ppInfo);
    int16_t FormatlDouble(long double x, TFormatInfo FAR* pInfo);
    int16_t ApplyNumericFormat(LPSTR lpszNumber, int16_t bNegative, TFormatInfo FAR* pInfo);
    int16_t ApplyDefaultFormat(int16_t nType, const void FAR* lpValue, TFormatInfo FAR* pInfo);
    // lpszOut holds nIntDigits + nFracDigits + 16 characters.
    static int16_t lDouble2Scientific(long double x, LPSTR lpszOut, int16_t nIntDigits,
                                      int16_t nFracDigits);
    // *plpszBlanks, when set, is the caller's to delete[].
    int16_t GetOutputDetails(int16_t FAR* pwFlags, LPSTR FAR* plpszBlanks, LPSTR lpszOut);
    // lpszOut holds FMT_CONV_MAXTEXT characters.
    static int16_t ConvertNumberToString(int16_t nKind, const void FAR* lpValue, LPSTR lpszOut);
    enum { FMT_CONV_MAXTEXT = 5000 };

    // Dates and times.
    int16_t GetDateTimeInfo(LPCSTR lpszText, TDateTimeInfo FAR* pInfo);
    int16_t FormatDateTime(TDateTimeInfo FAR* pInfo);
    // lpszOut holds 512 characters.
    int16_t GetDefaultDate(LPSTR lpszOut, TDateTimeInfo FAR* pInfo);
    int16_t GetDefaultDateTimeFormat(int16_t nType, int16_t nSize, LPSTR lpszBuf);
    int16_t GetMaxFormattedDateTimeLen(LPCSTR lpszFormat, int16_t FAR* pnLen);

    // Packed-decimal and text conversions.
    static int16_t lDouble2Decimal(long double x, BYTE FAR* lpDigits, uint16_t wPrecision,
                                   uint16_t wScale);
    static int16_t Double2Decimal(double x, BYTE FAR* lpDigits, uint16_t wPrecision,
                                  uint16_t wScale);
    static int16_t Decimal2lDouble(const BYTE FAR* lpDigits, long double FAR* pResult,
                                   uint16_t wPrecision, uint16_t wScale);
    static int16_t Decimal2Double(const BYTE FAR* lpDigits, double FAR* pResult,
                                  uint16_t wPrecision, uint16_t wScale);
    static int16_t String2Double(LPCSTR lpszText, double FAR* pResult);
    static int16_t String2Float(LPCSTR lpszText, float FAR* pResult);
    static int16_t String2Integer(LPCSTR lpszText, int16_t FAR* pResult);
    static int16_t String2Long(LPCSTR lpszText, int32_t FAR* pResult);
    static int16_t CleanBuffer(LPSTR lpszText);
    int16_t Date2Double(LPCSTR lpszText, double FAR* pResult);
    // lpszOut holds the output picture's length and the zero.
    int16_t DateString2DateString(LPCSTR lpszIn, LPSTR lpszOut, LPCSTR lpszInPicture,
                                  LPCSTR lpszOutPicture);

    // The current format and the last rendering, for callers that look.
    LPCSTR GetCurrentFormat() const { return szFormat; }
    BOOL IsDateMode() const { return bDateMode != 0; }
    BOOL Is12Hour() const { return b12Hour != 0; }
    LPCSTR GetOutputText() const { return szOutput; }
    uint16_t GetOutputFlags() const { return wOutputFlags; }
    // The current format's tokens.  The engine keeps the tokens of the
    // formats it used last, so the collection answered may be another one
    // after the next SetFormat: hold it no longer than that.
    TObjectCollection FAR* GetTokens() const { return pTokens; }
    const TFormatInfo& GetSection(int i) const { return aSections[i]; }

    SMARTHEAP_CLASS_NEW

    TDoFormat(const TDoFormat&) = delete;
    TDoFormat& operator=(const TDoFormat&) = delete;

private:
    // The current tokens as rendering reads them: each token's type, its
    // characters and what it writes as a literal, in one block of text.
    struct TPlanToken {
        uint16_t type;
        uint16_t len;
        uint32_t text;   // offset of the token's characters in sPlanText
        uint32_t lit;    // offset of its literal text
        uint32_t litLen; // 0 for tokens that write nothing as literals
    };
    friend struct TFormatCache;

    void BuildPlan();
    void EnsurePlan() {
        if (!bPlanValid) BuildPlan();
    }
    void ForgetCompiled(); // after the settings change
    BOOL RestoreCompiled(LPCSTR lpszFormat);
    void StashCompiled();
    const char* PlanText(const TPlanToken& t) const { return sPlanText.data() + t.text; }
    TFormatInfo* SectionFor(int sign);
    void RenderParts(const kjfmt::TNumberParts& n, BOOL bNegative, const TFormatInfo* s);
    int16_t RenderInteger(int32_t value, TFormatInfo* s);
    void SetOutput(const char* text, size_t n);

    int16_t TokenCount() const;
    TFormatToken FAR* TokenAt(int16_t i) const;
    void ClearSections();
    void ClearTokens();
    void CopyIntl(const TDoFormat& other);
    BOOL HasIntl() const;

    TObjectCollection FAR* pTokens;
    char szCurrency[32];
    uint16_t wCurrencyLen;
    char szThousand[2];
    char szDecimal[2];
    char szTime[2];
    char szDate[2];
    char szRedWord[80];
    char szDefaultWord[80];
    char szFormat[256];
    uint16_t bDateMode;
    uint16_t wOutputFlags;
    char szOutput[512];
    TFormatInfo aSections[3]; // positive, negative, zero
    uint16_t b12Hour;
    char szDayNames[7][31];
    char szDayAbbr[7][4];
    char szMonthNames[12][31];
    char szMonthAbbr[12][4];
    bool bNamesMissing;
    bool bNamesReported;

    std::vector<TPlanToken> vPlan;
    std::string sPlanText;
    bool bPlanValid;      // vPlan and sPlanText follow the tokens and the settings
    bool bCacheable;      // the current format's state is SetFormat's own
    bool bFormatSet;      // SetFormat has made a format current
    TFormatCache* pCache; // recently used formats, made on first need
};

extern TDoFormat* _pGlobalDoFormat;

// Creates the single engine; the library's static initialisers call it first.
void CreateGlobalDoFormat();

extern "C" TDoFormat* FAR PASCAL _GetDoFormatPtr();
