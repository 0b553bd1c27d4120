// Loading the system's plug-in libraries from the application's directory.
#pragma once

#include <windows.h>

extern "C" {
// Loads lpszLibName (a plain file name such as "KJ_ODBC.DLL") from the
// directory of the module hInstance, by its full path there and nowhere
// else.  Answers the module handle, or an error code below 32: 2 when the
// name carries a folder or drive, or the directory cannot be found.
HINSTANCE FAR PASCAL LOADTABULONLIB(LPCSTR lpszLibName, UINT hInstance);
}
