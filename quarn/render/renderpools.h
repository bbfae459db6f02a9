#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "quarn/core/memory/blockpool.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/render/renderjob.h"

namespace quarn::render {

// A block pool of one record kind of the render queues. Records are plain
// values that are never given back one by one: a queue's reset frees every
// chunk at once, and the next take starts a new chunk of CHUNK_SIZE blocks.
template <class T> class RenderPool
{
public:
    static_assert(std::is_trivially_destructible_v<T>, "a release frees the blocks without destroying them");
    static constexpr std::size_t CHUNK_SIZE = 100;

    RenderPool() : m_pool(CHUNK_SIZE) {}
    RenderPool(const RenderPool&) = delete;
    RenderPool& operator=(const RenderPool&) = delete;

    // A new T, value-initialised, valid until the next release.
    T* take() { return new (m_pool.take()) T(); }
    T* take(const T& value) { return new (m_pool.take()) T(value); }

    // Frees every chunk; the records handed out become invalid.
    void release() { m_pool.clear(); }

    std::size_t chunkCount() const { return m_pool.countChunks(); }
    std::size_t freeCount() const { return m_pool.countFree(); }

private:
    quarn::core::BlockPool<T> m_pool;
};

// The three pools the render queues draw their jobs, matrix copies and
// vectors from. The queues share one process-wide set, so a queue's reset
// releases the records of every queue: only one queue may hold jobs at a
// time, between its enqueue calls and its flush.
struct RenderPoolSet
{
    RenderPool<RenderJob> jobs;
    RenderPool<quarn::math::Matrix> matrices;
    RenderPool<quarn::math::Vector> vectors;

    // The set every queue uses; made by the start-up list with one chunk in
    // each pool. Main thread only.
    static RenderPoolSet& shared();

    void release()
    {
        jobs.release();
        matrices.release();
        vectors.release();
    }
};

} // namespace quarn::render
