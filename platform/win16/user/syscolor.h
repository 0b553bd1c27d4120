// The system colour table, for the test interface.
#pragma once

#include <windows.h>

namespace win16::detail {

void SetSysColorEntry(int index, COLORREF color);

} // namespace win16::detail
