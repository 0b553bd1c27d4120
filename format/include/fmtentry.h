// The formatting library's module object.
#pragma once

#include <module.h>

// Made by LIBMAIN and kept while the library is loaded; null when the load
// failed.
extern TModule FAR* lpFmtModule;
