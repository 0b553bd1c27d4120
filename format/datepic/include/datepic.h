/* The date unit of KJ_SYS: day numbers counted from 1 January 1600 (day 0,
 * a Saturday; -1 marks an invalid or empty date), day-month-year triples and
 * texts laid out by a date picture.
 *
 * A year below 100 (compared unsigned) stands for 1900 + year wherever a
 * year is taken in.  Weekdays run 0 (Sunday) to 6 (Saturday), 7 for an
 * invalid date.  A buffer that receives a date text must hold the picture's
 * length plus the zero; name buffers hold DATEPIC_MAXNAME + 1 characters.
 *
 * KJ_FMT binds DAYOFWEEKDMY, DATESTRINGTODATE and DATETODATESTRING by the
 * ordinals below. */
#pragma once

#include <windows.h>

typedef LONG DayNumber;

#define DATEPIC_INVALID (-1L)
#define DATEPIC_MAXNAME 15 /* month and day names */
#define DATEPIC_MAXAMPM 5
#define DATEPIC_MAXSHORTDATE 29
#define DATEPIC_MAXLONGDATE 39
#define DATEPIC_MAXLITERAL 6 /* literal texts f, g, h of the long date */

#define ORD_DAYOFWEEKDMY 209
#define ORD_DATESTRINGTODATE 210
#define ORD_DATETODATESTRING 211

#ifdef __cplusplus
extern "C" {
#endif

BOOL FAR PASCAL ISLEAPYEAR(int16_t nYear);
/* 28 to 31; 0 for a month outside 1 to 12. */
int16_t FAR PASCAL DAYSINMONTH(int16_t nMonth, int16_t nYear);
/* True for 1600 <= year <= 3999, 1 <= month <= 12, 1 <= day <= days of the month. */
BOOL FAR PASCAL VALIDDATE(int16_t nDay, int16_t nMonth, int16_t nYear);
DayNumber FAR PASCAL DMYTODATE(int16_t nDay, int16_t nMonth, int16_t nYear);
/* An invalid day number gives 0, 0, 0; null out pointers are skipped. */
void FAR PASCAL DATETODMY(DayNumber date, int16_t FAR* pDay, int16_t FAR* pMonth,
                          int16_t FAR* pYear);
/* 31 January plus one month is 3 March (2 March in a leap year). */
DayNumber FAR PASCAL INCDATE(DayNumber date, int16_t nDays, int16_t nMonths, int16_t nYears);
/* As INCDATE, the day cut to the target month: 31 January + 1 month = 28/29 February. */
DayNumber FAR PASCAL INCDATETRUNC(DayNumber date, int16_t nMonths, int16_t nYears);
void FAR PASCAL DATEDIFF(DayNumber date1, DayNumber date2, int16_t FAR* pDays, int16_t FAR* pMonths,
                         int16_t FAR* pYears);
BYTE FAR PASCAL DAYOFWEEK(DayNumber date);
BYTE FAR PASCAL DAYOFWEEKDMY(int16_t nDay, int16_t nMonth, int16_t nYear);
/* The day name (Sunday = 0); empty for a weekday outside 0 to 6. */
LPSTR FAR PASCAL DAYOFWEEKTOSTRING(LPSTR lpszBuf, BYTE nWeekday);
/* The month name; empty for a month outside 1 to 12. */
LPSTR FAR PASCAL MONTHTOSTRING(LPSTR lpszBuf, int16_t nMonth);

/* Reads a date text by a picture; true when the result is a valid date. */
BOOL FAR PASCAL DATESTRINGTODMY(LPCSTR lpszPicture, LPCSTR lpszDate, int16_t FAR* pDay,
                                int16_t FAR* pMonth, int16_t FAR* pYear);
/* True when the month, day and year fields are all blank or absent. */
BOOL FAR PASCAL DATESTRINGISBLANK(LPCSTR lpszPicture, LPCSTR lpszDate);
DayNumber FAR PASCAL DATESTRINGTODATE(LPCSTR lpszPicture, LPCSTR lpszDate);

/* Writes a date by a picture into lpszBuf; with bPack set the blanks of
 * blank-filled fields are dropped.  Returns lpszBuf. */
LPSTR FAR PASCAL DMYTODATESTRING(LPSTR lpszBuf, LPCSTR lpszPicture, int16_t nDay, int16_t nMonth,
                                 int16_t nYear, BOOL bPack);
/* An invalid date gives the picture with its fields blank. */
LPSTR FAR PASCAL DATETODATESTRING(LPSTR lpszBuf, LPCSTR lpszPicture, DayNumber date, BOOL bPack);
DayNumber FAR PASCAL TODAY(void);
LPSTR FAR PASCAL TODAYSTRING(LPSTR lpszBuf, LPCSTR lpszPicture, BOOL bPack);

/* Reloads the separators, pictures and names from WIN.INI [intl] and
 * WSINTL.INI; the host calls it after the Windows settings change. */
void FAR PASCAL RESETINTERNATIONALINFO(void);

/* The unit's settings, as the load and RESETINTERNATIONALINFO leave them. */
typedef struct TDateIntlInfo {
    char szMonthNames[12][DATEPIC_MAXNAME + 1]; /* January first */
    char szDayNames[7][DATEPIC_MAXNAME + 1];    /* Sunday first */
    char cDateSep;
    char cTimeSep;
    char szAM[DATEPIC_MAXAMPM + 1];
    char szPM[DATEPIC_MAXAMPM + 1];
    BOOL bTimeLeadingZero;
    char szShortDate[DATEPIC_MAXSHORTDATE + 1];
    char szLongDate[DATEPIC_MAXLONGDATE + 1];
    char szLiteral[3][DATEPIC_MAXLITERAL + 1]; /* f, g, h */
    int16_t nDefaultMonth;
    int16_t nDefaultYear;
} TDateIntlInfo;

const TDateIntlInfo FAR* FAR PASCAL GetDateIntlInfo(void);

/* The unit's start-up, run when KJ_SYS loads: English names, today's month
 * and year as the defaults, then RESETINTERNATIONALINFO. */
void FAR PASCAL DateUnitStartup(void);

#ifdef __cplusplus
}
#endif
