#include "ddemodel.h"

#include <cstring>

#include "utiltext.h"

SMARTHEAP_CLASS_NEW_IMPL(TDDEItem)
SMARTHEAP_CLASS_NEW_IMPL(TDDEItemCollection)
SMARTHEAP_CLASS_NEW_IMPL(TDDETopic)
SMARTHEAP_CLASS_NEW_IMPL(TDDETopicCollection)

namespace {

constexpr int16_t kNoMemory = 4316;
constexpr UINT kNoItems = 3743;
constexpr UINT kNoTopics = 3744;
constexpr UINT kDataNoMemory = 3745;
constexpr UINT kNoData = 3746;

// The host's text in a block of 50 bytes; a longer text is cut at 49.
LPSTR HostText(UINT id) {
    LPSTR block = UtilNewText(50);
    if (!block) return nullptr;
    TApplication* app = GetApplicationObject();
    LoadString(app ? app->hInstance : 0, id, block, 50);
    return block;
}

// The names, tab-separated, of a collection's items.
template <class T> LPSTR NameList(const TNSCollection& c) {
    size_t size = 1;
    for (ccIndex i = 0; i < c.getCount(); ++i) {
        const T* item = static_cast<const T*>(c.at(i));
        if (i) ++size;
        if (item && item->name) size += std::strlen(item->name);
    }
    LPSTR list = UtilNewText(size);
    if (!list) return nullptr;
    LPSTR p = list;
    for (ccIndex i = 0; i < c.getCount(); ++i) {
        const T* item = static_cast<const T*>(c.at(i));
        if (i) *p++ = '\t';
        if (item && item->name) {
            size_t n = std::strlen(item->name);
            std::memcpy(p, item->name, n);
            p += n;
        }
    }
    *p = 0;
    return list;
}

template <class T> bool Named(const T* item, LPCSTR name) {
    return item && item->name && name && lstrcmpi(item->name, name) == 0;
}

} // namespace

// ---- TDDEItem ----

TDDEItem::TDDEItem(LPCSTR aName, int16_t aValue) : name(UtilCopyText(aName)), value(aValue) {}

TDDEItem::~TDDEItem() {
    UtilFreeText(name);
    UtilFreeText(data);
}

int16_t TDDEItem::SetData(LPCSTR text) {
    UtilFreeText(data);
    data = UtilCopyText(text ? text : "");
    return data ? 0 : kNoMemory;
}

LPSTR TDDEItem::GetData() const {
    if (!data) return HostText(kNoData);
    LPSTR copy = UtilCopyText(data);
    return copy ? copy : HostText(kDataNoMemory);
}

// ---- TDDEItemCollection ----

LPSTR TDDEItemCollection::GetItems() const {
    if (getCount() == 0) return HostText(kNoItems);
    return NameList<TDDEItem>(*this);
}

TDDEItem* TDDEItemCollection::FindItem(LPCSTR aName, int16_t FAR* notFound) const {
    TDDEItem* found = nullptr;
    // There is no early exit, so the later of two equal names wins; FindTopic stops at the earlier
    // one.
    for (ccIndex i = 0; i < getCount(); ++i) {
        TDDEItem* item = static_cast<TDDEItem*>(at(i));
        if (Named(item, aName)) found = item;
    }
    if (notFound) *notFound = found ? 0 : 1;
    return found;
}

// ---- TDDETopic ----

TDDETopic::TDDETopic(LPCSTR aName, int16_t aValue)
    : items(new TDDEItemCollection(10, 30)), name(UtilCopyText(aName)), value(aValue) {}

TDDETopic::~TDDETopic() {
    UtilFreeText(name);
    delete items;
}

int32_t TDDETopic::NumberOfItems() const { return items ? int32_t(items->getCount()) : 0; }

LPSTR TDDETopic::GetItemNames() const {
    if (!items) return HostText(kNoItems);
    return NameList<TDDEItem>(*items);
}

// ---- TDDETopicCollection ----

LPSTR TDDETopicCollection::GetTopics() const {
    if (getCount() == 0) return HostText(kNoTopics);
    return NameList<TDDETopic>(*this);
}

TDDETopic* TDDETopicCollection::FindTopic(LPCSTR aName, int16_t FAR* notFound) const {
    TDDETopic* found = nullptr;
    for (ccIndex i = 0; i < getCount() && !found; ++i) {
        TDDETopic* topic = static_cast<TDDETopic*>(at(i));
        if (Named(topic, aName)) found = topic;
    }
    if (notFound) *notFound = found ? 0 : 1;
    return found;
}
