/*
 * Holds the settings and lifetime of a formatting engine and turns a format text into a plan for
 * rendering. SetFormat is the way in: it loads the settings if the engine has none, returns early
 * for the text already in force, tries RestoreCompiled, and otherwise runs PerformLex,
 * ResolveAmbiguity, AnalyzeFormat where needed, and BuildPlan, in that order, over shared flags
 * and sections. The settings come from WIN.INI and the host's strings through InitIntl, or from
 * another engine through CopyIntl. Both end in ForgetCompiled, because a compiled format holds
 * only for the settings it was made under.
 */
#include "doformat.h"

#include "fmtcache.h"
#include "fmttoken.h"
#include "objcoll.h"

#include <applicat.h>

#include <cstdio>
#include <cstring>
#include <new>

// Null until CreateGlobalDoFormat has succeeded, and _GetDoFormatPtr hands that null out as it is.
TDoFormat* _pGlobalDoFormat = nullptr;

SMARTHEAP_CLASS_NEW_IMPL(TDoFormat)

namespace {

// Host strings of the international settings and names.
enum {
    // InitIntl adds an index to the first id of each run, so the ids must stay consecutive:
    // September is 5714 + 8 = 5722.
    kDayName = 5700,   // 5700-5706, Sunday first
    kDayAbbr = 5707,   // 5707-5713
    kMonthName = 5714, // 5714-5725, January first
    kMonthAbbr = 5726, // 5726-5737
    // The strings from here to kSDecimal name the section and its keys; the values themselves come
    // from WIN.INI.
    kIntl = 5789,      // WIN.INI section
    kSDate = 5790,
    kSTime = 5791,
    kSCurrency = 5792,
    kSThousand = 5793,
    kSDecimal = 5794,
    kRedWord = 5795,
    kDefaultWord = 5796
};

HINSTANCE HostInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

// Gives an empty text when the string cannot be loaded, and cuts a longer one to size - 1
// characters.
void HostString(UINT id, char* buf, int size) {
    buf[0] = '\0';
    if (LoadString(HostInstance(), id, buf, size) <= 0) buf[0] = '\0';
    buf[size - 1] = '\0';
}

// The first character of a WIN.INI setting, as a one-character text.
void IntlChar(const char* section, UINT keyId, const char* def, char out[2]) {
    char key[20];
    char value[32];
    HostString(keyId, key, sizeof key);
    GetProfileString(section, key, def, value, sizeof value);
    out[0] = value[0];
    out[1] = '\0';
}

} // namespace

// The empty settings make HasIntl false, so the first SetFormat loads them. pTokens is null after
// a failed allocation, which TokenCount reports as 0.
TDoFormat::TDoFormat()
    : pTokens(new (std::nothrow) TObjectCollection(100, 50)), wCurrencyLen(0), bDateMode(0),
      wOutputFlags(0), b12Hour(0), bNamesMissing(false), bNamesReported(false), bPlanValid(false),
      bCacheable(false), bFormatSet(false), pCache(nullptr) {
    szCurrency[0] = '\0';
    szThousand[0] = szThousand[1] = '\0';
    szDecimal[0] = szDecimal[1] = '\0';
    szTime[0] = szTime[1] = '\0';
    szDate[0] = szDate[1] = '\0';
    szRedWord[0] = '\0';
    szDefaultWord[0] = '\0';
    szFormat[0] = '\0';
    szOutput[0] = '\0';
    ClearSections();
    std::memset(szDayNames, 0, sizeof szDayNames);
    std::memset(szDayAbbr, 0, sizeof szDayAbbr);
    std::memset(szMonthNames, 0, sizeof szMonthNames);
    std::memset(szMonthAbbr, 0, sizeof szMonthAbbr);
}

TDoFormat::~TDoFormat() {
    delete pCache;
    delete pTokens;
}

void CreateGlobalDoFormat() {
    if (!_pGlobalDoFormat) _pGlobalDoFormat = new (std::nothrow) TDoFormat;
}

extern "C" TDoFormat* FAR PASCAL _GetDoFormatPtr() { return _pGlobalDoFormat; }

int16_t TDoFormat::TokenCount() const { return pTokens ? pTokens->getCount() : 0; }

// Checks neither pTokens nor i: the caller must keep i from 0 to below TokenCount().
TFormatToken FAR* TDoFormat::TokenAt(int16_t i) const {
    return static_cast<TFormatToken*>(pTokens->at(i));
}

void TDoFormat::ClearTokens() {
    if (pTokens && pTokens->getCount() > 0) pTokens->freeAll();
}

void TDoFormat::ClearSections() { std::memset(aSections, 0, sizeof aSections); }

// One filled setting is enough. The day and month names do not count, so missing names alone never
// cause a reload.
BOOL TDoFormat::HasIntl() const {
    return szCurrency[0] || szThousand[0] || szDecimal[0] || szTime[0] || szDate[0];
}

void TDoFormat::CopyIntl(const TDoFormat& o) {
    std::memcpy(szCurrency, o.szCurrency, sizeof szCurrency);
    wCurrencyLen = o.wCurrencyLen;
    std::memcpy(szThousand, o.szThousand, sizeof szThousand);
    std::memcpy(szDecimal, o.szDecimal, sizeof szDecimal);
    std::memcpy(szTime, o.szTime, sizeof szTime);
    std::memcpy(szDate, o.szDate, sizeof szDate);
    std::memcpy(szRedWord, o.szRedWord, sizeof szRedWord);
    std::memcpy(szDefaultWord, o.szDefaultWord, sizeof szDefaultWord);
    std::memcpy(szDayNames, o.szDayNames, sizeof szDayNames);
    std::memcpy(szDayAbbr, o.szDayAbbr, sizeof szDayAbbr);
    std::memcpy(szMonthNames, o.szMonthNames, sizeof szMonthNames);
    std::memcpy(szMonthAbbr, o.szMonthAbbr, sizeof szMonthAbbr);
    bNamesMissing = o.bNamesMissing;
    // Counts as already reported, so that a temporary engine does not repeat the message about
    // missing names.
    bNamesReported = true;
    ForgetCompiled();
}

int16_t TDoFormat::InitIntl() {
    char section[10];
    // Has to come first, as every profile read below looks in this section.
    HostString(kIntl, section, sizeof section);
    IntlChar(section, kSDate, "/", szDate);
    IntlChar(section, kSTime, ":", szTime);
    IntlChar(section, kSThousand, ",", szThousand);
    IntlChar(section, kSDecimal, ".", szDecimal);
    char key[20];
    HostString(kSCurrency, key, sizeof key);
    GetProfileString(section, key, "$", szCurrency, sizeof szCurrency);
    szCurrency[sizeof szCurrency - 1] = '\0';
    wCurrencyLen = static_cast<uint16_t>(std::strlen(szCurrency));

    int missing = 0;
    auto name = [&](UINT id, char* buf, int size) {
        HostString(id, buf, size);
        if (!buf[0]) ++missing;
    };
    for (int i = 0; i < 7; ++i) {
        name(kDayName + i, szDayNames[i], sizeof szDayNames[i]);
        name(kDayAbbr + i, szDayAbbr[i], sizeof szDayAbbr[i]);
    }
    for (int i = 0; i < 12; ++i) {
        name(kMonthName + i, szMonthNames[i], sizeof szMonthNames[i]);
        name(kMonthAbbr + i, szMonthAbbr[i], sizeof szMonthAbbr[i]);
    }
    bNamesMissing = missing > 0;
    // Said once per engine, so that blank names in dates are not a mystery.
    if (bNamesMissing && !bNamesReported) {
        bNamesReported = true;
        std::fprintf(stderr,
                     "KJ_FMT: %d of the 38 day and month names (host strings %d-%d) are "
                     "missing%s; dates show them blank: the host's string table gives them\n",
                     missing, kDayName, kMonthAbbr + 11,
                     GetApplicationObject() ? "" : " (no application object)");
    }
    // A word that begins with a blank stands for none.
    HostString(kRedWord, szRedWord, sizeof szRedWord);
    if (szRedWord[0] == ' ') szRedWord[0] = '\0';
    HostString(kDefaultWord, szDefaultWord, sizeof szDefaultWord);
    if (szDefaultWord[0] == ' ') szDefaultWord[0] = '\0';
    // Formats compiled under the previous settings no longer hold.
    ForgetCompiled();
    return 0;
}

int16_t TDoFormat::SetFormat(LPCSTR lpszFormat) {
    if (!HasIntl()) InitIntl();
    if (!lpszFormat) lpszFormat = "";
    // The current text always fits, so a text equal to it does too.
    if (std::strcmp(lpszFormat, szFormat) == 0) return 0;
    // A text that does not fit is not kept, and the previous caller's
    // format must not stay in force for it either: it renders by default.
    if (std::strlen(lpszFormat) >= sizeof szFormat) {
        lpszFormat = "";
        // The comparison further up was made with the long text, so the empty one that replaces it
        // is compared here.
        if (!szFormat[0]) return 0;
    }
    if (RestoreCompiled(lpszFormat)) return 0;
    // Runs while the flags and szFormat still describe the outgoing format; the lines below
    // overwrite them.
    StashCompiled();

    // Both modes are cleared before the first PerformLex, so that nothing from the previous format
    // steers the reading of this one.
    b12Hour = 0;
    bDateMode = 0;
    std::strcpy(szFormat, lpszFormat);

    PerformLex();
    wOutputFlags = 0;
    ClearSections();
    int16_t bSwitched = 0;
    ResolveAmbiguity(&bSwitched);
    if (bDateMode) {
        // Again in date mode, so that the date and time separators are localised.
        PerformLex();
        // The second pass starts from empty flags and sections, so nothing of the first reading
        // remains in them.
        wOutputFlags = 0;
        ClearSections();
        int16_t bAgain = 0;
        ResolveAmbiguity(&bAgain);
    }
    // bSwitched still holds the first pass's answer, since the second writes bAgain; a date format
    // is analysed only when that first pass set it.
    if (!bDateMode || bSwitched) AnalyzeFormat();
    BuildPlan();
    bCacheable = true;
    bFormatSet = true;
    return 0;
}
