/*
 * Splits a format string into tokens by longest match. For each token yylex asks Match for the
 * best rule at the current position, and Match looks at characters through Peek, which pulls them
 * from yygetc on demand and buffers them until they are taken. The next token overwrites yytext,
 * so a caller that needs the text longer must copy it. TScanner supplies the characters from its
 * own copy of the string and resets the buffered state whenever that string changes.
 */
#include "scanner.h"

#include "fmttoken.h"

#include <cstring>
#include <new>

namespace {

bool IsLetter(int c, char lower) { return c == lower || c == lower - ('a' - 'A'); }

int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// A byte of the format language: printable 7-bit characters. Line feeds
// and bytes above 0x7F stand only inside quoted text and after \ and _.
bool IsPlain(int c) { return c > 0 && c < 0x80 && c != '\n'; }

} // namespace

TScanBase::TScanBase() : yyleng(0), aheadPos(0), inputEnded(false), failed(false) {
    yytext[0] = '\0';
}

TScanBase::~TScanBase() {}

void TScanBase::yyreset() {
    ahead.clear();
    aheadPos = 0;
    inputEnded = false;
    failed = false;
    yyleng = 0;
    yytext[0] = '\0';
}

// Returns the character i places past the current position without taking it, or -1 past the end.
// Once the end is seen it is remembered, and yygetc is not called again until yyreset.
int TScanBase::Peek(size_t i) {
    while (aheadPos + i >= ahead.size()) {
        if (inputEnded) return -1;
        int c = yygetc();
        if (c < 0 && !yywrap()) c = yygetc(); // new input offered
        if (c < 0) {
            inputEnded = true;
            return -1;
        }
        ahead.push_back(static_cast<char>(c));
    }
    return static_cast<unsigned char>(ahead[aheadPos + i]);
}

// The length of the longest match at the current position and its rule;
// 0 when no rule matches the next character, -1 at the end of the input.
int TScanBase::Match(int16_t& type) {
    int c0 = Peek(0);
    if (c0 < 0) return -1;
    int best = 0;
    type = 0;
    auto consider = [&](int len, int t) {
        // Only a strictly longer match replaces the best one, so on equal lengths the rule
        // considered first wins. The order of the calls below is therefore part of the grammar:
        // ttOther comes last and gets only characters that no other rule took.
        if (len > best) {
            best = len;
            type = static_cast<int16_t>(t);
        }
    };
    auto runOf = [&](size_t from, auto pred) {
        size_t n = 0;
        // A run longer than the token buffer is refused anyway.
        while (n <= YYLMAX && pred(Peek(from + n)))
            ++n;
        return static_cast<int>(n);
    };
    // Returns the word's length or 0. With anyCase the word must be given in lower case, because
    // only the input is folded.
    auto exact = [&](const char* word, bool anyCase) {
        size_t n = std::strlen(word);
        for (size_t i = 0; i < n; ++i) {
            int c = Peek(i);
            if ((anyCase ? Lower(c) : c) != word[i]) return 0;
        }
        return static_cast<int>(n);
    };

    if (c0 == ';') consider(1, ttSection);
    consider(exact("default", true), ttDefault);
    if (c0 == '0') consider(runOf(0, [](int c) { return c == '0'; }), ttZeroRun);
    if (c0 == '#') consider(runOf(0, [](int c) { return c == '#'; }), ttDigitRun);
    if (c0 == '?') consider(runOf(0, [](int c) { return c == '?'; }), ttBlankRun);
    if (c0 == '.') consider(1, ttPoint);
    if (c0 == '%') consider(1, ttPercent);
    if (c0 == ',') consider(1, ttThousands);
    if (IsLetter(c0, 'e') && (Peek(1) == '+' || Peek(1) == '-')) consider(2, ttExponent);
    // strchr also finds the terminating zero of its string, so a zero byte has to be excluded
    // first.
    if (c0 && std::strchr("-+() ", c0)) consider(1, ttLiteral);
    if (c0 == '$') consider(1, ttCurrency);
    if (c0 == '\\' && Peek(1) > 0 && Peek(1) != '\n') consider(2, ttEscaped);
    if (c0 == '/') consider(1, ttDateSep);
    if (c0 == ':') consider(1, ttTimeSep);
    if (c0 == '_' && Peek(1) > 0 && Peek(1) != '\n') consider(2, ttBlank);
    if (c0 == '"') {
        // The length includes both quotation marks. Without a closing one this reads to the end of
        // the input, and the opening mark is then matched as ttOther.
        for (size_t i = 1;; ++i) {
            int c = Peek(i);
            if (c < 0) break; // unclosed: no quoted text
            if (c == '"') {
                consider(static_cast<int>(i + 1), ttQuoted);
                break;
            }
        }
    }
    // Letter runs with their allowed lengths; a 0 marks an unused slot.
    const struct {
        char letter;
        int lengths[4];
        int types[4];
    } groups[] = {
        {'m', {1, 2, 3, 4}, {ttMonth, ttMonth2, ttMonthAbbr, ttMonthName}},
        {'d', {1, 2, 3, 4}, {ttDay, ttDay2, ttWeekdayAbbr, ttWeekdayName}},
        {'y', {2, 4, 0, 0}, {ttYear2, ttYear4, 0, 0}},
        {'h', {1, 2, 0, 0}, {ttHour, ttHour2, 0, 0}},
        {'s', {1, 2, 0, 0}, {ttSecond, ttSecond2, 0, 0}},
    };
    for (const auto& g : groups) {
        if (!IsLetter(c0, g.letter)) continue;
        // A run is cut to the longest allowed length and the rest is scanned anew: "mmmmm" gives a
        // token of four and one of one, while "yyy" gives "yy" and then a ttOther.
        int run = runOf(0, [&](int c) { return IsLetter(c, g.letter); });
        for (int k = 0; k < 4; ++k)
            if (g.lengths[k] && run >= g.lengths[k]) consider(g.lengths[k], g.types[k]);
    }
    // Being longer than the point alone, ".s" wins over ttPoint.
    if (c0 == '.' && IsLetter(Peek(1), 's'))
        consider(1 + runOf(1, [](int c) { return IsLetter(c, 's'); }), ttFraction);
    consider(exact("AM/PM", false), ttAmPmUpper);
    consider(exact("am/pm", false), ttAmPmLower);
    consider(exact("A/P", false), ttApUpper);
    consider(exact("a/p", false), ttApLower);
    consider(exact("[red]", true), ttRed);
    if (IsPlain(c0)) consider(1, ttOther);
    return best;
}

int TScanBase::yylex() {
    while (!failed) {
        int16_t type = 0;
        int len = Match(type);
        if (len < 0) return 0;
        // The character is handed to output and skipped, which guarantees progress.
        if (len == 0) {
            // Line feeds and 8-bit characters outside quotes belong to no rule.
            output(Peek(0));
            ++aheadPos;
            continue;
        }
        bool isRun =
            type == ttZeroRun || type == ttDigitRun || type == ttBlankRun || type == ttFraction;
        // A run of exactly YYLMAX characters is accepted only at the end of the input, whereas
        // quoted text of that length is accepted anywhere. After a failure yylex returns 0 until
        // yyreset, just as at the end of the input.
        if (len > YYLMAX || (len == YYLMAX && isRun && Peek(static_cast<size_t>(len)) >= 0)) {
            failed = true;
            YY_FATAL("token too long");
            return 0;
        }
        std::memcpy(yytext, ahead.data() + aheadPos, static_cast<size_t>(len));
        yytext[len] = '\0';
        yyleng = static_cast<int16_t>(len);
        aheadPos += static_cast<size_t>(len);
        if (aheadPos > 4096) { // keep the look-ahead short on long inputs
            // Everything before aheadPos has been taken, and Peek counts from aheadPos, so the
            // positions still to be read keep their meaning.
            ahead.erase(0, aheadPos);
            aheadPos = 0;
        }
        return type;
    }
    return 0;
}

TScanner::TScanner() : pszInput(nullptr), nPos(0) {}

TScanner::TScanner(LPCSTR lpszText) : pszInput(nullptr), nPos(0) { SetInputBuffer(lpszText); }

TScanner::~TScanner() { delete[] pszInput; }

// Copies the text, so the caller may release its own afterwards. If the text is null or the copy
// cannot be allocated, the scanner behaves as if the input were empty.
void TScanner::SetInputBuffer(LPCSTR lpszText) {
    delete[] pszInput;
    pszInput = nullptr;
    nPos = 0;
    yyreset();
    if (!lpszText) return;
    size_t n = std::strlen(lpszText);
    pszInput = new (std::nothrow) char[n + 1];
    if (pszInput) std::memcpy(pszInput, lpszText, n + 1);
}

int TScanner::yygetc() {
    if (!pszInput || pszInput[nPos] == '\0') return -1;
    // Read unsigned: a byte 0xFF is a character, not the end of the text.
    return static_cast<unsigned char>(pszInput[nPos++]);
}
