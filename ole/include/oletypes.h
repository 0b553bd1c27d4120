// The records and enumerations that cross the OLE container's interface.
#pragma once

#include <ole2.h>

class OleClientApp;
class OleClientDoc;
class OleClientObj;
class OleClientNotify;

// The value travels as a plain 16-bit number, so something outside the three can arrive;
// CreateFromData answers that with E_FAIL.
typedef int16_t OBJECTTYPE;
enum : int16_t { OT_LINKED = 1, OT_EMBEDDED = 2, OT_STATIC = 3 };

typedef int16_t OBJHAPPEN;
enum : int16_t { HAPPEN_CLOSED = 1, HAPPEN_VIEWCHANGED = 2 };

typedef int16_t ADORNACTION;
// ADORN_MEASUREKEPT fills the rectangle with widths to take off each side, not with coordinates;
// both GetBorder methods subtract it that way.
enum : int16_t { ADORN_SHOW = 1, ADORN_HIDE = 2, ADORN_MEASURE = 3, ADORN_MEASUREKEPT = 4 };

typedef int16_t SCROLLREQ;
enum : int16_t {
    SCROLL_DOWN = 2,
    SCROLL_UP = 3,
    SCROLL_RIGHT = 4,
    SCROLL_LEFT = 5,
    // Comes with cx and cy packed in one LONG.
    SCROLL_INPLACE = 6
};

struct OLEDOCINFO {
    OleClientApp FAR* pApp;
    LPCSTR pszName;
    HWND hwndDoc;
    BOOL fAcceptDrops;
    LONG lZoomX;
    LONG lZoomY;
    OleClientNotify FAR* pNotify;
};
typedef OLEDOCINFO FAR* LPOLEDOCINFO;

struct OLEOBJINFO {
    OleClientDoc FAR* pDoc;
    POINT FAR* pPosition;
};
typedef OLEOBJINFO FAR* LPOLEOBJINFO;

// The object's size in document units.
struct OBJSIZE {
    int16_t cx;
    int16_t cy;
};
