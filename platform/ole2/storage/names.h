// Element names: UTF-16 as the file holds them, compared as the format
// compares them, and narrow at the API.
#pragma once

#include <string>

namespace ole2::cfb {

using Name = std::u16string;

// Code units a name may have; its terminator fills the field's last place.
constexpr size_t kMaxName = 31;

// The API's names are UTF-8 (a lone surrogate as its three-byte form, so
// that every name a file holds comes back out); a byte that starts no such
// sequence stands for the code unit of its own value, as the ANSI names
// written before always did.
Name FromNarrow(const char* s);
std::string ToNarrow(const Name& name);

// The format's upper-casing: the simple upper-case mapping, one code unit
// at a time, surrogates left alone.
char16_t Upper(char16_t c);

// The directory's order: shorter names first, then upper-cased code units.
// Names that are neither less nor greater are one name.
int CompareNames(const Name& a, const Name& b);
struct NameOrder {
    bool operator()(const Name& a, const Name& b) const { return CompareNames(a, b) < 0; }
};

} // namespace ole2::cfb
