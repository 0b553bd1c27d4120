// The library's string table.
#pragma once

#define IDS_OBJECT 10245
#define IDS_MSGRAPH3 10248
#define IDS_MSGRAPH5 10249
#define IDS_HIDDENCLASS 10250
#define IDS_LINKED 10251
#define IDS_STORAGENAME 10387
#define IDS_VERSIONINFO 10388

// In-place activation's menus and caption, and the item delimiter.
#define IDS_FILEMENU 10497
#define IDS_VIEWMENU 10498
#define IDS_WINDOWMENU 10499
#define IDS_INPLACECAPTION 10500
#define IDS_ITEMDELIMITER 10501
#define IDS_CFNAMES 10501 /* + format: "CF_TEXT" (10502) to "CF_WAVE" (10513) */

// The OLE dialogs' captions and the picture entry of every paste list.
#define IDS_CONVERTCAPTION 20480
#define IDS_INSERTCAPTION 20608
#define IDS_PICTURENAME 20736
#define IDS_PICTURERESULT 20737
#define IDS_PASTECAPTION 20738
