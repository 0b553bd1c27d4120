// The tree of window objects.
#include "mdi.h"
#include "windobj.h"

SMARTHEAP_CLASS_NEW_IMPL(TWindowsObject)
SMARTHEAP_CLASS_NEW_IMPL(TMDIFrame)

TWindowsObject::TWindowsObject(TWindowsObject* AParent, TModule* AModule)
    : Status(0), HWindow(0), Parent(nullptr), ChildList(nullptr), SiblingPtr(nullptr),
      Module(AModule) {
    if (AParent) AParent->AddChild(this);
}

TWindowsObject::~TWindowsObject() {
    while (ChildList)
        delete ChildList; // each child leaves the ring as it goes
    if (Parent) Parent->RemoveChild(this);
}

void TWindowsObject::AddChild(TWindowsObject* AChild) {
    if (!AChild || AChild == this || AChild->Parent) return;
    if (!ChildList) {
        AChild->SiblingPtr = AChild;
    } else {
        AChild->SiblingPtr = ChildList->SiblingPtr;
        ChildList->SiblingPtr = AChild;
    }
    ChildList = AChild;
    AChild->Parent = this;
}

void TWindowsObject::RemoveChild(TWindowsObject* AChild) {
    if (!AChild || AChild->Parent != this || !ChildList) return;
    TWindowsObject* prev = ChildList;
    while (prev->SiblingPtr != AChild) {
        prev = prev->SiblingPtr;
        if (prev == ChildList) return; // not in the ring
    }
    if (prev == AChild) {
        ChildList = nullptr; // the only child
    } else {
        prev->SiblingPtr = AChild->SiblingPtr;
        if (ChildList == AChild) ChildList = prev;
    }
    AChild->SiblingPtr = nullptr;
    AChild->Parent = nullptr;
}

TWindowsObject* TWindowsObject::Next() const {
    if (!Parent || Parent->ChildList == this) return nullptr;
    return SiblingPtr;
}

TMDIFrame::TMDIFrame(TModule* AModule) : TWindowsObject(nullptr, AModule), ClientWnd(nullptr) {}
