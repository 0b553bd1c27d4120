// Arbitrary bytes as a .BMP file: loaded, then drawn, copied, stored and
// saved, so that whatever the loader keeps is used as the pixel data it
// claims to be.
#include <bitmap.h>
#include <objstrm.h>
#include <port.h>
#include <win16test.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win16test::Reset();
    path = win16test::WindowsDir() + "/fuzz.bmp";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x100000) return 0;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TBitmap b(0, 0, 0, 0, 0);
    b.LoadBitmapFile(path.data(), nullptr);
    TPort port;
    if (port.AssociateScreen()) {
        b.SetBounds(0, 0, 16, 16);
        b.Draw(&port);
        port.DissociateScreen();
    }
    TBitmap* copy = b.Copy();
    delete copy;
    std::stringbuf sb(std::ios::out);
    opstream os(&sb);
    os << static_cast<TStreamable*>(&b);
    std::string saved = path + ".out";
    b.SaveBitmapFile(saved.data());
    return 0;
}
