// Static pictures, made by the run time itself.
#pragma once

#include <ole2.h>

namespace ole2::detail {
// A static object of the picture bytes stored into pStg, or loaded from it.
HRESULT NewStaticObject(const void* picture, DWORD size, LPSTORAGE pStg, bool load,
                        LPOLEOBJECT* out);
} // namespace ole2::detail
