// The interface library's start-up: the pool opens in the last static
// initialiser; LIBMAIN makes the module object and takes up the trace log.
#include <windows.h>

#include <libpool.h>
#include <logfile.h>
#include <module.h>

#include "sqlifint.h"

SMARTHEAP_LIBRARY_POOL("KJ_SQLIF")

namespace {

TModule* pModule = nullptr;

void StaticInit() { LibraryPool().Open(); }

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR lpszCmdLine) {
    int result = 1;
    pModule = new TModule("SQLIF", hInstance, lpszCmdLine);
    if (!pModule || pModule->Status != 0) {
        delete pModule;
        pModule = nullptr;
        result = 0;
    }
    TLogFile::GetLogFile(&TraceLogObject());
    return result;
}

int FAR PASCAL Wep(int) { return 1; }

void ExitProcs() { LibraryPool().Close(); }

const Win16LibraryEntry entry = {"KJ_SQLIF", StaticInit, LibMain, Wep, ExitProcs};

__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
