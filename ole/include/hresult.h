// The diagnostic check that follows every OLE call of the library.
#pragma once

#include <ole2.h>

extern "C" {
void AssertHresult(HRESULT hr, LPCSTR lpszMsg, LPCSTR lpszFile, UINT nLine);
void HresultString(HRESULT hr, LPSTR lpszBuffer, UINT cbBuffer);
}

// The line AssertHresult composed last ("" after a success); it is shown
// nowhere, kept only so that it can be looked at.
const char* LastAssertLine();

#define OLECHECK(hr, msg) AssertHresult((hr), (msg), __FILE__, UINT(__LINE__))
