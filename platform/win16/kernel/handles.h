// Tables of 16-bit handle values.
//
// Every kind of handle (global memory, modules, windows, GDI objects, ...)
// keeps its objects in a table of its own, but all tables draw their values
// from one shared 16-bit space, so a live value of one kind is never a live
// value of another.  Values are never 0 and start above 0x20: the values
// 1..31 stand in for brushes (COLOR_x + 1) and must not be taken for objects.
//
// Within a table, values are handed out round-robin from the table's first
// value in its own step, so a freed value is not handed out again at once
// and a stale handle fails instead of reaching a newer object.  Clear()
// rewinds, so each test sees the same values.
//
// A table that exit handlers may still reach should be created once and
// never destroyed (a function-local static pointer).
#pragma once

#include <windows.h>

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace win16::detail {

// The lowest value any table may hand out.
constexpr WORD kFirstHandleValue = 0x21;

// One kind's share of the 16-bit value space.
class HandleKind {
public:
    // Values first, first + step, ... up to 0xFFFF; first is raised to
    // kFirstHandleValue when lower, a step of 0 counts as 1.
    explicit HandleKind(WORD first = kFirstHandleValue, WORD step = 1);
    ~HandleKind();
    HandleKind(const HandleKind&) = delete;
    HandleKind& operator=(const HandleKind&) = delete;

    // A free value of this kind, now taken; 0 when every value is taken.
    WORD Take();
    // Gives a value back; false when it is not a live value of this kind.
    bool Release(WORD value);
    bool Owns(WORD value) const;
    // Gives every value back and starts again from the first one.
    void ReleaseAll();

private:
    WORD id_;
    WORD first_;
    WORD step_;
    WORD next_;
    std::size_t count_ = 0;
};

template <class T> class HandleTable {
public:
    explicit HandleTable(WORD first = kFirstHandleValue, WORD step = 1) : kind_(first, step) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // The new handle of item; 0 when the table is full.
    WORD Add(T item) {
        WORD h = kind_.Take();
        if (h != 0) items_.emplace(h, std::move(item));
        return h;
    }
    // The item of a live handle of this table, else null.  The address stays
    // valid until the handle is removed.
    T* Find(WORD h) {
        auto it = items_.find(h);
        return it == items_.end() ? nullptr : &it->second;
    }
    const T* Find(WORD h) const {
        auto it = items_.find(h);
        return it == items_.end() ? nullptr : &it->second;
    }
    // False when h is not a live handle of this table.
    bool Remove(WORD h) {
        auto it = items_.find(h);
        if (it == items_.end()) return false;
        [[maybe_unused]] T gone = std::move(it->second); // destroyed once the table is consistent
        items_.erase(it);
        kind_.Release(h);
        return true;
    }
    // Removes everything and rewinds the values.
    void Clear() {
        std::unordered_map<WORD, T> gone;
        gone.swap(items_);
        kind_.ReleaseAll();
    }
    std::size_t Size() const { return items_.size(); }
    // f(WORD handle, T& item) for every live handle; f must not add or remove.
    template <class F> void ForEach(F&& f) {
        for (auto& [h, item] : items_)
            f(h, item);
    }

private:
    HandleKind kind_;
    std::unordered_map<WORD, T> items_;
};

} // namespace win16::detail

namespace win16::detail {

// A table whose entries made before the first win16test::Reset (by the
// start-up of the libraries a program links, which keep them for their
// whole life) outlive every Reset; entries made later go with the next one.
// The two kinds come from ranges of their own, so each test sees the same
// values.
template <class T> class LastingTable {
public:
    LastingTable(WORD lastingFirst, WORD freshFirst, WORD step)
        : lasting_(lastingFirst, step), fresh_(freshFirst, step) {}

    WORD Add(T item) { return (started_ ? fresh_ : lasting_).Add(std::move(item)); }
    // An entry that every test shares, whenever it is made.
    WORD AddLasting(T item) { return lasting_.Add(std::move(item)); }
    T* Find(WORD h) {
        if (T* p = fresh_.Find(h)) return p;
        return lasting_.Find(h);
    }
    const T* Find(WORD h) const {
        if (const T* p = fresh_.Find(h)) return p;
        return lasting_.Find(h);
    }
    bool Remove(WORD h) { return fresh_.Remove(h) || lasting_.Remove(h); }
    // f(WORD handle, T& item) for each entry that the next Reset removes.
    template <class F> void ForEachFresh(F&& f) { fresh_.ForEach(f); }
    // A test starts: what the last one made goes.
    void Reset() {
        started_ = true;
        fresh_.Clear();
    }
    std::size_t FreshSize() const { return fresh_.Size(); }

private:
    bool started_ = false;
    HandleTable<T> lasting_;
    HandleTable<T> fresh_;
};

} // namespace win16::detail
