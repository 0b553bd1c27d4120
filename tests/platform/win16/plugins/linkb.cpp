// A test library that declares its entry to the loader and links LINKA; the
// test program links it.
#include "entry.h"

TEST_LIBRARY_ENTRY("LINKB")

extern "C" int LinkAValue();
extern "C" int LinkBValue() { return LinkAValue() + 1; }
