// The data object an OLE object puts on the clipboard: a metafile picture,
// "Embed Source" and "Object Descriptor", with an enumerator of the three.
#pragma once

#include "oletypes.h"

class ObjSite;

class DDataObject final : public IDataObject {
public:
    explicit DDataObject(ObjSite FAR* pSite);
    ~DDataObject();
    DDataObject(const DDataObject&) = delete;
    DDataObject& operator=(const DDataObject&) = delete;
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT GetData(LPFORMATETC pformatetcIn, LPSTGMEDIUM pmedium) override;
    HRESULT GetDataHere(LPFORMATETC pformatetc, LPSTGMEDIUM pmedium) override;
    HRESULT QueryGetData(LPFORMATETC pformatetc) override;
    HRESULT GetCanonicalFormatEtc(LPFORMATETC pformatetc, LPFORMATETC pformatetcOut) override;
    HRESULT SetData(LPFORMATETC pformatetc, LPSTGMEDIUM pmedium, BOOL fRelease) override;
    HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC FAR* FAR* ppenumFormatEtc) override;
    HRESULT DAdvise(FORMATETC FAR* pFormatetc, DWORD advf, LPADVISESINK pAdvSink,
                    DWORD FAR* pdwConnection) override;
    HRESULT DUnadvise(DWORD dwConnection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA FAR* FAR* ppenumAdvise) override;

    // The entry the request matches, or -1.
    int Match(LPFORMATETC pformatetc);

    DWORD m_refs;
    LPDATAOBJECT m_pObjData;
    FORMATETC m_formats[3];
    ObjSite FAR* m_pSite;
};

class DEnumFORMATETC final : public IEnumFORMATETC {
public:
    explicit DEnumFORMATETC(DDataObject FAR* pData);
    ~DEnumFORMATETC();
    HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppv) override;
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT Next(DWORD celt, FORMATETC FAR* rgelt, DWORD FAR* pceltFetched) override;
    HRESULT Skip(DWORD celt) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumFORMATETC FAR* FAR* ppenum) override;

    DWORD m_refs;
    DWORD m_pos;
    DDataObject FAR* m_pData;
};

// The "Object Descriptor" block for the object, from what it says of itself.
HGLOBAL BuildObjectDescriptor(LPOLEOBJECT pObj, LPSTR lpszSource, DWORD dwAspect);
