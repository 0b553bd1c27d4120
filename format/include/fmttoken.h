// The tokens of a format string.
#pragma once

#include <object.h>

class String;

// One value per scanner rule.
enum TTokenType : uint16_t {
    ttSection = 1, // ;
    ttDefault,     // default
    ttZeroRun,     // 0...
    ttDigitRun,    // #...
    ttBlankRun,    // ?...
    ttPoint,       // .
    ttPercent,     // %
    ttThousands,   // ,
    ttExponent,    // E+ E- e+ e-
    ttLiteral,     // - + ( ) and blank
    ttCurrency,    // $
    ttEscaped,     // \x
    ttDateSep,     // /
    ttTimeSep,     // :
    ttBlank,       // _x
    ttQuoted,      // "text"
    ttMonth,       // m
    ttMonth2,      // mm
    ttMonthAbbr,   // mmm
    ttMonthName,   // mmmm
    ttDay,         // d
    ttDay2,        // dd
    ttWeekdayAbbr, // ddd
    ttWeekdayName, // dddd
    ttYear2,       // yy
    ttYear4,       // yyyy
    ttHour,        // h
    ttHour2,       // hh
    ttMinute,      // m, once known to be minutes
    ttMinute2,     // mm, once known to be minutes
    ttSecond,      // s
    ttSecond2,     // ss
    ttFraction,    // .s...
    ttAmPmUpper,   // AM/PM
    ttAmPmLower,   // am/pm
    ttApUpper,     // A/P
    ttApLower,     // a/p
    ttRed,         // [red]
    ttOther        // any other character
};

enum : classType { formatTokenClass = 1089 };

class TFormatToken : public Object {
public:
    TFormatToken(LPCSTR lpszText, TTokenType type, int16_t nPosition);
    ~TFormatToken() override;

    classType isA() const override { return formatTokenClass; }
    const char* nameOf() const override { return "TFormatToken"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object&) const override { return 0; }
    void printOn(std::ostream&) const override {}
    virtual BOOL IsNumericSpecificToken() const;
    virtual BOOL IsDateTimeSpecificToken() const;

    const char* GetText() const;
    int16_t GetLength() const;
    TTokenType GetType() const { return type; }
    void SetType(TTokenType t) { type = t; }
    int16_t GetPosition() const { return nPosition; }

    SMARTHEAP_CLASS_NEW

private:
    TFormatToken(const TFormatToken&) = delete;
    TFormatToken& operator=(const TFormatToken&) = delete;

    String* pText;
    TTokenType type;
    int16_t nPosition;
};
