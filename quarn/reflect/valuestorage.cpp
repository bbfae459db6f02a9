#include "quarn/reflect/valuestorage.h"

#include <cstdlib>
#include <new>

namespace quarn::reflect {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOL_BOXES = false; // let the sanitizer see every box
#else
constexpr bool POOL_BOXES = true;
#endif

constexpr std::size_t GRANULE = 16;
constexpr std::size_t CLASSES = 6; // blocks up to 96 bytes
constexpr int MAX_CACHED = 512;

struct FreeBlock
{
    FreeBlock* next;
};

// Trivially destructible, so it stays usable while the thread's other
// thread-locals and the statics are destroyed; the flusher below empties it.
struct BoxCache
{
    FreeBlock* heads[CLASSES];
    int counts[CLASSES];
    bool closed;
};

thread_local BoxCache t_cache;

struct BoxCacheFlusher
{
    ~BoxCacheFlusher()
    {
        t_cache.closed = true;
        for (std::size_t c = 0; c < CLASSES; ++c) {
            while (FreeBlock* block = t_cache.heads[c]) {
                t_cache.heads[c] = block->next;
                std::free(block);
            }
            t_cache.counts[c] = 0;
        }
    }
};

thread_local BoxCacheFlusher t_flusher;

std::size_t sizeClass(std::size_t size) { return (size + GRANULE - 1) / GRANULE - 1; }

} // namespace

void* BoxedValueStorage::operator new(std::size_t size)
{
    std::size_t c = sizeClass(size);
    if (POOL_BOXES && c < CLASSES) {
        if (FreeBlock* block = t_cache.heads[c]) {
            t_cache.heads[c] = block->next;
            --t_cache.counts[c];
            return block;
        }
        (void)&t_flusher; // make sure the cache is emptied when the thread ends
        size = (c + 1) * GRANULE;
    }
    void* block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void BoxedValueStorage::operator delete(void* block, std::size_t size)
{
    if (!block)
        return;
    std::size_t c = sizeClass(size);
    if (POOL_BOXES && c < CLASSES && !t_cache.closed && t_cache.counts[c] < MAX_CACHED) {
        FreeBlock* free = static_cast<FreeBlock*>(block);
        free->next = t_cache.heads[c];
        t_cache.heads[c] = free;
        ++t_cache.counts[c];
        return;
    }
    std::free(block);
}

} // namespace quarn::reflect
