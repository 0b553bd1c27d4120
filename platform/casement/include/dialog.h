// Dialogs from the dialog templates of a module's resources: modal
// (Execute, which TModule::ExecDialog runs) or modeless (Create, which
// TModule::MakeWindow runs).  On WM_INITDIALOG the dialog binds its control
// objects made from resource identifiers to the template's controls.
#pragma once

#include <win16/dialog.h>

#include "windobj.h"

struct TDialogAttr {
    LPSTR Name; // the template's name, or its number (MAKEINTRESOURCE)
    LPARAM Param;
};

class TDialog : public TWindowsObject {
public:
    TDialog(TWindowsObject* AParent, LPCSTR AName, TModule* AModule = nullptr);
    TDialog(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule = nullptr);
    explicit TDialog(StreamableInit);
    ~TDialog() override;

    classType isA() const override { return dialogClass; }
    const char* nameOf() const override { return "TDialog"; }
    const char* StreamClassName() const override { return "TDialog"; }

    // A modeless dialog's window.
    BOOL Create() override;
    // A modal dialog ends with IDCANCEL; its object stays for the one who
    // runs it.
    void Destroy() override;
    void ShutDownWindow() override;
    // Template dialogs have the dialog manager's class.
    BOOL Register() override { return TRUE; }
    // The dialog manager's default: the message counts as not handled.
    void DefWndProc(TMessage& Msg) override;
    // A command no one answers is a button the dialog lacks (Escape without
    // a Cancel button, a posted IDCANCEL): it goes on as that child's
    // notification.
    void DefCommandProc(TMessage& Msg) override;
    BOOL PreProcessMsg(MSG& Msg) override;

    // New virtual operations, after TWindowsObject's.
    // Runs the dialog modally; answers the value it ended with, or -1 when
    // it could not be shown.
    virtual int16_t Execute();
    // Ends the dialog with that value (modal) or destroys it (modeless).
    virtual void CloseWindow(int16_t ARetValue);
    // The OK button: when CanClose agrees, the data comes out and the
    // dialog ends with IDOK.
    virtual void Ok(TMessage& Msg);
    // The Cancel button: the dialog ends with IDCANCEL.
    virtual void Cancel(TMessage& Msg);

    void CloseWindow() { CloseWindow(IDCANCEL); }
    // Ends a modal dialog with the value; a modeless one shuts down.
    void ShutDownWindow(int16_t ARetValue);
    // Text of a control of the dialog.
    void SetDlgItemText(int16_t Id, LPCSTR Text);
    int16_t GetDlgItemText(int16_t Id, LPSTR Text, int16_t MaxChars);

    // Sets the dialog up; the dialog manager then gives the focus to the
    // first control unless the set-up moved it.
    void WMInitDialog(TMessage& Msg);
    // When CanClose agrees, the dialog ends with IDCANCEL.
    void WMClose(TMessage& Msg);

    TDialogAttr Attr;
    BOOL IsModal;

    SMARTHEAP_CLASS_NEW

protected:
    void* read(ipstream& is) override;
    void write(opstream& os) override;

    DECLARE_RESPONSE_TABLE(TDialog);
};

// The dialog procedure of the library's dialogs.
BOOL CALLBACK StdDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
