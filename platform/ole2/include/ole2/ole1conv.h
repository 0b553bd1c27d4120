/* Converting objects stored by OLE 1 into OLE 2 storages. */
#pragma once

#include "olecreate.h"

typedef struct _OLESTREAM FAR* LPOLESTREAM;
typedef struct _OLESTREAMVTBL {
    DWORD(FAR PASCAL* Get)(LPOLESTREAM lpstream, void FAR* lpszBuf, DWORD cbbuf);
    DWORD(FAR PASCAL* Put)(LPOLESTREAM lpstream, const void FAR* lpszBuf, DWORD cbbuf);
} OLESTREAMVTBL;
typedef OLESTREAMVTBL FAR* LPOLESTREAMVTBL;
typedef struct _OLESTREAM {
    LPOLESTREAMVTBL lpstbl;
} OLESTREAM;

extern "C" {
/* Reads one OLE 1 object through the stream's Get and writes it into the
 * storage as an OLE 2 object of the class registered for its OLE 1 name. */
HRESULT OleConvertOLESTREAMToIStorage(LPOLESTREAM lpolestream, LPSTORAGE pstg,
                                      const DVTARGETDEVICE FAR* ptd);
}
