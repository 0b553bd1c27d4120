/*
 * Keeps counted texts in LibraryPool, the count in the first four bytes and the text behind it. A
 * new block starts at 0, so the first UseCharRef makes it 1; ReleaseCharRef deletes from exactly
 * 1, while DestroyCharRef ignores the count.
 */
#include "charref.h"

#include <libpool.h>

#include <cstring>

namespace {

constexpr int16_t kNoMemory = 4316;

int32_t& Count(LPSTR block) { return *reinterpret_cast<int32_t*>(block); }

int16_t Make(LPCSTR chars, size_t length, LPSTR FAR* block) {
    if (!block) return kNoMemory;
    *block = nullptr;
    // Four bytes for the count and one for the zero: "abc" takes 8.
    LPSTR b = static_cast<LPSTR>(LibraryPool().New(length + 5));
    if (!b) return kNoMemory;
    Count(b) = 0;
    if (length) std::memcpy(b + 4, chars, length);
    b[4 + length] = 0;
    *block = b;
    return 0;
}

} // namespace

extern "C" {

int16_t FAR PASCAL CreateCharRef(LPCSTR text, LPSTR FAR* block) {
    if (!text) text = "";
    return Make(text, std::strlen(text), block);
}

int16_t FAR PASCAL CreateCharRefNonTerm(LPCSTR chars, LPSTR FAR* block, uint16_t length) {
    // Null characters give an empty text, whatever the length says.
    if (!chars) length = 0;
    return Make(chars, length, block);
}

int16_t FAR PASCAL UseCharRef(LPSTR block) {
    if (block) ++Count(block);
    return 0;
}

int16_t FAR PASCAL ReleaseCharRef(LPSTR block) {
    if (!block) return 0;
    if (Count(block) == 1)
        LibraryPool().Delete(block);
    else
        --Count(block);
    return 0;
}

int16_t FAR PASCAL DestroyCharRef(LPSTR block) {
    if (block) LibraryPool().Delete(block);
    return 0;
}

LPSTR FAR PASCAL GetCharPtr(LPSTR block) { return block ? block + 4 : nullptr; }
}
