// Releasing what a data transfer handed over.
#include <ole2.h>

// Frees or releases what the medium carries according to tymed, then releases pUnkForRelease. With
// such an owner, memory handles and file names are left to it, while streams and storages are
// released here as well.
extern "C" void ReleaseStgMedium(LPSTGMEDIUM pmedium) {
    if (!pmedium) return;
    IUnknown* owner = pmedium->pUnkForRelease;
    switch (pmedium->tymed) {
    case TYMED_HGLOBAL:
    case TYMED_MFPICT:
    case TYMED_GDI:
        if (!owner && pmedium->hGlobal) GlobalFree(pmedium->hGlobal);
        break;
    case TYMED_ISTREAM:
        if (pmedium->pstm) pmedium->pstm->Release();
        break;
    case TYMED_ISTORAGE:
        if (pmedium->pstg) pmedium->pstg->Release();
        break;
    case TYMED_FILE:
        if (!owner && pmedium->lpszFileName) {
            IMalloc* m = nullptr;
            if (SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) {
                m->Free(pmedium->lpszFileName);
                m->Release();
            }
        }
        break;
    default:
        break;
    }
    if (owner) owner->Release();
    // Clearing the fields turns a second call on the same structure into a no-op.
    pmedium->tymed = TYMED_NULL;
    pmedium->hGlobal = 0;
    pmedium->pUnkForRelease = nullptr;
}
