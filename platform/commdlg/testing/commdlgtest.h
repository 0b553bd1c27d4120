/* The common dialogs' test interface.  The dialogs themselves come up on
 * the caller's templates and are answered through win16test's dialog
 * scripting; here a test makes the next one fail and reads what ran. */
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace commdlgtest {

enum class Kind { Open, Save, Font, Print };

/* One call of a common-dialog function, as the caller's record stood when
 * the dialog came up.  For the print dialog: the printer it ran on. */
struct CommonDialogCall {
    Kind kind;
    DWORD flags;
    HINSTANCE instance;
    std::string templateName; /* "#1536" for a number; "" without a template */
    bool hooked;
    std::string device, driver, port;
    BOOL result;
    DWORD error; /* CommDlgExtendedError after the call */
};
/* The calls since Reset, oldest first. */
const std::vector<CommonDialogCall>& Calls();

/* The next common-dialog call shows nothing, answers FALSE and leaves that
 * code for CommDlgExtendedError. */
void FailNext(DWORD error);

/* The items of a list box of a dialog, in order: the file dialogs' files
 * (lst1) and directories (lst2). */
std::vector<std::string> ListItems(HWND dlg, int id);
/* Chooses a file of the open or save dialog's file list by name, as the
 * user would (a click on it, then on OK); false when it is not listed. */
bool PickFile(HWND dlg, const std::string& name);

} // namespace commdlgtest
