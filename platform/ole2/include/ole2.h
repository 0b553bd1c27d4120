/* OLE 2: COM, structured storage and the OLE run time. */
#pragma once

#include <windows.h>

#include "ole2/compobj.h"
#include "ole2/dragdrop.h"
#include "ole2/inplace.h"
#include "ole2/moniker.h"
#include "ole2/ole1conv.h"
#include "ole2/olecreate.h"
#include "ole2/oleobj.h"
#include "ole2/storage.h"
