/* SHELL: files dragged from the file manager and dropped on a window. */
#pragma once

#include <windows.h>

typedef HANDLE HDROP;

#ifdef __cplusplus
extern "C" {
#endif
/* The window (not) accepting files: WS_EX_ACCEPTFILES. */
void WINAPI DragAcceptFiles(HWND hwnd, BOOL fAccept);
/* The name of file iFile with its NUL, cut to cb bytes; its length without
 * the NUL.  iFile 0xFFFF: the number of files; no buffer: the length that
 * the name needs. */
UINT WINAPI DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cb);
/* Where the files were dropped, in the window's client coordinates; TRUE
 * when in its client area. */
BOOL WINAPI DragQueryPoint(HDROP hDrop, LPPOINT lppt);
/* Frees the drop's memory. */
void WINAPI DragFinish(HDROP hDrop);
#ifdef __cplusplus
}
#endif
