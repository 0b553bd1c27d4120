/* Identifiers of the sample host's string table, the texts the libraries
 * load from the application's instance. */
#pragma once

/* The host's private INI file and the temporary-file folder in it. */
#define IDS_INIFILENAME 3061
#define IDS_TEMPSECTION 3326
#define IDS_TEMPKEY 3327
#define IDS_TEMPDEFAULT 3328

/* Printing errors. */
#define IDS_PRINTCAPTION 3736
#define IDS_PRINTNODRIVER 3737
#define IDS_PRINTDEVMODE 3738
#define IDS_PRINTOUTOFDISK 3739
#define IDS_PRINTOUTOFMEMORY 3740
#define IDS_PRINTABORTED 3741
#define IDS_PRINTERROR 3742
#define IDS_PRINTPORTSEP 3801

/* File errors, by DOS error code, and lack of memory. */
#define IDS_DOSERROR 4301
#define IDS_DOSPATHNOTFOUND 4303
#define IDS_DOSTOOMANYFILES 4304
#define IDS_DOSACCESSDENIED 4305
#define IDS_DOSINVALIDDRIVE 4306
#define IDS_DOSNOTREADY 4307
#define IDS_DOSGENERALFAILURE 4308
#define IDS_NOMEMORY 4316

/* The box a long operation shows while it can be cancelled: a static text
 * (100) and a Cancel button. */
#define IDD_CANCELBOX 10955
#define IDC_CANCELTEXT 100

/* The format dialog's categories, a combo-box table: each group is a
 * header, its formats and "..END.."; a group position holding "..END.."
 * ends the table. */
#define IDS_FORMATTABLE 6200

/* Day and month names, Sunday and January first. */
#define IDS_DAYNAME 5700
#define IDS_DAYABBR 5707
#define IDS_MONTHNAME 5714
#define IDS_MONTHABBR 5726

/* The international settings: the WIN.INI section and its keys, and the
 * words of the format language in the host's language. */
#define IDS_INTL 5789
#define IDS_SDATE 5790
#define IDS_STIME 5791
#define IDS_SCURRENCY 5792
#define IDS_STHOUSAND 5793
#define IDS_SDECIMAL 5794
#define IDS_REDWORD 5795
#define IDS_DEFAULTWORD 5796
