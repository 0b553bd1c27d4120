// Information contexts: a context on the display or a printer that keeps
// every physical pen, brush and font made for the library's tools, so that a
// tool used again is selected, not made again.  Ports select their pens and
// fonts through them; labels measure their text on them.
#pragma once

#include <windows.h>

#include <libpool.h>
#include <nscoll.h>

class TBrush;
class TGraphSpace;
class TPen;
class TTextPen;

// One physical pen, brush or font with a copy of the tool it was made for.
struct TICPenEntry {
    TPen* pen; // owned copy
    HPEN hPen;
    HDC hdcSelected; // the own context it was last selected into, or 0
};

struct TICBrushEntry {
    TBrush* brush; // owned copy
    HBRUSH hBrush;
    HDC hdcSelected;
};

struct TICFontEntry {
    HFONT hFont;
    TTextPen* textPen; // owned copy
    int16_t bStock;    // a stock font, never deleted
    HDC hdcSelected;
};

class TPortIC {
public:
    TPortIC();
    // Not virtual: each kind is deleted as itself.
    ~TPortIC();

    // On the own context; each answers 0.
    virtual int16_t SetPen(TPen* pen);
    virtual int16_t SetBrush(TBrush* brush);
    virtual int16_t SetTextPen(TTextPen* pen);
    virtual int16_t SetMapping(TGraphSpace* space);
    // On a port's context; the port does not delete what is selected.
    virtual int16_t SetPen(HDC dc, TPen* pen);
    virtual int16_t SetBrush(HDC dc, TBrush* brush);
    virtual int16_t SetTextPen(HDC dc, TTextPen* pen);

    HDC hdc;           // own context, 0 when none
    int16_t tolerance; // 0.05 inch in the units of the last inch or centimetre space
    TICPenEntry* curPen;
    TICBrushEntry* curBrush;
    TICFontEntry* curFont;
    TNSCollection* pens; // of entries, which the context owns
    TNSCollection* brushes;
    TNSCollection* fonts;
    // The last mapping applied and the context it was applied to.
    int16_t memoXDir, memoYDir, memoMapWidth, memoMapHeight, memoSubdivisions, memoDispWidth,
        memoDispHeight;
    HDC memoDC;

    SMARTHEAP_CLASS_NEW

protected:
    // Puts the stock pen, font and brush back into the own context.
    void SelectStock();

private:
    TPortIC(const TPortIC&) = delete;
    TPortIC& operator=(const TPortIC&) = delete;
    TICPenEntry* FindPen(TPen* pen);
    TICBrushEntry* FindBrush(TBrush* brush);
    TICFontEntry* FindFont(TTextPen* pen);
    TICPenEntry* MakePen(TPen* pen);
    TICBrushEntry* MakeBrush(TBrush* brush);
    TICFontEntry* MakeFont(TTextPen* pen);
    // A port selected into the own context: what the context holds is no
    // longer what the entries and the memo of its modes say.
    void ForgetOwnSelection(HDC dc, bool pen, bool font);
    void SetOwnRop(int16_t rop);
    void SetOwnBkMode(int16_t mode);
    void SetOwnTextColor(COLORREF c);
    void SetOwnBkColor(COLORREF c);

    // The modes and colours last set on the own context; unknown (-1 / not
    // valid) until set, and again after a port drew on it.
    int16_t ownRop, ownBkMode;
    COLORREF ownTextColor, ownBkColor;
    bool ownTextColorSet, ownBkColorSet;
};

// The display's context, one for the life of the library.
class TScreenIC final : public TPortIC {
public:
    TScreenIC();
    ~TScreenIC();
};

// A printer's context: the print job's own (borrowed), or one it opened.
class TPrinterIC final : public TPortIC {
public:
    // Borrowed: the print job stores its context into hdc.
    TPrinterIC();
    TPrinterIC(char* device, char* driver, char* port);
    ~TPrinterIC();

    int16_t bBorrowed;
};

// The shared screen information context; null before the library's
// start-up has made it, and when the display gave no context.
extern TScreenIC* gpScreenIC;
extern "C" TScreenIC* FAR PASCAL _GetScreenICPtr();
