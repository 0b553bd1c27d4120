// Removal moves the last entry into the gap, so the order is the order of
// addition except where a removal moved the last object forward.
#include "objlist.h"

#include "oledoc.h"

namespace {
constexpr UINT kGrow = 20;
constexpr UINT kFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
} // namespace

ObjectList::ObjectList(OleClientDoc FAR* pOwner) : m_pOwner(pOwner), m_count(0), m_capacity(kGrow) {
    m_hBlock = GlobalAlloc(kFlags, DWORD(m_capacity) * sizeof(void*));
    m_pEntries = m_hBlock ? static_cast<OleClientObj**>(GlobalLock(m_hBlock)) : nullptr;
    if (!m_pEntries) m_capacity = 0;
}

ObjectList::~ObjectList() {
    if (m_hBlock) {
        GlobalUnlock(m_hBlock);
        GlobalFree(m_hBlock);
    }
}

// The block holds far pointers, four bytes each on the original platform;
// here each entry is a native pointer, so the block is sized for those.
int ObjectList::IndexOf(OleClientObj FAR* pObj) const {
    for (UINT i = 0; i < m_count; ++i)
        if (m_pEntries[i] == pObj) return int(i);
    return -1;
}

void ObjectList::Add(OleClientObj FAR* pObj) {
    if (IndexOf(pObj) >= 0) Remove(pObj);
    if (m_count >= m_capacity) {
        UINT cap = UINT(m_capacity + kGrow);
        if (m_hBlock) GlobalUnlock(m_hBlock);
        HGLOBAL h = m_hBlock ? GlobalReAlloc(m_hBlock, DWORD(cap) * sizeof(void*), kFlags)
                             : GlobalAlloc(kFlags, DWORD(cap) * sizeof(void*));
        if (h) {
            m_hBlock = h;
            m_capacity = cap;
        }
        m_pEntries = m_hBlock ? static_cast<OleClientObj**>(GlobalLock(m_hBlock)) : nullptr;
        if (!h || !m_pEntries) return;
    }
    m_pEntries[m_count++] = pObj;
    if (m_pOwner) m_pOwner->m_changed = 1;
}

void ObjectList::Remove(OleClientObj FAR* pObj) {
    int i = IndexOf(pObj);
    if (i < 0) return;
    m_pEntries[i] = m_pEntries[m_count - 1];
    m_pEntries[m_count - 1] = nullptr;
    --m_count;
    if (m_pOwner) m_pOwner->m_changed = 1;
}

void ObjectList::Next(OleClientObj FAR* FAR* ppObj) {
    if (!*ppObj) {
        *ppObj = m_count ? m_pEntries[0] : nullptr;
        return;
    }
    int i = IndexOf(*ppObj);
    *ppObj = i >= 0 && UINT(i + 1) < m_count ? m_pEntries[i + 1] : nullptr;
}
