// State of the window class library that a test reset must empty.
#pragma once

#include "../win16/kernel/state.h"
