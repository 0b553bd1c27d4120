// State shared between the stand-in's topics.
#pragma once

namespace win16::detail {

// Each topic that keeps state registers how to empty it; win16test::Reset
// runs them all.
struct ResetHook {
    explicit ResetHook(void (*fn)());
};
void RunResetHooks();

} // namespace win16::detail
