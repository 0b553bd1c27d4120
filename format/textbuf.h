// A text written into a buffer of fixed size from its start, cut where
// the buffer ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kjfmt {

class TBoundedText {
public:
    // cap characters fit; End() writes a zero after them, so the buffer
    // holds cap + 1.
    TBoundedText(char* buf, size_t cap) : begin(buf), cap(cap), n(0) {}
    void Put(char c) {
        if (n < cap) begin[n++] = c;
    }
    void Put(const char* s, size_t k) {
        k = std::min(k, cap - n);
        std::memcpy(begin + n, s, k);
        n += k;
    }
    void Put(const char* s) { Put(s, std::strlen(s)); }
    // value in decimal with at least width digits.
    void Number(unsigned value, int width) {
        char buf[12];
        char* p = buf + sizeof buf;
        do {
            *--p = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (buf + sizeof buf - p < width)
            *--p = '0';
        Put(p, static_cast<size_t>(buf + sizeof buf - p));
    }
    void End() { begin[n] = '\0'; }
    const char* Text() const { return begin; }
    size_t Length() const { return n; }

private:
    char* begin;
    size_t cap;
    size_t n;
};

} // namespace kjfmt
