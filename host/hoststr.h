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

/* The dialog framework, the common dialogs and the format-string store. */
#define IDS_HELPFILE 1002
#define IDS_PRINTDLGCAPTION 4452
#define IDS_PRINTDLGERROR 4453
#define IDS_PRINTDLGNODRIVER 4454
#define IDS_PRINTDLGNOPRINTERS 4455
#define IDS_PRINTDLGBADNAMES 4456
#define IDS_PRINTDLGNOTFOUND 4457
#define IDS_NOFORMATSECTION 4387
#define IDS_MESSAGENUMBER 4512
#define IDS_DEFAULTCAPTION 24601
#define IDS_NOCONTROLTEXT 24702
#define IDS_NOLISTRESOURCE 25501
#define IDS_MESSAGETOOLONG 25504
/* Format categories 0 to 3 (numbers, dates, times, texts): the count key's
 * suffix, then the user's and the standard sections. */
#define IDS_FMTCOUNT 5400
#define IDS_FMTUSERNUMBER 5401
#define IDS_FMTUSERDATE 5402
#define IDS_FMTUSERTIME 5403
#define IDS_FMTUSERTEXT 5404
#define IDS_FMTSTDNUMBER 5411
#define IDS_FMTSTDDATE 5412
#define IDS_FMTSTDTIME 5413
#define IDS_FMTSTDTEXT 5414
/* The common dialogs' templates and the controls the library uses. */
#define IDD_FILEDLG 1536
#define IDD_PRINTDLG 1538
#define IDD_FONTDLG 1543
#define IDD_CDHELP 1038
#define IDD_CDCHECK1 1041
#define IDD_CDCHECK2 1042

/* The DDE model's texts in place of a list or of an item's data. */
#define IDS_DDENOITEMS 3743
#define IDS_DDENOTOPICS 3744
#define IDS_DDENOMEMORY 3745
#define IDS_DDENODATA 3746

/* What a numeric field's value can be faulted for. */
#define IDS_NUMNOTANUMBER 4355
#define IDS_NUMABOVEMAX 4356
#define IDS_NUMBELOWMIN 4357
#define IDS_NUMNOSIGN 4358
#define IDS_NUMNODECIMALS 4359
#define IDS_NUMTOOMANYDECIMALS 4360
