// Window objects: each may own a window, and the objects form a tree.  A
// parent keeps its children in a ring: ChildList is the last child, and each
// child's SiblingPtr is the next one (the last child's is the first).
#pragma once

#include <windows.h>

#include "module.h"

class TWindowsObject : public Object {
public:
    TWindowsObject(TWindowsObject* AParent, TModule* AModule = nullptr);
    // Deletes the children and leaves the parent's list.
    ~TWindowsObject() override;

    classType isA() const override { return windowsObjectClass; }
    const char* nameOf() const override { return "TWindowsObject"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    void AddChild(TWindowsObject* AChild);
    void RemoveChild(TWindowsObject* AChild);
    TWindowsObject* GetFirstChild() const { return ChildList ? ChildList->SiblingPtr : nullptr; }
    TWindowsObject* GetLastChild() const { return ChildList; }
    // The next sibling, or null after the last child.
    TWindowsObject* Next() const;

    int16_t Status;
    HWND HWindow;
    TWindowsObject* Parent;
    TWindowsObject* ChildList;
    TWindowsObject* SiblingPtr;
    TModule* Module;

    SMARTHEAP_CLASS_NEW

private:
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;
};
