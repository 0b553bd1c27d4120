// The object item of the host's edit menu: "Edit <type> &Object" for an
// object with no verb for the container's menu, "<verb> <type> &Object" for
// one with a single such verb, and a pop-up of the verbs for more.
#include <cstring>

#include "hresult.h"
#include "oleapp.h"
#include "oleobj.h"
#include "olestr.h"

namespace {

// Its first letter (after a leading '&') in upper case, the rest in lower.
void VerbCase(char* s) {
    char* p = *s == '&' ? s + 1 : s;
    if (!*p) return;
    AnsiLower(p + 1);
    char first[2] = {*p, 0};
    AnsiUpper(first);
    *p = first[0];
}

} // namespace

HRESULT OleClientApp::VerbEnable(HMENU hmenu, OleClientObj FAR* pObj, UINT, UINT idFirst) {
    int count = GetMenuItemCount(hmenu);
    UINT pos = count > 0 ? UINT(count - 1) : 0;
    if (count > 0) DeleteMenu(hmenu, pos, MF_BYPOSITION);

    LPSTR userType = nullptr;
    HRESULT hr = E_FAIL;
    if (pObj && pObj->m_type != OT_STATIC && pObj->m_pOleObject) {
        hr = pObj->m_pOleObject->GetUserType(USERCLASSTYPE_SHORT, &userType);
        OLECHECK(hr, "cannot IOleObject::GetUserType");
    }
    if (FAILED(hr)) {
        char text[80];
        LoadString(g_hInstOle2c, IDS_OBJECT, text, sizeof text);
        InsertMenu(hmenu, pos, MF_BYPOSITION | MF_GRAYED | MF_DISABLED, idFirst, text);
        if (userType) OleStdFreeString(&userType);
        return S_OK;
    }
    if (!userType) userType = ::OleStdCopyString(const_cast<LPSTR>(""), nullptr);

    char prefix[32] = "";
    if (pObj->m_type == OT_LINKED) LoadString(g_hInstOle2c, IDS_LINKED, prefix, sizeof prefix);

    HMENU popup = CreatePopupMenu();
    LPSTR firstVerb = nullptr;
    UINT counted = 0;
    LPENUMOLEVERB verbs = nullptr;
    hr = pObj->m_pOleObject->EnumVerbs(&verbs);
    OLECHECK(hr, "cannot IOleObject::EnumVerbs");
    if (SUCCEEDED(hr) && verbs) {
        OLEVERB verb;
        DWORD fetched = 0;
        bool first = true;
        while (verbs->Next(1, &verb, &fetched) == S_OK) {
            if (first) {
                firstVerb = verb.lpszVerbName;
                first = false;
            }
            if ((verb.grfAttribs & OLEVERBATTRIB_ONCONTAINERMENU) && verb.lpszVerbName) {
                VerbCase(verb.lpszVerbName);
                AppendMenu(popup, MF_STRING, UINT(idFirst + counted), verb.lpszVerbName);
                ++counted;
            }
            if (verb.lpszVerbName != firstVerb) OleStdFreeString(&verb.lpszVerbName);
        }
        verbs->Release();
    }

    // Composed wide, then held to the item's 79 characters.
    char text[1024];
    UINT flags = MF_BYPOSITION | MF_STRING;
    UINT id = idFirst;
    if (counted == 0) {
        wsprintf(text, "Edit %s%s &Object", (LPCSTR)prefix, (LPCSTR)userType);
    } else if (counted == 1) {
        wsprintf(text, "%s %s%s &Object", (LPCSTR)(firstVerb ? firstVerb : ""), (LPCSTR)prefix,
                 (LPCSTR)userType);
    } else {
        wsprintf(text, "%s%s &Object", (LPCSTR)prefix, (LPCSTR)userType);
        flags |= MF_POPUP;
        id = popup;
    }
    text[79] = 0;
    if (!(flags & MF_POPUP)) DestroyMenu(popup);
    InsertMenu(hmenu, pos, flags, id, text);
    if (firstVerb) OleStdFreeString(&firstVerb);
    OleStdFreeString(&userType);
    return S_OK;
}
