// MessageBeep: recorded for the test interface, never heard.
#include <windows.h>

#include "../kernel/state.h"
#include "userstate.h"

namespace {

void ResetBeeps() { win16::detail::BeepRecords().clear(); }

const win16::detail::ResetHook resetBeeps(ResetBeeps);

} // namespace

namespace win16::detail {

std::vector<UINT>& BeepRecords() {
    static auto* r = new std::vector<UINT>;
    return *r;
}

} // namespace win16::detail

extern "C" void WINAPI MessageBeep(UINT uAlert) { win16::detail::BeepRecords().push_back(uAlert); }
