// A static object built before the library's entry runs, which notes its
// destruction: that must come after the library's WEP and exit procedures.
#pragma once

#include "trace.h"

#define TEST_STATIC_PROBE(NAME)                                                                    \
    namespace {                                                                                    \
    struct StaticProbe {                                                                           \
        ~StaticProbe() { Trace(NAME " statics destroyed"); }                                       \
    } staticProbe __attribute__((init_priority(200)));                                             \
    }
