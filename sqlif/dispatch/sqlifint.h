// Between the interface object and the library's globals.
#pragma once

#include <logfile.h>

#define SQLIF_INTERNAL __attribute__((visibility("hidden")))

// The trace log when it is there and tracing is on, else null.
SQLIF_INTERNAL TLogFile* ActiveTraceLog();
// The trace log object the library holds (null after the log was ended).
SQLIF_INTERNAL TLogFile*& TraceLogObject();

// The driver entry point, typed after its declaration in sqldriver.h.
#define DRIVER_ENTRY(NAME) Entry<decltype(NAME)>(SQLDRV_##NAME)

// The report of the latest driver of the interface type that did not load
// (the file and the folder looked in), or null.
SQLIF_INTERNAL LPSTR LoadFailure(int16_t nType);
