/*
 * Wraps greedily: an average-width estimate picks the first guess, measured widths then correct
 * it. _BuildLineIndex lets _GetLine gather words, drops them with _PriorWord or adds them with
 * _NextWord until the line fits, and lets _AddBlanks finish it. The helpers share length, next and
 * tabs, all relative to the line's start. A non-zero next is where the following line begins; zero
 * means that no break or text end has been reached.
 */
#include "lineindex.h"

#include <cstring>

namespace {

constexpr size_t kMaxText = 32767;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\n' || c == '\r'; }
bool EndsWord(char c) { return c == 0 || IsBlank(c) || IsBreak(c); }

// The offset after a line break at offset i (the break and its partner).
int16_t AfterBreak(LPCSTR text, int i) {
    char c = text[i++];
    // A pair counts as one break, two equal characters as two: in "ab\r\ncd" offset 2 gives 4, in
    // "ab\n\ncd" it gives 3, so an empty line follows.
    if ((c == '\n' && text[i] == '\r') || (c == '\r' && text[i] == '\n')) ++i;
    return int16_t(i);
}

int Measure(HDC hdc, LPCSTR text, int length, bool tabbed) {
    if (length <= 0) return 0;
    // With no tab stops given, tabs expand to multiples of eight average character widths, so a
    // width is right only when measured from the line's start.
    DWORD e = tabbed ? GetTabbedTextExtent(hdc, text, length, 0, nullptr)
                     : GetTextExtent(hdc, text, length);
    return LOWORD(e);
}

int MeasureLine(HDC hdc, LPCSTR text, int length, int tabs) {
    return Measure(hdc, text, length, tabs > 0);
}

} // namespace

extern "C" {

int16_t FAR PASCAL _NextWord(LPCSTR text, int16_t FAR* length, int16_t FAR* next,
                             int16_t FAR* tabs) {
    if (!text || !length || !next || !tabs || *length < 0) return -1;
    int i = *length;
    while (IsBlank(text[i])) {
        if (text[i] == '\t') ++*tabs;
        ++i;
    }
    while (!EndsWord(text[i]) && i < int(kMaxText))
        ++i;
    *length = int16_t(i);
    // At the text's end next is the terminator's offset, which makes the caller's loop stop there.
    if (text[i] == 0)
        *next = int16_t(i);
    else if (IsBreak(text[i]))
        *next = AfterBreak(text, i);
    else
        *next = 0;
    return 0;
}

int16_t FAR PASCAL _GetLine(LPCSTR text, int16_t count, int16_t FAR* length, int16_t FAR* next,
                            int16_t FAR* tabs) {
    if (!text || !length || !next || !tabs || count <= 0) {
        if (length) *length = 0;
        return -1;
    }
    *length = *next = *tabs = 0;
    // The count may be passed by part of a word: with 10, "the quick brown fox" grows through 3
    // and 9 to 15.
    while (*length < count && *next == 0) {
        int16_t before = *length;
        _NextWord(text, length, next, tabs);
        // At the text's end the offset does not move.
        if (*length == before && *next == 0) break;
    }
    return 0;
}

int16_t FAR PASCAL _PriorWord(LPCSTR text, int16_t FAR* length, int16_t FAR* next,
                              int16_t FAR* tabs) {
    if (!text || !length || !next || !tabs) return -1;
    int i = *length - 1;
    // Tabs are counted down in a copy, stored only if a whole word goes; the one-character cut
    // adjusts *tabs itself.
    int t = *tabs;
    while (i >= 0 && IsBlank(text[i])) {
        if (text[i] == '\t') --t;
        --i;
    }
    // For "the quick brown" of length 15 this stops at the blank at 9; the blanks go too, leaving
    // length 9.
    while (i >= 0 && !IsBlank(text[i]) && !IsBreak(text[i]))
        --i;
    bool passedBlank = i >= 0;
    while (i >= 0 && IsBlank(text[i])) {
        if (text[i] == '\t') --t;
        --i;
    }
    // A word before the blanks, even one of a single character at the start.
    if (passedBlank && i >= 0) {
        *length = int16_t(i + 1);
        *next = 0;
        *tabs = int16_t(t);
        return 0;
    }
    // One word only: it is cut one character at a time.
    if (*length > 0) {
        --*length;
        char c = text[*length];
        if (c == '\t') --*tabs;
        // The rest of a cut word starts the next line, with nothing skipped.
        if (c != 0 && !IsBreak(c)) *next = *length;
    } else {
        *next = 0;
    }
    return 0;
}

int16_t FAR PASCAL _AddBlanks(HDC hdc, LPCSTR text, int16_t width, int16_t FAR* length,
                              int16_t FAR* next, int16_t FAR* tabs) {
    if (!text || !length || !next || !tabs || *length < 0) return -1;
    int i = *length;
    while (IsBlank(text[i]) && i < int(kMaxText)) {
        bool tab = text[i] == '\t';
        // Each blank is measured together with the whole line. Those that do not fit are left to
        // start the next line.
        if (Measure(hdc, text, i + 1, tab || *tabs > 0) > width) break;
        if (tab) ++*tabs;
        ++i;
    }
    *length = int16_t(i);
    // A break right after the blanks belongs to this line; otherwise it would add an empty one.
    if (IsBreak(text[i]))
        *next = AfterBreak(text, i);
    else if (text[i] == 0)
        *next = int16_t(i);
    return 0;
}

int16_t FAR PASCAL _AvgLineLength(HDC hdc, int16_t width, int16_t FAR* result) {
    if (!result) return -1;
    *result = 0;
    TEXTMETRIC tm{};
    if (width <= 0 || !GetTextMetrics(hdc, &tm) || tm.tmAveCharWidth <= 0) return -1;
    *result = int16_t(width / tm.tmAveCharWidth);
    return 0;
}

int16_t FAR PASCAL _BuildLineIndex(HDC hdc, LPCSTR text, int16_t width,
                                   TIntegerArray FAR* FAR* lines) {
    if (!text || !lines) return -1;
    // The scan stops after 32768 characters, enough to tell that a text is too long.
    if (strnlen(text, kMaxText + 1) > kMaxText) return -1;
    int16_t avg = 0;
    if (_AvgLineLength(hdc, width, &avg) != 0 || avg == 0) return -1;
    if (*lines) {
        (*lines)->SetCount0();
    } else {
        *lines = new TIntegerArray(1, 10);
        if (!*lines) return -1;
    }
    TIntegerArray* index = *lines;

    LPCSTR p = text;
    int32_t k = 0;
    while (*p) {
        int16_t length = 0, next = 0, tabs = 0;
        _GetLine(p, avg, &length, &next, &tabs);
        int w = MeasureLine(hdc, p, length, tabs);
        if (w > width) {
            while (w > width && length > 0) {
                int16_t before = length;
                _PriorWord(p, &length, &next, &tabs);
                // Each pass must shorten the line, or the loop would not end.
                if (length >= before) break;
                w = MeasureLine(hdc, p, length, tabs);
            }
            // A glyph wider than the width still takes a line of its own:
            // an empty line would end the index there and lose the rest.
            if (length == 0 && *p && !IsBreak(*p)) {
                length = 1;
                next = 0;
                tabs = *p == '\t' ? 1 : 0;
            }
        } else {
            while (w < width && next == 0) {
                // _NextWord changes all three values, so all three are kept to undo a word that
                // proves too wide.
                int16_t keptLength = length, keptNext = next, keptTabs = tabs;
                _NextWord(p, &length, &next, &tabs);
                if (length == keptLength && next == 0) break;
                w = MeasureLine(hdc, p, length, tabs);
                if (w > width) {
                    length = keptLength;
                    next = keptNext;
                    tabs = keptTabs;
                    break;
                }
            }
        }
        _AddBlanks(hdc, p, width, &length, &next, &tabs);
        int16_t offset = int16_t(p - text);
        // If storing fails, the caller still holds the array with the entries stored so far.
        if (index->AtPut(2 * k, &offset) != 0 || index->AtPut(2 * k + 1, &length) != 0) return -1;
        ++k;
        // next comes first because it also skips the break, which length leaves out. With enough
        // width, "ab\r\ncd" yields the entries 0, 2, 4, 2. A break at the very end adds no empty
        // line.
        if (next != 0)
            p += next;
        else if (length != 0)
            p += length;
        else
            break;
    }
    return 0;
}
}
