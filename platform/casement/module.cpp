// Module objects.
#include "module.h"

#include <cstdio>
#include <cstring>

#include "casementstate.h"
#include "casementtest.h"
#include "dialog.h"

namespace {

// Keeps a module's name and command line as pool copies and guards the creation of its windows and
// dialogs. MakeWindow and ExecDialog take over the object they are given and test the memory
// reserve first, then the object's Status, and only then create or run it. Failures are reported
// through Error and end with the object deleted.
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
        // Cleared on use, so just one module is affected; the forced value also replaces an
        // out-of-memory status.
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
        // The object is deleted before the reserve is refilled, so that its memory is free again
        // for that.
        delete AWindowsObject;
        RestoreMemory();
        return nullptr;
    }
    if (AWindowsObject->Status != 0) {
        Error(AWindowsObject->Status);
        delete AWindowsObject;
        return nullptr;
    }
    if (!AWindowsObject->Create()) {
        // Create may fail without leaving a reason in Status, and then a general code is reported.
        Error(AWindowsObject->Status ? AWindowsObject->Status : int16_t(EM_INVALIDWINDOW));
        delete AWindowsObject;
        return nullptr;
    }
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
    auto* dialog = dynamic_cast<TDialog*>(ADialog);
    if (!dialog) {
        Error(EM_INVALIDWINDOW);
        delete ADialog;
        return IDCANCEL;
    }
    int16_t result = dialog->Execute();
    if (result < 0) Error(dialog->Status ? dialog->Status : int16_t(EM_INVALIDWINDOW));
    // The dialog is gone when this returns, so callers must take their data from elsewhere. A
    // negative result is reported but still passed on.
    delete dialog;
    return result;
}

void TModule::Error(int16_t ErrorCode) {
    std::fprintf(stderr, "%s: error %d\n", Name ? Name : "module", ErrorCode);
}
