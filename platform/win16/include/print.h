/* Printer drivers' device modes: the DEVMODE block and the driver entry
 * points ExtDeviceMode and DeviceMode, as a driver library exports them. */
#pragma once

#include <windows.h>

#define CCHDEVICENAME 32

#define DM_SPECVERSION 0x030A

/* dmFields */
#define DM_ORIENTATION 0x0000001L
#define DM_PAPERSIZE 0x0000002L
#define DM_PAPERLENGTH 0x0000004L
#define DM_PAPERWIDTH 0x0000008L
#define DM_SCALE 0x0000010L
#define DM_COPIES 0x0000100L
#define DM_DEFAULTSOURCE 0x0000200L
#define DM_PRINTQUALITY 0x0000400L
#define DM_COLOR 0x0000800L
#define DM_DUPLEX 0x0001000L
#define DM_YRESOLUTION 0x0002000L
#define DM_TTOPTION 0x0004000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#define DMPAPER_LETTER 1
#define DMPAPER_A4 9
#define DMPAPER_FANFOLD_STD_GERMAN 40

/* dmPrintQuality: a positive value is the dots per inch across */
#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

typedef struct tagDEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    UINT dmSpecVersion;
    UINT dmDriverVersion;
    UINT dmSize;
    /* Bytes of private driver data after the structure; copying only sizeof(DEVMODE) would lose
       them. */
    UINT dmDriverExtra;
    /* Tells which members below count: portrait A4 needs DM_ORIENTATION | DM_PAPERSIZE, 0x3. */
    DWORD dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
} DEVMODE;
typedef DEVMODE* PDEVMODE;
typedef DEVMODE FAR* LPDEVMODE;

#ifdef __cplusplus
/* 32 name bytes + four 2-byte UINTs + a 4-byte DWORD + twelve int16_t: 32 + 8 + 4 + 24 = 68,
   without padding. */
static_assert(sizeof(DEVMODE) == 68, "DEVMODE keeps the platform's layout");
static_assert(offsetof(DEVMODE, dmOrientation) == 44, "dmOrientation at byte 44");
#endif

/* ExtDeviceMode's fwMode bits; 0 asks for the size of the block. */
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8

/* The same bits named by direction: DM_IN_BUFFER | DM_OUT_BUFFER (10) reads lpdmInput and fills
   lpdmOutput. */
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

typedef int(FAR PASCAL* LPFNDEVMODE)(HWND hwnd, HMODULE hDriver, LPDEVMODE lpdmOutput,
                                     LPSTR lpszDevice, LPSTR lpszPort, LPDEVMODE lpdmInput,
                                     LPSTR lpszProfile, UINT fwMode);
typedef void(FAR PASCAL* LPFNDEVICEMODE)(HWND hwnd, HMODULE hDriver, LPSTR lpszDevice,
                                         LPSTR lpszPort);

/* What STARTDOC's output block may name: the file or port the job goes to
 * in place of the context's port. */
typedef struct tagDOCINFO {
    int16_t cbSize;
    LPSTR lpszDocName;
    LPSTR lpszOutput;
} DOCINFO;
typedef DOCINFO FAR* LPDOCINFO;
