// A declared plug-in that the dynamic linker never unloads (as g++ makes any
// library with unique symbols): its constructors run at the first load only.
#include "entry.h"

TEST_LIBRARY_ENTRY("TESTSTAY")
