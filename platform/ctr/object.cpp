// The base object and the null object.
#include "object.h"

#include <ostream>

namespace {
ErrorObject theErrorObject;
}

// Set by constant initialization, before any static constructor runs, so NOOBJECT already refers
// to the null object while other units' globals are being built.
Object* Object::ZERO = &theErrorObject;

SMARTHEAP_CLASS_NEW_IMPL(Object)

Object::~Object() {}

int Object::isSortable() const { return 0; }
int Object::isAssociation() const { return 0; }

void Object::forEach(iterFuncType action, void* args) {
    if (action) action(*this, args);
}

Object& Object::firstThat(condFuncType test, void* args) const {
    // A null test counts as a miss.
    if (test && test(*this, args)) return const_cast<Object&>(*this);
    return NOOBJECT;
}

Object& Object::lastThat(condFuncType test, void* args) const { return firstThat(test, args); }

// Class numbers go first: a String (2) and the null object (0) differ without isEqual being asked.
int operator==(const Object& a, const Object& b) { return a.isA() == b.isA() && a.isEqual(b); }

std::ostream& operator<<(std::ostream& out, const Object& obj) {
    obj.printOn(out);
    return out;
}

void ErrorObject::printOn(std::ostream& out) const { out << "Error\n"; }
