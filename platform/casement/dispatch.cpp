// Response tables and the dispatch of one message through them.
#include "windobj.h"

#include "association.h"

TActionFunc TResponseTable::Find(WORD Key) const {
    for (const TResponseTable* t = this; t; t = t->Base)
        for (const TResponseEntry* e = t->Entries; e && e->Action; ++e)
            if (e->Key == Key) return e->Action;
    return nullptr;
}

constinit const TResponseTable TWindowsObject::ResponseTable_ = {nullptr,
                                                                 TWindowsObject::ResponseEntries_};

// clang-format off
constinit const TResponseEntry TWindowsObject::ResponseEntries_[] = {
    RESPONSE(WM_COMMAND, WMCommand)
    RESPONSE(WM_DRAWITEM, WMDrawItem)
    RESPONSE(WM_HSCROLL, WMHScroll)
    RESPONSE(WM_VSCROLL, WMVScroll)
    RESPONSE(WM_CLOSE, WMClose)
    RESPONSE(WM_DESTROY, WMDestroy)
    RESPONSE(WM_NCDESTROY, WMNCDestroy)
    RESPONSE(WM_ACTIVATE, WMActivate)
    RESPONSE(WM_QUERYENDSESSION, WMQueryEndSession)
    RESPONSE_COMMAND(CM_EXIT, CMExit)
    {0, nullptr}};
// clang-format on

const TResponseTable* TWindowsObject::GetResponseTable() const { return &ResponseTable_; }

void TWindowsObject::DispatchAMessage(WORD AMsg, TMessage& AMessage, TActionFunc DefaultProc) {
    const TResponseTable* table = GetResponseTable();
    if (TActionFunc action = table ? table->Find(AMsg) : nullptr)
        (this->*action)(AMessage);
    else if (DefaultProc)
        (this->*DefaultProc)(AMessage);
}

void TWindowsObject::HandleMessage(TMessage& Msg) {
    if (Msg.Message < ID_FIRST)
        DispatchAMessage(WORD(Msg.Message), Msg, &TWindowsObject::DefWndProc);
    else
        DefWndProc(Msg);
}

LRESULT TWindowsObject::HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m = {HWindow, Msg, WParam, LParam, 0};
    // The object may be gone once the response returns: only m is used then.
    HandleMessage(m);
    return m.Result;
}

// A notification of the control Id, through the receiver's table.  Keys
// stop at the command range; larger identifiers go to the default.
void casement::DispatchChild(TWindowsObject* receiver, WORD Id, TMessage& Msg) {
    if (Id <= ID_LAST - ID_FIRST)
        receiver->DispatchAMessage(WORD(ID_FIRST + Id), Msg, &TWindowsObject::DefChildProc);
    else
        receiver->DefChildProc(Msg);
}

namespace {

// A control's message to its parent: to the control's object first, when it
// has one, else straight to the parent's table.
void Notify(TWindowsObject* receiver, HWND control, WORD Id, TMessage& Msg) {
    TWindowsObject* child = GetObjectPtr(control);
    if (child && child != receiver)
        child->DefNotificationProc(Msg);
    else
        casement::DispatchChild(receiver, Id, Msg);
}

} // namespace

void TWindowsObject::DefNotificationProc(TMessage& Msg) {
    TWindowsObject* receiver = GetObjectPtr(Msg.Receiver);
    WORD id = WORD(GetWindowWord(HWindow, GWW_ID));
    if (receiver)
        casement::DispatchChild(receiver, id, Msg);
    else
        DefWndProc(Msg);
}

void TWindowsObject::WMCommand(TMessage& Msg) {
    HWND control = Msg.LParamLo();
    if (control) {
        Notify(this, control, Msg.WParam, Msg);
    } else if (Msg.WParam <= CM_LAST - CM_FIRST) {
        DispatchAMessage(WORD(CM_FIRST + Msg.WParam), Msg, &TWindowsObject::DefCommandProc);
    } else {
        DefCommandProc(Msg);
    }
}

void TWindowsObject::WMHScroll(TMessage& Msg) {
    HWND bar = Msg.LParamHi();
    if (bar)
        Notify(this, bar, WORD(GetWindowWord(bar, GWW_ID)), Msg);
    else
        DefWndProc(Msg);
}

void TWindowsObject::WMVScroll(TMessage& Msg) { WMHScroll(Msg); }

void TWindowsObject::WMDrawItem(TMessage& Msg) {
    auto* info = reinterpret_cast<DRAWITEMSTRUCT*>(Msg.LParam);
    TWindowsObject* control =
        info && info->CtlType != ODT_MENU ? GetObjectPtr(info->hwndItem) : nullptr;
    if (control) {
        control->DrawItem(*info);
        Msg.Result = TRUE;
    } else {
        DefWndProc(Msg);
    }
}
