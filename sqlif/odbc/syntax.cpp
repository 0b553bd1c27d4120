// The SQL syntax lists of the connected database: not offered yet.
#include "odbcint.h"

SQLDRV_API LOADLBWITHSYNTAXINFO(HSQLDBC, TListBox FAR*, UINT, DWORD) { return SIF_ERROR; }

SQLDRV_API GETSUBSTSTRINGINFO(HSQLDBC, DWORD, LPSTR lpBuffer, UINT cbBuffer) {
    if (lpBuffer && cbBuffer > 0) lpBuffer[0] = '\0';
    return SIF_ERROR;
}
