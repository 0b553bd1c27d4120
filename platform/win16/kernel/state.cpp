/*
 * Appends each ResetHook's function to one list, built on first use, and runs them in registration
 * order.
 */
#include "state.h"

#include <vector>

namespace win16::detail {

static std::vector<void (*)()>& Hooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

ResetHook::ResetHook(void (*fn)()) { Hooks().push_back(fn); }

void RunResetHooks() {
    for (auto fn : Hooks()) fn();
}

} // namespace win16::detail
