// The 8192-byte reserve.  It is held back from the C heap, where the pools
// live, and given up when an allocation fails for good, so that the library
// has room to report the failure; LowMemory then tells it to back out, and
// RestoreMemory takes the reserve back.
#include <libpool.h>

#include <cstdlib>

#include "casementstate.h"
#include "module.h"
#include "reserve.h"

namespace {

void* reserve = nullptr;

void ReleaseReserve() {
    std::free(reserve);
    reserve = nullptr;
}

win16::detail::ResetHook resetReserve(RefillReserve);

} // namespace

void RefillReserve() {
    if (!reserve) reserve = std::malloc(SafetyPoolSize);
    TLibraryPool::SetLowMemoryNotify(ReleaseReserve);
}

void GiveUpReserve() {
    if (TLibraryPool::GetLowMemoryNotify() == ReleaseReserve)
        TLibraryPool::SetLowMemoryNotify(nullptr);
    ReleaseReserve();
}

BOOL TModule::LowMemory() { return reserve == nullptr; }

void TModule::RestoreMemory() { RefillReserve(); }
