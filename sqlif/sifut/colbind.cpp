// The column-binding table.
#include <colbind.h>

#include "sifutmem.h"

// Holds two growing lists of pointers for one statement, filled as columns are bound and read back
// by position. Add and Get share the first list, where position alone identifies the column.
// AddReceptorField and GetReceptorField share the second, whose records carry their own column
// number. Each method tests its list for null, because the constructor reports a failed creation
// only through status.
SMARTHEAP_CLASS_NEW_IMPL(TColBind)

TColBind::TColBind(LPVOID hstmt, int16_t FAR& status)
    : hstmt(hstmt), pLengths(new TNSCollection(5, 5)), pReceptors(new TNSCollection(5, 5)) {
    status = pLengths && pReceptors ? 0 : 1;
}

TColBind::~TColBind() {
    if (pLengths) {
        pLengths->removeAll();
        delete pLengths;
    }
    if (pReceptors) {
        // The records were allocated by AddReceptorField, so they are released one by one while
        // the list still holds their pointers.
        for (ccIndex i = 0; i < pReceptors->getCount(); ++i)
            SifutFree(pReceptors->at(i));
        pReceptors->removeAll();
        delete pReceptors;
    }
}

int16_t TColBind::Add(UINT, LONG FAR* plLength) {
    if (!pLengths || pLengths->insert(plLength) < 0) return 1;
    return 0;
}

int16_t TColBind::Get(UINT nCol, LONG FAR* FAR* pplLength) {
    if (pplLength) *pplLength = nullptr;
    // Zero is refused before nCol - 1 could wrap around; column 3 reads index 2.
    if (!pLengths || nCol == 0 || nCol > static_cast<UINT>(pLengths->getCount()))
        return -9; // the fetch reports a column it cannot find as beyond the columns
    if (pplLength) *pplLength = static_cast<LONG*>(pLengths->at(static_cast<ccIndex>(nCol - 1)));
    return 0;
}

int16_t TColBind::AddReceptorField(UINT nCol, LPSTR lpField, LPSTR lpBindBuffer) {
    if (!pReceptors) return 1;
    auto* field = static_cast<TReceptorField*>(SifutAlloc(sizeof(TReceptorField)));
    if (!field) return 1;
    field->nCol = nCol;
    field->lpField = lpField;
    field->lpBindBuffer = lpBindBuffer;
    // A record that was not inserted has no other owner, so it is freed here.
    if (pReceptors->insert(field) < 0) {
        SifutFree(field);
        return 1;
    }
    return 0;
}

int16_t TColBind::GetReceptorField(UINT nIndex, UINT FAR* pnCol, LPSTR FAR* plpField,
                                   LPSTR FAR* plpBindBuffer) {
    if (!pReceptors || nIndex >= static_cast<UINT>(pReceptors->getCount())) return 1;
    auto* field = static_cast<TReceptorField*>(pReceptors->at(static_cast<ccIndex>(nIndex)));
    if (!field) return 1;
    if (pnCol) *pnCol = field->nCol;
    if (plpField) *plpField = field->lpField;
    if (plpBindBuffer) *plpBindBuffer = field->lpBindBuffer;
    return 0;
}
