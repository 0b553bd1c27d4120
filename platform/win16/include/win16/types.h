/* Basic types of the 16-bit Windows API, laid out for a 64-bit host.
 *
 * BOOL, UINT and WPARAM keep their 16-bit width; handles are 16-bit values
 * from the stand-in's handle tables; LPARAM and LRESULT are pointer-sized.
 * The types that unixODBC's headers expect under ALREADY_HAVE_WINDOWS_TYPE
 * are defined here with the widths those headers would give them. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifndef ALREADY_HAVE_WINDOWS_TYPE
#define ALREADY_HAVE_WINDOWS_TYPE 1
#endif
#ifndef _WINDOWS_
#define _WINDOWS_
#endif

#define FAR
#define NEAR
#define far
#define near
#define huge
#define _far
#define _huge
#define PASCAL
#define _pascal
#define CDECL
#define CALLBACK
#define WINAPI
#define _export
#define _loadds
#define EXPORT
#define SQL_API

#define VOID void
typedef char CHAR;
typedef char TCHAR;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t SHORT;
typedef int32_t LONG;
typedef uint16_t UINT;
typedef int16_t BOOL;
#define BOOL BOOL /* keeps other headers from redefining it as int */
typedef unsigned short WCHAR;

typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef char* PSTR;
typedef char* NPSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef TCHAR* LPTSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int16_t* LPINT;
typedef BOOL* LPBOOL;
typedef UINT* LPUINT;

/* Handles: 16-bit values from tables. */
typedef WORD HANDLE;
typedef HANDLE* LPHANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HRSRC;
typedef HANDLE HWND;
typedef HANDLE HMENU;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HRGN;
typedef HANDLE HPALETTE;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HACCEL;
typedef HANDLE HMETAFILE;
typedef HANDLE HDRVR;
typedef WORD ATOM;
typedef int16_t HFILE;
#define HFILE_ERROR ((HFILE)-1)

typedef DWORD COLORREF;

typedef int(FAR PASCAL* FARPROC)();

/* The types unixODBC's sqltypes.h leaves to windows.h. */
typedef unsigned char UCHAR;
typedef signed char SCHAR;
typedef SCHAR SQLSCHAR;
typedef int32_t SDWORD;
typedef uint32_t UDWORD;
typedef int16_t SWORD;
typedef uint16_t UWORD;
typedef signed long SLONG;
typedef signed short SSHORT;
typedef unsigned long ULONG;
typedef unsigned short USHORT;
typedef double SDOUBLE;
typedef double LDOUBLE;
typedef float SFLOAT;
typedef void* PTR;
typedef signed short RETCODE;
typedef void* SQLHWND;

#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL 0
#endif

#define LOBYTE(w) ((BYTE)((WORD)(w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define LOWORD(l) ((WORD)((DWORD)(uintptr_t)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(uintptr_t)(l) >> 16) & 0xFFFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | (((WORD)((BYTE)(hi))) << 8)))
#define MAKELPARAM(lo, hi) ((LPARAM)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)MAKELONG(lo, hi))
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

/* Points and rectangles of the windowing system, with 16-bit coordinates. */
typedef struct tagPOINT {
    int16_t x;
    int16_t y;
} POINT;
typedef POINT* PPOINT;
typedef POINT* NPPOINT;
typedef POINT FAR* LPPOINT;

typedef struct tagRECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
} RECT;
typedef RECT* PRECT;
typedef RECT* NPRECT;
typedef RECT FAR* LPRECT;
typedef const RECT FAR* LPCRECT;
