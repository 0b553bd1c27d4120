// Pictures on the clipboard and in resources.
#include "port.h"

BOOL TPort::ToClipboard(TGraphic*) { return 0; }
BOOL TPort::FromClipboard(TGraphSpace&, TPicture&) { return 0; }
