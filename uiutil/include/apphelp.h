// Small routines the host calls from many places: the command line and the
// private INI file, the default space of a new document, the main menu's
// commands, the OEM-conversion style of an edit control, texts, file names,
// long strings on object streams and the host's stream-error slot.
#pragma once

#include <windows.h>

#include <listbox.h>
#include <objstrm.h>
#include <space.h>

extern "C" {
// Fixes TOptionsFile::szIniFile from a word holding ".INI", or the Windows
// directory and the host's INI file name; saves the other words, upper
// case, in the application object's ten slots.  Answers 0.
int16_t FAR PASCAL PARSEANDSAVECOMMANDLINE(LPCSTR lpszCmdLine);
// A new space from the options, owned by the caller, or null with *flag 0.
int16_t FAR PASCAL GETDEFAULTSPACE(TGraphSpace* current, TGraphSpace** made, int16_t* flag);
// Answers the previous style.
DWORD FAR PASCAL SETOEMCONVERTSTYLE(HWND hDlg, int16_t id, int16_t flag);

void FAR PASCAL RTTRIM(LPSTR text);
void FAR PASCAL LTTRIM(LPSTR text);
int16_t FAR PASCAL RTTRIMWHITESPACE(LPSTR text);
int16_t FAR PASCAL ISSTRINGBLANK(LPCSTR text);
int16_t FAR PASCAL ISSTRINGNUMERIC(LPCSTR text);
LPSTR FAR PASCAL GETFILENAME(LPSTR path);
LPSTR FAR PASCAL GETEXTENSION(LPSTR path);
int16_t FAR PASCAL HASWILDCARDS(LPCSTR text);
// The buffer needs room for one more character.
void FAR PASCAL ADDTRAILINGBACKSLASH(LPSTR path);

// A 16-bit length, then the bytes without a terminating zero.
void FAR PASCAL WRITEBIGSTRING(opstream& os, LPCSTR text);
// A new text of the library's pool, freed by the caller
// (TLibraryPool::Free); null when it cannot be allocated.
LPSTR FAR PASCAL READBIGSTRING(ipstream& is);

void FAR PASCAL SetStreamError(int16_t error);
int16_t FAR PASCAL GetStreamError();
}

// One entry "Menu|Command" per command of the main window's menu, with the
// command identifier as item data; answers the number of top-level items.
int16_t FAR PASCAL FillListBoxWithMenuItems(TListBox* listBox);
