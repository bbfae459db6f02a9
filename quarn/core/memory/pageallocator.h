#pragma once

#include "quarn/core/memory/allocator.h"

namespace quarn::core::memory {

// Aligned heap allocation; one instance is shared process-wide.
class PageAllocator : public Allocator
{
public:
    static PageAllocator& instance();

    // An alignment of 0 means 16 bytes. Throws "Not enough memory!" on failure.
    void* allocate(std::size_t size, std::size_t alignment) override;
    // Null is ignored.
    void free(void* block) override;
    // 0 for null; the heap cannot tell the size of any other block, so that throws.
    std::size_t getAllocatedSize(void* block) override;
};

} // namespace quarn::core::memory
