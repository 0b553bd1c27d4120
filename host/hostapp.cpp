/*
 * Builds the sample host's application object around its main window, and logs each MakeWindow,
 * ExecDialog and Error request in calls before acting on it. Setting bRefuseWindows or
 * nDialogAnswer replaces the real outcome of the first two with a chosen one.
 */
#include "hostapp.h"

#include <libpool.h>

THostApp::THostApp(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance, LPCSTR ACmdLine,
                   int16_t ACmdShow)
    : THostApplication(AName, AnInstance, APrevInstance, ACmdLine, ACmdShow), nDialogAnswer(0),
      bRefuseWindows(FALSE), hostData{0, 0} {
    pHostData = &hostData;
    MainWindow = new THostWindow(this);
    if (!MainWindow) Status = EM_INVALIDMAINWINDOW;
}

THostApp::~THostApp() {
    // The windows go while the host's data is still there.
    delete MainWindow;
    // The base destructor runs after this body and finds null here, not a deleted window.
    MainWindow = nullptr;
    delete pMacroErrors;
    pMacroErrors = nullptr;
    for (LPSTR& word : lpCmdWords) {
        TLibraryPool::Free(word); // blocks of the user-interface library's pool
        word = nullptr;
    }
}

TWindowsObject* THostApp::MakeWindow(TWindowsObject* AWindowsObject) {
    calls.push_back({THostCall::MakeWindowCall, AWindowsObject, 0});
    if (bRefuseWindows) {
        // The pointer logged above outlives the object, so it may be compared later but not
        // followed.
        delete AWindowsObject;
        return nullptr;
    }
    return TApplication::MakeWindow(AWindowsObject);
}

int16_t THostApp::ExecDialog(TWindowsObject* ADialog) {
    calls.push_back({THostCall::ExecDialogCall, ADialog, 0});
    if (nDialogAnswer == 0) return TApplication::ExecDialog(ADialog);
    delete ADialog;
    return nDialogAnswer;
}

void THostApp::Error(int16_t ErrorCode) {
    calls.push_back({THostCall::ErrorCall, nullptr, ErrorCode});
}
