// A growable string: the drivers assemble their statements in it.
//
// While the text is present, nLength + 1 <= nCapacity.  Every buffer is
// allocated with nDelta bytes of spare room (at least the terminating
// zero), so a run of appends reallocates only now and then.  Lengths and
// capacities are 16-bit: a text that would not fit counts as memory run out.
#pragma once

#include <windows.h>

#include <libpool.h>

class TDString {
public:
    TDString(); // empty, delta 20
    TDString(int16_t FAR& status, int16_t delta);
    // A delta of 0 becomes 2.  Status 1 when no buffer could be had.
    TDString(int16_t FAR& status, LPCSTR lpszText, int16_t delta);
    TDString(int16_t FAR& status, TDString FAR& source, int16_t delta);
    ~TDString();
    TDString(const TDString&) = delete;
    TDString& operator=(const TDString&) = delete;

    void clear();
    // 0, or 1 when memory ran out (the string is then unchanged).
    int16_t append(LPCSTR lpszText);
    int16_t append(TDString FAR& source);
    // Values below 1 become 1.
    int16_t setdelta(int16_t delta);

    SMARTHEAP_CLASS_NEW

    LPSTR lpszText; // null while the string never held text
    int16_t nLength;
    int16_t nCapacity;
    int16_t nDelta;

private:
    int16_t Append(LPCSTR text, size_t n);
    bool CopyFrom(LPCSTR text, size_t length, size_t capacity);
};
