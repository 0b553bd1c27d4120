// The application object: the program's module object, with its main
// window.  The libraries find it through GetApplicationObject, which answers
// the object of the calling task.
#pragma once

#include "module.h"

class TApplication : public TModule {
public:
    // Becomes the calling task's application object.
    TApplication(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance, LPCSTR ACmdLine,
                 int16_t ACmdShow);
    // Deletes the main window and stops being the task's object.
    ~TApplication() override;

    classType isA() const override { return applicationClass; }
    const char* nameOf() const override { return "TApplication"; }

    // TRUE when the active modeless window (WB_KBHANDLER) took the message
    // as a dialog key; the message loop then leaves it.
    virtual BOOL ProcessAppMsg(MSG& Msg);

    HINSTANCE hPrevInstance;
    int16_t nCmdShow;
    TWindowsObject* MainWindow;
    // The active window whose dialog keys work, or null.
    TWindowsObject* KBHandlerWnd;

    SMARTHEAP_CLASS_NEW
};

// The calling task's application object, or null when it has none.  It
// belongs to the program, so a test reset of the stand-ins leaves it.
TApplication* GetApplicationObject();
