// The sample host's application object.  The libraries read and write the
// fields of THostApplication and call MakeWindow, ExecDialog and Error,
// which the host records.
#pragma once

#include <hostappl.h>

#include <vector>

#include "hostwin.h"

class THostApp : public THostApplication {
public:
    // Makes the main window; the object becomes the calling task's.
    THostApp(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance, LPCSTR ACmdLine,
             int16_t ACmdShow);
    // Deletes the macro-error collection, the saved command-line words and
    // the main window.
    ~THostApp() override;

    TWindowsObject* MakeWindow(TWindowsObject* AWindowsObject) override;
    int16_t ExecDialog(TWindowsObject* ADialog) override;
    void Error(int16_t ErrorCode) override;

    // What the libraries asked of the host, oldest first.
    struct THostCall {
        enum Kind { MakeWindowCall, ExecDialogCall, ErrorCall } kind;
        TWindowsObject* object;
        int16_t code;
    };
    std::vector<THostCall> calls;
    // When not 0, ExecDialog answers this without running the dialog (which
    // it deletes, as a run would); with bRefuseWindows MakeWindow fails and
    // deletes the object.
    int16_t nDialogAnswer;
    BOOL bRefuseWindows;

private:
    THostData hostData;
};
