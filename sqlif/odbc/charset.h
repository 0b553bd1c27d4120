// Texts at the driver's boundary: the libraries work in the host's ANSI
// code page (Windows 1252); a data source speaks the character set its
// odbc.ini entry names under "KJCharset", UTF-8 when it names none.
#pragma once

#include <cstddef>

#include "odbcint.h"

// "KJCharset": UTF-8 (the default), Windows-1252 (also CP1252, ANSI: no
// conversion) or ISO-8859-1 (also LATIN1), in any letter case.  FALSE for
// a name not known.
ODBC_INTERNAL BOOL CharsetNamed(LPCSTR lpszName, TCharset FAR* pCharset);
// The character set of a data source's entry; FALSE, with the name it
// gives, when that name is not known.
ODBC_INTERNAL BOOL DataSourceCharset(LPCSTR lpszDSN, TCharset FAR* pCharset, LPSTR lpszName,
                                     size_t cbName);

inline BOOL Converts(TCharset cs) { return cs != CHARSET_ANSI; }

// The n bytes of a source text as ANSI text, NUL-terminated, cut to cbOut
// bytes with the NUL; a character with no ANSI form becomes "?".  Answers
// the ANSI length of the whole text; *pCut tells whether it was cut.  The
// output may be the input itself: the ANSI form is never longer.
ODBC_INTERNAL size_t ToAnsi(TCharset cs, const char FAR* lpIn, size_t n, LPSTR lpOut, size_t cbOut,
                            BOOL FAR* pCut = nullptr);
// A NUL-terminated ANSI text in the source's character set, in a block of
// the driver's pool; null when memory runs out.
ODBC_INTERNAL LPSTR SourceCopy(TCharset cs, LPCSTR lpszAnsi);
// The longest source form of an ANSI text of n bytes.
inline size_t SourceSize(TCharset cs, size_t n) { return cs == CHARSET_UTF8 ? 3 * n : n; }
// The most source bytes a character takes.
inline size_t SourceCharBytes(TCharset cs) { return cs == CHARSET_UTF8 ? 4 : 1; }
