/* Identifiers of the window class library's test resources. */
#pragma once

#define IDD_FIELDS 100
#define IDD_OKONLY 101
#define IDC_LABEL 201
#define IDC_NAME 202
#define IDC_LIST 203
#define IDC_COMBO 204
#define IDC_DRAWN 205
