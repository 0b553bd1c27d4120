// Memory compaction: blocks never move here, so there is nothing to do.
#include <windows.h>

extern "C" DWORD WINAPI GlobalCompact(DWORD) { return 0x00FF0000; }
