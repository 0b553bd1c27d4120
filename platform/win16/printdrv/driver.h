/* Control identifiers of the printer drivers' setup dialog. */
#pragma once

#define IDD_DRVSETUP "SETUP"
#define IDC_PORTRAIT 101
#define IDC_LANDSCAPE 102
