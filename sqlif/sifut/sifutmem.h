// Blocks of the library's own pool for the texts and records its objects own.
#pragma once

#include <windows.h>

#include <cstddef>

#define SIFUT_INTERNAL __attribute__((visibility("hidden")))

// Null when memory runs out; never throws.
SIFUT_INTERNAL void* SifutAlloc(size_t size);
SIFUT_INTERNAL void SifutFree(void* p);
// A copy of the text; null for a null text or when memory runs out.
SIFUT_INTERNAL LPSTR SifutCopyText(LPCSTR lpszText);
// The module's instance handle (its string table), 0 before LIBMAIN.
SIFUT_INTERNAL HINSTANCE SifutInstance();
