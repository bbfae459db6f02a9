#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace quarn::core {

// Fixed-size blocks for the many small records made every frame. Blocks come
// from and go back to a free list; memory is given back to the heap only by
// clear (and when the pool goes away). take() hands out raw storage for one
// T: the caller constructs and destroys the object in it.
template <class T> class BlockPool
{
public:
    explicit BlockPool(std::size_t chunkSize) : m_chunkSize(chunkSize ? chunkSize : 1)
    {
        addChunk(m_chunkSize);
    }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() { clear(); }

    // Pushes count new blocks onto the free list in array order, so the
    // array's last block ends up at the head.
    void addChunk(std::size_t count)
    {
        if (count == 0)
            return;
        std::unique_ptr<Block[]> array(new Block[count]);
        m_chunks = new Chunk{array.get(), m_chunks};
        Block* blocks = array.release();
        for (std::size_t i = 0; i < count; ++i) {
            blocks[i].next = m_free;
            m_free = &blocks[i];
        }
    }

    T* take()
    {
        if (!m_free)
            addChunk(m_chunkSize);
        Block* block = m_free;
        m_free = block->next;
        return reinterpret_cast<T*>(block->storage);
    }

    void giveBack(T* object)
    {
        if (!object)
            return;
        Block* block = reinterpret_cast<Block*>(object);
        block->next = m_free;
        m_free = block;
    }

    // Frees every chunk; blocks still handed out become invalid.
    void clear()
    {
        while (m_chunks) {
            Chunk* next = m_chunks->next;
            delete[] m_chunks->blocks;
            delete m_chunks;
            m_chunks = next;
        }
        m_free = nullptr;
    }

    std::size_t getChunkSize() const { return m_chunkSize; }

    // Blocks on the free list; walks the list.
    std::size_t countFree() const
    {
        std::size_t count = 0;
        for (const Block* block = m_free; block; block = block->next)
            ++count;
        return count;
    }
    std::size_t countChunks() const
    {
        std::size_t count = 0;
        for (const Chunk* chunk = m_chunks; chunk; chunk = chunk->next)
            ++count;
        return count;
    }

private:
    // The element's storage comes first, so a T* is also the block's address.
    struct Block
    {
        alignas(T) unsigned char storage[sizeof(T)];
        Block* next;
    };
    struct Chunk
    {
        Block* blocks;
        Chunk* next;
    };

    Block* m_free = nullptr;
    Chunk* m_chunks = nullptr;
    std::size_t m_chunkSize;
};

} // namespace quarn::core
