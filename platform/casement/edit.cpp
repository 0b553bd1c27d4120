// Edit controls.
#include "edit.h"

// Wraps the messages of an edit control in methods of its object. The constructors turn on data
// transfer, and SetupWindow sets the text limit once the window exists. The line queries build on
// one another: GetLine asks GetLineLength, which asks GetLineIndex, and a -1 from a missing window
// or line stops the chain.
SMARTHEAP_CLASS_NEW_IMPL(TEdit)

TEdit::TEdit(TWindowsObject* AParent, int16_t AnId, LPCSTR AText, int16_t X, int16_t Y, int16_t W,
             int16_t H, WORD ATextLen, BOOL Multiline, TModule* AModule)
    : TStatic(AParent, AnId, AText, X, Y, W, H, ATextLen, AModule) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
    if (Multiline) Attr.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL;
    EnableTransfer();
}

TEdit::TEdit(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen, TModule* AModule)
    : TStatic(AParent, ResourceId, ATextLen, AModule) {
    EnableTransfer();
}

TEdit::TEdit(StreamableInit) : TEdit(nullptr, 0, 0, nullptr) {}

void TEdit::SetupWindow() {
    TStatic::SetupWindow();
    // A TextLen of 81 allows 80 typed characters and keeps one for the terminator; 0 sends no
    // limit.
    if (TextLen > 0) SendMessage(HWindow, EM_LIMITTEXT, WPARAM(TextLen - 1), 0);
}

BOOL TEdit::CanUndo() { return SendMessage(HWindow, EM_CANUNDO, 0, 0) != 0; }
void TEdit::Undo() { SendMessage(HWindow, EM_UNDO, 0, 0); }
BOOL TEdit::IsModified() { return SendMessage(HWindow, EM_GETMODIFY, 0, 0) != 0; }
void TEdit::ClearModify() { SendMessage(HWindow, EM_SETMODIFY, FALSE, 0); }

int16_t TEdit::GetNumLines() {
    return HWindow ? int16_t(SendMessage(HWindow, EM_GETLINECOUNT, 0, 0)) : 0;
}

int16_t TEdit::GetLineIndex(int16_t LineNumber) {
    return HWindow ? int16_t(SendMessage(HWindow, EM_LINEINDEX, WPARAM(LineNumber), 0)) : -1;
}

int16_t TEdit::GetLineFromPos(int16_t CharPos) {
    return HWindow ? int16_t(SendMessage(HWindow, EM_LINEFROMCHAR, WPARAM(CharPos), 0)) : -1;
}

int16_t TEdit::GetLineLength(int16_t LineNumber) {
    // EM_LINELENGTH takes a character position, not a line number, so the line's start is looked
    // up first.
    int16_t index = GetLineIndex(LineNumber);
    if (index < 0) return -1;
    return int16_t(SendMessage(HWindow, EM_LINELENGTH, WPARAM(index), 0));
}

BOOL TEdit::GetLine(LPSTR ATextString, int16_t StrSize, int16_t LineNumber) {
    if (!ATextString || StrSize <= 0) return FALSE;
    ATextString[0] = '\0';
    int16_t len = GetLineLength(LineNumber);
    // A line of 10 characters needs a StrSize of at least 11; with 10 the answer is FALSE and the
    // string is empty.
    if (len < 0 || len >= StrSize) return FALSE;
    // Past this point len is at least 1 and StrSize at least 2, so the two-byte count below fits
    // in the buffer.
    if (len == 0) return TRUE;
    // EM_GETLINE reads the room it has from the buffer's first word.
    WORD room = WORD(StrSize - 1);
    // Low byte first: a StrSize of 300 gives room 299, stored as 0x2B, 0x01.
    ATextString[0] = char(LOBYTE(room));
    ATextString[1] = char(HIBYTE(room));
    LRESULT n = SendMessage(HWindow, EM_GETLINE, WPARAM(LineNumber), LPARAM(ATextString));
    if (n < 0 || n >= StrSize) n = 0;
    // EM_GETLINE adds no terminator of its own.
    ATextString[n] = '\0';
    return TRUE;
}

void TEdit::GetSelection(int16_t& StartPos, int16_t& EndPos) {
    // Without a window both ends are 0, which DeleteSelection takes as nothing selected.
    LRESULT sel = HWindow ? SendMessage(HWindow, EM_GETSEL, 0, 0) : 0;
    StartPos = int16_t(LOWORD(sel));
    EndPos = int16_t(HIWORD(sel));
}

BOOL TEdit::SetSelection(int16_t StartPos, int16_t EndPos) {
    if (!HWindow) return FALSE;
    SendMessage(HWindow, EM_SETSEL, 0, MAKELPARAM(StartPos, EndPos));
    return TRUE;
}

void TEdit::Insert(LPCSTR ATextString) {
    // A null text counts as empty, so it deletes the selection.
    if (HWindow) SendMessage(HWindow, EM_REPLACESEL, 0, LPARAM(ATextString ? ATextString : ""));
}

BOOL TEdit::DeleteSelection() {
    int16_t start, end;
    GetSelection(start, end);
    if (start == end) return FALSE;
    SendMessage(HWindow, WM_CLEAR, 0, 0);
    return TRUE;
}

void TEdit::SetReadOnly(BOOL ReadOnly) { SendMessage(HWindow, EM_SETREADONLY, ReadOnly, 0); }
void TEdit::Cut() { SendMessage(HWindow, WM_CUT, 0, 0); }
void TEdit::Copy() { SendMessage(HWindow, WM_COPY, 0, 0); }
void TEdit::Paste() { SendMessage(HWindow, WM_PASTE, 0, 0); }
