// Module objects.
#include "module.h"

#include <cstdio>
#include <cstring>

#include "casementstate.h"
#include "casementtest.h"
#include "windobj.h"

namespace {

bool statusForced = false;
int16_t forcedStatus = 0;

void ClearForcedStatus() { statusForced = false; }

win16::detail::ResetHook resetStatus(ClearForcedStatus);

// A copy in the library's pool; null for null.
LPSTR CopyText(LPCSTR text, bool* failed) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<LPSTR>(LibraryPool().New(n));
    if (copy)
        std::memcpy(copy, text, n);
    else
        *failed = true;
    return copy;
}

} // namespace

void casementtest::ForceNextModuleStatus(int16_t status) {
    statusForced = true;
    forcedStatus = status;
}

SMARTHEAP_CLASS_NEW_IMPL(TModule)

TModule::TModule(LPCSTR AName, HINSTANCE AnInstance, LPCSTR ACmdLine)
    : lpCmdLine(nullptr), hInstance(AnInstance), Status(0), Name(nullptr) {
    bool failed = false;
    Name = CopyText(AName, &failed);
    lpCmdLine = CopyText(ACmdLine, &failed);
    if (failed) Status = EM_OUTOFMEMORY;
    if (statusForced) {
        statusForced = false;
        Status = forcedStatus;
    }
}

TModule::~TModule() {
    LibraryPool().Delete(Name);
    LibraryPool().Delete(lpCmdLine);
}

TWindowsObject* TModule::MakeWindow(TWindowsObject* AWindowsObject) {
    if (!AWindowsObject) return nullptr;
    if (LowMemory()) {
        Error(EM_OUTOFMEMORY);
        delete AWindowsObject;
        RestoreMemory();
        return nullptr;
    }
    if (AWindowsObject->Status != 0) {
        Error(AWindowsObject->Status);
        delete AWindowsObject;
        return nullptr;
    }
    // Windows proper are made once the window topic is in; the object stands.
    return AWindowsObject;
}

int16_t TModule::ExecDialog(TWindowsObject* ADialog) {
    if (!ADialog) return IDCANCEL;
    if (LowMemory()) {
        Error(EM_OUTOFMEMORY);
        delete ADialog;
        RestoreMemory();
        return IDCANCEL;
    }
    if (ADialog->Status != 0) {
        Error(ADialog->Status);
        delete ADialog;
        return IDCANCEL;
    }
    // No dialog can run modally yet: it is cancelled.
    return IDCANCEL;
}

void TModule::Error(int16_t ErrorCode) {
    std::fprintf(stderr, "%s: error %d\n", Name ? Name : "module", ErrorCode);
}
