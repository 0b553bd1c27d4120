// Between the loader and the resource topic: which loaded object a module
// handle stands for.
#pragma once

#include <windows.h>

namespace win16::detail {

// The loaded object (its link map) behind a module handle; null when the
// handle names no loaded module.
const void* ModuleObject(HINSTANCE hinst);

// The loaded object that holds an address; null when none does.
const void* ObjectAt(const void* address);

} // namespace win16::detail
