// The model the host serves over DDE: topics, each with named items holding
// text data, and tab-separated lists of their names.  Lists and data copies
// are new texts of the library's pool, which the caller frees
// (TLibraryPool::Free).
#pragma once

#include <windows.h>

#include <applicat.h>
#include <libpool.h>
#include <objcoll.h>
#include <umberobj.h>

class TDDEItem : public TUmberObject {
public:
    TDDEItem(LPCSTR aName, int16_t aValue);
    ~TDDEItem() override;

    // 0, or 4316 when the copy cannot be had (the data is then null).
    int16_t SetData(LPCSTR text);
    // A copy of the data, or a 50-byte block with the host's text for no
    // data (3746) or no memory (3745).
    LPSTR GetData() const;

    LPSTR name;
    LPSTR data = nullptr;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    int16_t value;

    SMARTHEAP_CLASS_NEW
};

class TDDEItemCollection : public TObjectCollection {
public:
    TDDEItemCollection(int16_t aLimit, int16_t aDelta) : TObjectCollection(aLimit, aDelta) {}
    // The names, or the host's text 3743 when there are no items.
    LPSTR GetItems() const;
    // The last item of that name, case ignored; *notFound 1 when none.
    TDDEItem* FindItem(LPCSTR aName, int16_t FAR* notFound) const;

    SMARTHEAP_CLASS_NEW
};

class TDDETopic : public TUmberObject {
public:
    TDDETopic(LPCSTR aName, int16_t aValue);
    ~TDDETopic() override;

    int32_t NumberOfItems() const;
    // The names; empty for no items, the host's text 3743 without a
    // collection.
    LPSTR GetItemNames() const;

    TDDEItemCollection* items;
    LPSTR name;
    int16_t value;

    SMARTHEAP_CLASS_NEW
};

class TDDETopicCollection : public TObjectCollection {
public:
    TDDETopicCollection(int16_t aLimit, int16_t aDelta) : TObjectCollection(aLimit, aDelta) {}
    // The names, or the host's text 3744 when there are no topics.
    LPSTR GetTopics() const;
    // The first topic of that name, case ignored; *notFound 1 when none.
    TDDETopic* FindTopic(LPCSTR aName, int16_t FAR* notFound) const;

    SMARTHEAP_CLASS_NEW
};
