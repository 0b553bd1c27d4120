// The library's string table.
#pragma once

#define IDS_OBJECT 10245
#define IDS_MSGRAPH3 10248
#define IDS_MSGRAPH5 10249
#define IDS_HIDDENCLASS 10250
#define IDS_LINKED 10251
#define IDS_STORAGENAME 10387
#define IDS_VERSIONINFO 10388
