/* Control identifiers of the common dialogs' templates. */
#pragma once

#define psh1 0x0400 /* the print dialog's Setup button */
#define psh2 0x0401
#define psh3 0x0402
#define psh4 0x0403
#define pshHelp 0x040e
#define chx1 0x0410 /* read only; strikeout */
#define chx2 0x0411
#define chx3 0x0412
#define rad1 0x0420 /* all pages */
#define rad2 0x0421 /* selection */
#define rad3 0x0422 /* page range */
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define lst1 0x0460 /* files */
#define lst2 0x0461 /* directories */
#define cmb1 0x0470 /* file types; font faces */
#define cmb2 0x0471 /* drives; font styles */
#define cmb3 0x0472 /* font sizes */
#define cmb4 0x0473
#define edt1 0x0480 /* file name; from page */
#define edt2 0x0481 /* to page */
#define edt3 0x0482 /* copies */

/* The library's own template of the open and save dialogs. */
#define FILEOPENORD 1536
