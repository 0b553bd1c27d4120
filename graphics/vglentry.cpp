// The graphics library's start-up: its pool opens last among its static
// initialisers and closes in its exit procedures.
#include <windows.h>

#include <libpool.h>

SMARTHEAP_LIBRARY_POOL("KJ_VGLWL")

namespace {

void StaticInit() { LibraryPool().Open(); }

void ExitProcs() { LibraryPool().Close(); }

const Win16LibraryEntry entry = {"KJ_VGLWL", StaticInit, nullptr, nullptr, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
