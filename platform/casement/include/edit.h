// Edit controls, single-line or multi-line.
#pragma once

#include "static.h"

class TEdit : public TStatic {
public:
    TEdit(TWindowsObject* AParent, int16_t AnId, LPCSTR AText, int16_t X, int16_t Y, int16_t W,
          int16_t H, WORD ATextLen, BOOL Multiline, TModule* AModule = nullptr);
    TEdit(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen, TModule* AModule = nullptr);
    explicit TEdit(StreamableInit);

    classType isA() const override { return editClass; }
    const char* nameOf() const override { return "TEdit"; }
    const char* StreamClassName() const override { return "TEdit"; }

    LPSTR GetClassName() override { return const_cast<LPSTR>("EDIT"); }
    // The text is limited to TextLen - 1 characters.
    void SetupWindow() override;

    // New virtual operations, after TStatic's.
    virtual BOOL CanUndo();
    virtual void Undo();
    virtual BOOL IsModified();
    virtual void ClearModify();
    virtual int16_t GetNumLines();
    virtual int16_t GetLineLength(int16_t LineNumber);
    // Copies the line (at most TextLen characters) and ends it; FALSE when
    // the buffer is too small or the line does not exist.
    virtual BOOL GetLine(LPSTR ATextString, int16_t StrSize, int16_t LineNumber);
    virtual int16_t GetLineIndex(int16_t LineNumber);
    virtual int16_t GetLineFromPos(int16_t CharPos);
    virtual void GetSelection(int16_t& StartPos, int16_t& EndPos);
    virtual BOOL SetSelection(int16_t StartPos, int16_t EndPos);
    virtual void Insert(LPCSTR ATextString);
    virtual BOOL DeleteSelection();
    virtual void SetReadOnly(BOOL ReadOnly);
    virtual void Cut();
    virtual void Copy();
    virtual void Paste();

    SMARTHEAP_CLASS_NEW
};
