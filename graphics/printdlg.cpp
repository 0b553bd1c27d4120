// The printing dialogs on the host's templates, and the abort procedure
// that keeps the abort dialog live while GDI spools.
#include <applicat.h>
#include <window.h>

#include "printer.h"

SMARTHEAP_CLASS_NEW_IMPL(TAbortDlg)
SMARTHEAP_CLASS_NEW_IMPL(TPrintSetupDlg)

// ---- the abort dialog ----

DEFINE_RESPONSE_TABLE(TAbortDlg, TDialog)
RESPONSE_CHILD(IDCANCEL, Cancel)
END_RESPONSE_TABLE;

TAbortDlg::TAbortDlg(TWindowsObject* AParent, TGPrinter* APrinter)
    : TDialog(AParent, "PRINTABORT"), printer(APrinter) {}

void TAbortDlg::SetupWindow() {
    TDialog::SetupWindow();
    SetFocus(HWindow);
}

void TAbortDlg::Cancel(TMessage& Msg) {
    if (printer) printer->Abort();
    TGPrinter::AbortDlg = nullptr;
    if (printer && printer->parent && printer->parent->HWindow)
        EnableWindow(printer->parent->HWindow, TRUE);
    TDialog::Cancel(Msg); // the dialog and this object go
}

// ---- the printer list ----

TPrintSetupDlg::TPrintSetupDlg(TWindowsObject* AParent, TListBoxData* AData)
    : TDialog(AParent, "PRINTSETUP"), transfer(AData) {
    list = new TListBox(this, IDC_PRN_LIST);
    TransferBuffer = &transfer;
}

// ---- the abort procedure ----

extern "C" BOOL WINAPI AbortProc(HDC, int) {
    MSG msg;
    while (TGPrinter::OkToPrint && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TAbortDlg* dlg = TGPrinter::AbortDlg;
        // Messages the dialog does not take go on, so windows keep painting.
        if (!dlg || !dlg->HWindow || !IsDialogMessage(dlg->HWindow, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return TGPrinter::OkToPrint;
}
