// A text as an object.
#pragma once

#include "object.h"

class String : public Object {
public:
    String(const char* text = "");
    String(const String& other);
    String& operator=(const String& other);
    ~String() override;

    classType isA() const override { return stringClass; }
    const char* nameOf() const override { return "String"; }
    hashValueType hashValue() const override;
    // Equal to a String with the same text.
    int isEqual(const Object& test) const override;
    int isSortable() const override { return 1; }
    void printOn(std::ostream& out) const override;

    // Orders by the bytes of the texts.
    int isLessThan(const Object& test) const;
    sizeType length() const { return len; }
    operator const char*() const { return theString ? theString : ""; }

    SMARTHEAP_CLASS_NEW

private:
    void Assign(const char* text);

    char* theString; // null only when its block could not be had
    sizeType len;
};
