// Presentation streams ("\2OlePres000"...) in the public layout: the format
// (-1, CF_METAFILEPICT), no target device, the aspect, -1, no advise flags,
// a reserved word, the extent in HIMETRIC and the counted picture.
#pragma once

#include <ole2.h>

#include <string>

namespace ole2::detail {
HRESULT WritePresentation(LPSTORAGE stg, const char* name, DWORD aspect, SIZEL extent,
                          const std::string& picture);
// False when the stream is missing or is not such a presentation.
bool ReadPresentation(LPSTORAGE stg, const char* name, std::string& picture, SIZEL* extent);
} // namespace ole2::detail
