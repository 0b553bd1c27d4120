// The window class library's start-up: the memory reserve, then its pool,
// last among its static initialisers; the pool closes in its exit
// procedures.
#include <windows.h>

#include <libpool.h>

#include "reserve.h"

SMARTHEAP_LIBRARY_POOL("KJ_CSM31")

namespace {

void StaticInit() {
    RefillReserve();
    LibraryPool().Open();
}

void ExitProcs() {
    LibraryPool().Close();
    GiveUpReserve();
}

const Win16LibraryEntry entry = {"KJ_CSM31", StaticInit, nullptr, nullptr, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
