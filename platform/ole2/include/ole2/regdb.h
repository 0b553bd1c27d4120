/* The registration database, where OLE finds its classes. */
#pragma once

#include <windows.h>

typedef DWORD HKEY;
typedef HKEY FAR* PHKEY;
#define HKEY_CLASSES_ROOT 1
#define ERROR_SUCCESS 0L
#define ERROR_BADDB 1L
#define ERROR_BADKEY 2L
#define ERROR_CANTOPEN 3L
#define ERROR_CANTREAD 4L
#define ERROR_CANTWRITE 5L
#define ERROR_INVALID_PARAMETER 7L
#define REG_SZ 1

extern "C" {
LONG RegOpenKey(HKEY hkey, LPCSTR lpszSubKey, HKEY FAR* lphkResult);
LONG RegCreateKey(HKEY hkey, LPCSTR lpszSubKey, HKEY FAR* lphkResult);
LONG RegCloseKey(HKEY hkey);
LONG RegDeleteKey(HKEY hkey, LPCSTR lpszSubKey);
LONG RegSetValue(HKEY hkey, LPCSTR lpszSubKey, DWORD fdwType, LPCSTR lpszValue, DWORD cb);
/* *lpcb holds the buffer's size and receives the length with the NUL. */
LONG RegQueryValue(HKEY hkey, LPCSTR lpszSubKey, LPSTR lpszValue, LONG FAR* lpcb);
}
