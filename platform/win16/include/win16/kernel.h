/* KERNEL: profile strings, global memory, atoms, strings, modules,
 * resources, files and the clock. */
#pragma once

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- profile strings (kernel/profile.cpp) ---- */
int WINAPI GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer);
UINT WINAPI GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
BOOL WINAPI WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString);
int WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                                   LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFilename);
UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault,
                                 LPCSTR lpszFilename);
BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                                      LPCSTR lpszFilename);

/* ---- global memory (kernel/global.cpp) ---- */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

HGLOBAL WINAPI GlobalAlloc(UINT fuAlloc, DWORD cbAlloc);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc);
void FAR* WINAPI GlobalLock(HGLOBAL hglb);
BOOL WINAPI GlobalUnlock(HGLOBAL hglb);
DWORD WINAPI GlobalSize(HGLOBAL hglb);
HGLOBAL WINAPI GlobalFree(HGLOBAL hglb);
UINT WINAPI GlobalFlags(HGLOBAL hglb);
/* Selectors are the handles themselves here: MAKELONG(handle, handle), 0 when none. */
DWORD WINAPI GlobalHandle(UINT uGlobalSel);
/* The handle of the block that starts at the address GlobalLock gave (0 when none). */
HGLOBAL WINAPI GlobalPtrHandle(const void FAR* lpMem);

/* ---- atoms (kernel/atom.cpp) ---- */
ATOM WINAPI AddAtom(LPCSTR lpszName);
ATOM WINAPI DeleteAtom(ATOM atm);
ATOM WINAPI FindAtom(LPCSTR lpszName);
UINT WINAPI GetAtomName(ATOM atm, LPSTR lpszBuffer, int cbBuffer);
ATOM WINAPI GlobalAddAtom(LPCSTR lpszName);
ATOM WINAPI GlobalDeleteAtom(ATOM atm);
ATOM WINAPI GlobalFindAtom(LPCSTR lpszName);
UINT WINAPI GlobalGetAtomName(ATOM atm, LPSTR lpszBuffer, int cbBuffer);

/* ---- strings (kernel/string.cpp) ---- */
int WINAPI lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
int WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);
LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR WINAPI lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars);
LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
int WINAPI lstrlen(LPCSTR lpszString);
LPSTR WINAPI AnsiUpper(LPSTR lpszString);
LPSTR WINAPI AnsiLower(LPSTR lpszString);
UINT WINAPI AnsiUpperBuff(LPSTR lpszString, UINT cbString);
UINT WINAPI AnsiLowerBuff(LPSTR lpszString, UINT cbString);
LPSTR WINAPI AnsiNext(LPCSTR lpchCurrentChar);
LPSTR WINAPI AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar);
BOOL WINAPI IsCharAlpha(char chTest);
BOOL WINAPI IsCharAlphaNumeric(char chTest);
BOOL WINAPI IsCharUpper(char chTest);
BOOL WINAPI IsCharLower(char chTest);
/* The platform's wsprintf writes at most 1024 bytes with the terminator;
 * %d %i %u %x %X %c %s %ld %lu %lx %lX with flags -, 0, # and a width.
 * 'l' marks a 32-bit argument, its absence a 16-bit one (passed as int). */
int CDECL wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...);

/* ---- modules (kernel/module.cpp) ---- */
/* A module handle, or a code below 32: 2 the file was not found, 11 it is
 * not a loadable library, 20 its LIBMAIN (or one of a library it links)
 * answered 0, and nothing of it stays loaded. */
HINSTANCE WINAPI LoadLibrary(LPCSTR lpszLibFileName);
void WINAPI FreeLibrary(HINSTANCE hinst);
FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName);
HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName);
int WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFilename, int cbFileName);
int WINAPI GetModuleUsage(HINSTANCE hinst);
UINT WINAPI GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath);
UINT WINAPI GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath);
HTASK WINAPI GetCurrentTask(void);

/* ---- resources (kernel/resource.cpp) ---- */
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

/* Names and types are MAKEINTRESOURCE numbers, "#123" or texts in any case.
 * LoadResource answers a moveable global block holding a copy of the bytes,
 * valid after the module is freed; FreeResource frees it and answers 0. */
HRSRC WINAPI FindResource(HINSTANCE hinst, LPCSTR lpszName, LPCSTR lpszType);
HGLOBAL WINAPI LoadResource(HINSTANCE hinst, HRSRC hrsrc);
void FAR* WINAPI LockResource(HGLOBAL hglb);
DWORD WINAPI SizeofResource(HINSTANCE hinst, HRSRC hrsrc);
BOOL WINAPI FreeResource(HGLOBAL hglbResource);
#define UnlockResource(h) GlobalUnlock(h)
int WINAPI LoadString(HINSTANCE hinst, UINT idResource, LPSTR lpszBuffer, int cbBuffer);

/* ---- files (kernel/file.cpp) ---- */
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000
#define READ 0
#define WRITE 1
#define READ_WRITE 2

typedef struct tagOFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;
    BYTE reserved[4];
    char szPathName[128];
} OFSTRUCT;
typedef OFSTRUCT FAR* LPOFSTRUCT;

HFILE WINAPI _lopen(LPCSTR lpszFilename, int fnOpenMode);
HFILE WINAPI _lcreat(LPCSTR lpszFilename, int fnAttribute);
HFILE WINAPI _lclose(HFILE hf);
UINT WINAPI _lread(HFILE hf, void FAR* hpvBuffer, UINT cbBuffer);
UINT WINAPI _lwrite(HFILE hf, const void FAR* hpvBuffer, UINT cbBuffer);
LONG WINAPI _llseek(HFILE hf, LONG lOffset, int nOrigin);
HFILE WINAPI OpenFile(LPCSTR lpszFileName, OFSTRUCT FAR* lpOpenBuff, UINT fuMode);
/* _lread and _lwrite for 32-bit counts (kernel/hfile.cpp). */
LONG WINAPI _hread(HFILE hf, void FAR* hpvBuffer, LONG cbBuffer);
LONG WINAPI _hwrite(HFILE hf, const void FAR* hpvBuffer, LONG cbBuffer);
int WINAPI GetTempFileName(BYTE bDriveLetter, LPCSTR lpszPrefixString, UINT uUnique,
                           LPSTR lpszTempFileName);
#define TF_FORCEDRIVE ((BYTE)0x80)

/* ---- clock and tasks (kernel/clock.cpp) ---- */
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetCurrentTime(void);

/* ---- memory compaction (kernel/compact.cpp) ---- */
/* Nothing moves: answers the largest block that could be allocated. */
DWORD WINAPI GlobalCompact(DWORD dwMinFree);

#ifdef __cplusplus
}

/* Helpers of the stand-in itself, for the other stand-ins (not Windows API). */
#include <string>
namespace win16 {
/* The host path of a DOS path ("C:\\DIR\\FILE.INI", "..\\x.ini", "x.ini"):
 * backslashes become slashes, a drive letter maps onto the file system root
 * (drive C: is "/"), and an existing file or folder is found case-insensitively
 * component by component.  A bare file name is taken relative to the current
 * directory. */
std::string HostPath(const char* dosPath);
/* The Windows directory (WINDIR), with no trailing separator. */
std::string WindowsDirectory();
/* The current date and time of the stand-in's clock, in seconds since
 * 1970-01-01 00:00:00 local time, with the millionths of the second. */
void CurrentDateTime(int64_t* seconds, uint32_t* micros);
} // namespace win16
#endif
