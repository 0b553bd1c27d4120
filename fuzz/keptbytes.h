// The check of the readers' fuzz targets that nothing read is lost: the
// reader runs again and must give back all the memory it took.  A third
// run decides when the second one seemed to keep memory, since the
// fuzzer's own memory watcher allocates now and then between two runs;
// memory a reader loses shows on every run.
#pragma once

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline void RequireNothingKept(const char* what, void (*run)(const uint8_t*, size_t),
                               const uint8_t* data, size_t size) {
    run(data, size);
    size_t settled = __sanitizer_get_current_allocated_bytes();
    run(data, size);
    size_t after = __sanitizer_get_current_allocated_bytes();
    if (after <= settled) return;
    run(data, size);
    size_t again = __sanitizer_get_current_allocated_bytes();
    if (again <= after) return;
    std::fprintf(stderr, "%s kept %zu bytes\n", what, again - after);
    std::abort();
}
