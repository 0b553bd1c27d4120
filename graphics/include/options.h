// The options file: the user's options, default drawing tools, page set-up
// and draft settings kept in the host's private INI file.  The names of the
// sections and keys are texts of the host's string table, so the host can
// translate them; the fields are read in place by the host and the
// utilities, so their order and widths stay as they are.
#pragma once

#include <windows.h>

#include <libpool.h>

#include "space.h"
#include "symtab.h"

class TPen;
class TBrush;

class TOptionsFile final {
public:
    // Sets the initial values and makes the draft block; reads nothing.
    TOptionsFile();
    // Releases the draft block; saves nothing.
    ~TOptionsFile();

    // General options.
    virtual int16_t Save();
    virtual int16_t Get();
    virtual int16_t Clear();
    // Default drawing tools.
    virtual int16_t GetDrawToolData();
    virtual int16_t SaveDrawToolData();
    // A new pen and brush from the tool fields, owned by the caller; -1 and
    // two nulls when either cannot be made.
    virtual int16_t GetDrawPenAndBrush(TPen** pen, TBrush** brush, TGraphSpace* space);
    // Red, green and blue separated by any of ";", "," and " "; -1 with
    // *colour unchanged when the text holds fewer than three numbers.
    virtual int16_t ParseColorString(char* text, uint32_t* colour);
    virtual int16_t ClearDrawToolData();
    // "red,green,blue" into text (12 bytes are enough); answers its length.
    virtual int16_t ColorRefToString(uint32_t colour, char* text);
    // Page set-up; the lengths are in the world units of space, or of the
    // space recorded in the file when space is null.
    virtual int16_t SavePageSetupData(TGraphSpace* space);
    virtual int16_t GetPageSetupData(TGraphSpace* space);
    virtual int16_t ClearPageSetupData();
    // Draft settings: entries 1 to 4 of the draft block; -1 without a block.
    virtual int16_t GetDraftData();
    virtual int16_t SaveDraftData();

    // Options read without a record.
    static int16_t GetFontEnumMode();
    // Inches (1) or centimetres (2) and the subdivisions; answers *n.
    static int16_t GetSpaceInfo(TUnits* units, int16_t* n);
    // The host calls it once szIniFile is set; until then the three
    // start-up values stay 0.
    static void StartupLoad();
    // At most size - 1 characters; answers the number copied.
    static int16_t GetPicSearchPath(char* buffer, int16_t size);

    // General options.
    int16_t nGeneral;
    int16_t nChoice; // 1 or 2: which of the next two values is in use
    char szChoice1[6];
    int16_t nChoice1;
    char szChoice2[6];
    int16_t nChoice2;
    char szGeneral2[6];
    int16_t nGeneral2;
    int16_t nGeneral3;
    char szGeneral4[6];
    int16_t nGeneral4;
    int16_t nGeneral5;
    int16_t nGeneral6;
    int16_t nReserved;
    int16_t nFontEnumMode; // 0 screen, 1 printer, 2 both, 3 both and TrueType only
    int16_t nUnits;        // 0 inches, else centimetres
    int16_t nOptionFlag;
    char szSubdivisions[6];
    int16_t nSubdivisions; // world coordinates per unit
    char szDefaultPath[80];
    char szPicSearchPath[256];

    // Default drawing tools.
    int16_t bPenShown;
    TLineStyle nPenStyle;
    uint32_t crPenColor;
    char szReserved[16];
    int16_t nPenWidth; // hundredths of an inch
    int16_t bBrushShown;
    TBrushPattern nBrushPattern;
    uint32_t crBrushColor;
    int16_t bTransparent;

    // Page set-up: lengths in world units, values as they are.
    char szPageText[80];
    int16_t nPageValues[4];
    int16_t nMargins[4];
    int16_t nPageLength1;
    int16_t nPageValue5;
    int16_t nPageHeight;
    int16_t nPageWidth;
    int16_t nPageValue6;
    int16_t nPageValue7;
    int16_t nPageValue8;
    int16_t nPageLength2;
    int16_t nPageLength3;
    int16_t nPageLength4;
    int16_t nPageLength5;
    int16_t nPageValue9;

    // Five entries; [0] is 1 once read, [1] to [4] are stored.
    int16_t* lpDraft;
    HINSTANCE hInstance;

    static char szIniFile[80];
    static int16_t bUndoEnabled;
    // How bitmaps are drawn on windows, the screen and bitmaps, and on
    // printers: 0 to 4, anything else draws nothing.
    static int16_t nBitmapDisplayMode;
    static int16_t nBitmapPrintMode;

    SMARTHEAP_CLASS_NEW

private:
    TOptionsFile(const TOptionsFile&) = delete;
    TOptionsFile& operator=(const TOptionsFile&) = delete;
};
