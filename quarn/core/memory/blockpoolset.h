#pragma once

#include <cstddef>
#include <tuple>

#include "quarn/core/memory/blockpool.h"

namespace quarn::core {

// A set of block pools, one per record kind, made together with one chunk
// each. The render queues keep one process-wide set for their draw items,
// matrix records and smaller records; the record types are theirs.
template <class... Records> class BlockPoolSet
{
public:
    // Throws std::bad_alloc when a chunk cannot be allocated.
    explicit BlockPoolSet(std::size_t chunkSize) : m_pools(((void)sizeof(Records*), chunkSize)...) {}

    template <class Record> BlockPool<Record>& pool() { return std::get<BlockPool<Record>>(m_pools); }

    void clear() { (std::get<BlockPool<Records>>(m_pools).clear(), ...); }

private:
    std::tuple<BlockPool<Records>...> m_pools;
};

} // namespace quarn::core
