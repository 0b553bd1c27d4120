// The MDI frame: the usual main window, with the object of its MDI client
// window.
#pragma once

#include "windobj.h"

class TMDIFrame : public TWindowsObject {
public:
    explicit TMDIFrame(TModule* AModule = nullptr);

    classType isA() const override { return mdiFrameClass; }
    const char* nameOf() const override { return "TMDIFrame"; }

    TWindowsObject* ClientWnd;

    SMARTHEAP_CLASS_NEW
};
