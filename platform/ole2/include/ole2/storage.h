/* Structured storage: byte arrays, streams, storages and compound files. */
#pragma once

#include "compobj.h"

/* Stores a tree of named storages and streams inside one file or byte array. ILockBytes is the
   bottom layer that moves raw bytes, a compound file built on it gives the root IStorage, and from
   there callers open nested storages and streams. The access mode is chosen on opening, and
   transacted changes last only once committed at each level up to the root. This union lets
   offsets be handled as two DWORDs or as one 64-bit value: HighPart 1 with LowPart 0 is
   4294967296. */
typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    uint64_t QuadPart;
} ULARGE_INTEGER;
/* The signed form, for seek distances that may go backwards: -1 is LowPart 0xFFFFFFFF with
   HighPart -1. Setting LowPart alone would leave the sign undefined. */
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    int64_t QuadPart;
} LARGE_INTEGER;

typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME;

/* A mode is one access value, one sharing value and further flags: READWRITE | SHARE_EXCLUSIVE |
   CREATE = 0x1012. DIRECT, READ and FAILIFTHERE are 0 and cannot be tested with &. The sharing
   values overlap too, since DENY_READ (0x30) contains the bits of DENY_WRITE and EXCLUSIVE, so
   compare the whole field. */
#define STGM_DIRECT 0x00000000L
#define STGM_TRANSACTED 0x00010000L
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_DENY_NONE 0x00000040L
#define STGM_SHARE_DENY_READ 0x00000030L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_PRIORITY 0x00040000L
#define STGM_DELETEONRELEASE 0x04000000L
#define STGM_CREATE 0x00001000L
#define STGM_CONVERT 0x00020000L
#define STGM_FAILIFTHERE 0x00000000L

#define STGC_DEFAULT 0
#define STGC_OVERWRITE 1
#define STGC_ONLYIFCURRENT 2
#define STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE 4

#define STGTY_STORAGE 1
#define STGTY_STREAM 2
#define STGTY_LOCKBYTES 3
#define STGTY_PROPERTY 4

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1

#undef LOCK_WRITE /* the C library has one of its own */
#define LOCK_WRITE 1
#define LOCK_EXCLUSIVE 2
#define LOCK_ONLYONCE 4

/* A list of element names that ends with a null pointer; it carries no count. */
typedef char FAR* FAR* SNB;

/* Filled in by the Stat methods and by IEnumSTATSTG. STATFLAG_NONAME leaves out the name, which
   saves the allocation and leaves nothing to free. */
typedef struct tagSTATSTG {
    char FAR* pwcsName; /* task-allocated; free with the task allocator */
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

/* Each transfer names its own offset, so there is no current position to share or restore between
   callers. */
interface ILockBytes : IUnknown {
    virtual HRESULT ReadAt(ULARGE_INTEGER ulOffset, void FAR* pv, DWORD cb, DWORD FAR* pcbRead) = 0;
    virtual HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void FAR* pv, DWORD cb,
                            DWORD FAR* pcbWritten) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER cb) = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT Stat(STATSTG FAR* pstatstg, DWORD grfStatFlag) = 0;
};
typedef ILockBytes FAR* LPLOCKBYTES;

/* Read and Write start at the seek pointer and advance it. Clone gives a second stream on the same
   bytes with its own seek pointer, so one reader does not move the other. Read can succeed with
   fewer bytes than asked for at the end, so check *pcbRead. */
interface IStream : IUnknown {
    virtual HRESULT Read(void FAR* pv, DWORD cb, DWORD FAR* pcbRead) = 0;
    virtual HRESULT Write(const void FAR* pv, DWORD cb, DWORD FAR* pcbWritten) = 0;
    virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                         ULARGE_INTEGER FAR* plibNewPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER libNewSize) = 0;
    virtual HRESULT CopyTo(IStream FAR* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER FAR* pcbRead,
                           ULARGE_INTEGER FAR* pcbWritten) = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT Stat(STATSTG FAR* pstatstg, DWORD grfStatFlag) = 0;
    virtual HRESULT Clone(IStream FAR* FAR* ppstm) = 0;
};
typedef IStream FAR* LPSTREAM;

/* The caller owns the name in each entry that Next returns and frees it with the task allocator. */
interface IEnumSTATSTG : IUnknown {
    virtual HRESULT Next(DWORD celt, STATSTG FAR* rgelt, DWORD FAR* pceltFetched) = 0;
    virtual HRESULT Skip(DWORD celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATSTG FAR* FAR* ppenum) = 0;
};
typedef IEnumSTATSTG FAR* LPENUMSTATSTG;

/* Opened elements are references to be released by the caller. In transacted mode Commit passes
   changes to the parent only, so a nested storage's work is lost if the parent is not committed as
   well. Revert drops the changes since the last commit. */
interface IStorage : IUnknown {
    virtual HRESULT CreateStream(const char FAR* pwcsName, DWORD grfMode, DWORD reserved1,
                                 DWORD reserved2, IStream FAR* FAR* ppstm) = 0;
    virtual HRESULT OpenStream(const char FAR* pwcsName, void FAR* reserved1, DWORD grfMode,
                               DWORD reserved2, IStream FAR* FAR* ppstm) = 0;
    virtual HRESULT CreateStorage(const char FAR* pwcsName, DWORD grfMode, DWORD reserved1,
                                  DWORD reserved2, IStorage FAR* FAR* ppstg) = 0;
    virtual HRESULT OpenStorage(const char FAR* pwcsName, IStorage FAR* pstgPriority, DWORD grfMode,
                                SNB snbExclude, DWORD reserved, IStorage FAR* FAR* ppstg) = 0;
    virtual HRESULT CopyTo(DWORD ciidExclude, const IID FAR* rgiidExclude, SNB snbExclude,
                           IStorage FAR* pstgDest) = 0;
    virtual HRESULT MoveElementTo(const char FAR* lpszName, IStorage FAR* pstgDest,
                                  const char FAR* lpszNewName, DWORD grfFlags) = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void FAR* reserved2, DWORD reserved3,
                                 IEnumSTATSTG FAR* FAR* ppenum) = 0;
    virtual HRESULT DestroyElement(const char FAR* pwcsName) = 0;
    virtual HRESULT RenameElement(const char FAR* pwcsOldName, const char FAR* pwcsNewName) = 0;
    virtual HRESULT SetElementTimes(const char FAR* lpszName, const FILETIME FAR* pctime,
                                    const FILETIME FAR* patime, const FILETIME FAR* pmtime) = 0;
    virtual HRESULT SetClass(REFCLSID clsid) = 0;
    virtual HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) = 0;
    virtual HRESULT Stat(STATSTG FAR* pstatstg, DWORD grfStatFlag) = 0;
};
typedef IStorage FAR* LPSTORAGE;

#define STGMOVE_MOVE 0
#define STGMOVE_COPY 1

extern "C" {
/* A true fDeleteOnRelease ties the memory to the last Release. A handle fetched with
   GetHGlobalFromILockBytes is then valid only while the byte array lives, and the caller must not
   free it. */
HRESULT CreateLockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPLOCKBYTES FAR* pplkbyt);
HRESULT GetHGlobalFromILockBytes(LPLOCKBYTES plkbyt, HGLOBAL FAR* phglobal);
HRESULT StgCreateDocfile(const char FAR* pwcsName, DWORD grfMode, DWORD reserved,
                         IStorage FAR* FAR* ppstgOpen);
HRESULT StgCreateDocfileOnILockBytes(ILockBytes FAR* plkbyt, DWORD grfMode, DWORD reserved,
                                     IStorage FAR* FAR* ppstgOpen);
HRESULT StgOpenStorage(const char FAR* pwcsName, IStorage FAR* pstgPriority, DWORD grfMode,
                       SNB snbExclude, DWORD reserved, IStorage FAR* FAR* ppstgOpen);
HRESULT StgOpenStorageOnILockBytes(ILockBytes FAR* plkbyt, IStorage FAR* pstgPriority,
                                   DWORD grfMode, SNB snbExclude, DWORD reserved,
                                   IStorage FAR* FAR* ppstgOpen);
/* Answers S_FALSE for a file that is not a compound file. That passes SUCCEEDED(), so compare with
   S_OK; the same holds for StgIsStorageILockBytes. */
HRESULT StgIsStorageFile(const char FAR* pwcsName);
HRESULT StgIsStorageILockBytes(ILockBytes FAR* plkbyt);
/* The class identifier written by WriteClassStg tells a later loader, such as OleLoad, which class
   to create for the storage. */
HRESULT ReadClassStg(LPSTORAGE pStg, CLSID FAR* pclsid);
HRESULT WriteClassStg(LPSTORAGE pStg, REFCLSID rclsid);
}
