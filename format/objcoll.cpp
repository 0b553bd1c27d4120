/*
 * Frees the items in the derived destructor, while virtual calls still reach this class's
 * freeItem, which deletes each one as an Object.
 */
#include "objcoll.h"

#include <object.h>

SMARTHEAP_CLASS_NEW_IMPL(TObjectCollection)

TObjectCollection::TObjectCollection(int16_t aLimit, int16_t aDelta)
    : TNSCollection(aLimit, aDelta) {
    shouldDelete = TRUE;
}

TObjectCollection::~TObjectCollection() {
    if (shouldDelete) freeAll();
    setLimit(0);
}

void TObjectCollection::freeItem(void* item) {
    if (item) delete static_cast<Object*>(item);
}
