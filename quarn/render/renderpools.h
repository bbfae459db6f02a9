#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "quarn/core/memory/blockpool.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/render/renderjob.h"

namespace quarn::render {

// A block pool that remembers what it handed out, so that a flush can give
// every block back at once while the chunks stay for the next frame. Each
// queue owns its pools: releasing one queue's blocks never touches another's.
template <class T> class RenderPool
{
public:
    static constexpr std::size_t CHUNK_SIZE = 100;

    RenderPool() : m_pool(CHUNK_SIZE) { m_taken.reserve(CHUNK_SIZE); }
    RenderPool(const RenderPool&) = delete;
    RenderPool& operator=(const RenderPool&) = delete;
    ~RenderPool() { release(); }

    // A new T, value-initialised, valid until the next release.
    T* take()
    {
        T* object = new (m_pool.take()) T();
        m_taken.push_back(object);
        return object;
    }
    T* take(const T& value)
    {
        T* object = new (m_pool.take()) T(value);
        m_taken.push_back(object);
        return object;
    }

    // Gives every block back to the free list; the chunks are kept.
    void release()
    {
        for (T* object : m_taken) {
            object->~T();
            m_pool.giveBack(object);
        }
        m_taken.clear();
    }

    std::size_t takenCount() const { return m_taken.size(); }
    std::size_t chunkCount() const { return m_pool.countChunks(); }

private:
    quarn::core::BlockPool<T> m_pool;
    std::vector<T*> m_taken;
};

// The three pools a queue draws its records from.
struct RenderPoolSet
{
    RenderPool<RenderJob> jobs;
    RenderPool<quarn::math::Matrix> matrices;
    RenderPool<quarn::math::Vector> vectors;

    void release()
    {
        jobs.release();
        matrices.release();
        vectors.release();
    }
};

} // namespace quarn::render
