/* The toolbox kit's date and time fields and conversions, and its loader
 * and calendar.  Records are packed and little-endian. */
#pragma once

#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
/* Order: 101 day, month, year; 102 month, day, year; 103 year, month, day. */
typedef struct tagTBDATEFORMAT {
    int16_t bCentury;
    char cSeparator;
    int16_t nOrder;
    int16_t bSpin;
} TBDATEFORMAT;
typedef struct tagTBDATE {
    int16_t nDay;
    int16_t nMonth;
    int16_t nYear;
} TBDATE;
typedef struct tagTBTIMEFORMAT {
    int16_t b24Hour;
    char cSeparator;
    int16_t bSeconds;
    int16_t bSpin;
} TBTIMEFORMAT;
typedef struct tagTBTIME {
    int16_t nHour;
    int16_t nMinute;
    int16_t nSecond;
} TBTIME;
#pragma pack(pop)
static_assert(sizeof(TBDATEFORMAT) == 7 && sizeof(TBDATE) == 6);
static_assert(sizeof(TBTIMEFORMAT) == 7 && sizeof(TBTIME) == 6);

#define TB_DATEORDER_DMY 101
#define TB_DATEORDER_MDY 102
#define TB_DATEORDER_YMD 103

extern "C" {
/* ---- KJ_TBP1 ---- */
/* Flag 1: the date and time library, use-counted; non-zero on success. */
int16_t FAR PASCAL TOOLBOXLOADDLLS(int16_t flags);
int16_t FAR PASCAL TOOLBOXFREEDLLS(int16_t flags);
/* Tab-separated names, Sunday and January first. */
int16_t FAR PASCAL CALSETNAMES(LPCSTR days, LPCSTR months);
/* Lets the user pick a date for the field; non-zero when one was picked. */
int16_t FAR PASCAL POPUPCALENDAR(HWND hwnd);

/* ---- KJ_TBP2 ---- */
int16_t FAR PASCAL DATEGETFORMAT(HWND hwnd, TBDATEFORMAT FAR* format);
int16_t FAR PASCAL DATESETFORMAT(HWND hwnd, const TBDATEFORMAT FAR* format);
int16_t FAR PASCAL TIMEGETFORMAT(HWND hwnd, TBTIMEFORMAT FAR* format);
int16_t FAR PASCAL TIMESETFORMAT(HWND hwnd, const TBTIMEFORMAT FAR* format);
/* The field's date, read from its text; 0 when the text is no date. */
int16_t FAR PASCAL DATEGETDMY(HWND hwnd, TBDATE FAR* date);
/* Shows the date in the field's format; 0 for an invalid date. */
int16_t FAR PASCAL DATESETDMY(HWND hwnd, const TBDATE FAR* date);
int16_t FAR PASCAL DATEINTISVALID(const TBDATE FAR* date);
/* Texts in the format; the buffers hold at least 82 bytes. */
int16_t FAR PASCAL DATEGETCURRENTDATE(LPSTR buffer, const TBDATEFORMAT FAR* format);
int16_t FAR PASCAL TIMEGETCURRENTTIME(LPSTR buffer, const TBTIMEFORMAT FAR* format);
int16_t FAR PASCAL TIMEHMSTOSTRING(const TBTIME FAR* time, LPSTR buffer,
                                   const TBTIMEFORMAT FAR* format);
int16_t FAR PASCAL TIMESTRINGISVALID(LPCSTR text, const TBTIMEFORMAT FAR* format);
int16_t FAR PASCAL TIMESTRINGTOHMS(LPCSTR text, TBTIME FAR* time, const TBTIMEFORMAT FAR* format);

/* The kit's own use, from its loader. */
BOOL FAR PASCAL TbRegisterClasses();
void FAR PASCAL TbUnregisterClasses();
}
