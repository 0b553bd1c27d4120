// The library's start-up: LibMain keeps the instance, whose string table
// every LoadString of the library reads; no module object is made.
#include <windows.h>

#include "oleapp.h"

HINSTANCE g_hInstOle2c = 0;
ATOM g_atomHiddenClass = 0;

namespace {

// Kept out of the dynamic exports, as every library's exit routine is, so
// that each library's entry calls its own.
int FAR PASCAL WEP(int) { return 1; }

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    g_hInstOle2c = hInstance;
    return 1;
}

const Win16LibraryEntry entry = {"KJ_OLE2C", nullptr, LibMain, WEP, nullptr};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
