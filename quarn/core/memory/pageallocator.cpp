#include "quarn/core/memory/pageallocator.h"

#include <cstdlib>

#include "quarn/core/exception.h"

namespace quarn::core::memory {

PageAllocator& PageAllocator::instance()
{
    // Never destroyed: records allocated from it may be freed by other
    // objects' destructors at program exit.
    static PageAllocator* allocator = new PageAllocator;
    return *allocator;
}

void* PageAllocator::allocate(std::size_t size, std::size_t alignment)
{
    if (alignment == 0)
        alignment = 16;
    if ((alignment & (alignment - 1)) != 0)
        QUARN_THROW(quarn::core::Exception, "Not enough memory!");
    // The heap aligns to multiples of a pointer's size only; a block aligned
    // that way is aligned for every smaller power of two as well.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* block = nullptr;
    if (posix_memalign(&block, alignment, size == 0 ? 1 : size) != 0 || !block)
        QUARN_THROW(quarn::core::Exception, "Not enough memory!");
    return block;
}

void PageAllocator::free(void* block)
{
    std::free(block);
}

std::size_t PageAllocator::getAllocatedSize(void* block)
{
    if (!block)
        return 0;
    QUARN_THROW(quarn::core::Exception, "getAllocatedSize() not supported by PageAllocator!");
}

} // namespace quarn::core::memory
