// The sample host's main window: an MDI frame that also holds the host's
// printer for the print dialog.  Windows proper come later; for now it is
// the object tree the libraries walk.
#pragma once

#include <mdi.h>

class THostWindow : public TMDIFrame {
public:
    explicit THostWindow(TModule* AModule);

    // The host's TGPrinter, null while there is none.
    void FAR* pPrinter;
};
