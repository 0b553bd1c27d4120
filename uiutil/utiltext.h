// Texts in the library's own pool.  Those handed to the host are the host's
// to free, as blocks of a pool (TLibraryPool::Free).
#pragma once

#include <windows.h>

#include <cstddef>

// size bytes, all zero; null when the memory cannot be had.
LPSTR UtilNewText(size_t size);
// A copy of text; null for null or when the memory cannot be had.
LPSTR UtilCopyText(LPCSTR text);
void UtilFreeText(LPSTR text);
