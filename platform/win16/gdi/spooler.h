// The spooler: each print job goes out page by page where its printer's
// port says, as one PDF file and, when WIN.INI [spooler] asks for them, one
// PNG file per page; it keeps no page in memory once the page has ended.
#pragma once

#include <string>

#include "gdistate.h"

namespace win16::detail {

// Where a page lies on the paper, in device pixels.
struct PageGeometry {
    int dpiX, dpiY;
    int paperWidth, paperHeight;
    int offsetX, offsetY;
};

// Opens a job for the context's printer, going to output (a port or file
// name that STARTDOC's DOCINFO gave) or else to the context's port; answers
// the job's number (0 or more) or the SP_x code of the failure.
int SpoolStartDoc(const std::string& title, const Dc& dc, const char* output);
// Writes out the page that ended and lets it go; 1, or SP_x when it could
// not be written (the job is then given up with that code).
int SpoolPage(int job, SurfacePtr page, const PageGeometry& geometry);
// Ends the job: its files are complete.  Aborted: given up, by the
// application or by GDI with error.  Answers 1, or the code the job ended
// with (SP_OUTOFDISK when its last pages could not be written).
int SpoolEndDoc(int job, bool aborted, int error);
// Whether the job is still open for pages.
bool SpoolOpen(int job);

} // namespace win16::detail
