// The user-interface utilities' module object, made when the library loads.
#pragma once

#include <module.h>

extern TModule FAR* lpUtilModule;
