// The message filter: incoming calls are always handled; rejected calls
// are not retried; while an outgoing call waits, the waiting message is
// offered to the application's call-back.
#include <ole2ui.h>

namespace {

class MsgFilter final : public IMessageFilter {
public:
    MsgFilter(HWND hwnd, MSGPENDINGPROC cb) : m_hwnd(hwnd), m_callback(cb) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IMessageFilter) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }
    DWORD HandleInComingCall(DWORD, HTASK, DWORD, DWORD) override { return SERVERCALL_ISHANDLED; }
    DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return DWORD(-1); }
    DWORD MessagePending(HTASK, DWORD, DWORD) override {
        MSG msg;
        if (m_callback && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            // The call-back dispatches what it takes; the message is then gone.
            if (m_callback(&msg)) PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
        }
        return PENDINGMSG_WAITDEFPROCESS;
    }
    HWND m_hwnd;
    MSGPENDINGPROC m_callback;
    BOOL m_busyDialog = TRUE, m_notRespondingDialog = TRUE;

private:
    DWORD m_refs = 1;
};

MsgFilter* Cast(LPMESSAGEFILTER p) { return dynamic_cast<MsgFilter*>(p); }

} // namespace

extern "C" {

LPMESSAGEFILTER OleStdMsgFilter_Create(HWND hWndParent, LPCSTR, MSGPENDINGPROC lpfnCallback,
                                       LPFNOLEUIHOOK) {
    return new MsgFilter(hWndParent, lpfnCallback);
}

BOOL OleStdMsgFilter_EnableBusyDialog(LPMESSAGEFILTER lpThis, BOOL fEnable) {
    MsgFilter* f = Cast(lpThis);
    if (!f) return FALSE;
    BOOL old = f->m_busyDialog;
    f->m_busyDialog = fEnable;
    return old;
}

BOOL OleStdMsgFilter_EnableNotRespondingDialog(LPMESSAGEFILTER lpThis, BOOL fEnable) {
    MsgFilter* f = Cast(lpThis);
    if (!f) return FALSE;
    BOOL old = f->m_notRespondingDialog;
    f->m_notRespondingDialog = fEnable;
    return old;
}

} // extern "C"
