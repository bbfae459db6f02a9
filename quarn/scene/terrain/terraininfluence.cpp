/*
 * Hands out influence records from one free list behind a mutex. acquire pops the head, first
 * adding a block when the list is empty, and release pushes a record back on the front, so the
 * last one returned is the next one reused. The blocks own the memory until the process ends, so a
 * record goes back through release and is not deleted.
 */
#include "quarn/scene/terrain/terraininfluence.h"

#include <memory>
#include <mutex>
#include <vector>

namespace quarn::objects {

namespace {

struct Pool
{
    std::mutex mutex;
    TerrainInfluence* free = nullptr;
    std::vector<std::unique_ptr<TerrainInfluence[]>> blocks;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

// Threads a new block of records onto the free list; the caller holds the lock.
void grow(Pool& p)
{
    p.blocks.push_back(std::make_unique<TerrainInfluence[]>(TerrainInfluence::BLOCK_SIZE));
    TerrainInfluence* block = p.blocks.back().get();
    for (int i = 0; i < TerrainInfluence::BLOCK_SIZE; ++i) {
        block[i].nextFree = p.free;
        p.free = &block[i];
    }
}

} // namespace

void TerrainInfluence::reservePool()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.mutex);
    if (p.blocks.empty())
        grow(p);
}

int TerrainInfluence::pooled()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.mutex);
    int count = 0;
    for (const TerrainInfluence* record = p.free; record; record = record->nextFree)
        ++count;
    return count;
}

TerrainInfluence* TerrainInfluence::acquire(const TerrainBrush* brush, float weight)
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.mutex);
    if (!p.free)
        grow(p);
    TerrainInfluence* record = p.free;
    p.free = record->nextFree;
    // A record in use has no nextFree link; next is left to the caller's cell list.
    record->nextFree = nullptr;
    record->brush = brush;
    record->weight = weight;
    record->next = nullptr;
    return record;
}

void TerrainInfluence::release(TerrainInfluence* record)
{
    if (!record)
        return;
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.mutex);
    record->brush = nullptr;
    record->next = nullptr;
    record->nextFree = p.free;
    p.free = record;
}

void TerrainInfluence::releaseList(TerrainInfluence* head)
{
    while (head) {
        // Read before the release, which clears next. The lock is taken per record inside release,
        // so it must not be held here: std::mutex is not recursive.
        TerrainInfluence* next = head->next;
        release(head);
        head = next;
    }
}

} // namespace quarn::objects
