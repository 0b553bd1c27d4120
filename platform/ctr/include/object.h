// The container library's base object.  Every object answers its class
// number (isA) and class name (nameOf); the null object stands for "none"
// wherever a lookup finds nothing, and its class number is 0.
#pragma once

#include <windows.h>

#include <libpool.h>

#include <iosfwd>

typedef uint16_t classType;
typedef uint16_t hashValueType;
typedef uint16_t sizeType;

class Object;
typedef void (*iterFuncType)(Object& object, void* args);
typedef int (*condFuncType)(const Object& object, void* args);

enum : classType {
    errorClass = 0, // the null object
    objectClass = 1,
    stringClass = 2,
    __firstUserClass = 1000
};

class Object {
public:
    virtual ~Object();
    virtual classType isA() const = 0;
    virtual const char* nameOf() const = 0;
    virtual hashValueType hashValue() const = 0;
    virtual int isEqual(const Object& test) const = 0;
    virtual int isSortable() const;
    virtual int isAssociation() const;
    // An object that is no container applies these to itself alone.
    virtual void forEach(iterFuncType action, void* args);
    virtual Object& firstThat(condFuncType test, void* args) const;
    virtual Object& lastThat(condFuncType test, void* args) const;
    virtual void printOn(std::ostream& out) const = 0;

    // The null object.
    static Object* ZERO;

    SMARTHEAP_CLASS_NEW
};

#define NOOBJECT (*(Object::ZERO))

// Same class and equal by the class's own test.
int operator==(const Object& a, const Object& b);
inline int operator!=(const Object& a, const Object& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Object& obj);

// The class of the null object: equal only to itself.
class ErrorObject : public Object {
public:
    classType isA() const override { return errorClass; }
    const char* nameOf() const override { return "Error"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream& out) const override;
};
