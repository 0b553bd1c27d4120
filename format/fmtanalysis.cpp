// What a format's tokens mean: minutes or months, numeric or date mode, the
// numeric sections, and the check of a format with the place of its fault.
#include "doformat.h"
#include "fmttoken.h"

#include <cstring>

namespace {

// Reported as the end of a fault that has no measured end: a surplus section is wrong from its ";"
// onwards.
enum { ERR_TO_END = 32766 };

// The range is inclusive at both ends: a token at position 3 with length 2 gives 3 to 4. Either
// pointer may be null when the caller does not want that end.
void SetRange(TFormatToken* t, int16_t* pStart, int16_t* pEnd) {
    if (pStart) *pStart = t->GetPosition();
    if (pEnd) *pEnd = static_cast<int16_t>(t->GetPosition() + t->GetLength() - 1);
}

// Saturates, because the section counters are single bytes: 250 plus a run of 10 stays at 255,
// where plain arithmetic would wrap to 4.
void AddCount(uint8_t& count, size_t n) {
    size_t sum = count + n;
    count = static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

} // namespace

// Settles in one pass whether each month token means minutes, going by its neighbours, and retypes
// the token objects in place. It sets bDateMode and b12Hour but never clears them, so both must be
// reset before a new format arrives here. AnalyzeFormat and IsValidFormat read the types this
// leaves behind.
int16_t TDoFormat::ResolveAmbiguity(int16_t FAR* pbSwitched) {
    // The plan holds copies of the token types, so one built before the retyping below would still
    // say month.
    bPlanValid = false;
    bCacheable = false;
    if (pbSwitched) *pbSwitched = 0;
    const int16_t n = TokenCount();
    if (n == 0) return 0;
    bool sawSection = false, sawDefault = false, sawNumeric = false;
    // The last hour or month token still waiting for a partner. Separators and literals fall to
    // the default case and leave it alone, so "h:mm" pairs across the ":".
    TFormatToken* pending = nullptr;
    auto toMinute = [](TFormatToken* t) {
        if (!t) return;
        if (t->GetType() == ttMonth)
            t->SetType(ttMinute);
        else if (t->GetType() == ttMonth2)
            t->SetType(ttMinute2);
    };
    auto isMonth = [](TFormatToken* t) {
        return t && (t->GetType() == ttMonth || t->GetType() == ttMonth2);
    };
    for (int16_t i = 0; i < n; ++i) {
        TFormatToken* t = TokenAt(i);
        if (!t) continue;
        switch (t->GetType()) {
        case ttSection:
            sawSection = true;
            break;
        case ttDefault:
            sawDefault = true;
            break;
        case ttZeroRun:
        case ttDigitRun:
        case ttBlankRun:
        case ttPercent:
        case ttExponent:
            sawNumeric = true;
            break;
        case ttHour:
        case ttHour2:
            bDateMode = 1;
            pending = t;
            break;
        case ttMonth:
        case ttMonth2:
            bDateMode = 1;
            // An hour claims only the next month token: in "h:mm" the "mm" turns into minutes and
            // pending is emptied, so a later "mm" is a month again unless seconds or a 12-hour
            // marker follow it.
            if (pending && (pending->GetType() == ttHour || pending->GetType() == ttHour2)) {
                toMinute(t);
                pending = nullptr;
            } else {
                pending = t;
            }
            break;
        case ttSecond:
        case ttSecond2:
            bDateMode = 1;
            // Here the partner comes second: in "mm:ss" the "mm" was taken for a month and is
            // corrected once the seconds appear.
            if (isMonth(pending)) toMinute(pending);
            pending = nullptr;
            break;
        case ttAmPmUpper:
        case ttAmPmLower:
        case ttApUpper:
        case ttApLower:
            b12Hour = 1;
            bDateMode = 1;
            if (isMonth(pending)) toMinute(pending);
            pending = nullptr;
            break;
        case ttMonthAbbr:
        case ttMonthName:
        case ttDay:
        case ttDay2:
        case ttWeekdayAbbr:
        case ttWeekdayName:
        case ttYear2:
        case ttYear4:
            bDateMode = 1;
            // A day, weekday, year or named month ends the pairing, so in "h d mm" the "mm"
            // remains a month.
            pending = nullptr;
            break;
        default:
            break;
        }
    }
    // Text alone, or a default word, is shown the date way.
    if (!sawSection && !bDateMode && (sawDefault || !sawNumeric)) {
        // PerformLex picks the separators it localises by bDateMode, and these tokens were reached
        // with it still 0. The flag tells the caller of the change; date mode set by a date token
        // above is not reported through it.
        bDateMode = 1;
        if (pbSwitched) *pbSwitched = 1;
    }
    return 0;
}

// Fills aSections from the tokens. Counts are added to what is there and bPresent decides which
// section comes next, so the sections must be cleared beforehand. Token indexes are stored, not
// text positions: "0.0;0" gives the first section tokens 0 to 2 and the second 3 to 4.
int16_t TDoFormat::AnalyzeFormat() {
    bCacheable = false;
    const int16_t n = TokenCount();
    if (n == 0) return 0;
    int cur = 0;
    aSections[0].wFirst = 0;
    aSections[0].wLast = 0;
    aSections[0].bPresent = 1;
    for (int16_t i = 0; i < n; ++i) {
        TFormatToken* t = TokenAt(i);
        if (!t) continue;
        if (t->GetType() == ttSection) {
            // A ";" opens its section even when nothing follows it, so an empty section still
            // counts as present.
            if (!aSections[1].bPresent)
                cur = 1;
            else if (!aSections[2].bPresent)
                cur = 2;
            else
                break; // a fourth section is not looked at
            TFormatInfo& s = aSections[cur];
            s.wFirst = s.wLast = static_cast<uint16_t>(i);
            s.bPresent = 1;
            continue;
        }
        TFormatInfo& s = aSections[cur];
        s.wLast = static_cast<uint16_t>(i);
        switch (t->GetType()) {
        case ttDefault:
            s.bDefault = 1;
            break;
        case ttZeroRun:
        case ttDigitRun:
        case ttBlankRun:
            // The exponent is tested first because bPoint stays set after it. In "0.00" the run
            // before the point adds 1 to bIntDigits and the run after it adds 2 to bFracDigits.
            if (s.bExponent)
                AddCount(s.bExpDigits, t->GetLength());
            else if (s.bPoint)
                AddCount(s.bFracDigits, t->GetLength());
            else
                AddCount(s.bIntDigits, t->GetLength());
            break;
        case ttPoint:
            // Only the first point before any exponent is recorded; a later one must not move
            // wPoint.
            if (!s.bPoint && !s.bExponent) {
                s.wPoint = static_cast<uint16_t>(i);
                s.bPoint = 1;
            }
            break;
        case ttPercent:
            s.bPercent = 1;
            break;
        case ttThousands:
            s.bThousands = 1;
            break;
        case ttExponent:
            if (!s.bExponent) {
                s.wExponent = static_cast<uint16_t>(i);
                s.bExponent = 1;
            }
            break;
        case ttBlank:
            AddCount(s.bBlanks, 1);
            break;
        case ttRed:
            s.wColour = FMT_OUT_RED;
            break;
        default:
            break;
        }
    }
    return 0;
}

// Answers 1 for the first offending token and gives its range; when none is found the range is
// left untouched.
int16_t TDoFormat::AreAnyDateTimeSpecificTokens(int16_t FAR* pErrStart, int16_t FAR* pErrEnd) {
    for (int16_t i = 0, n = TokenCount(); i < n; ++i) {
        TFormatToken* t = TokenAt(i);
        if (t && t->IsDateTimeSpecificToken()) {
            SetRange(t, pErrStart, pErrEnd);
            return 1;
        }
    }
    return 0;
}

int16_t TDoFormat::AreAnyNumericSpecificTokens(int16_t FAR* pErrStart, int16_t FAR* pErrEnd) {
    for (int16_t i = 0, n = TokenCount(); i < n; ++i) {
        TFormatToken* t = TokenAt(i);
        if (t && t->IsNumericSpecificToken()) {
            SetRange(t, pErrStart, pErrEnd);
            return 1;
        }
    }
    return 0;
}

// Works section by section, since each ";" resets both flags: a default word in one section may
// stand beside digits in another. The token that completes the clash is the one reported,
// whichever of the two came first.
int16_t TDoFormat::CheckDefaultUsage(int16_t FAR* pErrStart, int16_t FAR* pErrEnd) {
    bool sawDefault = false, sawSpecific = false;
    for (int16_t i = 0, n = TokenCount(); i < n; ++i) {
        TFormatToken* t = TokenAt(i);
        if (!t) continue;
        if (t->GetType() == ttSection) {
            sawDefault = sawSpecific = false;
            continue;
        }
        // A default word renders the whole value: nothing else may render it too.
        bool specific = t->IsNumericSpecificToken() || t->IsDateTimeSpecificToken();
        if ((specific && sawDefault) || (t->GetType() == ttDefault && sawSpecific)) {
            SetRange(t, pErrStart, pErrEnd);
            return 1;
        }
        if (specific) sawSpecific = true;
        if (t->GetType() == ttDefault) sawDefault = true;
    }
    return 0;
}

// Answers 1 for a valid format and 0 otherwise, the reverse of the helpers, which answer 1 on a
// fault. The checks run in a fixed order and the first failure supplies the range. An empty format
// is refused with the range 0 to 0.
int16_t TDoFormat::IsValidFormat(int16_t bNumeric, int16_t FAR* pErrStart, int16_t FAR* pErrEnd) {
    if (pErrStart) *pErrStart = 0;
    if (pErrEnd) *pErrEnd = 0;
    const int16_t n = TokenCount();
    if (n == 0) return 0;

    // Characters outside the format language, as one run.
    for (int16_t i = 0; i < n; ++i) {
        TFormatToken* t = TokenAt(i);
        if (!t || t->GetType() != ttOther) continue;
        int16_t end = static_cast<int16_t>(t->GetPosition() + t->GetLength() - 1);
        for (int16_t j = static_cast<int16_t>(i + 1); j < n; ++j) {
            TFormatToken* u = TokenAt(j);
            if (!u || u->GetType() != ttOther) break;
            // Neighbouring tokens adjoin in the text, so adding lengths extends the inclusive end:
            // a token at 4 of length 1 followed by another of length 1 gives 4 to 5.
            end = static_cast<int16_t>(end + u->GetLength());
        }
        if (pErrStart) *pErrStart = t->GetPosition();
        if (pErrEnd) *pErrEnd = end;
        return 0;
    }

    // Dates have one section, numbers at most three.
    int sections = 0;
    for (int16_t i = 0; i < n; ++i) {
        TFormatToken* t = TokenAt(i);
        if (!t || t->GetType() != ttSection) continue;
        ++sections;
        // The count is of ";" and not of sections: the third ";" would open a fourth numeric
        // section, while a date format fails at its first.
        if (!bNumeric || sections == 3) {
            if (pErrStart) *pErrStart = t->GetPosition();
            if (pErrEnd) *pErrEnd = ERR_TO_END;
            return 0;
        }
    }

    if (bNumeric ? AreAnyDateTimeSpecificTokens(pErrStart, pErrEnd)
                 : AreAnyNumericSpecificTokens(pErrStart, pErrEnd))
        return 0;
    if (CheckDefaultUsage(pErrStart, pErrEnd)) return 0;
    return 1;
}
