// Identifiers shared by the test program's resource script and its tests.
#pragma once

#define IDS_ONE 1
#define IDS_LONG 2
#define IDS_ARCHIVE 3 /* in the archive's script */
#define IDS_ESCAPES 4
#define IDS_SEVENTEEN (IDS_ONE + 16)
#define IDS_LAST 65535

#define IDR_BLOB 0x0200
#define IDR_HELP 7
#define IDR_LIST 5500
#define IDR_DATA 12

// The compiler reads only the directives of a header, so C++ may follow.
inline constexpr const char* kLongText = "A string of forty characters, give or take";
