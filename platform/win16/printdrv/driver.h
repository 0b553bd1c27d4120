/* Control identifiers of the printer drivers' setup dialogs. */
#pragma once

#define IDD_DRVSETUP "SETUP"
#define IDC_PORTRAIT 101
#define IDC_LANDSCAPE 102
#define IDC_LETTER 103
#define IDC_A4 104
#define IDC_DPI300 105
#define IDC_DPI150 106
#define IDC_HIGH 107
#define IDC_DRAFT 108
#define IDC_FORM11 109
#define IDC_FORM12 110
