#pragma once

#include "quarn/core/refptr.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"

namespace quarn::objects {

struct TerrainBrush;

// One brush painted over one patch: an alpha texture of 64 x 64 texels
// spanning the patch, rebuilt from the terrain's influences while dirty, and
// the shader that lays the brush over the patch through it. Records come
// from a process-wide pool, so painting allocates no record.
struct TerrainSplat
{
    static constexpr int ALPHA_SIZE = 64;
    static constexpr int POOL_BLOCK = 1000;

    const TerrainBrush* brush = nullptr;
    quarn::graphics::TextureRefPtr alpha;
    bool dirty = false;
    quarn::graphics::ShaderRefPtr shader;
    TerrainSplat* nextFree = nullptr;

    // Fills the pool with its first block of records when it has none; the
    // start-up list calls it.
    static void reservePool();
    // A record for the brush with a fresh alpha texture, dirty.
    static TerrainSplat* acquire(const TerrainBrush* brush);
    // Drops the record's texture and shader and pools it.
    static void release(TerrainSplat* splat);
    // Records currently in the pool, for tests.
    static int pooled();
};

} // namespace quarn::objects
