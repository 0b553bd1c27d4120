// A plug-in that takes part in the loader's protocol through its exports
// alone, with its entry points in upper case as the drivers export them.
#include <windows.h>

#include "trace.h"

extern "C" int LIBMAIN(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    Trace("TESTPLUG LIBMAIN %u", hInstance);
    return 1;
}

extern "C" int WEP(int nExitType) {
    Trace("TESTPLUG WEP %d", nExitType);
    return 1;
}

extern "C" int TESTENTRY() { return 42; }

// Two spellings of one name: an exact match wins.
extern "C" int Other() { return 7; }
extern "C" int OTHER() { return 8; }
