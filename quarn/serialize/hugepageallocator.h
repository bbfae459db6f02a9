#pragma once

#include <cstddef>
#include <new>

#include <sys/mman.h>

namespace quarn::serialize {

// From this size on, a load's working memory is asked for in huge pages:
// faulting megabytes of fresh memory in page by page took a tenth or more
// of a large file's load.
constexpr std::size_t HUGE_PAGES_FROM = std::size_t(4) << 20;

// Maps `bytes` (at least HUGE_PAGES_FROM) of fresh memory, asking for huge
// pages; null when the system has none left.
inline void* mapHugePages(std::size_t bytes)
{
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    madvise(mapped, bytes, MADV_HUGEPAGE);
    return mapped;
}

// An allocator for the large lists a load builds and drops: small ones come
// from the heap, large ones are mapped in huge pages.
template <class T>
class HugePageAllocator
{
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < HUGE_PAGES_FROM)
            return static_cast<T*>(::operator new(bytes));
        void* mapped = mapHugePages(bytes);
        if (!mapped)
            throw std::bad_alloc();
        return static_cast<T*>(mapped);
    }

    void deallocate(T* items, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < HUGE_PAGES_FROM)
            ::operator delete(items);
        else
            munmap(items, bytes);
    }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace quarn::serialize
