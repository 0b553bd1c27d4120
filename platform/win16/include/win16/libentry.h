/* How a library takes part in the loader's protocol.
 *
 * A library's entry file declares itself once from an ELF constructor:
 *
 *     static const Win16LibraryEntry entry = {"KJ_FMT", StaticInit, LibMain, Wep, ExitProcs};
 *     __attribute__((constructor)) static void Declare() { Win16DeclareLibrary(&entry); }
 *
 * When the library is loaded by LoadLibrary, the loader runs staticInit, then
 * libMain, and fails the load (unloading the library) when libMain answers 0,
 * after running exitProcs, not wep, to undo what staticInit did;
 * FreeLibrary of the last reference runs wep, then exitProcs, then unloads.
 * When a program links the library, the same start-up runs at once from the
 * constructor (the dynamic linker has already started the libraries it
 * depends on), and wep and exitProcs run at program exit in the reverse
 * order of start-up; a linked library whose libMain answers 0 stops the
 * program with a message, as the platform's loader refused to start it.
 * A library that declares nothing but exports LIBMAIN and WEP gets the same
 * treatment through those exports. */
#pragma once

#include "types.h"

typedef int(FAR PASCAL* LIBMAINPROC)(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize,
                                     LPSTR lpszCmdLine);
typedef int(FAR PASCAL* WEPPROC)(int nExitType);

#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

typedef struct Win16LibraryEntry {
    const char* name;        /* module name */
    void (*staticInit)(void); /* static initialisers in their table order; may be null */
    LIBMAINPROC libMain;     /* may be null: the load then succeeds */
    WEPPROC wep;             /* may be null */
    void (*exitProcs)(void); /* exit procedures, run after wep; may be null */
} Win16LibraryEntry;

#ifdef __cplusplus
extern "C" {
#endif
/* The loader's side.  dsoHandle is the declaring library's own handle of the
 * C run time's exit list, so that at program exit its WEP and exit procedures
 * run before its static objects are destroyed. */
void Win16DeclareLibraryIn(const Win16LibraryEntry* entry, void* dsoHandle);
extern void* __dso_handle __attribute__((visibility("hidden")));
static inline void Win16DeclareLibrary(const Win16LibraryEntry* entry) {
    Win16DeclareLibraryIn(entry, &__dso_handle);
}
#ifdef __cplusplus
}
#endif
