// Reading an owned object from a stream in place of the one an owner holds.
#pragma once

#include <objstrm.h>

// The object read takes the place of the one held, which is deleted.  For an
// owner that never holds null (nullable false) a null read keeps the object
// held; a failed read keeps it in any case.
template <class T> void ReadInto(ipstream& is, T*& held, bool nullable) {
    T* read = nullptr;
    is.readOwned(read);
    if (!read && (!nullable || is.fail())) return;
    delete held;
    held = read;
}
