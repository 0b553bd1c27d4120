// Arbitrary bytes as an object stream: one pointer of any registered class,
// then pointers into owning slots of each geometry class, and a rectangle
// read in place.  A run again must give back all the memory it took, or
// something read was lost.
#include <mathrect.h>
#include <memorybuf.h>
#include <objstrm.h>
#include <pointcol.h>
#include <win16test.h>

#include <cstdio>
#include <cstdlib>

#include "keptbytes.h"

namespace {

void ReadAll(const uint8_t* data, size_t size) {
    TMemoryBuf buf(reinterpret_cast<char*>(const_cast<uint8_t*>(data)), int32_t(size));
    ipstream is(&buf);
    TStreamable* any = nullptr;
    is >> any;
    TMathRect* rect = nullptr;
    TPoint* point = nullptr;
    TPointCollection* list = nullptr;
    is.readOwned(rect);
    is.readOwned(point);
    is.readOwned(list);
    TMathRect in(1, 2, 3, 4);
    is >> in;
    int32_t n = 0;
    long double ld = 0;
    is >> n >> ld;
    char name[16];
    is.readString(name, sizeof name);
    delete any;
    delete rect;
    delete point;
    delete list;
    win16test::ClearMessageBoxes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win16test::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x100000) return 0;
    RequireNothingKept("object stream reader", ReadAll, data, size);
    return 0;
}
