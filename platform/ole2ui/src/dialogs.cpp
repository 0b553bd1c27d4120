// The dialogs, answered by the test's script: a headless run has no user.
#include <ole2/regdb.h>
#include <ole2uidlg.h>

#include <cstdio>

#include <string>
#include <vector>

#include "../../win16/kernel/state.h"

namespace {

// The script that plays the user and the names of the dialogs run so far, kept together so that
// one reset clears both.
struct DialogState {
    std::function<UINT(const char*, void*)> answer;
    std::vector<std::string> run;
};
DialogState* g_dlg = new DialogState;
void ResetDialogs() {
    delete g_dlg;
    g_dlg = new DialogState;
}
// Registers ResetDialogs as a reset hook, so that a script or list from before a reset does not
// carry over.
win16::detail::ResetHook g_dlgHook(ResetDialogs);

// The name is noted before the script is asked, so a cancelled dialog is listed too. Calls turned
// away by the checks in the functions below never get here and are not listed.
UINT Run(const char* name, void* record) {
    g_dlg->run.push_back(name);
    return g_dlg->answer ? g_dlg->answer(name, record) : OLEUI_CANCEL;
}

} // namespace

extern "C" {

UINT OleUIInsertObject(LPOLEUIINSERTOBJECT lpio) {
    if (!lpio || lpio->cbStruct != sizeof *lpio) return OLEUI_CANCEL;
    return Run("InsertObject", lpio);
}

UINT OleUIPasteSpecial(LPOLEUIPASTESPECIAL lpps) {
    if (!lpps || lpps->cbStruct != sizeof *lpps || !lpps->lpSrcDataObj) return OLEUI_CANCEL;
    return Run("PasteSpecial", lpps);
}

UINT OleUIEditLinks(LPOLEUIEDITLINKS lpel) {
    if (!lpel || lpel->cbStruct != sizeof *lpel || !lpel->lpOleUILinkContainer) return OLEUI_CANCEL;
    return Run("EditLinks", lpel);
}

UINT OleUIConvert(LPOLEUICONVERT lpcv) {
    if (!lpcv || lpcv->cbStruct != sizeof *lpcv) return OLEUI_CANCEL;
    return Run("Convert", lpcv);
}

UINT OleStdGetUserTypeOfClass(REFCLSID rclsid, LPSTR lpszUserType, UINT cch, DWORD) {
    if (!lpszUserType || !cch) return 0;
    lpszUserType[0] = 0;
    char key[64];
    // The key comes to 44 characters, 7 before the digits, 36 for the class id and a brace, so 64
    // bytes hold it with its closing zero.
    std::snprintf(key, sizeof key, "CLSID\\{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  rclsid.Data1, rclsid.Data2, rclsid.Data3, rclsid.Data4[0], rclsid.Data4[1],
                  rclsid.Data4[2], rclsid.Data4[3], rclsid.Data4[4], rclsid.Data4[5],
                  rclsid.Data4[6], rclsid.Data4[7]);
    // Passes the size of the buffer in; the call may change it, so the length returned is measured
    // from the text instead.
    LONG cb = LONG(cch);
    if (RegQueryValue(HKEY_CLASSES_ROOT, key, lpszUserType, &cb) != ERROR_SUCCESS) {
        // A failed query leaves the caller an empty text to go with the 0.
        lpszUserType[0] = 0;
        return 0;
    }
    return UINT(lstrlen(lpszUserType));
}

void OleUIMetafilePictIconFree(HGLOBAL hMetaPict) {
    if (hMetaPict) GlobalFree(hMetaPict);
}

int16_t OleStdGetPriorityClipboardFormat(LPDATAOBJECT lpSrcDataObj,
                                         LPOLEUIPASTEENTRY lpPriorityList, int16_t cEntries) {
    if (!lpSrcDataObj || !lpPriorityList) return -1;
    for (int16_t i = 0; i < cEntries; ++i) {
        // A copy, as QueryGetData takes a pointer and the caller's list should stay as it is.
        FORMATETC fe = lpPriorityList[i].fmtetc;
        if (lpSrcDataObj->QueryGetData(&fe) == S_OK) return i;
    }
    return -1;
}

} // extern "C"

// Replaces the script for later dialogs; an empty function brings back cancelling.
void ole2uitest::AnswerDialog(std::function<UINT(const char*, void*)> answer) {
    g_dlg->answer = std::move(answer);
}

// The reference lasts only until the next reset, which deletes the state it points into.
const std::vector<std::string>& ole2uitest::DialogsRun() { return g_dlg->run; }
