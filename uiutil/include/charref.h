// Shared text blocks: a 32-bit reference count, then the text and its zero.
// Holders pass the block's address; GetCharPtr gives the text.
#pragma once

#include <windows.h>

#include <cstdint>

extern "C" {
// 0, or the host's out-of-memory message 4316 with *block null.
int16_t FAR PASCAL CreateCharRef(LPCSTR text, LPSTR FAR* block);
// Exactly length characters, then a zero.
int16_t FAR PASCAL CreateCharRefNonTerm(LPCSTR chars, LPSTR FAR* block, uint16_t length);
int16_t FAR PASCAL UseCharRef(LPSTR block);
// Deletes the block when the last holder lets it go.
int16_t FAR PASCAL ReleaseCharRef(LPSTR block);
int16_t FAR PASCAL DestroyCharRef(LPSTR block);
LPSTR FAR PASCAL GetCharPtr(LPSTR block);
}
