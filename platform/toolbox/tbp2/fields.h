// Shared by the kit's date and time topics.
#pragma once

#include <toolbox.h>

namespace toolbox {

TBDATEFORMAT& DateFormatOf(HWND hwnd);
TBTIMEFORMAT& TimeFormatOf(HWND hwnd);
// Texts of at most 81 characters.
void FormatDate(const TBDATE& date, const TBDATEFORMAT& format, char* text);
bool ParseDate(const char* text, const TBDATEFORMAT& format, TBDATE* date);

} // namespace toolbox
