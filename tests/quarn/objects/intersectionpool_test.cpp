/*
 * Checks the pool that lends intersection records to ray queries, first by taking and returning
 * records by hand, then through a box that is hit by rays. The free list is shared static state
 * that carries over between tests, so they compare counts and give back what they take instead of
 * assuming a starting number. A visual keeps the records of its hits until its next query or its
 * destruction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/math/ray.h"
#include "quarn/objects/box.h"
#include "quarn/objects/intersectionpool.h"
#include "quarn/objects/node.h"

namespace {

using quarn::math::Ray;
using quarn::math::Vector;
using quarn::objects::IntersectionPool;
using quarn::scene::Intersection;

TEST(IntersectionPoolTest, HandsOutResetRecordsAndGrowsByABlockWhenEmpty)
{
    Intersection* used = IntersectionPool::take();
    used->distance = 3.0f;
    used->frontFacing = true;
    used->u = 0.5f;
    used->indices[2] = 7;
    IntersectionPool::giveBack(used);
    Intersection* again = IntersectionPool::take();
    EXPECT_EQ(again, used) << "the record just given back is handed out first";
    EXPECT_EQ(again->distance, 0.0f);
    EXPECT_FALSE(again->frontFacing);
    EXPECT_EQ(again->u, 0.0f);
    EXPECT_EQ(again->indices[2], 0u);
    EXPECT_EQ(again->position.w, 1.0f);
    EXPECT_EQ(again->normal.w, 1.0f);
    EXPECT_EQ(again->node, nullptr);

    // Starts with the record already held, so the last loop returns it too. Once nothing is free,
    // one more take adds a whole block and uses one record of it, which leaves BLOCK_SIZE - 1.
    std::vector<Intersection*> drained{again};
    while (IntersectionPool::countFree() > 0)
        drained.push_back(IntersectionPool::take());
    drained.push_back(IntersectionPool::take());
    EXPECT_EQ(IntersectionPool::countFree(), IntersectionPool::BLOCK_SIZE - 1);
    for (Intersection* record : drained)
        IntersectionPool::giveBack(record);
}

TEST(IntersectionPoolTest, AVisualsHitsComeFromThePoolAndGoBackOnTheNextQueryAndOnDestruction)
{
    const int before = IntersectionPool::countFree();
    {
        quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(2.0f);
        quarn::core::RefPtr<quarn::objects::Node> node = new quarn::objects::Node(box.get());
        node->setTranslation(Vector(0, 0, -10, 1));
        const Ray ray(Vector(0, 0, 0, 1), Vector(0, 0, -1, 0));
        ASSERT_EQ(box->intersect(ray, node.get()).size(), 1u);
        const int during = IntersectionPool::countFree();
        // If the pool was empty before, the hit added a block and BLOCK_SIZE - 1 records are now
        // free, so the count may have risen. The bound covers both cases.
        EXPECT_LT(during, before + IntersectionPool::BLOCK_SIZE) << "the hit took a pool record";
        for (int i = 0; i < 3 * IntersectionPool::BLOCK_SIZE; ++i)
            box->intersect(ray, node.get());
        EXPECT_EQ(IntersectionPool::countFree(), during) << "each query gives the last one's records back";
        const int afterQueries = IntersectionPool::countFree();
        // Starting at x = 50 the ray misses the box, so the last hit's record comes back and no
        // new one is taken.
        box->intersect(Ray(Vector(50, 0, 0, 1), Vector(0, 0, -1, 0)), node.get());
        EXPECT_EQ(IntersectionPool::countFree(), afterQueries + 1);
        box->intersect(ray, node.get());
    }
    EXPECT_GE(IntersectionPool::countFree(), before) << "destroying the visual returned its record";
}

} // namespace
