/* GDI: device and information contexts, mapping modes, logical objects,
 * drawing, regions and clipping, text, bitmaps and palettes; also the USER
 * drawing helpers that work on a device context (FillRect, DrawText, ...). */
#pragma once

#include "types.h"

/* ---- colours ---- */
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

/* ---- device capabilities (gdi/devcaps.cpp) ---- */
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define CC_NONE 0x0000
#define CC_CIRCLES 0x0001
#define CC_PIE 0x0002
#define CC_CHORD 0x0004
#define CC_ELLIPSES 0x0008
#define CC_WIDE 0x0010
#define CC_STYLED 0x0020
#define CC_WIDESTYLED 0x0040
#define CC_INTERIORS 0x0080

#define LC_NONE 0x0000
#define LC_POLYLINE 0x0002
#define LC_MARKER 0x0004
#define LC_POLYMARKER 0x0008
#define LC_WIDE 0x0010
#define LC_STYLED 0x0020
#define LC_WIDESTYLED 0x0040
#define LC_INTERIORS 0x0080

#define PC_NONE 0x0000
#define PC_POLYGON 0x0001
#define PC_RECTANGLE 0x0002
#define PC_WINDPOLYGON 0x0004
#define PC_SCANLINE 0x0008
#define PC_WIDE 0x0010
#define PC_STYLED 0x0020
#define PC_WIDESTYLED 0x0040
#define PC_INTERIORS 0x0080

#define CP_NONE 0x0000
#define CP_RECTANGLE 0x0001
#define CP_REGION 0x0002

#define TC_OP_CHARACTER 0x0001
#define TC_OP_STROKE 0x0002
#define TC_CP_STROKE 0x0004
#define TC_CR_90 0x0008
#define TC_CR_ANY 0x0010
#define TC_SF_X_YINDEP 0x0020
#define TC_SA_DOUBLE 0x0040
#define TC_SA_INTEGER 0x0080
#define TC_SA_CONTIN 0x0100
#define TC_EA_DOUBLE 0x0200
#define TC_IA_ABLE 0x0400
#define TC_UA_ABLE 0x0800
#define TC_SO_ABLE 0x1000
#define TC_RA_ABLE 0x2000
#define TC_VA_ABLE 0x4000
#define TC_RESERVED 0x8000

#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

/* ---- stock objects (gdi/object.cpp) ---- */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

/* ---- text metrics (gdi/font.cpp) ---- */
#define TMPF_FIXED_PITCH 0x01 /* set for variable pitch, despite the name */
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#pragma pack(push, 1)
typedef struct tagTEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
} TEXTMETRIC;
#pragma pack(pop)
typedef TEXTMETRIC* PTEXTMETRIC;
typedef TEXTMETRIC NEAR* NPTEXTMETRIC;
typedef TEXTMETRIC FAR* LPTEXTMETRIC;
#ifdef __cplusplus
static_assert(sizeof(TEXTMETRIC) == 31, "TEXTMETRIC keeps its 16-bit layout");
#endif

/* ---- records of the logical objects ---- */
#pragma pack(push, 1)
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; /* only x counts */
    COLORREF lopnColor;
} LOGPEN;
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int16_t lbHatch; /* the hatch style, or the pattern bitmap's handle */
} LOGBRUSH;
#define LF_FACESIZE 32
typedef struct tagLOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT;
typedef struct tagNEWTEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRIC;
typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY;
typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE;
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;
typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE;
typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;
typedef struct tagBITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
} BITMAPCOREHEADER;
typedef struct tagBITMAPFILEHEADER {
    UINT bfType;
    DWORD bfSize;
    UINT bfReserved1;
    UINT bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)
/* Holds a pointer: field order kept, native layout. */
typedef struct tagBITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void FAR* bmBits;
} BITMAP;
typedef LOGPEN FAR* LPLOGPEN;
typedef LOGBRUSH FAR* LPLOGBRUSH;
typedef LOGFONT FAR* LPLOGFONT;
typedef NEWTEXTMETRIC FAR* LPNEWTEXTMETRIC;
typedef PALETTEENTRY FAR* LPPALETTEENTRY;
typedef LOGPALETTE FAR* LPLOGPALETTE;
typedef RGBQUAD FAR* LPRGBQUAD;
typedef BITMAPINFOHEADER FAR* LPBITMAPINFOHEADER;
typedef BITMAPINFO FAR* LPBITMAPINFO;
typedef BITMAPCOREHEADER FAR* LPBITMAPCOREHEADER;
typedef BITMAPFILEHEADER FAR* LPBITMAPFILEHEADER;
typedef BITMAP FAR* LPBITMAP;
#ifdef __cplusplus
static_assert(sizeof(LOGPEN) == 10, "LOGPEN keeps its 16-bit layout");
static_assert(sizeof(LOGBRUSH) == 8, "LOGBRUSH keeps its 16-bit layout");
static_assert(sizeof(LOGFONT) == 50, "LOGFONT keeps its 16-bit layout");
static_assert(sizeof(NEWTEXTMETRIC) == 41, "NEWTEXTMETRIC keeps its 16-bit layout");
static_assert(sizeof(LOGPALETTE) == 8, "LOGPALETTE keeps its layout");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER is 12 bytes");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");
#endif

/* ---- colours ---- */
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define CLR_INVALID 0xFFFFFFFF

/* ---- mapping modes (gdi/mapping.cpp) ---- */
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

/* ---- attributes (gdi/dc.cpp) ---- */
#define TRANSPARENT 1
#define OPAQUE 2

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define ALTERNATE 1
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR

#define TA_NOUPDATECP 0x0000
#define TA_UPDATECP 0x0001
#define TA_LEFT 0x0000
#define TA_RIGHT 0x0002
#define TA_CENTER 0x0006
#define TA_TOP 0x0000
#define TA_BOTTOM 0x0008
#define TA_BASELINE 0x0018

/* ---- raster operations ---- */
#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

/* ---- pens and brushes (gdi/pen.cpp, gdi/brush.cpp) ---- */
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

/* ---- fonts (gdi/font.cpp) ---- */
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define SHIFTJIS_CHARSET 128

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define NTM_REGULAR 0x00000040L
#define NTM_BOLD 0x00000020L
#define NTM_ITALIC 0x00000001L

typedef int(CALLBACK* FONTENUMPROC)(const LOGFONT FAR*, const NEWTEXTMETRIC FAR*, int, LPARAM);

/* ---- regions (gdi/region.cpp) ---- */
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

/* ---- bitmaps (gdi/bitmap.cpp, gdi/dib.cpp) ---- */
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x00000004L

/* ---- palettes (gdi/palette.cpp) ---- */
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

/* ---- text drawing (gdi/text.cpp) ---- */
#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

/* ---- icons (gdi/icon.cpp) ---- */
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

#ifdef __cplusplus
extern "C" {
#endif

/* ---- device and information contexts (gdi/dc.cpp) ---- */
/* "DISPLAY" (any case) opens the display; any other driver the printer.
 * lpvInitData is the driver's device-mode block or null.  0 on failure. */
HDC WINAPI CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                    const void FAR* lpvInitData);
HDC WINAPI CreateIC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                    const void FAR* lpvInitData);
/* A memory context holding a 1 x 1 monochrome bitmap; 0 is the display. */
HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);
/* SaveDC answers the new depth (1, 2, ...), 0 on failure; RestoreDC takes
 * a depth or a negative count back from the top. */
int WINAPI SaveDC(HDC hdc);
BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC);

/* 0 for an unknown context or capability. */
int WINAPI GetDeviceCaps(HDC hdc, int iCapability);

int WINAPI SetBkMode(HDC hdc, int fnBkMode);
int WINAPI GetBkMode(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref);
COLORREF WINAPI GetBkColor(HDC hdc);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref);
COLORREF WINAPI GetTextColor(HDC hdc);
int WINAPI SetROP2(HDC hdc, int fnDrawMode);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int fnMode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int fnStretchMode);
int WINAPI GetStretchBltMode(HDC hdc);
UINT WINAPI SetTextAlign(HDC hdc, UINT fuAlign);
UINT WINAPI GetTextAlign(HDC hdc);
/* The brush origin in device units, (x & 7, y & 7) as the driver keeps it. */
DWORD WINAPI SetBrushOrg(HDC hdc, int nXOrg, int nYOrg);
DWORD WINAPI GetBrushOrg(HDC hdc);
DWORD WINAPI GetCurrentPosition(HDC hdc);
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF clrref);

/* ---- mapping (gdi/mapping.cpp) ---- */
/* The Set and Get calls answer the previous (current) pair as MAKELONG(x, y). */
int WINAPI SetMapMode(HDC hdc, int fnMapMode);
int WINAPI GetMapMode(HDC hdc);
DWORD WINAPI SetWindowOrg(HDC hdc, int nXOrigin, int nYOrigin);
DWORD WINAPI GetWindowOrg(HDC hdc);
DWORD WINAPI SetWindowExt(HDC hdc, int nXExtent, int nYExtent);
DWORD WINAPI GetWindowExt(HDC hdc);
DWORD WINAPI SetViewportOrg(HDC hdc, int nXOrigin, int nYOrigin);
DWORD WINAPI GetViewportOrg(HDC hdc);
DWORD WINAPI SetViewportExt(HDC hdc, int nXExtent, int nYExtent);
DWORD WINAPI GetViewportExt(HDC hdc);
DWORD WINAPI OffsetWindowOrg(HDC hdc, int nXOffset, int nYOffset);
DWORD WINAPI OffsetViewportOrg(HDC hdc, int nXOffset, int nYOffset);
BOOL WINAPI LPtoDP(HDC hdc, POINT FAR* lppt, int cPoints);
BOOL WINAPI DPtoLP(HDC hdc, POINT FAR* lppt, int cPoints);

/* ---- logical objects (gdi/object.cpp, pen.cpp, brush.cpp, font.cpp) ---- */
/* 0 for a stock object the stand-in does not have. */
HGDIOBJ WINAPI GetStockObject(int fnObject);
/* Answers the object it replaces (for a region, the region type); 0 on
 * failure. */
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj);
/* Stock objects are never deleted (TRUE all the same); an object still
 * selected into a context goes once no context holds it. */
BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj);
/* Copies the object's record (LOGPEN, LOGBRUSH, LOGFONT, BITMAP, or the
 * palette's entry count as a WORD); with a null buffer answers the size. */
int WINAPI GetObject(HGDIOBJ hgdiobj, int cbBuffer, void FAR* lpvObject);
BOOL WINAPI UnrealizeObject(HGDIOBJ hgdiobj);
BOOL WINAPI IsGDIObject(HGDIOBJ hobj);

HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF clrref);
HPEN WINAPI CreatePenIndirect(const LOGPEN FAR* lplgpn);
HBRUSH WINAPI CreateSolidBrush(COLORREF clrref);
HBRUSH WINAPI CreateHatchBrush(int fnStyle, COLORREF clrref);
/* The brush keeps its own copy of the bitmap's top left 8 x 8 pixels. */
HBRUSH WINAPI CreatePatternBrush(HBITMAP hbmp);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* lplb);
HFONT WINAPI CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight,
                        BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet,
                        BYTE fbOutputPrecision, BYTE fbClipPrecision, BYTE fbQuality,
                        BYTE fbPitchAndFamily, LPCSTR lpszFace);
HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lplf);

/* ---- drawing (gdi/draw.cpp): coordinates are logical ---- */
DWORD WINAPI MoveTo(HDC hdc, int nXPos, int nYPos);
/* Leaves out the end point. */
BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd);
BOOL WINAPI Polyline(HDC hdc, const POINT FAR* lppt, int cPoints);
BOOL WINAPI Polygon(HDC hdc, const POINT FAR* lppt, int cPoints);
/* Rectangle, RoundRect, Ellipse: right and bottom edges left out. */
BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL WINAPI RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                      int nWidth, int nHeight);
BOOL WINAPI Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
/* Counterclockwise from the start radial to the end radial. */
BOOL WINAPI Arc(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc);
BOOL WINAPI Pie(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                int nxStartArc, int nyStartArc, int nxEndArc, int nyEndArc);
BOOL WINAPI Chord(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                  int nXRadial1, int nYRadial1, int nXRadial2, int nYRadial2);
/* The colour set, or (COLORREF)-1 outside the clip area. */
COLORREF WINAPI SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref);
COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos);

/* ---- areas (gdi/fill.cpp) ---- */
/* A brush value of COLOR_x + 1 stands for that system colour. */
int WINAPI FillRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr);
int WINAPI FrameRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr);
void WINAPI InvertRect(HDC hdc, const RECT FAR* lprc);
void WINAPI DrawFocusRect(HDC hdc, const RECT FAR* lprc);
BOOL WINAPI PatBlt(HDC hdc, int nLeftRect, int nTopRect, int nWidth, int nHeight, DWORD fdwRop);

/* ---- blits (gdi/blit.cpp) ---- */
BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc,
                   int nXSrc, int nYSrc, DWORD dwRop);
BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                       int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc,
                       int nHeightSrc, DWORD dwRop);

/* ---- regions (gdi/region.cpp): any 16-bit coordinates, no context ---- */
HRGN WINAPI CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN WINAPI CreateRectRgnIndirect(const RECT FAR* lprc);
HRGN WINAPI CreateEllipticRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN WINAPI CreateEllipticRgnIndirect(const RECT FAR* lprc);
HRGN WINAPI CreateRoundRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                               int nWidthEllipse, int nHeightEllipse);
HRGN WINAPI CreatePolygonRgn(const POINT FAR* lppt, int cPoints, int fnPolyFillMode);
void WINAPI SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
/* Answers the region type of the result, ERROR on failure. */
int WINAPI CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode);
int WINAPI OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset);
int WINAPI GetRgnBox(HRGN hrgn, RECT FAR* lprc);
BOOL WINAPI EqualRgn(HRGN hrgnSrc1, HRGN hrgnSrc2);
BOOL WINAPI PtInRegion(HRGN hrgn, int nXPos, int nYPos);
BOOL WINAPI RectInRegion(HRGN hrgn, const RECT FAR* lprc);
/* Regions drawn on a context are taken in its logical coordinates. */
BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int nWidth, int nHeight);
BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn);
BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn);

/* ---- clipping (gdi/clip.cpp) ---- */
/* SelectClipRgn takes device coordinates and keeps a copy (0 removes the
 * clip region); the others take logical coordinates. */
int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int WINAPI OffsetClipRgn(HDC hdc, int nXOffset, int nYOffset);
int WINAPI GetClipBox(HDC hdc, RECT FAR* lprc);
BOOL WINAPI PtVisible(HDC hdc, int nXPos, int nYPos);
BOOL WINAPI RectVisible(HDC hdc, const RECT FAR* lprc);

/* ---- text (gdi/text.cpp, gdi/font.cpp) ---- */
BOOL WINAPI TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
BOOL WINAPI ExtTextOut(HDC hdc, int nXStart, int nYStart, UINT fuOptions, const RECT FAR* lprc,
                       LPCSTR lpszString, UINT cbString, const int16_t FAR* lpDx);
/* Without tab stops tabs stand every eight average character widths.
 * Answers MAKELONG(width, height) of the text drawn. */
LONG WINAPI TabbedTextOut(HDC hdc, int xPosStart, int yPosStart, LPCSTR lpszString, int cbString,
                          int cTabStops, const int16_t FAR* lpnTabPositions, int nTabOrigin);
/* Answers the height of the text (logical units). */
int WINAPI DrawText(HDC hdc, LPCSTR lpsz, int cb, RECT FAR* lprc, UINT fuFormat);
/* MAKELONG(width, height) in logical units. */
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString);
DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR lpszString, int cChars, int cTabStops,
                                 const int16_t FAR* lpnTabStopPositions);
/* The metrics of the font selected into the context. */
BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm);
int WINAPI GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace);
/* Every family once (lpszFamily null), or every style of one family. */
int WINAPI EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROC lpEnumFontFamProc,
                            LPARAM lParam);

/* ---- bitmaps (gdi/bitmap.cpp) ---- */
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits,
                            const void FAR* lpvBits);
HBITMAP WINAPI CreateBitmapIndirect(const BITMAP FAR* lpbm);
/* In the format of the bitmap selected into hdc (monochrome for a fresh
 * memory context). */
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void FAR* lpvBits);
LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cBits, const void FAR* lpvBits);
/* A bitmap resource of the module, or 0. */
HBITMAP WINAPI LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap);

/* ---- device-independent bitmaps (gdi/dib.cpp) ---- */
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER FAR* lpbmih, DWORD dwInit,
                              const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi,
                              UINT fnColorUse);
/* Answers the scan lines copied.  With a null lpvBits fills in the header
 * (biSizeImage) and the colour table only. */
int WINAPI GetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines, void FAR* lpvBits,
                     BITMAPINFO FAR* lpbmi, UINT fuColorUse);
int WINAPI SetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines,
                     const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi, UINT fuColorUse);
int WINAPI StretchDIBits(HDC hdc, int XDest, int YDest, int cxDest, int cyDest, int XSrc, int YSrc,
                         int cxSrc, int cySrc, const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi,
                         UINT fuColorUse, DWORD fdwRop);
int WINAPI SetDIBitsToDevice(HDC hdc, int XDest, int YDest, int cx, int cy, int XSrc, int YSrc,
                             UINT uStartScan, UINT cScanLines, const void FAR* lpvBits,
                             const BITMAPINFO FAR* lpbmi, UINT fuColorUse);

/* ---- palettes (gdi/palette.cpp) ---- */
HPALETTE WINAPI CreatePalette(const LOGPALETTE FAR* lplgpl);
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL fPalBack);
/* The display has no hardware palette: nothing to map, answers 0. */
UINT WINAPI RealizePalette(HDC hdc);
/* Changes only the entries flagged PC_RESERVED. */
void WINAPI AnimatePalette(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY FAR* lppe);
UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY FAR* lppe);
UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                              const PALETTEENTRY FAR* lppe);
UINT WINAPI GetNearestPaletteIndex(HPALETTE hpal, COLORREF clrref);

/* ---- icons (gdi/icon.cpp) ---- */
/* hinst 0 with IDI_x gives a system icon; otherwise an icon resource. */
HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon);
HICON WINAPI CreateIcon(HINSTANCE hinst, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel,
                        const void FAR* lpvANDbits, const void FAR* lpvXORbits);
BOOL WINAPI DestroyIcon(HICON hicon);
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon);

#ifdef __cplusplus
}
#endif

/* ---- printing (gdi/printing.cpp) ---- */
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETCOLORTABLE 4
#define GETCOLORTABLE 5
#define FLUSHOUTPUT 6
#define DRAFTMODE 7
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define GETSCALINGFACTOR 14

#define SP_NOTREPORTED 0x4000
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

#ifdef __cplusplus
extern "C" {
#endif

/* GDI calls it while a page spools; FALSE ends the job. */
typedef BOOL(CALLBACK* ABORTPROC)(HDC hdc, int nCode);

/* The printing escapes on a printer context: SETABORTPROC takes the
 * procedure as lpszInData, QUERYESCSUPPORT a 16-bit escape number, the three
 * GET escapes answer a POINT in lpvOutData.  An escape the context does not
 * know answers 0; a failed one SP_x. */
int WINAPI Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpszInData, void FAR* lpvOutData);
/* The environment GDI keeps for a port (a device-mode block): Set answers
 * the bytes kept, -1 when cbMaxCopy 0 deleted it, 0 on failure; Get the
 * bytes copied (the size for a null buffer), 0 when there is none. */
int WINAPI SetEnvironment(LPCSTR lpszPortName, const void FAR* lpvEnviron, UINT cbMaxCopy);
int WINAPI GetEnvironment(LPCSTR lpszPortName, void FAR* lpvEnviron, UINT cbMaxCopy);

#ifdef __cplusplus
}
#endif

/* ---- metafiles (gdi/metafile.cpp) ---- */
/* A metafile is the global block of its bytes in the public layout: the
 * 18-byte header, then records of a 32-bit size in words, a function number
 * and the parameters (last argument first), ending with META_EOF. */
#define META_EOF 0x0000
#define META_SAVEDC 0x001E
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETPOLYFILLMODE 0x0106
#define META_SETSTRETCHBLTMODE 0x0107
#define META_RESTOREDC 0x0127
#define META_SELECTOBJECT 0x012D
#define META_SETTEXTALIGN 0x012E
#define META_DELETEOBJECT 0x01F0
#define META_SETBKCOLOR 0x0201
#define META_SETTEXTCOLOR 0x0209
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_SETVIEWPORTORG 0x020D
#define META_SETVIEWPORTEXT 0x020E
#define META_OFFSETWINDOWORG 0x020F
#define META_OFFSETVIEWPORTORG 0x0211
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_EXCLUDECLIPRECT 0x0415
#define META_INTERSECTCLIPRECT 0x0416
#define META_ELLIPSE 0x0418
#define META_RECTANGLE 0x041B
#define META_SETPIXEL 0x041F
#define META_TEXTOUT 0x0521
#define META_POLYPOLYGON 0x0538
#define META_ROUNDRECT 0x061C
#define META_PATBLT 0x061D
#define META_ARC 0x0817
#define META_PIE 0x081A
#define META_CHORD 0x0830
#define META_EXTTEXTOUT 0x0A32
#define META_STRETCHDIB 0x0F43

#define MEMORYMETAFILE 1
#define DISKMETAFILE 2

#pragma pack(push, 2)
typedef struct tagMETAHEADER {
    WORD mtType;
    WORD mtHeaderSize; /* in words: 9 */
    WORD mtVersion;    /* 0x0300 */
    DWORD mtSize;      /* the whole metafile, in words */
    WORD mtNoObjects;  /* the most objects alive at once */
    DWORD mtMaxRecord; /* the longest record, in words */
    WORD mtNoParameters;
} METAHEADER;
#pragma pack(pop)

/* A picture on the clipboard or in a data object: how to map it and its
 * size (HIMETRIC for the scalable modes; 0 or less: only a proportion). */
typedef struct tagMETAFILEPICT {
    int mm;
    int xExt;
    int yExt;
    HMETAFILE hMF;
} METAFILEPICT;
typedef METAFILEPICT FAR* LPMETAFILEPICT;

#ifdef __cplusplus
extern "C" {
#endif

/* Only memory metafiles: lpszFile must be NULL. */
HDC WINAPI CreateMetaFile(LPCSTR lpszFile);
HMETAFILE WINAPI CloseMetaFile(HDC hdc);
BOOL WINAPI DeleteMetaFile(HMETAFILE hmf);
HMETAFILE WINAPI CopyMetaFile(HMETAFILE hmf, LPCSTR lpszFile);
/* The metafile handle is the block of its bytes: each call hands one over
 * to the other. */
HGLOBAL WINAPI GetMetaFileBits(HMETAFILE hmf);
HMETAFILE WINAPI SetMetaFileBits(HGLOBAL hMem);
HMETAFILE WINAPI SetMetaFileBitsEx(UINT cbBuffer, const BYTE FAR* lpData);
UINT WINAPI GetMetaFileBitsEx(HMETAFILE hmf, UINT cbBuffer, void FAR* lpvData);
/* FALSE for a damaged metafile; what came before the damage stays drawn. */
BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf);

#ifdef __cplusplus
}
#endif
