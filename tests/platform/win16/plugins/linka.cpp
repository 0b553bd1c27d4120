// A test library that declares its entry to the loader; the test program
// links it through LINKB.
#include "entry.h"
#include "staticprobe.h"

TEST_STATIC_PROBE("LINKA")

TEST_LIBRARY_ENTRY("LINKA")

extern "C" int LinkAValue() { return 1; }
