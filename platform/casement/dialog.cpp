// Dialogs on the dialog manager.
#include "dialog.h"

#include "association.h"

// Runs dialogs, modal through Execute and modeless through Create, and carries messages between
// the dialog manager and the response tables. StdDlgProc finds the window's object, or adopts the
// one being created, and links a record into the calls list around HandleMessage. DefWndProc marks
// that record when it has no DefaultProc to call, and the procedure then returns FALSE. Closing
// depends on IsModal: a modal dialog goes through EndDialog, a modeless one through the base
// class.
SMARTHEAP_CLASS_NEW_IMPL(TDialog)

DEFINE_RESPONSE_TABLE(TDialog, TWindowsObject)
RESPONSE(WM_INITDIALOG, WMInitDialog)
RESPONSE(WM_CLOSE, WMClose)
RESPONSE_CHILD(IDOK, Ok)
RESPONSE_CHILD(IDCANCEL, Cancel)
END_RESPONSE_TABLE;

namespace {

// The messages in the dialog procedure now, innermost first: a message that
// reached the default response is the dialog manager's to handle.
struct TDialogCall {
    TMessage* msg;
    bool defaulted;
    TDialogCall* outer;
};
// The records live in StdDlgProc's stack frames, so each must be unlinked before its call returns.
TDialogCall* calls = nullptr;

HINSTANCE InstanceOf(const TWindowsObject* object) {
    TModule* module = object->GetModule();
    return module ? module->hInstance : 0;
}

// Messages whose answer is the dialog procedure's own result.
bool AnswersDirectly(UINT msg) {
    switch (msg) {
    case WM_INITDIALOG:
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return true;
    default:
        return false;
    }
}

} // namespace

BOOL CALLBACK StdDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TWindowsObject* object = GetObjectPtr(hDlg);
    if (!object) object = casement::TCreating::Adopt(hDlg);
    if (!object) return FALSE;
    TMessage m = {hDlg, Msg, wParam, lParam, 0};
    TDialogCall call = {&m, false, calls};
    calls = &call;
    object->HandleMessage(m); // the object may be gone now
    calls = call.outer;
    if (call.defaulted) return FALSE;
    if (AnswersDirectly(Msg)) return BOOL(m.Result);
    // The response may have destroyed the window, so the result is stored only while hDlg exists.
    // TRUE then makes the dialog manager use the stored value.
    if (IsWindow(hDlg)) SetWindowLong(hDlg, DWL_MSGRESULT, m.Result);
    return TRUE;
}

TDialog::TDialog(TWindowsObject* AParent, LPCSTR AName, TModule* AModule)
    : TWindowsObject(AParent, AModule), Attr{nullptr, 0}, IsModal(FALSE) {
    ReplaceResourceName(Attr.Name, AName);
}

TDialog::TDialog(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule)
    : TDialog(AParent, MAKEINTRESOURCE(ResourceId), AModule) {}

TDialog::TDialog(StreamableInit) : TDialog(nullptr, LPCSTR(nullptr), nullptr) {}

TDialog::~TDialog() { FreeResourceName(Attr.Name); }

BOOL TDialog::Create() {
    if (HWindow) return TRUE;
    IsModal = FALSE;
    HWND h;
    {
        casement::TCreating creating(this);
        h = CreateDialogParam(InstanceOf(this), Attr.Name, Parent ? Parent->HWindow : 0, StdDlgProc,
                              Attr.Param);
    }
    if (!h) {
        // Creation can fail after an early message has tied the window to this object; that tie is
        // cut before the failure is reported.
        if (HWindow) casement::Dissociate(this);
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    // If StdDlgProc has already tied the window to this object, WM_INITDIALOG ran SetupWindow, and
    // a second run here would set the dialog up twice.
    if (GetObjectPtr(h) != this) {
        casement::Associate(h, this);
        SetupWindow();
    }
    return TRUE;
}

int16_t TDialog::Execute() {
    // This -1 leaves Status alone, while a -1 from DialogBoxParam also sets EM_INVALIDWINDOW.
    if (HWindow) return -1;
    // Must be set before the dialog runs, because responses inside DialogBoxParam choose EndDialog
    // by it.
    IsModal = TRUE;
    int result;
    {
        casement::TCreating creating(this);
        result = DialogBoxParam(InstanceOf(this), Attr.Name, Parent ? Parent->HWindow : 0,
                                StdDlgProc, Attr.Param);
    }
    IsModal = FALSE;
    if (HWindow) casement::Dissociate(this);
    if (result == -1) Status = EM_INVALIDWINDOW;
    return int16_t(result);
}

void TDialog::Destroy() {
    // EndDialog makes the DialogBoxParam call in Execute return IDCANCEL.
    if (IsModal && HWindow)
        EndDialog(HWindow, IDCANCEL);
    else
        TWindowsObject::Destroy();
}

void TDialog::ShutDownWindow() {
    if (IsModal)
        Destroy();
    else
        TWindowsObject::ShutDownWindow();
}

void TDialog::ShutDownWindow(int16_t ARetValue) {
    if (IsModal) {
        if (HWindow) EndDialog(HWindow, ARetValue);
    } else {
        ShutDownWindow();
    }
}

void TDialog::CloseWindow(int16_t ARetValue) {
    if (!CanClose()) return;
    // The data is fetched while the controls still exist, and only once CanClose has agreed.
    TransferData(TF_GETDATA);
    ShutDownWindow(ARetValue);
}

void TDialog::Ok(TMessage&) { CloseWindow(IDOK); }

// Unlike Ok, this neither asks CanClose nor transfers data.
void TDialog::Cancel(TMessage&) { ShutDownWindow(IDCANCEL); }

void TDialog::DefWndProc(TMessage& Msg) {
    if (DefaultProc) {
        TWindowsObject::DefWndProc(Msg);
        return;
    }
    // Matched by address, not by taking the innermost record, since a response can send messages
    // that nest further calls. A TMessage built outside StdDlgProc matches none.
    for (TDialogCall* c = calls; c; c = c->outer)
        if (c->msg == &Msg) c->defaulted = true;
    Msg.Result = 0;
}

// A posted IDCANCEL (2) first misses as key 0xA002, then finds Cancel here as key 0x8002.
void TDialog::DefCommandProc(TMessage& Msg) { casement::DispatchChild(this, Msg.WParam, Msg); }

BOOL TDialog::PreProcessMsg(MSG& Msg) { return HWindow && IsDialogMessage(HWindow, &Msg); }

void TDialog::WMInitDialog(TMessage& Msg) {
    HWND focus = GetFocus();
    SetupWindow();
    // TRUE lets the dialog manager set the focus; FALSE keeps the focus that SetupWindow chose.
    Msg.Result = GetFocus() == focus;
}

void TDialog::WMClose(TMessage&) {
    if (CanClose()) ShutDownWindow(IDCANCEL);
}

void TDialog::SetDlgItemText(int16_t Id, LPCSTR Text) {
    if (HWindow) ::SetDlgItemText(HWindow, Id, Text);
}

int16_t TDialog::GetDlgItemText(int16_t Id, LPSTR Text, int16_t MaxChars) {
    // On these early exits the buffer is not written, not even with a terminator.
    if (!HWindow || !Text || MaxChars <= 0) return 0;
    return int16_t(::GetDlgItemText(HWindow, Id, Text, MaxChars));
}

void TDialog::write(opstream& os) {
    TWindowsObject::write(os);
    // The leading byte tells read which form follows: 1 for a 16-bit number, 0 for a string. A
    // null name is written as number 0.
    if (IS_INTRESOURCE(Attr.Name)) {
        os << uint8_t(1) << uint16_t(LOWORD(Attr.Name));
    } else {
        os << uint8_t(0);
        os.writeString(Attr.Name);
    }
}

void* TDialog::read(ipstream& is) {
    TWindowsObject::read(is);
    uint8_t kind = 0;
    is >> kind;
    if (kind == 1) {
        uint16_t id = 0;
        is >> id;
        ReplaceResourceName(Attr.Name, MAKEINTRESOURCE(id));
    } else {
        char* name = is.readString();
        ReplaceResourceName(Attr.Name, name);
        delete[] name;
    }
    return this;
}
