// The library's start-up keeps its instance, where its own templates are.
#include <windows.h>

HINSTANCE g_hInstCommdlg = 0;

namespace {

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    g_hInstCommdlg = hInstance;
    return 1;
}

const Win16LibraryEntry entry = {"COMMDLG", nullptr, LibMain, nullptr, nullptr};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
