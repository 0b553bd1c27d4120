// The common dialogs on the host's own templates: centred over the MDI
// client, with Help, two optional check boxes in the file dialogs, a
// patterned font dialog, and a print dialog on the host's printer whose
// Setup button runs the host's printer choice and reopens the dialog.
#pragma once

#include <commdlg.h>
#include <windows.h>

// The host's templates and the controls the hooks use.
#define IDD_FILEDLG 1536
#define IDD_PRINTDLG 1538
#define IDD_FONTDLG 1543
#define IDC_CDHELP 1038
#define IDC_CDCHECK1 1041
#define IDC_CDCHECK2 1042

extern "C" {
// Each answers what the common-dialog function answers.  A help context
// of 0 opens the help file's index.  The check-box integers are written
// back whether the user confirmed or cancelled.
BOOL FAR PASCAL CommDlg_GetOpenFileName(OPENFILENAME FAR* ofn, uint32_t helpContext,
                                        int16_t FAR* check1, int16_t FAR* check2);
BOOL FAR PASCAL CommDlg_GetSaveFileName(OPENFILENAME FAR* ofn, uint32_t helpContext);
BOOL FAR PASCAL CommDlg_ChooseFont(CHOOSEFONT FAR* cf, uint32_t helpContext);
// The caller's device handles are freed; it receives neither back, but
// does receive the device context it asked for.
BOOL FAR PASCAL CommDlg_PrintDlg(PRINTDLG FAR* pd, uint32_t helpContext);
}
