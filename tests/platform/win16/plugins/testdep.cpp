// A test library that declares its entry to the loader.
#include "entry.h"

TEST_LIBRARY_ENTRY("TESTDEP")

extern "C" int TestBaseValue();
extern "C" int TESTDEPVALUE() { return TestBaseValue() + 1; }
