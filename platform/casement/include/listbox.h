// List boxes, and the data a list box moves in and out of a dialog.
#pragma once

#include "control.h"
#include "nscoll.h"

// The strings a list box shows and the ones selected in it.  The strings
// are copies in the window class library's pool.
class TListBoxData {
public:
    TListBoxData();
    ~TListBoxData();

    // Adds a string, selected or not; FALSE when it could not be kept.
    BOOL AddString(LPCSTR AString, BOOL IsSelected = FALSE);
    // Marks a string of the list as selected.
    BOOL SelectString(LPCSTR AString);
    void ResetSelections();
    // Length of the Index-th selected string, or -1.
    int16_t GetSelStringLength(int16_t Index = 0);
    // Copies the Index-th selected string, cut to fit; FALSE without one.
    BOOL GetSelString(LPSTR Buffer, int16_t BufferSize, int16_t Index = 0);

    TNSCollection* Strings;
    TNSCollection* SelStrings;
    int16_t SelCount;

    SMARTHEAP_CLASS_NEW

private:
    TListBoxData(const TListBoxData&) = delete;
    TListBoxData& operator=(const TListBoxData&) = delete;
};

class TListBox : public TControl {
public:
    // A sorted list box with a vertical scroll bar, notifying its parent.
    TListBox(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W, int16_t H,
             TModule* AModule = nullptr);
    TListBox(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule = nullptr);
    explicit TListBox(StreamableInit);

    classType isA() const override { return listBoxClass; }
    const char* nameOf() const override { return "TListBox"; }
    const char* StreamClassName() const override { return "TListBox"; }

    LPSTR GetClassName() override { return const_cast<LPSTR>("LISTBOX"); }
    // A pointer to a TListBoxData.
    WORD Transfer(void* DataPtr, WORD TransferFlag) override;

    // New virtual operations, after TControl's.
    // The message that does for this kind of box what the list-box message
    // does for a list box.
    virtual UINT GetMsgID(UINT AMsg);
    virtual int16_t AddString(LPCSTR AString);
    virtual int16_t InsertString(LPCSTR AString, int16_t Index);
    virtual int16_t DeleteString(int16_t Index);
    virtual void ClearList();
    virtual int16_t GetCount();
    // From the item after SearchIndex (-1: the first) on.
    virtual int16_t FindString(LPCSTR AString, int16_t SearchIndex);
    virtual int16_t GetStringLen(int16_t Index);
    virtual int16_t GetString(LPSTR AString, int16_t Index);
    virtual int16_t GetSelIndex();
    virtual int16_t SetSelIndex(int16_t Index);
    virtual int16_t GetSelString(LPSTR AString, int16_t MaxChars);
    virtual int16_t SetSelString(LPCSTR AString, int16_t SearchIndex);
    virtual DWORD GetItemData(int16_t Index);
    virtual int16_t SetItemData(int16_t Index, DWORD Data);

    int16_t GetSelCount();
    BOOL IsMultipleSel();

    SMARTHEAP_CLASS_NEW
};
