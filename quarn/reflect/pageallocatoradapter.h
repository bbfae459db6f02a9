/*
 * Lets standard containers draw their storage from the shared page allocator. It holds no state
 * and all instances compare equal, so a block obtained through one copy may be freed through
 * another.
 */
#pragma once

#include <cstddef>

#include "quarn/core/memory/pageallocator.h"

namespace quarn::reflect {

// Standard allocator over the shared page allocator, for the reflection
// system's own lists.
template <class T>
struct PageAllocatorAdapter
{
    using value_type = T;

    PageAllocatorAdapter() = default;
    template <class U>
    PageAllocatorAdapter(const PageAllocatorAdapter<U>&)
    {
    }

    T* allocate(std::size_t count)
    {
        // Alignment is raised to at least 16: a T aligned to 8 asks for 16, one aligned to 32
        // keeps 32.
        return static_cast<T*>(
            quarn::core::memory::PageAllocator::instance().allocate(count * sizeof(T), alignof(T) < 16 ? 16 : alignof(T)));
    }
    void deallocate(T* block, std::size_t) { quarn::core::memory::PageAllocator::instance().free(block); }

    template <class U>
    bool operator==(const PageAllocatorAdapter<U>&) const
    {
        return true;
    }
};

} // namespace quarn::reflect
