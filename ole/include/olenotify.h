// The host's call-back object: every request the library makes of the host
// goes through these operations, called by slot.  The defaults suit a host
// whose frame is a multiple-document frame with up to three frame tool
// windows and two document tool windows.
#pragma once

#include "oletypes.h"

class OleClientNotify {
public:
    OleClientNotify() {}
    ~OleClientNotify() {}

    virtual void SetStatusText(OleClientObj FAR* pObj, LPCSTR lpszText);
    virtual void Invalidate(OleClientObj FAR* pObj);
    virtual void Where(OleClientObj FAR* pObj, LPRECT lprc);
    virtual void Place(OleClientObj FAR* pObj, LPCRECT lprc);
    virtual void Happening(OleClientObj FAR* pObj, OBJHAPPEN what);
    virtual void ActionDoc(OleClientDoc FAR* pDoc, ADORNACTION action, LPRECT lprc);
    virtual void ResizeDocChildren(OleClientDoc FAR* pDoc);
    virtual void ToolsDocAdd(OleClientDoc FAR* pDoc);
    virtual void ToolsDocRemove(OleClientDoc FAR* pDoc);
    virtual void GetClipRect(OleClientObj FAR* pObj, LPRECT lprc);
    virtual BOOL DropQuery(OleClientDoc FAR* pDoc, DWORD dwEffect, LPPOINT lppt);
    virtual void Drop(OleClientDoc FAR* pDoc, LPDATAOBJECT pData, LPPOINT lppt);
    virtual void ScrollRequest(OleClientDoc FAR* pDoc, SCROLLREQ kind, LONG lArg);
    virtual void ActionFrame(OleClientApp FAR* pApp, ADORNACTION action, LPRECT lprc);
    virtual void ResizeFrameChildren(OleClientApp FAR* pApp);
    virtual UINT ToolsFrameAdd(OleClientApp FAR* pApp);
    virtual UINT ToolsFrameRemove(OleClientApp FAR* pApp);
    virtual void MenuFrameAdd(OleClientApp FAR* pApp);
    virtual void MenuFrameRemove(OleClientApp FAR* pApp);
    virtual void EnableModeless(OleClientApp FAR* pApp, BOOL fEnable);
};
