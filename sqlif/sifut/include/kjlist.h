// Singly linked lists of names: the catalog lists of columns, tables and
// plain strings that the drivers hand to the host.
//
// A node owns copies of its texts and, through its destructor, every node
// after it; the host keeps a pointer to the first node (the head) and frees
// the whole list by deleting the head or with the _Delete... wrappers.  A
// node whose text could not be copied keeps a null text.
#pragma once

#include <windows.h>

#include <libpool.h>

class KJList {
public:
    KJList() : next(nullptr) {}
    ~KJList() {}

    // Links node, with the chain behind it, after the last node of this list.
    int16_t AddToEnd(KJList FAR* node);
    // Links node's chain directly after this node; the former successors
    // follow the end of node's chain.  A null node gives 1.
    int16_t InsertAfterCurrent(KJList FAR* node);
    KJList FAR* Next() const { return next; }

    KJList FAR* next;
};

class TColumnList : public KJList {
public:
    // With a head, the new node becomes the head when it is null, else goes
    // to the end of the head's list.
    TColumnList(LPCSTR lpszName, UINT nType, LONG lWidth, TColumnList FAR* FAR* ppHead);
    ~TColumnList();
    TColumnList(const TColumnList&) = delete;
    TColumnList& operator=(const TColumnList&) = delete;

    // A copy of this node and the ones after it into *ppOut; 1 (and *ppOut
    // untouched) when memory runs out.
    int16_t CopyList(TColumnList FAR* FAR* ppOut);
    TColumnList FAR* Next() const { return static_cast<TColumnList*>(next); }

    SMARTHEAP_CLASS_NEW

    LPSTR lpszName;
    UINT nType; // interface column type, 1 to 10
    LONG lWidth;
};

class TTableList : public KJList {
public:
    TTableList(LPCSTR lpszName, LPCSTR lpszOwner, LPCSTR lpszQualifier, int16_t nKind,
               TTableList FAR* FAR* ppHead);
    ~TTableList();
    TTableList(const TTableList&) = delete;
    TTableList& operator=(const TTableList&) = delete;

    int16_t CopyList(TTableList FAR* FAR* ppOut);
    TTableList FAR* Next() const { return static_cast<TTableList*>(next); }

    SMARTHEAP_CLASS_NEW

    LPSTR lpszName;
    LPSTR lpszOwner;
    LPSTR lpszQualifier;
    int16_t nKind;
};

class TStringList : public KJList {
public:
    TStringList(LPCSTR lpszText, TStringList FAR* FAR* ppHead);
    ~TStringList();
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    int16_t CopyList(TStringList FAR* FAR* ppOut);
    // 1 when a node from this one on holds exactly lpszText (case counts).
    int16_t IsStringInList(LPCSTR lpszText);
    TStringList FAR* Next() const { return static_cast<TStringList*>(next); }

    SMARTHEAP_CLASS_NEW

    LPSTR lpszText;
};

// For the host's code that cannot call members.  The constructors answer
// the new node (null when it cannot be allocated); the deletions free the
// node given and all after it and answer 0.
extern "C" {
TTableList FAR* FAR PASCAL _NewTableList(LPCSTR lpszName, LPCSTR lpszOwner, LPCSTR lpszQualifier,
                                         int16_t nKind, TTableList FAR* FAR* ppHead);
TStringList FAR* FAR PASCAL _NewStringList(LPCSTR lpszText, TStringList FAR* FAR* ppHead);
TColumnList FAR* FAR PASCAL _NewColumnList(LPCSTR lpszName, UINT nType, LONG lWidth,
                                           TColumnList FAR* FAR* ppHead);
int16_t FAR PASCAL _DeleteTableList(TTableList FAR* pList);
int16_t FAR PASCAL _DeleteStringList(TStringList FAR* pList);
int16_t FAR PASCAL _DeleteColumnList(TColumnList FAR* pList);
int16_t FAR PASCAL _IsStringInList(TStringList FAR* pList, LPCSTR lpszText);
}
