// The SQL utilities' start-up: the pool opens in the last static
// initialiser, then LIBMAIN makes the module object.
#include <windows.h>

#include <cstring>

#include <libpool.h>
#include <module.h>

#include "sifutmem.h"

// Provides the pool and the instance handle that the library's other sources reach through the
// Sifut functions. When the shared object is loaded, Declare registers a table of callbacks:
// StaticInit opens the pool, LibMain keeps the handle and makes the module object, and ExitProcs
// closes the pool. Allocations belong between the opening and the closing.
SMARTHEAP_LIBRARY_POOL("KJ_SIFUT")

namespace {

TModule* pModule = nullptr;
HINSTANCE hSifutInstance = 0;

void StaticInit() { LibraryPool().Open(); }

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR lpszCmdLine) {
    hSifutInstance = hInstance;
    pModule = new TModule("KJ_SIFUT", hInstance, lpszCmdLine);
    if (!pModule || pModule->Status != 0) {
        delete pModule;
        pModule = nullptr;
        // 0 reports a failed start-up to the loader.
        return 0;
    }
    return 1;
}

int FAR PASCAL Wep(int) { return 1; }

void ExitProcs() { LibraryPool().Close(); }

const Win16LibraryEntry entry = {"KJ_SIFUT", StaticInit, LibMain, Wep, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace

void* SifutAlloc(size_t size) { return LibraryPool().New(size); }

void SifutFree(void* p) { LibraryPool().Delete(p); }

LPSTR SifutCopyText(LPCSTR text) {
    if (!text) return nullptr;
    // Counts the terminating zero: "ODBC" takes 5 bytes.
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<LPSTR>(SifutAlloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

HINSTANCE SifutInstance() { return hSifutInstance; }
