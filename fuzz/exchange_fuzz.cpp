// Arbitrary bytes as a picture exchange block: pasted from the clipboard
// into a picture and a space (also as text), and read as a host's framed
// stream.  A run again must give back all the memory it took, or something
// read was lost.
#include <memorybuf.h>
#include <objstrm.h>
#include <picture.h>
#include <port.h>
#include <space.h>
#include <win16test.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "keptbytes.h"

namespace {

TPort* port;

void Paste(UINT format, const uint8_t* data, size_t size) {
    if (!OpenClipboard(0)) return;
    EmptyClipboard();
    if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(size ? size : 1))) {
        std::memcpy(GlobalLock(h), data, size);
        GlobalUnlock(h);
        if (!SetClipboardData(format, h)) GlobalFree(h);
    }
    CloseClipboard();
    TGraphSpace space(uPixels, 1);
    TPicture picture(1, 0, 10);
    port->FromClipboard(space, picture);
    if (OpenClipboard(0)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

void ReadFramed(const uint8_t* data, size_t size) {
    TMemoryBuf buf(reinterpret_cast<char*>(const_cast<uint8_t*>(data)), int32_t(size));
    ipstream is(&buf);
    char header[130];
    if (!READGSTREAMHEADER(is, header)) return;
    TGraphSpace* space = nullptr;
    TPicture* picture = nullptr;
    is >> space >> picture;
    delete space;
    delete picture;
}

void Run(const uint8_t* data, size_t size) {
    Paste(TPort::GClipFormat, data, size);
    Paste(CF_TEXT, data, size);
    ReadFramed(data, size);
    win16test::ClearMessageBoxes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win16test::Reset();
    if (!TPort::GClipFormat) TPort::GClipFormat = RegisterClipboardFormat("CF_VGC");
    port = new TPort;
    if (!port->AssociateScreen()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x100000) return 0;
    RequireNothingKept("exchange reader", Run, data, size);
    return 0;
}
