// The list nodes and their wrappers.
#include <kjlist.h>

#include <cstring>

#include "sifutmem.h"

// Builds, joins, copies, searches and frees lists of named nodes. Constructors copy the texts and
// hang the node on the caller's list through Attach, while CopyList passes a null head and lets
// CopyChain do the linking. Destructors free the node's texts and then call DeleteSuccessors for
// the rest of the chain. KJList's destructor is not virtual, so a node must be deleted through its
// own class, and one list must hold nodes of one class.
SMARTHEAP_CLASS_NEW_IMPL(TColumnList)
SMARTHEAP_CLASS_NEW_IMPL(TTableList)
SMARTHEAP_CLASS_NEW_IMPL(TStringList)

namespace {

// Links node at the end of the list that *ppHead starts.
template <class Node> void Attach(Node* node, Node** ppHead) {
    // A null ppHead leaves the node unlinked, which is how CopyList makes its nodes. Otherwise
    // AddToEnd walks the whole list, so building a long list through its head costs time that
    // grows with the square of its length.
    if (!ppHead) return;
    if (!*ppHead)
        *ppHead = node;
    else
        (*ppHead)->AddToEnd(node);
}

// Frees the successors one by one: each is unlinked before it is deleted,
// so a list of any length costs no depth of recursion.
template <class Node> void DeleteSuccessors(Node* node) {
    while (node->next) {
        Node* succ = static_cast<Node*>(node->next);
        node->next = succ->next;
        // With next cleared, the destructor of succ finds nothing behind it and frees just its own
        // texts; otherwise it would delete nodes that this loop still has to visit.
        succ->next = nullptr;
        delete succ;
    }
}

// Builds a copy node by node behind a tail, so a long list copies in one pass.
template <class Node, class MakeCopy>
int16_t CopyChain(Node* from, Node** ppOut, MakeCopy makeCopy) {
    Node* head = nullptr;
    Node* tail = nullptr;
    for (Node* n = from; n; n = n->Next()) {
        Node* copy = makeCopy(n);
        if (!copy) {
            // Deleting the head frees the copies linked so far. It is null when the very first
            // copy failed, and deleting null does nothing.
            delete head;
            return 1;
        }
        if (tail)
            tail->next = copy;
        else
            head = copy;
        tail = copy;
    }
    // Without a place for the result the copy is freed again, and 0 merely tells that it could be
    // made.
    if (ppOut)
        *ppOut = head;
    else
        delete head;
    return 0;
}

} // namespace

// The node must not be in this list already, or the last node would link back and later walks
// would not end. A null node changes nothing.
int16_t KJList::AddToEnd(KJList FAR* node) {
    KJList* last = this;
    while (last->next)
        last = last->next;
    last->next = node;
    return 0;
}

int16_t KJList::InsertAfterCurrent(KJList FAR* node) {
    if (!node) return 1;
    // The old successor is saved before next is overwritten. Inserting X-Y after A in the list A-B
    // gives A-X-Y-B.
    KJList* rest = next;
    next = node;
    if (rest) node->AddToEnd(rest);
    return 0;
}

// ---- columns ----

TColumnList::TColumnList(LPCSTR name, UINT type, LONG width, TColumnList FAR* FAR* ppHead)
    : lpszName(SifutCopyText(name)), nType(type), lWidth(width) {
    Attach(this, ppHead);
}

TColumnList::~TColumnList() {
    SifutFree(lpszName);
    DeleteSuccessors(this);
}

int16_t TColumnList::CopyList(TColumnList FAR* FAR* ppOut) {
    return CopyChain(this, ppOut, [](TColumnList* n) {
        return new TColumnList(n->lpszName, n->nType, n->lWidth, nullptr);
    });
}

// ---- tables ----

TTableList::TTableList(LPCSTR name, LPCSTR owner, LPCSTR qualifier, int16_t kind,
                       TTableList FAR* FAR* ppHead)
    : lpszName(SifutCopyText(name)), lpszOwner(SifutCopyText(owner)),
      lpszQualifier(SifutCopyText(qualifier)), nKind(kind) {
    Attach(this, ppHead);
}

TTableList::~TTableList() {
    SifutFree(lpszName);
    SifutFree(lpszOwner);
    SifutFree(lpszQualifier);
    DeleteSuccessors(this);
}

int16_t TTableList::CopyList(TTableList FAR* FAR* ppOut) {
    return CopyChain(this, ppOut, [](TTableList* n) {
        return new TTableList(n->lpszName, n->lpszOwner, n->lpszQualifier, n->nKind, nullptr);
    });
}

// ---- strings ----

TStringList::TStringList(LPCSTR text, TStringList FAR* FAR* ppHead)
    : lpszText(SifutCopyText(text)) {
    Attach(this, ppHead);
}

TStringList::~TStringList() {
    SifutFree(lpszText);
    DeleteSuccessors(this);
}

int16_t TStringList::CopyList(TStringList FAR* FAR* ppOut) {
    return CopyChain(this, ppOut,
                     [](TStringList* n) { return new TStringList(n->lpszText, nullptr); });
}

int16_t TStringList::IsStringInList(LPCSTR text) {
    if (!text) return 0;
    for (TStringList* n = this; n; n = n->Next())
        if (n->lpszText && std::strcmp(n->lpszText, text) == 0) return 1;
    return 0;
}

// ---- wrappers ----

extern "C" TTableList FAR* FAR PASCAL _NewTableList(LPCSTR name, LPCSTR owner, LPCSTR qualifier,
                                                    int16_t kind, TTableList FAR* FAR* ppHead) {
    return new TTableList(name, owner, qualifier, kind, ppHead);
}

extern "C" TStringList FAR* FAR PASCAL _NewStringList(LPCSTR text, TStringList FAR* FAR* ppHead) {
    return new TStringList(text, ppHead);
}

extern "C" TColumnList FAR* FAR PASCAL _NewColumnList(LPCSTR name, UINT type, LONG width,
                                                      TColumnList FAR* FAR* ppHead) {
    return new TColumnList(name, type, width, ppHead);
}

extern "C" int16_t FAR PASCAL _DeleteTableList(TTableList FAR* pList) {
    delete pList;
    return 0;
}

extern "C" int16_t FAR PASCAL _DeleteStringList(TStringList FAR* pList) {
    delete pList;
    return 0;
}

extern "C" int16_t FAR PASCAL _DeleteColumnList(TColumnList FAR* pList) {
    delete pList;
    return 0;
}

extern "C" int16_t FAR PASCAL _IsStringInList(TStringList FAR* pList, LPCSTR text) {
    // A null list holds no strings, so the answer is 0.
    return pList ? pList->IsStringInList(text) : 0;
}
