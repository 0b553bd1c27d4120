// Error reports of the object streams.
#include <applicat.h>
#include <windobj.h>

#include "objstrm.h"

static const char* ErrorText(StreamableError code) {
    switch (code) {
    case peNotRegistered:
        return "Type Not Registered";
    case peInvalidType:
        return "Invalid Type Encountered";
    case peNoMemory:
        return "Insuffient memory available.";
    case peInvalidFormat:
        return "Invalid file format.";
    }
    // A code outside the four cases yields an empty text, and the box still appears under its
    // caption.
    return "";
}

static HWND MainWindowHandle() {
    TApplication* app = GetApplicationObject();
    return app && app->MainWindow ? app->MainWindow->HWindow : 0;
}

void pstream::error(StreamableError code) {
    MessageBox(MainWindowHandle(), ErrorText(code), "PStream Error Condition",
               MB_ICONEXCLAMATION | MB_OK);
    // Of the earlier state only hardfail survives. The message box is modal, so the failure bits
    // are set only after the user has closed it.
    state = uint16_t((state & hardfail) | failbit | badbit);
}

void pstream::error(StreamableError code, const TStreamable&) { error(code); }
