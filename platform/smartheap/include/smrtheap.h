/* The SmartHeap memory manager: memory pools shared by the libraries.
 *
 * Every block knows its pool, so MemFreePtr and MemSizePtr take the block
 * alone.  MemPoolFree releases the pool with every block still in it. */
#pragma once

#include <windows.h>

typedef struct _SHI_Pool FAR* MEM_POOL;
typedef int16_t MEM_BOOL;
typedef uint32_t MEM_SIZE;

#define MEM_POOL_SHARED 0x0001u
#define MEM_POOL_DEFAULT 0x8000u

#define MEM_FIXED 0x0000u
#define MEM_ZEROINIT 0x0001u

#ifdef __cplusplus
extern "C" {
#endif

MEM_POOL WINAPI MemPoolInit(unsigned flags);
MEM_BOOL WINAPI MemPoolFree(MEM_POOL pool);
/* Number of blocks and bytes in use in the pool. */
MEM_SIZE WINAPI MemPoolCount(MEM_POOL pool);
MEM_SIZE WINAPI MemPoolSize(MEM_POOL pool);

/* Null when the pool is null, the size does not fit or memory ran out. */
void FAR* WINAPI MemAllocPtr(MEM_POOL pool, MEM_SIZE size, unsigned flags);
MEM_BOOL WINAPI MemFreePtr(void FAR* mem);
/* The size asked for when the block was made. */
MEM_SIZE WINAPI MemSizePtr(void FAR* mem);
/* True when mem is a block in use in the pool; any pointer may be asked. */
MEM_BOOL WINAPI MemCheckPtr(MEM_POOL pool, const void FAR* mem);

#ifdef __cplusplus
}
#endif
