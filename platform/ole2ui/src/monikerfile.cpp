// The file part of a moniker's display name.
#include <ole2ui.h>

#include <cstring>

namespace {

DWORD DisplayLength(LPMONIKER mk) {
    LPSTR name = nullptr;
    DWORD len = 0;
    if (SUCCEEDED(mk->GetDisplayName(nullptr, nullptr, &name)) && name)
        len = DWORD(std::strlen(name));
    OleStdFreeString(name, nullptr);
    return len;
}

bool Is(LPMONIKER mk, DWORD system) {
    DWORD sys = 0;
    return SUCCEEDED(mk->IsSystemMoniker(&sys)) && sys == system;
}

} // namespace

// A file moniker's whole name; a composite's first part when that is a
// file moniker; 0 for anything else.
extern "C" DWORD OleStdGetLenFilePrefixOfMoniker(LPMONIKER lpmk) {
    if (!lpmk) return 0;
    if (Is(lpmk, MKSYS_FILEMONIKER)) return DisplayLength(lpmk);
    if (!Is(lpmk, MKSYS_GENERICCOMPOSITE)) return 0;
    LPENUMMONIKER e = nullptr;
    if (FAILED(lpmk->Enum(TRUE, &e)) || !e) return 0;
    LPMONIKER first = nullptr;
    DWORD len = 0;
    if (e->Next(1, &first, nullptr) == S_OK && first) {
        if (Is(first, MKSYS_FILEMONIKER)) len = DisplayLength(first);
        first->Release();
    }
    e->Release();
    return len;
}
