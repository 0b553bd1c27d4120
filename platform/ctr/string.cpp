// Texts as objects; the text lives in the container library's pool.
#include "strng.h"

#include <cstring>
#include <limits>
#include <ostream>

SMARTHEAP_CLASS_NEW_IMPL(String)

String::String(const char* text) : theString(nullptr), len(0) { Assign(text); }

String::String(const String& other) : Object(other), theString(nullptr), len(0) {
    Assign(other.theString);
}

String& String::operator=(const String& other) {
    // The self test matters because theString is already null when Assign reads the source. The
    // old block goes last; if a new one cannot be had, the text becomes empty rather than staying
    // as it was.
    if (this != &other) {
        char* old = theString;
        theString = nullptr;
        Assign(other.theString);
        LibraryPool().Delete(old);
    }
    return *this;
}

String::~String() { LibraryPool().Delete(theString); }

void String::Assign(const char* text) {
    if (!text) text = "";
    size_t n = std::strlen(text);
    // sizeType has 16 bits, so a longer text is cut to 65534 bytes; with its terminator the block
    // is then 65535.
    if (n > std::numeric_limits<sizeType>::max() - 1u)
        n = std::numeric_limits<sizeType>::max() - 1u;
    theString = static_cast<char*>(LibraryPool().New(n + 1));
    if (!theString) {
        // A zero length keeps hashValue and isEqual from reading through the null pointer.
        len = 0;
        return;
    }
    std::memcpy(theString, text, n);
    theString[n] = '\0';
    len = static_cast<sizeType>(n);
}

hashValueType String::hashValue() const {
    hashValueType h = 0;
    // The sum wraps at 16 bits; "ab" gives 97 * 31 + 98 = 3105.
    for (sizeType i = 0; i < len; ++i)
        h = static_cast<hashValueType>(h * 31u + static_cast<unsigned char>(theString[i]));
    return h;
}

int String::isEqual(const Object& test) const {
    if (test.isA() != stringClass) return 0;
    const String& other = static_cast<const String&>(test);
    return len == other.len &&
           std::memcmp(static_cast<const char*>(*this), static_cast<const char*>(other), len) == 0;
}

int String::isLessThan(const Object& test) const {
    if (test.isA() != stringClass) return 0;
    return std::strcmp(*this, static_cast<const String&>(test)) < 0;
}

void String::printOn(std::ostream& out) const { out << static_cast<const char*>(*this); }
