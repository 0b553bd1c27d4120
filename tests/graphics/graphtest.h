// Byte strings for the stored forms of graphics and tools, and the undoing
// of what tests add to the ports' symbol tables.
#pragma once

#include <gtest/gtest.h>
#include <objstrm.h>
#include <ic.h>
#include <label.h>
#include <port.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

namespace graphtest {

inline std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b)
        s.push_back(char(c));
    return s;
}

inline std::string Counted(const std::string& text) { return char(text.size()) + text; }

// The full form of a new object: tag, '[', name, data, ']'.
inline std::string NewObject(const std::string& name, const std::string& data) {
    return "\x02[" + Counted(name) + data + "]";
}

inline std::string Point(int16_t x, int16_t y) {
    return NewObject("TPoint", Bytes({x & 0xFF, (x >> 8) & 0xFF, y & 0xFF, (y >> 8) & 0xFF}));
}

inline std::string Word(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// What writing the object as a pointer gives in a new stream.
inline std::string Stored(TStreamable* t) {
    std::stringbuf sb(std::ios::out);
    opstream os(&sb);
    os << t;
    return sb.str();
}

// Reads one pointer of class T from bytes; the stream's state stays for the
// test to see.
template <class T> struct Read {
    explicit Read(const std::string& bytes) : sb(bytes, std::ios::in), is(&sb) {
        T* p = nullptr;
        is >> p;
        obj.reset(p);
    }
    std::stringbuf sb;
    ipstream is;
    std::unique_ptr<T> obj;
};

template <class T> std::unique_ptr<T> RoundTrip(T* t) {
    Read<T> r(Stored(t));
    EXPECT_TRUE(r.is.good());
    return std::move(r.obj);
}

// The user fonts that tests registered go again.
inline void ClearUserFonts() {
    for (int i = kFirstUserFont; i <= kLastUserFont; ++i) {
        std::free(const_cast<char*>(TPort::FontNames[i]));
        TPort::FontNames[i] = nullptr;
    }
}

// The added cursors go again.
inline void ClearUserCursors() {
    for (int i = kFirstUserCursor; i <= kLastUserCursor; ++i) {
        if (!IS_INTRESOURCE(TPort::SymCursors[i]))
            std::free(const_cast<char*>(TPort::SymCursors[i]));
        TPort::SymCursors[i] = nullptr;
    }
}

// The added patterns get their first entries back.
inline void ResetUserPatterns() {
    for (int16_t p = kFirstUserPattern; p <= kLastUserPattern; ++p)
        TPort::AddBrushPattern(p, "ten");
}

// While one lives, ports realise their pens and fonts themselves, as they do
// when the display gave the library no information context.
struct DirectTools {
    DirectTools() : screen(gpScreenIC), portCopy(TPort::pScreenIC), printer(TLabel::PrinterIC) {
        gpScreenIC = nullptr;
        TPort::pScreenIC = nullptr;
        TLabel::PrinterIC = nullptr;
    }
    ~DirectTools() {
        gpScreenIC = screen;
        TPort::pScreenIC = portCopy;
        TLabel::PrinterIC = printer;
    }
    DirectTools(const DirectTools&) = delete;
    DirectTools& operator=(const DirectTools&) = delete;
    TScreenIC* screen;
    TPortIC* portCopy;
    TPrinterIC* printer;
};

} // namespace graphtest
