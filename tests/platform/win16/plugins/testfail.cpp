// A plug-in whose LIBMAIN refuses the load; its WEP must never run.
#include <windows.h>

#include "trace.h"

extern "C" int LibMain(HINSTANCE, WORD, WORD, LPSTR) {
    Trace("TESTFAIL LIBMAIN");
    return 0;
}

extern "C" int Wep(int nExitType) {
    Trace("TESTFAIL WEP %d", nExitType);
    return 1;
}
