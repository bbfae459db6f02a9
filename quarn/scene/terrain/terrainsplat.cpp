/*
 * Recycles splat records through one free list shared by the process and guarded by a mutex.
 * Acquiring pops a record, growing the list by a block when it is empty, and gives the record a
 * new texture; releasing strips the record and pushes it back. The count follows each push and
 * pop.
 */
#include "quarn/scene/terrain/terrainsplat.h"

#include <memory>
#include <mutex>
#include <vector>

#include "quarn/graphics/pixelformat.h"

namespace quarn::objects {

namespace {

struct Pool
{
    std::mutex mutex;
    TerrainSplat* free = nullptr;
    int count = 0;
    std::vector<std::unique_ptr<TerrainSplat[]>> blocks;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

// Fills the free list with a block of records; the caller holds the lock.
void grow(Pool& p)
{
    // Blocks are kept as long as the pool itself, so record addresses stay valid while the vector
    // grows.
    p.blocks.push_back(std::make_unique<TerrainSplat[]>(TerrainSplat::POOL_BLOCK));
    TerrainSplat* block = p.blocks.back().get();
    for (int i = 0; i < TerrainSplat::POOL_BLOCK; ++i) {
        block[i].nextFree = p.free;
        p.free = &block[i];
    }
    p.count += TerrainSplat::POOL_BLOCK;
}

} // namespace

void TerrainSplat::reservePool()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.mutex);
    if (p.blocks.empty())
        grow(p);
}

TerrainSplat* TerrainSplat::acquire(const TerrainBrush* brush)
{
    TerrainSplat* splat;
    {
        // The lock covers the list only; the texture is made after it is released.
        Pool& p = pool();
        std::lock_guard<std::mutex> guard(p.mutex);
        if (!p.free)
            grow(p);
        splat = p.free;
        p.free = splat->nextFree;
        --p.count;
    }
    splat->nextFree = nullptr;
    splat->brush = brush;
    splat->dirty = true;
    splat->alpha = new quarn::graphics::Texture;
    splat->alpha->create(ALPHA_SIZE, ALPHA_SIZE, quarn::graphics::PixelFormat::RGBA8888, 0);
    return splat;
}

void TerrainSplat::release(TerrainSplat* splat)
{
    if (!splat)
        return;
    // References are dropped before the record is listed, since another thread may take it at
    // once.
    splat->brush = nullptr;
    splat->alpha = nullptr;
    splat->shader = nullptr;
    splat->dirty = false;
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.mutex);
    splat->nextFree = p.free;
    p.free = splat;
    ++p.count;
}

int TerrainSplat::pooled()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.mutex);
    return p.count;
}

} // namespace quarn::objects
