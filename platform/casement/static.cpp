// Static texts.
#include "static.h"

#include <cstring>
#include <string>

// Wraps a static text control whose text lives in its window and not in the object. Reading gives
// an empty text and writing does nothing while there is no window. Transfer moves the text to or
// from a fixed field of TextLen bytes in a parent's buffer.
SMARTHEAP_CLASS_NEW_IMPL(TStatic)

TStatic::TStatic(TWindowsObject* AParent, int16_t AnId, LPCSTR ATitle, int16_t X, int16_t Y,
                 int16_t W, int16_t H, WORD ATextLen, TModule* AModule)
    : TControl(AParent, AnId, ATitle, X, Y, W, H, AModule), TextLen(ATextLen) {
    Attr.Style = WS_CHILD | WS_VISIBLE | SS_LEFT;
    // A label takes no part in its parent's data transfer unless that is turned on later.
    DisableTransfer();
}

TStatic::TStatic(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen, TModule* AModule)
    : TControl(AParent, ResourceId, AModule), TextLen(ATextLen) {
    DisableTransfer();
}

TStatic::TStatic(StreamableInit) : TStatic(nullptr, 0, 0, nullptr) {}

int16_t TStatic::GetText(LPSTR ATextString, int16_t MaxChars) {
    if (!ATextString || MaxChars <= 0) return 0;
    if (!HWindow) {
        ATextString[0] = '\0';
        return 0;
    }
    // MaxChars includes the ending zero, so at most MaxChars - 1 characters are copied.
    return int16_t(GetWindowText(HWindow, ATextString, MaxChars));
}

void TStatic::SetText(LPCSTR ATextString) {
    if (HWindow) SetWindowText(HWindow, ATextString ? ATextString : "");
}

void TStatic::Clear() { SetText(""); }

int16_t TStatic::GetTextLen() { return HWindow ? int16_t(GetWindowTextLength(HWindow)) : 0; }

// Returns the field size for every direction, which lets the parent step over this field even when
// nothing is moved. A TextLen of 10 carries at most 9 characters; a length of 0 takes no space.
WORD TStatic::Transfer(void* DataPtr, WORD TransferFlag) {
    if (!DataPtr || TextLen == 0) return TextLen;
    auto* text = static_cast<LPSTR>(DataPtr);
    if (TransferFlag == TF_GETDATA) {
        GetText(text, int16_t(TextLen));
    } else if (TransferFlag == TF_SETDATA) {
        // The buffer holds at most TextLen characters, ended or not.
        SetText(std::string(text, strnlen(text, TextLen - 1u)).c_str());
    }
    return TextLen;
}

void TStatic::write(opstream& os) {
    TControl::write(os);
    os << uint16_t(TextLen);
}

void* TStatic::read(ipstream& is) {
    TControl::read(is);
    // Read as a 16-bit value, the same width that write puts into the stream.
    uint16_t len = 0;
    is >> len;
    TextLen = len;
    return this;
}
