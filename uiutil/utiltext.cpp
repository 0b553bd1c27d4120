#include "utiltext.h"

#include <libpool.h>

#include <cstring>

LPSTR UtilNewText(size_t size) {
    auto* text = static_cast<LPSTR>(LibraryPool().New(size));
    if (text) std::memset(text, 0, size);
    return text;
}

LPSTR UtilCopyText(LPCSTR text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    LPSTR copy = static_cast<LPSTR>(LibraryPool().New(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void UtilFreeText(LPSTR text) { LibraryPool().Delete(text); }
