#include "options.h"

int16_t TOptionsFile::nBitmapDisplayMode = 0;
int16_t TOptionsFile::nBitmapPrintMode = 0;
