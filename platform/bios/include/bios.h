/* The BIOS services of the C run time (interrupt 0x16, the keyboard). */
#pragma once

#define _KEYBRD_READ 0
#define _KEYBRD_READY 1
#define _KEYBRD_SHIFTSTATUS 2

/* Shift-status bits of the keyboard flags byte. */
#define KB_RIGHTSHIFT 0x01
#define KB_LEFTSHIFT 0x02
#define KB_CTRL 0x04
#define KB_ALT 0x08
#define KB_SCROLLLOCK 0x10
#define KB_NUMLOCK 0x20
#define KB_CAPSLOCK 0x40
#define KB_INSERT 0x80

#ifdef __cplusplus
extern "C" {
#endif
/* Interrupt 0x16 with the service in AH; answers AX.  Only the shift status
 * is served here (its flags in the low byte); the others answer 0, as with
 * no key waiting. */
unsigned _bios_keybrd(unsigned service);
#ifdef __cplusplus
}
#endif
