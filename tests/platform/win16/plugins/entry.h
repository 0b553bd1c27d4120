// One declared test library: every step of its entry protocol is traced, and
// LIBMAIN answers 0 when KJ_FAIL_LIBMAIN names it.
#pragma once

#include <windows.h>

#include "trace.h"

// Gives a library its traced entry procedures and hands their addresses to the loader. They sit in
// an unnamed namespace, so every library can use the same names; a constructor function declares
// them as the library is loaded, after objects with an init_priority are built. LIBMAIN writes its
// trace line before it asks ShouldFail, so a refused load still shows in the trace. NAME must be a
// string literal without percent signs, because it is pasted into the trace formats.
#define TEST_LIBRARY_ENTRY(NAME)                                                                   \
    namespace {                                                                                    \
    void StaticInit() { Trace(NAME " init"); }                                                     \
    int LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {                                          \
        Trace(NAME " LIBMAIN %u", hInstance);                                                      \
        return ShouldFail(NAME) ? 0 : 1;                                                           \
    }                                                                                              \
    int Wep(int nExitType) {                                                                       \
        Trace(NAME " WEP %d", nExitType);                                                          \
        return 1;                                                                                  \
    }                                                                                              \
    void ExitProcs() { Trace(NAME " exit"); }                                                      \
    const Win16LibraryEntry entry = {NAME, StaticInit, LibMain, Wep, ExitProcs};                   \
    __attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }                   \
    }
