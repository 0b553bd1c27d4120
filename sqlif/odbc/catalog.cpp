// The catalog lists of databases, tables and columns: not offered yet.
#include "odbcint.h"

SQLDRV_API GETDATABASELIST(HSQLDBC, TStringList FAR* FAR* ppDataBaseList) {
    if (ppDataBaseList) *ppDataBaseList = nullptr;
    return SIF_ERROR;
}

SQLDRV_API GETTABLELIST(HSQLDBC, TTableList FAR* FAR* ppTableList,
                        TStringList FAR* FAR* ppOwnerList, LPCSTR, LPCSTR) {
    if (ppTableList) *ppTableList = nullptr;
    if (ppOwnerList) *ppOwnerList = nullptr;
    return SIF_ERROR;
}

SQLDRV_API GETCOLUMNLIST(HSQLDBC, TColumnList FAR* FAR* ppColumnList, LPCSTR, LPCSTR, LPCSTR,
                         int16_t FAR*) {
    if (ppColumnList) *ppColumnList = nullptr;
    return SIF_ERROR;
}
