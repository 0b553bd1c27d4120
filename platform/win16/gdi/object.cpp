// Logical GDI objects and the stock objects.
#include <windows.h>

#include <array>

#include "../kernel/state.h"
#include "gdistate.h"

namespace {

using win16::detail::GdiKind;
using win16::detail::GdiObject;

struct Objects {
    // Values 3 mod 4, apart from the contexts' 1 mod 4.
    win16::detail::LastingTable<GdiObject> table{0xF003, 0x2003, 4};
    std::array<HGDIOBJ, SYSTEM_FIXED_FONT + 1> stock{};

    Objects() {
        // Stock objects are made once and shared by every test.
        stock[SYSTEM_FONT] = table.AddLasting(GdiObject{GdiKind::Font, SYSTEM_FONT, nullptr});
    }
};

Objects& TheObjects() {
    static Objects* objects = new Objects; // exit handlers may still select stock objects
    return *objects;
}

void ResetObjects() { TheObjects().table.Reset(); }

const win16::detail::ResetHook resetObjects(ResetObjects);

} // namespace

namespace win16::detail {

GdiObject* FindObject(HGDIOBJ h) { return h ? TheObjects().table.Find(h) : nullptr; }

} // namespace win16::detail

extern "C" HGDIOBJ WINAPI GetStockObject(int fnObject) {
    const auto& stock = TheObjects().stock;
    return fnObject >= 0 && fnObject < int(stock.size()) ? stock[fnObject] : 0;
}
