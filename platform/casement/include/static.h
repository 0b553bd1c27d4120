// Static texts.
#pragma once

#include "control.h"

class TStatic : public TControl {
public:
    // ATextLen is the length of the text with its terminator, as the
    // transfer buffer holds it.
    TStatic(TWindowsObject* AParent, int16_t AnId, LPCSTR ATitle, int16_t X, int16_t Y, int16_t W,
            int16_t H, WORD ATextLen, TModule* AModule = nullptr);
    TStatic(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen, TModule* AModule = nullptr);
    explicit TStatic(StreamableInit);

    classType isA() const override { return staticClass; }
    const char* nameOf() const override { return "TStatic"; }
    const char* StreamClassName() const override { return "TStatic"; }

    LPSTR GetClassName() override { return const_cast<LPSTR>("STATIC"); }
    // A buffer of TextLen characters.
    WORD Transfer(void* DataPtr, WORD TransferFlag) override;

    // New virtual operations, after TControl's.
    virtual int16_t GetText(LPSTR ATextString, int16_t MaxChars);
    virtual void SetText(LPCSTR ATextString);
    virtual void Clear();

    int16_t GetTextLen();

    WORD TextLen;

    SMARTHEAP_CLASS_NEW

protected:
    void* read(ipstream& is) override;
    void write(opstream& os) override;
};
