// The sample host's main window: an MDI frame with its client window and a
// menu whose Window pop-up lists the documents; it also holds the host's
// printer for the print dialog.
#pragma once

#include <hostappl.h>

class THostWindow : public THostMainWindow {
public:
    explicit THostWindow(TModule* AModule);

    // The menu is made here when the window has none.
    void SetupWindow() override;
};
