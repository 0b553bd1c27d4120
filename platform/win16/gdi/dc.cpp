// Device and information contexts on the display and the printer.
#include <win16test.h>
#include <windows.h>

#include <strings.h>

#include "../kernel/state.h"
#include "gdistate.h"

namespace {

using win16::detail::Dc;

struct Contexts {
    // Values 1 mod 4: apart from global memory (2 mod 4), GDI objects
    // (3 mod 4) and modules (multiples of 8).
    win16::detail::LastingTable<Dc> table{0xE001, 0x0C01, 4};
    bool failNext = false;
};

Contexts& TheContexts() {
    static Contexts* contexts = new Contexts; // exit handlers may still delete contexts
    return *contexts;
}

void ResetContexts() {
    TheContexts().table.Reset();
    TheContexts().failNext = false;
}

const win16::detail::ResetHook resetContexts(ResetContexts);

HDC Open(LPCSTR driver, LPCSTR device, LPCSTR port, bool info) {
    Contexts& c = TheContexts();
    if (c.failNext) {
        c.failNext = false;
        return 0;
    }
    if (!driver || !*driver) return 0;
    Dc dc;
    dc.device = strcasecmp(driver, "DISPLAY") == 0 ? win16test::Device::Display
                                                   : win16test::Device::Printer;
    dc.info = info;
    dc.driver = driver;
    dc.name = device ? device : "";
    dc.port = port ? port : "";
    dc.font = GetStockObject(SYSTEM_FONT);
    return c.table.Add(std::move(dc));
}

} // namespace

namespace win16::detail {

Dc* FindDc(HDC hdc) { return hdc ? TheContexts().table.Find(hdc) : nullptr; }

} // namespace win16::detail

extern "C" HDC WINAPI CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                               const void FAR*) {
    return Open(lpszDriver, lpszDevice, lpszOutput, false);
}

extern "C" HDC WINAPI CreateIC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                               const void FAR*) {
    return Open(lpszDriver, lpszDevice, lpszOutput, true);
}

extern "C" BOOL WINAPI DeleteDC(HDC hdc) {
    return hdc && TheContexts().table.Remove(hdc) ? TRUE : FALSE;
}

namespace win16test {

void FailNextDC() { TheContexts().failNext = true; }

int OpenDCs() { return int(TheContexts().table.FreshSize()); }

} // namespace win16test
