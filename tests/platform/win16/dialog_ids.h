// Identifiers shared by the test dialogs' resource script and their tests.
#pragma once

#define IDC_NAME 101
#define IDC_COUNT 102
#define IDC_RED 103
#define IDC_GREEN 104
#define IDC_BLUE 105
#define IDC_BOLD 106
#define IDC_LIST 107
#define IDC_HELPBTN 108
#define IDC_COMBO 109
#define IDC_LABEL 110
