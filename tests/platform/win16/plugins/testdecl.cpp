// A test library that declares its entry to the loader.
#include "entry.h"
#include "staticprobe.h"

TEST_STATIC_PROBE("TESTDECL")

TEST_LIBRARY_ENTRY("TESTDECL")

extern "C" int DeclEntry() { return 5; }
