// Text labels and icons: graphics that hold a string measured on a device,
// or an icon resource of the system icon size.
#pragma once

#include "graphic.h"

class TPrinterIC;

class TLabel : public TGraphic {
public:
    // The printer's information context while a print job runs or text is
    // measured for a printer; null otherwise.
    static TPrinterIC* PrinterIC;
};

class TIcon : public TGraphic {
public:
    // The system icon size, set when the library starts.
    static TPoint* StdSize;
};
