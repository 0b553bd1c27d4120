// Storage and stream objects over the element tree of a compound file.
#pragma once

#include "cfb.h"

namespace ole2 {

// The root of a compound file over a byte array; made by the Stg... calls.
// Its Stat answers name, the file's as it was given.
HRESULT MakeRootStorage(ILockBytes* lockBytes, cfb::NodePtr tree, DWORD grfMode, bool writeNow,
                        const std::string& name, IStorage** out);
// A task-allocated copy of a text (the names that Stat answers).
char* TaskString(const std::string& s);

} // namespace ole2
