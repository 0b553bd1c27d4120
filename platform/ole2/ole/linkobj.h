// Link objects, made by the run time itself.
#pragma once

#include <ole2.h>

#include <string>

namespace ole2::detail {
// Whether the storage holds a link ("\1Ole" with the link flag).
bool IsLinkStorage(LPSTORAGE stg);
HRESULT LoadLink(LPSTORAGE stg, LPOLEOBJECT* out);
// A link to what mk names (of the class given, or found when bound), its
// source's picture copied unless renderopt is OLERENDER_NONE, saved in stg.
HRESULT CreateLink(LPMONIKER mk, REFCLSID clsid, REFIID riid, DWORD renderopt, LPOLECLIENTSITE site,
                   LPSTORAGE stg, void** ppv);
// A link converted from OLE 1: stored, not bound; with the picture its
// presentation had, when it had one.
HRESULT WriteConvertedLink(LPSTORAGE stg, LPMONIKER mk, REFCLSID clsid, DWORD updateOpt,
                           const std::string* picture, SIZEL extent);
} // namespace ole2::detail
