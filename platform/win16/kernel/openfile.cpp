// OpenFile: opening, creating, testing and deleting a file by name, with the
// name and the DOS error code in the caller's OFSTRUCT.
#include <windows.h>

#include <cstring>
#include <unistd.h>

extern "C" HFILE WINAPI OpenFile(LPCSTR lpszFileName, OFSTRUCT FAR* lpOpenBuff, UINT fuMode) {
    if (!lpszFileName || !lpOpenBuff) return HFILE_ERROR;
    std::memset(lpOpenBuff, 0, sizeof *lpOpenBuff);
    lpOpenBuff->cBytes = BYTE(sizeof *lpOpenBuff);
    lpOpenBuff->fFixedDisk = 1;
    lstrcpyn(lpOpenBuff->szPathName, lpszFileName, sizeof lpOpenBuff->szPathName);
    if (fuMode & OF_PARSE) return 0;
    if (fuMode & OF_DELETE) {
        if (unlink(win16::HostPath(lpszFileName).c_str()) == 0) return 1;
        lpOpenBuff->nErrCode = 2; // file not found
        return HFILE_ERROR;
    }
    HFILE hf = (fuMode & OF_CREATE) ? _lcreat(lpszFileName, 0) : _lopen(lpszFileName, fuMode & 3);
    if (hf == HFILE_ERROR) {
        lpOpenBuff->nErrCode = (fuMode & OF_CREATE) ? 5 : 2; // access denied, not found
        return HFILE_ERROR;
    }
    if (fuMode & OF_EXIST) _lclose(hf);
    return hf;
}
