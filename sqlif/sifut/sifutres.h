// Strings of the SQL utilities' own string table.
#pragma once

#define IDS_TRACEFILENAME 400 // key of the trace file's path
#define IDS_TRACELEVEL 401    // key of the trace level (the code spells it out)
#define IDS_TRACESECTION 450  // section of the trace settings
#define IDS_TRACEINIFILE 451  // file of the trace settings, in the Windows directory
