// State of the OLE stand-in that a test reset empties.
#pragma once

#include <ole2.h>

#include <map>
#include <string>
#include <vector>

namespace ole2::detail {

struct ClassEntry {
    CLSID clsid;
    IUnknown* unk;
    DWORD context, flags;
};

struct RotEntry {
    DWORD cookie;
    IUnknown* obj;
    IMoniker* mk;
    FILETIME changed;
};

struct State {
    int coInits = 0, oleInits = 0;
    std::map<DWORD, ClassEntry> classes;
    DWORD nextCookie = 1;
    IMessageFilter* filter = nullptr;
    IDataObject* clipboard = nullptr;
    std::map<std::string, std::string> regdb; // upper-cased key path -> value
    std::map<DWORD, std::string> keys;        // open keys
    DWORD nextKey = 2;
    std::vector<RotEntry> rot; // the running object table
    DWORD nextRot = 1;
};
State& S();

// A new object of the class (after its treat-as entry), as riid.
HRESULT NewObject(REFCLSID rclsid, REFIID riid, void** ppv);
// "CLSID\{...}", the class's key in the registration database.
std::string ClassKey(REFCLSID rclsid);
// Records the object's user type and first offered format in its storage.
HRESULT RecordFmtUserType(IUnknown* obj, LPSTORAGE stg);

} // namespace ole2::detail
