// Combo boxes: an edit or static field with a list.
#pragma once

#include "listbox.h"

// The strings a combo box lists and the text of its field.
class TComboBoxData {
public:
    TComboBoxData();
    ~TComboBoxData();

    BOOL AddString(LPCSTR AString, BOOL IsSelected = FALSE);
    // Copies the field's text, cut to fit.
    void GetSelString(LPSTR Buffer, int16_t BufferSize);
    void SetSelString(LPCSTR AString);

    TNSCollection* Strings;
    LPSTR Selection;

    SMARTHEAP_CLASS_NEW

private:
    TComboBoxData(const TComboBoxData&) = delete;
    TComboBoxData& operator=(const TComboBoxData&) = delete;
};

class TComboBox : public TListBox {
public:
    // AStyle is CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
    TComboBox(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W, int16_t H,
              DWORD AStyle, WORD ATextLen, TModule* AModule = nullptr);
    TComboBox(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen,
              TModule* AModule = nullptr);
    explicit TComboBox(StreamableInit);

    classType isA() const override { return comboBoxClass; }
    const char* nameOf() const override { return "TComboBox"; }
    const char* StreamClassName() const override { return "TComboBox"; }

    LPSTR GetClassName() override { return const_cast<LPSTR>("COMBOBOX"); }
    void SetupWindow() override;
    // A pointer to a TComboBoxData.
    WORD Transfer(void* DataPtr, WORD TransferFlag) override;
    UINT GetMsgID(UINT AMsg) override;

    // New virtual operations, after TListBox's.
    virtual void ShowList();
    virtual void HideList();

    int16_t GetTextLen();
    int16_t GetText(LPSTR AString, int16_t MaxChars);
    void SetText(LPCSTR AString);
    int16_t SetEditSel(int16_t StartPos, int16_t EndPos);
    void Clear();

    WORD TextLen;

    SMARTHEAP_CLASS_NEW

protected:
    void* read(ipstream& is) override;
    void write(opstream& os) override;
};
