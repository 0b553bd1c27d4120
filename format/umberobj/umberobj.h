// The common base of the system's own objects that are no windows.  Wholly
// inline: each library that uses it compiles its own copy.
#pragma once

#include <object.h>

class TUmberObject : public Object {
public:
    ~TUmberObject() override {}
    classType isA() const override { return 0; }
    const char* nameOf() const override { return "UObject"; }
    hashValueType hashValue() const override { return 0; }
    // Never equal to anything, not even to itself.
    int isEqual(const Object&) const override { return 0; }
    void printOn(std::ostream&) const override {}
};
