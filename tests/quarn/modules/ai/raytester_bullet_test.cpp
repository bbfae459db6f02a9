/*
 * Casts RayTester rays at real Bullet walls to check how far they reach and in which unit a hit's
 * distance is given. The fixture fixes the random seed, places static walls and casts from the
 * origin along +x.
 */
#include <gtest/gtest.h>

#include "quarn/modules/ai/raytester.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/startup/randomseeds.h"

namespace quarn::modules::ai::test {
namespace {

using quarn::bullet::BulletBody;
using quarn::bullet::BulletSpace;
using quarn::math::Vector;

class RayTesterReachTest : public ::testing::Test
{
protected:
    void SetUp() override { quarn::startup::RandomSeeds::setFixedSeed(99); }
    void TearDown() override { quarn::startup::RandomSeeds::clearFixedSeed(); }

    // A wide static wall across +x whose near face is at the given distance.
    quarn::core::RefPtr<BulletBody> addWall(float face)
    {
        quarn::core::RefPtr<BulletBody> wall = static_cast<BulletBody*>(space->createBody());
        wall->createBoxShape(Vector(0.1f, 5.0f, 5.0f, 0.0f));
        wall->setDynamic(false);
        // The position is set after build, since a body without a Bullet object ignores it. The
        // box is 0.1 deep on either side of its centre, so a face at 3 needs the centre at 3.1.
        wall->build();
        wall->setPosition(Vector(face + 0.1f, 0.0f, 0.0f));
        space->addBody(wall.get());
        return wall;
    }

    // Hits of twenty rays of the default length (2) from the origin along +x.
    std::size_t hitsOfTwentyRays()
    {
        RayTesterRefPtr tester = new RayTester(Vector(0.0f, 0.0f, 0.0f), space.get());
        for (int i = 0; i < 20; ++i)
            tester->castRay();
        // A body is listed once however many rays strike it, so this counts bodies and not rays.
        return tester->hits.size();
    }

    quarn::core::RefPtr<BulletSpace> space = new BulletSpace;
};

TEST_F(RayTesterReachTest, RaysEndAtTheirLength)
{
    auto far = addWall(3.0f);
    EXPECT_EQ(hitsOfTwentyRays(), 0u) << "a wall at 3 is beyond a 2-unit ray";

    auto near = addWall(1.5f);
    RayTesterRefPtr tester = new RayTester(Vector(0.0f, 0.0f, 0.0f), space.get());
    tester->castRay();
    ASSERT_EQ(tester->hits.size(), 1u);
    EXPECT_EQ(tester->hits[0].body, near.get());
    EXPECT_NEAR(tester->hits[0].distance, 1.5f, 0.05f) << "hit distances are in world units";
}

} // namespace
} // namespace quarn::modules::ai::test
