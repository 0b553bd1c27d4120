// Messages as the window objects see them, and the per-class tables that
// map a message to a response.
//
// A response is found by a 16-bit key: the message number itself for a
// window message; ID_FIRST plus the control's identifier for a notification
// that a child control sends its parent (WM_COMMAND with a control); and
// CM_FIRST plus the command identifier for a menu or accelerator command.
// Each class's table is chained to its base class's, so a derived class
// answers the keys it lists and inherits the rest.
//
//     class TMyDialog : public TDialog {
//         ...
//         void WMTimer(TMessage& Msg);
//         void ApplyPressed(TMessage& Msg);
//         void CMHelp(TMessage& Msg);
//         DECLARE_RESPONSE_TABLE(TMyDialog);
//     };
//
//     DEFINE_RESPONSE_TABLE(TMyDialog, TDialog)
//     RESPONSE(WM_TIMER, WMTimer)
//     RESPONSE_CHILD(ID_APPLY, ApplyPressed)
//     RESPONSE_COMMAND(CM_HELP, CMHelp)
//     END_RESPONSE_TABLE;
//
// DECLARE_RESPONSE_TABLE ends the class's public part.
#pragma once

#include <windows.h>

// The message record: what the window procedure received, and the result
// the response leaves for it.
struct TMessage {
    HWND Receiver;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;

    WORD LParamLo() const { return LOWORD(LParam); }
    WORD LParamHi() const { return HIWORD(LParam); }
};

// The key ranges.  Window messages from 0x8000 up have no key: they reach
// the default response only.
#define ID_FIRST 0x8000
#define ID_LAST 0x9FFF
#define CM_FIRST 0xA000
#define CM_LAST 0xFFFF

// The window class library's own commands.
#define CM_EXIT 24340

class TWindowsObject;
typedef void (TWindowsObject::*TActionFunc)(TMessage& Msg);

struct TResponseEntry {
    WORD Key;
    TActionFunc Action; // null ends the table
};

struct TResponseTable {
    const TResponseTable* Base;
    const TResponseEntry* Entries;

    // The response for the key in this table or a base class's, or null.
    TActionFunc Find(WORD Key) const;
};

// In the class declaration.  The class then answers its own table.
#define DECLARE_RESPONSE_TABLE(cls)                                                                \
public:                                                                                            \
    static const TResponseTable ResponseTable_;                                                    \
    const TResponseTable* GetResponseTable() const override { return &cls::ResponseTable_; }       \
                                                                                                   \
private:                                                                                           \
    typedef cls TThisClass_;                                                                       \
    static const TResponseEntry ResponseEntries_[]

#define DEFINE_RESPONSE_TABLE(cls, base)                                                           \
    constinit const TResponseTable cls::ResponseTable_ = {&base::ResponseTable_,                   \
                                                          cls::ResponseEntries_};                  \
    constinit const TResponseEntry cls::ResponseEntries_[] = {

#define RESPONSE(msg, fn) {WORD(msg), static_cast<TActionFunc>(&TThisClass_::fn)},
#define RESPONSE_CHILD(id, fn) {WORD(ID_FIRST + (id)), static_cast<TActionFunc>(&TThisClass_::fn)},
#define RESPONSE_COMMAND(id, fn)                                                                   \
    {WORD(CM_FIRST + (id)), static_cast<TActionFunc>(&TThisClass_::fn)},

#define END_RESPONSE_TABLE                                                                         \
    { 0, nullptr }                                                                                 \
    }
