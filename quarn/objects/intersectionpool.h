#pragma once

#include "quarn/scene/intersection.h"

namespace quarn::objects {

// The one process-wide store of hit records that every visual's intersect
// fills. It grows by blocks of 100 records when it runs empty and keeps its
// blocks until the program ends, so a ray query allocates nothing once the
// pool is warm. Main thread only: the pool is not guarded.
class IntersectionPool
{
public:
    static constexpr int BLOCK_SIZE = 100;

    // Makes the pool with its first block; the start-up list calls it.
    static void reserve();
    // A record reset to distance 0, the points (0, 0, 0, 1), back-facing,
    // no node, no shader and zero texture coordinate and indices.
    static quarn::scene::Intersection* take();
    static void giveBack(quarn::scene::Intersection* record);
    // Records on the free list, for tests.
    static int countFree();
};

} // namespace quarn::objects
