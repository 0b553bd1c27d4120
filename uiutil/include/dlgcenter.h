// The host's dialog base classes: dialogs that centre themselves over the
// MDI client and answer Help with their own help context, the modeless
// cancel box of a long operation, dialogs made of pages of controls, and
// message boxes by string identifier.
#pragma once

#include <windows.h>

#include <button.h>
#include <dialog.h>
#include <objcoll.h>
#include <static.h>

// The host's Help button in every dialog.
#define IDC_DLGHELP 998
// Resource type of a dialog's help context: four bytes, little-endian.
#define RT_HELPCONTEXT MAKEINTRESOURCE(300)

class TDLGCenter : public TDialog {
public:
    TDLGCenter(TWindowsObject* AParent, LPCSTR AName, int16_t ACenter);
    TDLGCenter(TWindowsObject* AParent, int16_t ResourceId, int16_t ACenter);

    void SetupWindow() override;

    // Handles every waiting message without waiting for one; answers the
    // abort flag.
    virtual int16_t SpinTheMessageLoop();
    // Lays the visible ones out in one row across the client width.
    virtual void CenterRowOfButtons(TButton* b1, TButton* b2, TButton* b3, TButton* b4, TButton* b5,
                                    TButton* b6);

    void PBHelpMsg(TMessage& Msg);
    // The close box runs the Cancel button's path.
    void WMClose(TMessage& Msg);
    void WMDestroy(TMessage& Msg);

    int16_t bCenter;
    uint32_t dwHelpContext; // 0: the help file's index

    // Set by the cancel box; every dialog's construction clears it.
    static int16_t bAbortRequested;

    SMARTHEAP_CLASS_NEW

private:
    void LoadHelpContext(LPCSTR AName);

    DECLARE_RESPONSE_TABLE(TDLGCenter);
};

class TDLGCancel : public TDLGCenter {
public:
    // Neither text is copied: the caller keeps them alive.
    TDLGCancel(TWindowsObject* AParent, LPSTR ACaption, LPSTR AMsgText);

    void SetupWindow() override;
    // The caller rewrote the message buffer.
    virtual void RefreshMsgText();

    // Neither closes the box: the operation that polls the flag does.
    void Cancel(TMessage& Msg) override;
    void WMKeyDown(TMessage& Msg);

    LPSTR lpCaption;
    LPSTR lpMsgText;
    HINSTANCE hInstance;
    TStatic* pMsgStatic;

    // The last cancel box's window, kept after it is gone.
    static HWND hwndAbort;

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TDLGCancel);
};

class TSubdialog;

class TMainDialog : public TDLGCenter {
public:
    TMainDialog(TWindowsObject* AParent, LPCSTR AName, int16_t ACenter);
    TMainDialog(TWindowsObject* AParent, int16_t ResourceId, int16_t ACenter);
    // Deletes the pages.
    ~TMainDialog() override;

    // Answers the page's index, or -1 without a page collection.
    int16_t RegisterSubdialog(TSubdialog* page);
    // The page at that index, or null.
    TSubdialog* GetSubdialog(int16_t index);

    void SetupWindow() override;
    // Every page sees each message and key before the dialog does.
    void DispatchAMessage(WORD AMsg, TMessage& AMessage, TActionFunc DefaultProc) override;
    void Ok(TMessage& Msg) override;
    void Cancel(TMessage& Msg) override;

    TObjectCollection* pSubdialogs;
    int16_t nSubdialogs;

    SMARTHEAP_CLASS_NEW

private:
    void MakePages();

    DECLARE_RESPONSE_TABLE(TMainDialog);
};

// A page of a dialog: a range of the dialog's control identifiers with
// responses of its own.  It borrows the dialog's window and is not one of
// the dialog's children.
class TSubdialog : public TWindowsObject {
public:
    explicit TSubdialog(TWindowsObject* AParent);
    ~TSubdialog() override;

    classType isA() const override { return 0; }
    const char* nameOf() const override { return "TSubDialog"; }

    BOOL Register() override { return TRUE; }
    BOOL Create() override { return TRUE; }
    void Destroy() override {}
    void SetParent(TWindowsObject*) override {}
    void DefWndProc(TMessage&) override {}
    void ShutDownWindow() override {}
    void DrawItem(DRAWITEMSTRUCT&) override {}
    void ActivationResponse(WORD, BOOL) override {}
    void DefCommandProc(TMessage&) override {}
    void DefChildProc(TMessage&) override {}
    void DefNotificationProc(TMessage&) override {}
    BOOL CanClose() override { return TRUE; }
    LPSTR GetClassName() override { return const_cast<LPSTR>("CSMWindow31"); }
    // Borrows the dialog's window.
    void SetupWindow() override;

    virtual void Show();
    virtual int16_t Hide();
    virtual int16_t IsShown();
    virtual void MoveToFirstControl() {}
    virtual int16_t ClosePermitted() { return 1; }
    virtual void Ok(TMessage&) {}
    virtual void Cancel(TMessage&) {}
    // Runs only the responses the page's class lists.
    virtual void DoMsgDispatch(WORD AMsg, TMessage& AMessage);

    void SetControlIdRange(int16_t first, int16_t last);
    // Every control of the dialog whose identifier lies in [first, last].
    void ShowControls(int16_t first, int16_t last, int16_t showCmd);
    void MoveControls(int16_t first, int16_t last, int16_t dx, int16_t dy);
    void NoResponseProc(TMessage&) {}

    int16_t bShown;
    int16_t nFirstId;
    int16_t nLastId;

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TSubdialog);
};

extern "C" {
// A message box whose text and caption are string identifiers; identifiers
// -1 to -28 are the SQL interface's result codes (texts 9001 to 9028).
// Zero instances are the host's, a zero caption is 24601, a zero owner the
// active window.  Answers the box's answer, IDOK when none was shown.
int16_t FAR PASCAL MSGDISPLAY(int16_t textId, HINSTANCE textInst, UINT style, int16_t captionId,
                              HINSTANCE captionInst, HWND owner);
// The same with the insert formatted into the text with that identifier.
int16_t FAR PASCAL MSGDISPLAY1(LPCSTR insert, int16_t formatId, HINSTANCE formatInst, UINT style,
                               int16_t captionId, HINSTANCE captionInst, HWND owner);
}

namespace kjutil {
// The host's instance, its main window and the window of its MDI client
// (0 without one).
HINSTANCE HostInstance();
HWND HostMainWindow();
HWND HostClientWindow();
} // namespace kjutil
