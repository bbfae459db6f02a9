#pragma once

#include <cstddef>

namespace quarn::core::memory {

// Memory interface for subsystems that keep many small records of their own.
class Allocator
{
public:
    virtual ~Allocator() = default;

    virtual void* allocate(std::size_t size, std::size_t alignment) = 0;
    virtual void free(void* block) = 0;
    virtual std::size_t getAllocatedSize(void* block) = 0;
};

} // namespace quarn::core::memory
