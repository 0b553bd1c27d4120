// The driver-wide state, the return-code map and the driver's memory.
#include <cstring>

#include "odbcint.h"

SMARTHEAP_LIBRARY_POOL("KJ_ODBC")

namespace {

TOdbcDriver driver = {};

} // namespace

TOdbcDriver& Driver() { return driver; }

// Callers that must tell a truncated read from a plain success have to keep the raw code, as
// GETCHARDATA does. Codes without a case of their own become SIF_ERROR.
int16_t MapReturn(SQLRETURN rc) {
    switch (rc) {
    case SQL_SUCCESS:
    case SQL_SUCCESS_WITH_INFO:
        return SIF_OK;
    case SQL_STILL_EXECUTING:
        return SIF_STILL_EXECUTING;
    case SQL_NO_DATA_FOUND:
        return SIF_NO_DATA;
    case SQL_INVALID_HANDLE:
        return SIF_INVALID_HANDLE;
    default:
        return SIF_ERROR;
    }
}

void* OdbcAlloc(size_t size) { return LibraryPool().New(size); }

void OdbcFree(void* p) {
    if (p) LibraryPool().Delete(p);
}

// Null comes back both for a null text and when memory runs out. The copy is released with
// OdbcFree.
LPSTR OdbcCopyText(LPCSTR text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<LPSTR>(OdbcAlloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}
