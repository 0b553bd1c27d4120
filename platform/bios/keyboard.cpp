// The keyboard service's shift flags, set by tests.
#include <bios.h>

#include "../win16/kernel/state.h"
#include "biostest.h"

namespace {

uint8_t flags = 0;
int reads = 0;

void Clear() {
    flags = 0;
    reads = 0;
}

win16::detail::ResetHook resetKeyboard(Clear);

} // namespace

extern "C" unsigned _bios_keybrd(unsigned service) {
    if (service != _KEYBRD_SHIFTSTATUS) return 0;
    ++reads;
    return flags;
}

namespace biostest {

void SetKeyboardFlags(uint8_t value) { flags = value; }
int ShiftStatusReads() { return reads; }

} // namespace biostest
