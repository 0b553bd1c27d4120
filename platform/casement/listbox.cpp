// List boxes and their transfer data.
#include "listbox.h"

#include <cstring>
#include <vector>

// Keeps a list box's strings and selection in two collections of text copies, and drives the box
// itself by window messages. Box operations go through Ask, which translates the message with the
// virtual GetMsgID, so a derived class can redirect them by overriding that one function. Transfer
// joins the two halves: setting refills the box and then selects by text, getting replaces just
// the selected strings. Operations on the box need its window; without one they answer LB_ERR or
// FALSE, or do nothing.
SMARTHEAP_CLASS_NEW_IMPL(TListBoxData)
SMARTHEAP_CLASS_NEW_IMPL(TListBox)

namespace {

// A null text is stored as an empty string, so a null result can only mean that no copy could be
// made.
LPSTR CopyText(LPCSTR text) {
    // Must start null, because ReplaceText frees whatever text the slot already holds.
    LPSTR copy = nullptr;
    ReplaceText(copy, text ? text : "");
    return copy;
}

// Appends a copy; FALSE when it cannot be kept.
BOOL AddCopy(TNSCollection* list, LPCSTR text) {
    if (!list) return FALSE;
    LPSTR copy = CopyText(text);
    if (!copy) return FALSE;
    if (list->insert(copy) < 0) {
        // The collection refused the item, so the copy has no owner and is released here.
        LibraryPool().Delete(copy);
        return FALSE;
    }
    return TRUE;
}

} // namespace

TListBoxData::TListBoxData()
    : Strings(new TNSCollection(10, 10)), SelStrings(new TNSCollection(5, 5)), SelCount(0) {}

TListBoxData::~TListBoxData() {
    delete Strings;
    delete SelStrings;
}

// A selected string is kept twice, as separate copies in the two collections, so ResetSelections
// can free its copies without touching Strings.
BOOL TListBoxData::AddString(LPCSTR AString, BOOL IsSelected) {
    if (!AddCopy(Strings, AString)) return FALSE;
    return IsSelected ? SelectString(AString) : TRUE;
}

BOOL TListBoxData::SelectString(LPCSTR AString) {
    BOOL ok = AddCopy(SelStrings, AString);
    // Taken from the collection rather than incremented, so it stays right when the copy failed.
    SelCount = SelStrings ? SelStrings->getCount() : 0;
    return ok;
}

void TListBoxData::ResetSelections() {
    if (SelStrings) SelStrings->freeAll();
    SelCount = 0;
}

int16_t TListBoxData::GetSelStringLength(int16_t Index) {
    auto* s = SelStrings && Index >= 0 && Index < SelStrings->getCount()
                  ? static_cast<LPCSTR>(SelStrings->at(Index))
                  : nullptr;
    return s ? int16_t(std::strlen(s)) : int16_t(-1);
}

BOOL TListBoxData::GetSelString(LPSTR Buffer, int16_t BufferSize, int16_t Index) {
    if (!Buffer || BufferSize <= 0) return FALSE;
    Buffer[0] = '\0';
    // This call also checks the range and the null cases, which makes the at() below valid. Buffer
    // is already an empty string if it fails.
    if (GetSelStringLength(Index) < 0) return FALSE;
    // BufferSize counts the terminator: "Orange" with a size of 5 arrives as "Oran".
    lstrcpyn(Buffer, static_cast<LPCSTR>(SelStrings->at(Index)), BufferSize);
    return TRUE;
}

TListBox::TListBox(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W,
                   int16_t H, TModule* AModule)
    : TControl(AParent, AnId, nullptr, X, Y, W, H, AModule) {
    Attr.Style |= LBS_STANDARD;
    EnableTransfer();
}

TListBox::TListBox(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule)
    : TControl(AParent, ResourceId, AModule) {
    EnableTransfer();
}

TListBox::TListBox(StreamableInit) : TListBox(nullptr, 0, nullptr) {}

UINT TListBox::GetMsgID(UINT AMsg) { return AMsg; }

namespace {

// The box's answer, or LB_ERR when it has no window or no such message.
LRESULT Ask(TListBox* box, UINT lbMsg, WPARAM w, LPARAM l) {
    UINT msg = box->GetMsgID(lbMsg);
    // A GetMsgID result of 0 means this kind of box has no counterpart for the message.
    if (!box->HWindow || !msg) return LB_ERR;
    return SendMessage(box->HWindow, msg, w, l);
}

} // namespace

int16_t TListBox::AddString(LPCSTR AString) {
    return int16_t(Ask(this, LB_ADDSTRING, 0, LPARAM(AString)));
}

int16_t TListBox::InsertString(LPCSTR AString, int16_t Index) {
    return int16_t(Ask(this, LB_INSERTSTRING, WPARAM(Index), LPARAM(AString)));
}

int16_t TListBox::DeleteString(int16_t Index) {
    return int16_t(Ask(this, LB_DELETESTRING, WPARAM(Index), 0));
}

void TListBox::ClearList() { Ask(this, LB_RESETCONTENT, 0, 0); }

int16_t TListBox::GetCount() { return int16_t(Ask(this, LB_GETCOUNT, 0, 0)); }

int16_t TListBox::FindString(LPCSTR AString, int16_t SearchIndex) {
    return int16_t(Ask(this, LB_FINDSTRING, WPARAM(SearchIndex), LPARAM(AString)));
}

int16_t TListBox::GetStringLen(int16_t Index) {
    return int16_t(Ask(this, LB_GETTEXTLEN, WPARAM(Index), 0));
}

int16_t TListBox::GetString(LPSTR AString, int16_t Index) {
    if (!AString) return LB_ERR;
    return int16_t(Ask(this, LB_GETTEXT, WPARAM(Index), LPARAM(AString)));
}

// A class that maps LB_GETSELCOUNT to another message, or to 0, counts as single selection
// whatever its style bits say.
BOOL TListBox::IsMultipleSel() {
    return HWindow && GetMsgID(LB_GETSELCOUNT) == LB_GETSELCOUNT &&
           (GetWindowLong(HWindow, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int16_t TListBox::GetSelCount() {
    if (IsMultipleSel()) return int16_t(Ask(this, LB_GETSELCOUNT, 0, 0));
    return GetSelIndex() >= 0 ? 1 : 0;
}

// In a multiple-selection box there is an answer only when exactly one item is selected; with
// three selected it is LB_ERR, as with none.
int16_t TListBox::GetSelIndex() {
    if (!IsMultipleSel()) return int16_t(Ask(this, LB_GETCURSEL, 0, 0));
    if (Ask(this, LB_GETSELCOUNT, 0, 0) != 1) return LB_ERR;
    int16_t index = LB_ERR;
    Ask(this, LB_GETSELITEMS, 1, LPARAM(&index));
    return index;
}

int16_t TListBox::SetSelIndex(int16_t Index) {
    if (!IsMultipleSel()) return int16_t(Ask(this, LB_SETCURSEL, WPARAM(Index), 0));
    // Index -1 addresses every item, so the old selection is cleared before the new item is added
    // to it.
    Ask(this, LB_SETSEL, FALSE, -1);
    return Index >= 0 ? int16_t(Ask(this, LB_SETSEL, TRUE, Index)) : int16_t(0);
}

int16_t TListBox::GetSelString(LPSTR AString, int16_t MaxChars) {
    if (!AString || MaxChars <= 0) return LB_ERR;
    AString[0] = '\0';
    int16_t index = GetSelIndex();
    int16_t len = index >= 0 ? GetStringLen(index) : int16_t(LB_ERR);
    if (len < 0) return LB_ERR;
    // LB_GETTEXT takes no size limit, so the whole text is fetched into a buffer that fits and cut
    // afterwards. With MaxChars 4, "Orange" becomes "Ora" and the answer is 3.
    std::vector<char> text(size_t(len) + 1);
    GetString(text.data(), index);
    lstrcpyn(AString, text.data(), MaxChars);
    return int16_t(std::strlen(AString));
}

int16_t TListBox::SetSelString(LPCSTR AString, int16_t SearchIndex) {
    if (!IsMultipleSel())
        return int16_t(Ask(this, LB_SELECTSTRING, WPARAM(SearchIndex), LPARAM(AString)));
    // FindString matches a prefix. When nothing matches, the present selection is left alone.
    int16_t index = FindString(AString, SearchIndex);
    if (index >= 0) SetSelIndex(index);
    return index;
}

// Failure comes back as LB_ERR widened to 0xFFFFFFFF, the same as an item holding that value.
DWORD TListBox::GetItemData(int16_t Index) {
    return DWORD(Ask(this, LB_GETITEMDATA, WPARAM(Index), 0));
}

int16_t TListBox::SetItemData(int16_t Index, DWORD Data) {
    return int16_t(Ask(this, LB_SETITEMDATA, WPARAM(Index), LPARAM(Data)));
}

WORD TListBox::Transfer(void* DataPtr, WORD TransferFlag) {
    // Transfer buffers are packed: the pointer may sit at any address.
    TListBoxData* data = nullptr;
    if (DataPtr) std::memcpy(&data, DataPtr, sizeof data);
    // The size is answered even when the buffer holds a null pointer; the box is then left
    // untouched.
    if (!data || TransferFlag == TF_SIZEDATA) return sizeof(TListBoxData*);
    if (TransferFlag == TF_SETDATA) {
        ClearList();
        for (ccIndex i = 0; data->Strings && i < data->Strings->getCount(); ++i)
            AddString(static_cast<LPCSTR>(data->Strings->at(i)));
        BOOL multiple = IsMultipleSel();
        if (multiple) Ask(this, LB_SETSEL, FALSE, -1);
        for (ccIndex i = 0; data->SelStrings && i < data->SelStrings->getCount(); ++i) {
            auto* s = static_cast<LPCSTR>(data->SelStrings->at(i));
            // Selections are matched by text because a sorted box may place strings at other
            // indexes than Strings does. Starting at -1 searches the whole list.
            auto index = int16_t(Ask(this, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(s)));
            if (index < 0) continue;
            if (!multiple) {
                SetSelIndex(index);
                // A single-selection box takes the first string that is found: with items A and B
                // and selections X and B, X is skipped and B is selected.
                break;
            }
            Ask(this, LB_SETSEL, TRUE, index);
        }
    } else if (TransferFlag == TF_GETDATA) {
        // Emptied first, since SelectString appends and would otherwise add to the previous
        // selection.
        data->ResetSelections();
        std::vector<int16_t> selected;
        if (IsMultipleSel()) {
            int16_t n = int16_t(Ask(this, LB_GETSELCOUNT, 0, 0));
            if (n > 0) {
                selected.resize(size_t(n));
                n = int16_t(Ask(this, LB_GETSELITEMS, WPARAM(n), LPARAM(selected.data())));
                // Trimmed to the number of indexes actually delivered; an error leaves none.
                selected.resize(n > 0 ? size_t(n) : 0);
            }
        } else if (int16_t index = GetSelIndex(); index >= 0) {
            selected.push_back(index);
        }
        for (int16_t index : selected) {
            int16_t len = GetStringLen(index);
            if (len < 0) continue;
            std::vector<char> text(size_t(len) + 1);
            GetString(text.data(), index);
            data->SelectString(text.data());
        }
    }
    return sizeof(TListBoxData*);
}
