// A test library that declares its entry to the loader.
#include "entry.h"

TEST_LIBRARY_ENTRY("TESTBASE")

extern "C" int TestBaseValue() { return 3; }
