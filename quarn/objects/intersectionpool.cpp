/*
 * Hands out hit records from one shared BlockPool and takes them back for reuse.
 */
#include "quarn/objects/intersectionpool.h"

#include "quarn/core/memory/blockpool.h"

namespace quarn::objects {

namespace {

quarn::core::BlockPool<quarn::scene::Intersection>& pool()
{
    // A function-local static is built on first use, so take works even when reserve was not
    // called before.
    static quarn::core::BlockPool<quarn::scene::Intersection> instance(IntersectionPool::BLOCK_SIZE);
    return instance;
}

} // namespace

void IntersectionPool::reserve()
{
    pool();
}

quarn::scene::Intersection* IntersectionPool::take()
{
    return new (pool().take()) quarn::scene::Intersection();
}

void IntersectionPool::giveBack(quarn::scene::Intersection* record)
{
    pool().giveBack(record);
}

int IntersectionPool::countFree()
{
    return static_cast<int>(pool().countFree());
}

} // namespace quarn::objects
