// The keyboard service's shift flags.  The lock bits are the keyboard's own
// toggle state, which the lock keys turn as they are pressed; the other bits
// are set by tests.
#include <bios.h>
#include <windows.h>

#include "../win16/kernel/state.h"
#include "biostest.h"

namespace {

constexpr uint8_t kLocks = KB_NUMLOCK | KB_CAPSLOCK | KB_SCROLLLOCK;

struct Lock {
    uint8_t bit;
    int vkey;
};
constexpr Lock kLockKeys[] = {
    {KB_NUMLOCK, VK_NUMLOCK}, {KB_CAPSLOCK, VK_CAPITAL}, {KB_SCROLLLOCK, VK_SCROLL}};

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
    unsigned value = flags & ~kLocks;
    for (const Lock& l : kLockKeys)
        if (GetKeyState(l.vkey) & 1) value |= l.bit;
    return value;
}

namespace biostest {

void SetKeyboardFlags(uint8_t value) {
    flags = value;
    BYTE state[256];
    GetKeyboardState(state);
    for (const Lock& l : kLockKeys)
        state[l.vkey] = BYTE((state[l.vkey] & ~1) | ((value & l.bit) ? 1 : 0));
    SetKeyboardState(state);
}

int ShiftStatusReads() { return reads; }

} // namespace biostest
