// The sample host's application object.  The libraries read and write the
// fields after TApplication's, in their order, and call MakeWindow,
// ExecDialog and Error, which the host records.
#pragma once

#include <applicat.h>
#include <nscoll.h>

#include <cstddef>
#include <vector>

#include "hostwin.h"

// The host data block: the temporary-file counter and the record limit.
#pragma pack(push, 2)
struct THostData {
    uint16_t wTempFileCount;
    int32_t lRecordLimit;
};
#pragma pack(pop)
static_assert(sizeof(THostData) == 6, "the host data block keeps its size");
static_assert(offsetof(THostData, lRecordLimit) == 2, "the record limit follows the counter");

const int kCmdWords = 10;

class THostApp : public TApplication {
public:
    // Makes the main window; the object becomes the calling task's.
    THostApp(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance, LPCSTR ACmdLine,
             int16_t ACmdShow);
    // Deletes the macro-error collection and the main window.
    ~THostApp() override;

    TWindowsObject* MakeWindow(TWindowsObject* AWindowsObject) override;
    int16_t ExecDialog(TWindowsObject* ADialog) override;
    void Error(int16_t ErrorCode) override;

    // Fields of the host's interface with the libraries.
    TNSCollection FAR* pMacroErrors; // null until the first macro error
    THostData FAR* pHostData;
    LPSTR lpCmdWords[kCmdWords]; // null where no word was saved

    // What the libraries asked of the host, oldest first.
    struct THostCall {
        enum Kind { MakeWindowCall, ExecDialogCall, ErrorCall } kind;
        TWindowsObject* object;
        int16_t code;
    };
    std::vector<THostCall> calls;
    // ExecDialog answers this after running nothing (IDCANCEL at first);
    // with bRefuseWindows MakeWindow fails and deletes the object.
    int16_t nDialogAnswer;
    BOOL bRefuseWindows;

private:
    THostData hostData;
};
