// Owner-drawn controls of the host's dialogs: a push button showing a
// bitmap and a caption, list boxes that grey some items, and the hourglass.
#pragma once

#include <windows.h>

#include <button.h>
#include <listbox.h>

typedef int16_t BITMAPPOS;
#define BITMAPPOS_RIGHT 101
#define BITMAPPOS_CENTER 102
#define BITMAPPOS_TOP 103

class TIconButton : public TButton {
public:
    TIconButton(TWindowsObject* AParent, int16_t ResourceId, BITMAPPOS APos, HBITMAP AUp,
                HBITMAP ADown, UINT AOwnerMsg, TModule* AModule = nullptr);
    TIconButton(TWindowsObject* AParent, int16_t AnId, LPCSTR AText, int16_t X, int16_t Y,
                int16_t W, int16_t H, BITMAPPOS APos, HBITMAP AUp, HBITMAP ADown, UINT AOwnerMsg,
                BOOL IsDefault, TModule* AModule = nullptr);

    void ForceDown(BOOL Flag);
    void MakeSticky(BOOL Flag) { Sticky = Flag; }
    void SetNewBitmaps(HBITMAP AUp, HBITMAP ADown);

    void ODADrawEntire(DRAWITEMSTRUCT& DrawInfo) override;
    void ODAFocus(DRAWITEMSTRUCT& DrawInfo) override { ODADrawEntire(DrawInfo); }
    void ODASelect(DRAWITEMSTRUCT& DrawInfo) override { ODADrawEntire(DrawInfo); }

    void WMLButtonDown(TMessage& Msg);
    void WMLButtonUp(TMessage& Msg);
    // With an owner message, Escape, Tab and Enter go to the parent.
    void WMChar(TMessage& Msg);
    void WMGetDlgCode(TMessage& Msg);

    UINT OwnerMsg;
    BITMAPPOS BitmapPos;
    HBITMAP BitmapUp;
    HBITMAP BitmapDown;
    BOOL ForcedDown = 0;
    BOOL Sticky = 0;
    BOOL MouseDown = 0;
    BOOL DrawnDown = 0;

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TIconButton);
};

class TListBoxGray : public TListBox {
public:
    TListBoxGray(TWindowsObject* AParent, int16_t ResourceId, TModule* AModule = nullptr);

    // Items as high as the font's ascent.
    void SetupWindow() override;
    void ODADrawEntire(DRAWITEMSTRUCT& DrawInfo) override;
    void ODAFocus(DRAWITEMSTRUCT& DrawInfo) override { ODADrawEntire(DrawInfo); }
    void ODASelect(DRAWITEMSTRUCT& DrawInfo) override { ODADrawEntire(DrawInfo); }

    // New virtual operation: whether the item is drawn grey.
    virtual int16_t IsItemGrayed(DRAWITEMSTRUCT& DrawInfo);

    void RedisplayItem(int16_t Index);

    SMARTHEAP_CLASS_NEW
};

class TListBoxGrayData : public TListBoxGray {
public:
    TListBoxGrayData(TWindowsObject* AParent, int16_t ResourceId, UINT AGrayValue,
                     TModule* AModule = nullptr);

    // Grey when the item data's high word is the grey value.
    int16_t IsItemGrayed(DRAWITEMSTRUCT& DrawInfo) override;

    UINT GrayValue;

    SMARTHEAP_CLASS_NEW
};

class TCursor {
public:
    TCursor();
    int16_t SetCursorHourglass();
    int16_t RestoreCursor();

    HCURSOR Hourglass;
    HCURSOR Previous = 0;
};
