/* The stand-in's windows.h: declarations of the 16-bit Windows API that the
 * libraries call.  Each topic has its own header under win16/. */
#pragma once

#include "win16/types.h"
#include "win16/kernel.h"
#include "win16/libentry.h"
#include "win16/user.h"
#include "win16/gdi.h"
#include "win16/controls.h"
#include "win16/dialog.h"
