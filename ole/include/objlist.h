// The objects of a document, in a moveable global block of far pointers.
#pragma once

#include "oletypes.h"

class ObjectList {
public:
    explicit ObjectList(OleClientDoc FAR* pOwner);
    ~ObjectList();
    void Add(OleClientObj FAR* pObj);
    void Remove(OleClientObj FAR* pObj);
    // The entry after *ppObj (the first for null); null after the last or
    // for an object not in the list.
    void Next(OleClientObj FAR* FAR* ppObj);

    OleClientDoc FAR* m_pOwner;
    UINT m_count;
    UINT m_capacity;
    HGLOBAL m_hBlock;
    OleClientObj FAR* FAR* m_pEntries;

private:
    int IndexOf(OleClientObj FAR* pObj) const;
};
