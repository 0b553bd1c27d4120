// One SmartHeap pool per library, and the class-level operator new and
// delete that put a class's objects into its defining library's pool.
//
// A library defines its pool once, in its entry file:
//
//     SMARTHEAP_LIBRARY_POOL("KJ_FMT")
//
// and opens it in its last static initialiser (LibraryPool().Open()) and
// closes it in its exit procedures (LibraryPool().Close()).  A class puts
//
//     SMARTHEAP_CLASS_NEW
//
// in the public part of its declaration, and the library that defines the
// class expands SMARTHEAP_CLASS_NEW_IMPL(TClass) once in a .cpp.  The
// operators are then out of line in the defining library, so the objects of
// the class live in that library's pool whichever library creates or
// deletes them.
//
// Until the pool is open, and when it cannot be opened, the blocks come from
// moveable, shareable global memory; such a block begins at offset 0 of its
// global block, which is how Delete tells the two kinds apart.
#pragma once

#include <smrtheap.h>

#include <cstddef>
#include <new>

class TLibraryPool {
public:
    constexpr explicit TLibraryPool(const char* owner) : owner(owner) {}
    // A library unloaded without its exit procedures (its load failed)
    // still gives its pool back.
    ~TLibraryPool() { Close(); }
    TLibraryPool(const TLibraryPool&) = delete;
    TLibraryPool& operator=(const TLibraryPool&) = delete;

    // Loads the memory manager by name and opens the pool; FALSE leaves the
    // library on global memory.
    BOOL Open(LPCSTR managerName = "smrtheap.dll");
    // Releases the pool with every block still in it.
    void Close();
    BOOL IsOpen() const { return pool != nullptr; }
    MEM_POOL Pool() const { return pool; }
    const char* Owner() const { return owner; }

    // Runs the new-handler loop; null when memory cannot be had (after the
    // low-memory notification).  Never throws.
    void* New(size_t size) noexcept;
    void Delete(void* p) noexcept { Free(p); }
    // Gives back a block of any library's pool or of global memory, as every
    // library's operator delete does: what one library allocates for
    // another, the other frees.
    static void Free(void* p) noexcept;

    // The owner of the open pool that holds the block, or null.
    static const char* OwnerOf(const void* p);
    // Called whenever an allocation fails for good, in any library; the
    // window class library gives up its memory reserve there.
    static void SetLowMemoryNotify(void (*notify)());
    static void (*GetLowMemoryNotify())();

private:
    void* TryNew(size_t size) noexcept;

    const char* owner;
    MEM_POOL pool = nullptr;
    HINSTANCE manager = 0;
    TLibraryPool* nextOpen = nullptr;
};

// The calling library's own pool (each library binds to its own definition).
__attribute__((visibility("hidden"))) TLibraryPool& LibraryPool();

#define SMARTHEAP_LIBRARY_POOL(name)                                                               \
    static constinit TLibraryPool smartheapLibraryPool(name);                                      \
    TLibraryPool& LibraryPool() { return smartheapLibraryPool; }

#define SMARTHEAP_CLASS_NEW                                                                        \
    static void* operator new(size_t size) noexcept;                                               \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;                        \
    static void* operator new(size_t, void* place) noexcept { return place; }                      \
    static void operator delete(void* p) noexcept;                                                 \
    static void* operator new[](size_t size) noexcept;                                             \
    static void operator delete[](void* p) noexcept;

#define SMARTHEAP_CLASS_NEW_IMPL(Class)                                                            \
    void* Class::operator new(size_t size) noexcept { return LibraryPool().New(size); }            \
    void* Class::operator new(size_t size, const std::nothrow_t&) noexcept {                       \
        return LibraryPool().New(size);                                                            \
    }                                                                                              \
    void Class::operator delete(void* p) noexcept { LibraryPool().Delete(p); }                     \
    void* Class::operator new[](size_t size) noexcept { return LibraryPool().New(size); }          \
    void Class::operator delete[](void* p) noexcept { LibraryPool().Delete(p); }
