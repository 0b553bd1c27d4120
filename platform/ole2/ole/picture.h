// Showing a kept picture: its metafile bytes played into a rectangle.
#pragma once

#include <ole2.h>

#include <string>

namespace ole2::detail {
// Plays the metafile bytes (or a picture block's, after its header) with the destination bounds
// (logical units of hdc) as the viewport and the extent as the window, unless the picture sets its
// own; the context is left as it was.  False when the bytes are no metafile.
bool DrawPicture(HDC hdc, const std::string& picture, SIZEL extent, LPCRECTL bounds);
} // namespace ole2::detail
