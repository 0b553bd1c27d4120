// The capabilities of the connected database.  Every capability needs an
// open connection, since it depends on the product the database names.
// The login time-out has its default; the others are not answered yet.
#include <cstring>

#include "odbcint.h"

namespace {

const UINT kFirstInfo = 2;
const UINT kLastInfo = 28;
const UINT kLoginTimeOut = 27;
const UINT kDefaultLoginTimeOut = 15;

} // namespace

SQLDRV_API GETDBINFO(HSQLDBC hdbc, UINT nInfo, LPSTR lpBuffer, UINT cbBuffer, UINT FAR* pcbInfo) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    d.bErrorFetched = FALSE;
    if (nInfo < kFirstInfo || nInfo > kLastInfo) return SIF_INVALID_INFO;
    if (!hdbc) return SIF_INVALID_HANDLE;
    char szProduct[50] = {};
    SQLSMALLINT cbProduct = 0;
    int16_t result = MapReturn(
        Odbc().GetInfo(DbcOf(hdbc), SQL_DBMS_NAME, szProduct, sizeof szProduct, &cbProduct));
    if (result != SIF_OK) return result;
    if (nInfo != kLoginTimeOut) return SIF_ERROR;
    if (!lpBuffer || cbBuffer < sizeof(UINT)) return SIF_INVALID_HANDLE;
    UINT value = kDefaultLoginTimeOut;
    std::memcpy(lpBuffer, &value, sizeof value);
    if (pcbInfo) *pcbInfo = sizeof value;
    return SIF_OK;
}
