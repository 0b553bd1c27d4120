// A collection that owns its items, objects deleted through their virtual
// destructors.
#pragma once

#include <nscoll.h>

class TObjectCollection : public TNSCollection {
public:
    TObjectCollection(int16_t aLimit, int16_t aDelta);
    // Deletes every item once, then frees the array.
    ~TObjectCollection() override;

    // Deletes a non-null item (an Object).
    void freeItem(void* item) override;

    SMARTHEAP_CLASS_NEW
};
