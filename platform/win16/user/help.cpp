// WinHelp: requests are recorded for the test interface; no help window
// opens.
#include <windows.h>

#include "../kernel/state.h"
#include "userstate.h"

namespace {

void ResetHelp() { win16::detail::HelpRecords().clear(); }

const win16::detail::ResetHook resetHelp(ResetHelp);

} // namespace

namespace win16::detail {

std::vector<win16test::HelpCall>& HelpRecords() {
    static auto* r = new std::vector<win16test::HelpCall>;
    return *r;
}

} // namespace win16::detail

extern "C" BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD_PTR dwData) {
    win16test::HelpCall r{hwnd, lpszHelpFile ? lpszHelpFile : "", fuCommand, dwData, {}};
    // These commands pass a text, not a number.
    if ((fuCommand == HELP_KEY || fuCommand == HELP_PARTIALKEY || fuCommand == HELP_COMMAND) &&
        dwData)
        r.key = reinterpret_cast<LPCSTR>(dwData);
    win16::detail::HelpRecords().push_back(std::move(r));
    return TRUE;
}
