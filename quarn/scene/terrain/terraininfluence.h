#pragma once

#include "quarn/graphics/texture.h"

namespace quarn::objects {

// A brush painted on the terrain; influences refer to it by identity. The
// patches lay its texture, tinted by its colour, where it has weight; a
// brush without a texture paints its colour alone.
struct TerrainBrush
{
    quarn::graphics::TextureRefPtr texture;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// One brush's weight in one heixel cell, a link of the cell's list. Records
// come from a process-wide pool that grows in blocks and is never shrunk, so
// painting allocates nothing once the pool is warm.
struct TerrainInfluence
{
    const TerrainBrush* brush = nullptr;
    float weight = 0.0f;
    TerrainInfluence* next = nullptr;
    TerrainInfluence* nextFree = nullptr;

    // Gives the pool its first block when it has none; the start-up list
    // calls it.
    static void reservePool();
    static TerrainInfluence* acquire(const TerrainBrush* brush, float weight);
    static void release(TerrainInfluence* record);
    // Returns every record of a list to the pool.
    static void releaseList(TerrainInfluence* head);
    // Records on the free list, for tests.
    static int pooled();
    static constexpr int BLOCK_SIZE = 100;
};

} // namespace quarn::objects
