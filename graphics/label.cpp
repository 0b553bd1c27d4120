#include "label.h"

TPrinterIC* TLabel::PrinterIC = nullptr;
TPoint* TIcon::StdSize = nullptr;
