// What the libraries know of the host's application object: the fields the
// host's class adds after TApplication's, in this order (the host may keep
// fields of its own between and after them).  The host derives its
// application class from THostApplication.
#pragma once

#include <applicat.h>
#include <mdi.h>
#include <nscoll.h>

#include <cstddef>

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

class THostApplication : public TApplication {
public:
    THostApplication(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance, LPCSTR ACmdLine,
                     int16_t ACmdShow)
        : TApplication(AName, AnInstance, APrevInstance, ACmdLine, ACmdShow), pMacroErrors(nullptr),
          pHostData(nullptr), lpCmdWords{} {}

    TNSCollection FAR* pMacroErrors; // null until the first macro error
    THostData FAR* pHostData;
    LPSTR lpCmdWords[kCmdWords]; // null where no word was saved; blocks of KJ_UTIL's pool
};

class TGPrinter;

// What the libraries know of the host's main window: an MDI frame that
// holds the host's printer (the print dialog's Setup button chooses it).
class THostMainWindow : public TMDIFrame {
public:
    using TMDIFrame::TMDIFrame;
    TGPrinter FAR* pPrinter = nullptr; // null while there is none
};

// The calling task's host application, or null when it has none (or its
// application object is not the host's).
inline THostApplication* GetHostApplication() {
    return dynamic_cast<THostApplication*>(GetApplicationObject());
}

// The host data block, or null.
inline THostData* GetHostData() {
    THostApplication* app = GetHostApplication();
    return app ? app->pHostData : nullptr;
}

// The host main window's printer, or null.
inline TGPrinter* GetHostPrinter() {
    TApplication* app = GetApplicationObject();
    auto* frame = app ? dynamic_cast<THostMainWindow*>(app->MainWindow) : nullptr;
    return frame ? frame->pPrinter : nullptr;
}
