// Combo boxes and their transfer data.
#include "combobox.h"

#include <cstring>
#include <vector>

// Adapts the list box class to combo boxes and moves their contents to and from a TComboBoxData.
// GetMsgID maps each supported list box message to its combo box counterpart, while the text
// methods work on the window text. Transfer fills the list and then the text from the data object;
// in the other direction it brings back only the text.
SMARTHEAP_CLASS_NEW_IMPL(TComboBoxData)
SMARTHEAP_CLASS_NEW_IMPL(TComboBox)

TComboBoxData::TComboBoxData() : Strings(new TNSCollection(10, 10)), Selection(nullptr) {}

// Deleting the collection also frees the string copies, as it owns its items by default; the
// selection is a separate copy.
TComboBoxData::~TComboBoxData() {
    delete Strings;
    LibraryPool().Delete(Selection);
}

// The collection gets its own copy, and a null string is stored as an empty one. If the insertion
// fails, the copy belongs to nobody and is freed here.
BOOL TComboBoxData::AddString(LPCSTR AString, BOOL IsSelected) {
    if (!Strings) return FALSE;
    LPSTR copy = nullptr;
    ReplaceText(copy, AString ? AString : "");
    if (!copy || Strings->insert(copy) < 0) {
        LibraryPool().Delete(copy);
        return FALSE;
    }
    // There is one selection only, so a later selected string replaces an earlier one.
    if (IsSelected) SetSelString(AString);
    return TRUE;
}

void TComboBoxData::GetSelString(LPSTR Buffer, int16_t BufferSize) {
    if (!Buffer || BufferSize <= 0) return;
    // The size includes the terminator: "Monday" with size 5 becomes "Mond".
    lstrcpyn(Buffer, Selection ? Selection : "", BufferSize);
}

void TComboBoxData::SetSelString(LPCSTR AString) { ReplaceText(Selection, AString); }

TComboBox::TComboBox(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W,
                     int16_t H, DWORD AStyle, WORD ATextLen, TModule* AModule)
    : TListBox(AParent, AnId, X, Y, W, H, AModule), TextLen(ATextLen) {
    // Assigned rather than added, because list box style bits mean something else to a combo box.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | CBS_SORT | CBS_AUTOHSCROLL |
                 WS_VSCROLL | AStyle;
}

TComboBox::TComboBox(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen, TModule* AModule)
    : TListBox(AParent, ResourceId, AModule), TextLen(ATextLen) {}

TComboBox::TComboBox(StreamableInit) : TComboBox(nullptr, 0, 0, nullptr) {}

// The two low bits hold the kind as a number; CBS_DROPDOWNLIST is 3 and so contains the bits of
// both other kinds.
static BOOL IsDropDownList(HWND h) {
    return h && (GetWindowLong(h, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
}

void TComboBox::SetupWindow() {
    TListBox::SetupWindow();
    // TextLen counts the terminator, so 21 allows 20 characters. A drop-down list has no edit
    // field to limit.
    if (TextLen > 0 && !IsDropDownList(HWindow))
        SendMessage(HWindow, CB_LIMITTEXT, WPARAM(TextLen - 1), 0);
}

UINT TComboBox::GetMsgID(UINT AMsg) {
    switch (AMsg) {
    case LB_ADDSTRING:
        return CB_ADDSTRING;
    case LB_INSERTSTRING:
        return CB_INSERTSTRING;
    case LB_DELETESTRING:
        return CB_DELETESTRING;
    case LB_RESETCONTENT:
        return CB_RESETCONTENT;
    case LB_GETCOUNT:
        return CB_GETCOUNT;
    case LB_FINDSTRING:
        return CB_FINDSTRING;
    case LB_FINDSTRINGEXACT:
        return CB_FINDSTRINGEXACT;
    case LB_GETTEXTLEN:
        return CB_GETLBTEXTLEN;
    case LB_GETTEXT:
        return CB_GETLBTEXT;
    case LB_GETCURSEL:
        return CB_GETCURSEL;
    case LB_SETCURSEL:
        return CB_SETCURSEL;
    case LB_SELECTSTRING:
        return CB_SELECTSTRING;
    case LB_GETITEMDATA:
        return CB_GETITEMDATA;
    case LB_SETITEMDATA:
        return CB_SETITEMDATA;
    default:
        return 0; // a combo box has no multiple selection
    }
}

void TComboBox::ShowList() {
    if (HWindow) SendMessage(HWindow, CB_SHOWDROPDOWN, TRUE, 0);
}

void TComboBox::HideList() {
    if (HWindow) SendMessage(HWindow, CB_SHOWDROPDOWN, FALSE, 0);
}

int16_t TComboBox::GetTextLen() { return HWindow ? int16_t(GetWindowTextLength(HWindow)) : 0; }

int16_t TComboBox::GetText(LPSTR AString, int16_t MaxChars) {
    if (!AString || MaxChars <= 0) return 0;
    // Terminated first, so the caller gets an empty string when there is no window.
    AString[0] = '\0';
    return HWindow ? int16_t(GetWindowText(HWindow, AString, MaxChars)) : 0;
}

void TComboBox::SetText(LPCSTR AString) {
    if (!HWindow) return;
    // Without an edit field, text can be shown only by selecting an entry that has it.
    if (IsDropDownList(HWindow)) {
        SetSelString(AString, -1);
        return;
    }
    // Starting at -1 searches the whole list. An exact match is selected, so that list and edit
    // field agree; other text goes to the edit field alone.
    auto index = int16_t(SendMessage(HWindow, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(AString)));
    if (index >= 0)
        SetSelIndex(index);
    else
        SetWindowText(HWindow, AString ? AString : "");
}

int16_t TComboBox::SetEditSel(int16_t StartPos, int16_t EndPos) {
    if (!HWindow) return CB_ERR;
    return int16_t(SendMessage(HWindow, CB_SETEDITSEL, 0, MAKELPARAM(StartPos, EndPos)));
}

void TComboBox::Clear() { SetText(""); }

WORD TComboBox::Transfer(void* DataPtr, WORD TransferFlag) {
    // Transfer buffers are packed: the pointer may sit at any address.
    TComboBoxData* data = nullptr;
    if (DataPtr) std::memcpy(&data, DataPtr, sizeof data);
    // The size is that of the pointer, not of the data, and tells the caller how far to step in
    // the buffer.
    if (!data || TransferFlag == TF_SIZEDATA) return sizeof(TComboBoxData*);
    if (TransferFlag == TF_SETDATA) {
        ClearList();
        for (ccIndex i = 0; data->Strings && i < data->Strings->getCount(); ++i)
            AddString(static_cast<LPCSTR>(data->Strings->at(i)));
        // This follows the filling of the list, since SetText looks there for a match.
        if (data->Selection) SetText(data->Selection);
    } else if (TransferFlag == TF_GETDATA) {
        int16_t len = GetTextLen();
        // One more for the terminator: 5 characters need 6 bytes, and empty text still needs 1.
        std::vector<char> text(size_t(len > 0 ? len : 0) + 1);
        GetText(text.data(), int16_t(text.size()));
        data->SetSelString(text.data());
    }
    return sizeof(TComboBoxData*);
}

void TComboBox::write(opstream& os) {
    TListBox::write(os);
    // Written as 16 bits after the list box part; read must take both in the same order.
    os << uint16_t(TextLen);
}

void* TComboBox::read(ipstream& is) {
    TListBox::read(is);
    uint16_t len = 0;
    is >> len;
    TextLen = len;
    return this;
}
