// The library entry of KJ_SYS: the date unit reads today's date and the
// international settings when the library loads.
#include <windows.h>

#include "datepic.h"

namespace {

int FAR PASCAL LibMain(HINSTANCE, WORD, WORD, LPSTR) {
    DateUnitStartup();
    return 1;
}

int FAR PASCAL Wep(int) { return 1; }

const Win16LibraryEntry entry = {"KJ_SYS", nullptr, LibMain, Wep, nullptr};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
