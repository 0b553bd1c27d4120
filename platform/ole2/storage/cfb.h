// The compound file format: an element tree read from and written to bytes.
#pragma once

#include <ole2.h>

#include <map>
#include <memory>
#include <vector>

#include "names.h"

namespace ole2::cfb {

enum : uint8_t { kUnused = 0, kStorage = 1, kStream = 2, kRoot = 5 };

// Storages nest below the root at most this deep, so that a lying file
// cannot exhaust the stack; nothing deeper is read or made.
constexpr int kMaxNesting = 256;

struct Node;
using NodePtr = std::shared_ptr<Node>;

// One element.  Children are kept in the directory's order, which also
// makes names that differ only in case one name.
struct Node {
    Name name;
    uint8_t type = kStorage;
    CLSID clsid{};
    DWORD stateBits = 0;
    FILETIME ctime{}, mtime{};
    std::vector<uint8_t> data;
    std::map<Name, NodePtr, NameOrder> children;
    int opens = 0; // open instances of this element (opened exclusively)
};

NodePtr DeepCopy(const Node& node);
// Replaces what `to` holds (class, bits, data, children) by a copy of `from`.
void Assign(Node& to, const Node& from);

// Reads a whole compound file.  Any fault of structure (chains that loop
// or leave the file, sizes beyond the data, a broken directory) fails.
HRESULT Parse(const uint8_t* bytes, size_t size, NodePtr& root);
// True when the bytes start with the compound file signature.
bool HasSignature(const uint8_t* bytes, size_t size);
// Writes the tree as a compound file of version 3 (512-byte sectors).
std::vector<uint8_t> Serialize(const Node& root);

} // namespace ole2::cfb
