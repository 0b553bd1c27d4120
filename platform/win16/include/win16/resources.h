/* The resource table of one module, as the resource-script compiler (kjrc)
 * writes it.
 *
 * Each compiled script holds one table and registers it from an ELF
 * constructor; the KERNEL stand-in finds the module the table belongs to from
 * the table's address, so the same data serves the executable (the
 * application instance), a linked library or a plug-in.  The destructor
 * takes it back when the module is unloaded.
 *
 * Types and names are either numbers (the string pointer is null) or texts
 * stored in upper case.  String tables are stored as the platform stores
 * them: resources of type RT_STRING named id / 16 + 1, each holding 16
 * strings, every string a length byte followed by its bytes (no
 * terminator); an absent string has length 0. */
#pragma once

#include "types.h"

typedef struct Win16Resource {
    const char* typeName; /* null for a numbered type */
    WORD typeId;
    const char* name; /* null for a numbered resource */
    WORD nameId;
    const BYTE* data;
    DWORD size;
} Win16Resource;

typedef struct Win16ResourceTable {
    DWORD count;
    const Win16Resource* entries;
} Win16ResourceTable;

#ifdef __cplusplus
extern "C" {
#endif
void Win16RegisterResources(const Win16ResourceTable* table);
void Win16UnregisterResources(const Win16ResourceTable* table);
#ifdef __cplusplus
}
#endif
