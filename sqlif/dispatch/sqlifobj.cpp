// The library's interface objects, one per back-end type, and the trace log
// they write to.
#include <sqlif.h>

#include "sqlifint.h"

namespace {

TSqlIF* interfaceObjects[SQLIF_TYPES] = {};
TLogFile* traceLog = nullptr;

} // namespace

TLogFile*& TraceLogObject() { return traceLog; }

TLogFile* ActiveTraceLog() { return traceLog && traceLog->IsActive() ? traceLog : nullptr; }

extern "C" int16_t FAR PASCAL GETSQLIFOBJECT(int16_t nType, TSqlIF FAR* FAR* ppSqlIF) {
    if (ppSqlIF) *ppSqlIF = nullptr;
    if (nType < 1 || nType > SQLIF_TYPES) return SIF_INVALID_TYPE;
    if (!ppSqlIF) return SIF_INVALID_HANDLE;
    // After TERMINATEALLSQLIFOBJECTS the log is taken up again, as at load.
    if (!traceLog) TLogFile::GetLogFile(&traceLog);
    TSqlIF*& slot = interfaceObjects[nType - 1];
    if (!slot) {
        int16_t status = 0;
        TSqlIF* object = new TSqlIF(nType, status);
        if (!object) return SIF_NO_MEMORY;
        if (status != 0) {
            delete object;
            return status;
        }
        slot = object;
    }
    *ppSqlIF = slot;
    return SIF_OK;
}

extern "C" int16_t FAR PASCAL TERMINATEALLSQLIFOBJECTS(void) {
    for (TSqlIF*& object : interfaceObjects) {
        delete object;
        object = nullptr;
    }
    TLogFile::TermLogFile();
    traceLog = nullptr;
    return 0;
}

extern "C" int16_t FAR PASCAL LOGSTRING(LPCSTR lpszText, int16_t level) {
    if (TLogFile* log = ActiveTraceLog()) log->LogString(lpszText, level);
    return 0;
}
