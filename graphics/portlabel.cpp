// The port's operations on labels and icons.
#include "port.h"

void TPort::DrawGIcon(TIcon*) {}
void TPort::DrawText(TLabel*) {}
void TPort::InvalidateText(TLabel*, int16_t) {}
void TPort::FixText(TLabel*) {}
BOOL TPort::FromClipboard(TLabel&) { return 0; }
