// The test libraries note their entry calls in the file KJ_TRACE names, one
// line each, so that a test can read them after the library is gone.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

inline void Trace(const char* format, ...) {
    const char* path = std::getenv("KJ_TRACE");
    if (!path || !*path) return;
    FILE* f = std::fopen(path, "a");
    if (!f) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fputc('\n', f);
    std::fclose(f);
}

// Set in the environment, makes the named library's LIBMAIN answer 0.
inline bool ShouldFail(const char* name) {
    const char* fail = std::getenv("KJ_FAIL_LIBMAIN");
    if (!fail) return false;
    for (const char* p = fail; *p;) { // a comma-separated list
        const char* end = p;
        while (*end && *end != ',')
            ++end;
        size_t n = static_cast<size_t>(end - p);
        size_t k = 0;
        while (name[k] && k < n && name[k] == p[k])
            ++k;
        if (k == n && !name[k]) return true;
        p = *end ? end + 1 : end;
    }
    return false;
}
