// wsprintf: the platform's own small formatter.
//
// %[-][#][0][width][.precision][l]type with the types d i u x X c s; no
// floating point.  Without 'l' a number is a 16-bit value and is cut to 16
// bits, so %d of 70000 prints 4464 and %u of -1 prints 65535.  The output
// never exceeds 1024 bytes with the terminator.  A type the formatter does
// not know is copied as it stands.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxOutput = 1024; // with the terminator

class Output {
public:
    explicit Output(char* buf) : buf_(buf) {}
    void Put(char c) {
        if (n_ < kMaxOutput - 1) buf_[n_++] = c;
    }
    void Put(const char* s, size_t len) {
        for (size_t i = 0; i < len; ++i)
            Put(s[i]);
    }
    void Fill(char c, int count) {
        for (int i = 0; i < count; ++i)
            Put(c);
    }
    bool Full() const { return n_ >= kMaxOutput - 1; }
    int Finish() {
        buf_[n_] = '\0';
        return n_;
    }

private:
    char* buf_;
    int n_ = 0;
};

struct Spec {
    bool left = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
};

// Digits of a width or precision, kept within what the output can hold.
int ReadCount(const char*& p) {
    int v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v < kMaxOutput) v = v * 10 + (*p - '0');
        ++p;
    }
    return v;
}

// body is what follows the sign and prefix; pad goes between them and the
// body when zero-filling, else before or after the whole.
void Emit(Output& out, const Spec& spec, const char* prefix, const char* body, size_t bodyLen) {
    size_t prefixLen = std::strlen(prefix);
    int pad = spec.width - static_cast<int>(prefixLen + bodyLen);
    if (pad < 0) pad = 0;
    if (spec.left) {
        out.Put(prefix, prefixLen);
        out.Put(body, bodyLen);
        out.Fill(' ', pad);
    } else if (spec.zero) {
        out.Put(prefix, prefixLen);
        out.Fill('0', pad);
        out.Put(body, bodyLen);
    } else {
        out.Fill(' ', pad);
        out.Put(prefix, prefixLen);
        out.Put(body, bodyLen);
    }
}

void EmitNumber(Output& out, Spec spec, char type, uint32_t magnitude, bool negative) {
    char digits[16];
    const char* set = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    unsigned base = (type == 'x' || type == 'X') ? 16 : 10;
    int n = 0;
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    // A precision asks for that many digits at least, and turns off the zero fill.
    char body[kMaxOutput + 16];
    int len = 0;
    if (spec.precision >= 0) {
        spec.zero = false;
        for (int i = n; i < spec.precision && len < kMaxOutput; ++i)
            body[len++] = '0';
    }
    while (n > 0)
        body[len++] = digits[--n];
    const char* prefix = "";
    if (negative)
        prefix = "-";
    else if (spec.alternate && base == 16)
        prefix = type == 'X' ? "0X" : "0x";
    Emit(out, spec, prefix, body, static_cast<size_t>(len));
}

int Format(char* lpszOutput, const char* fmt, va_list ap) {
    Output out(lpszOutput);
    for (const char* p = fmt; *p && !out.Full();) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        ++p;
        Spec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '#')
                spec.alternate = true;
            else if (*p == '0')
                spec.zero = true;
            else
                break;
        }
        spec.width = ReadCount(p);
        if (*p == '.') {
            ++p;
            spec.precision = ReadCount(p);
        }
        bool wide = false;
        if (*p == 'l' || *p == 'L') {
            wide = true;
            ++p;
        }
        char type = *p;
        if (type == '\0') break;
        ++p;
        switch (type) {
        case 'd':
        case 'i': {
            int v = va_arg(ap, int);
            int32_t value = wide ? static_cast<int32_t>(v) : static_cast<int16_t>(v);
            uint32_t magnitude =
                value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            EmitNumber(out, spec, type, magnitude, value < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned v = va_arg(ap, unsigned);
            uint32_t value = wide ? static_cast<uint32_t>(v) : static_cast<uint16_t>(v);
            EmitNumber(out, spec, type, value, false);
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(ap, int));
            Emit(out, spec, "", &c, 1);
            break;
        }
        case 's': {
            const char* s = va_arg(ap, const char*);
            if (!s) s = "(null)";
            size_t len = spec.precision >= 0 ? strnlen(s, static_cast<size_t>(spec.precision))
                                             : std::strlen(s);
            Emit(out, spec, "", s, len);
            break;
        }
        default:
            out.Put(type);
            break;
        }
    }
    return out.Finish();
}

} // namespace

extern "C" int CDECL wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...) {
    if (!lpszOutput) return 0;
    if (!lpszFormat) {
        lpszOutput[0] = '\0';
        return 0;
    }
    va_list ap;
    va_start(ap, lpszFormat);
    int n = Format(lpszOutput, lpszFormat, ap);
    va_end(ap);
    return n;
}
