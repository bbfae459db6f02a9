/*
 * Tests RayTester without a physics engine. ScriptedSpace stores the origin, direction and length
 * of each ray it is asked to cast and answers with a scripted list of bodies, so the tests can
 * look at both the rays sent out and the hits kept. The random seed is fixed before each test and
 * cleared after it, because the ray origins are random.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quarn/math/ray.h"
#include "quarn/modules/ai/raytester.h"
#include "quarn/physics/nullspace.h"
#include "quarn/startup/randomseeds.h"

namespace quarn::modules::ai::test {
namespace {

using quarn::math::Vector;
using quarn::physics::Body;
using quarn::physics::RayIntersector;

// Records every ray and answers with the bodies it was given.
class ScriptedSpace : public quarn::physics::NullSpace
{
public:
    void rayTest(RayIntersector& intersector, float length) override
    {
        rays.push_back({intersector.origin(), intersector.direction(), length});
        // Only the body is filled in; a body listed twice in the answer gives two intersections
        // for one ray.
        for (Body* body : answer) {
            RayIntersector::Intersection hit;
            hit.body = body;
            intersector.intersections().push_back(hit);
        }
    }
    struct Cast { Vector origin; Vector direction; float length; };
    std::vector<Cast> rays;
    std::vector<Body*> answer;
};

class RayTesterTest : public ::testing::Test
{
protected:
    void SetUp() override { quarn::startup::RandomSeeds::setFixedSeed(1234); }
    void TearDown() override { quarn::startup::RandomSeeds::clearFixedSeed(); }

    quarn::core::RefPtr<ScriptedSpace> space = new ScriptedSpace;
    // These addresses are identities to compare and no Body lives there, so nothing on the tested
    // path may dereference them.
    Body* a = reinterpret_cast<Body*>(0x1000);
    Body* b = reinterpret_cast<Body*>(0x2000);
};

TEST_F(RayTesterTest, FiresEveryThirdUpdateAtRate20)
{
    RayTesterRefPtr tester = new RayTester(Vector(0.0f, 0.0f, 0.0f), space.get());
    std::vector<int> fired;
    for (int i = 1; i <= 9; ++i) {
        const std::size_t before = space->rays.size();
        // Rate 20 means one ray per 0.05 s. Three steps of 0.02 reach 0.06 and fire; the surplus
        // 0.01 is not carried over, so the next shots come at updates 6 and 9 and not at 5 and 8.
        tester->update(0.02 * i, 0.02);
        if (space->rays.size() > before)
            fired.push_back(i);
    }
    EXPECT_EQ(fired, (std::vector<int>{3, 6, 9}));

    // A rate of 0 turns casting off: a hundred updates of one second leave the count at 3.
    tester->rate = 0;
    for (int i = 0; i < 100; ++i)
        tester->update(0.0, 1.0);
    EXPECT_EQ(space->rays.size(), 3u);
}

TEST_F(RayTesterTest, RaysRunAlongTheDirectionFromTheUnitSquare)
{
    RayTesterRefPtr tester = new RayTester(Vector(5.0f, 1.0f, 0.0f), space.get());
    for (int i = 0; i < 50; ++i)
        tester->castRay();
    ASSERT_EQ(space->rays.size(), 50u);
    for (const auto& ray : space->rays) {
        EXPECT_NEAR(ray.origin.x, 5.0f, 1e-5f);
        // Origins are spread over a square of side 1 centred on the start and perpendicular to the
        // ray, so y lies within 1 ± 0.5 and z within ± 0.5 while x stays at 5.
        EXPECT_LE(std::fabs(ray.origin.y - 1.0f), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(ray.origin.z), 0.5f + 1e-5f);
        EXPECT_NEAR(ray.direction.x, 1.0f, 1e-5f) << "the space scales the direction by the length";
        EXPECT_NEAR(ray.direction.y, 0.0f, 1e-5f);
        EXPECT_NEAR(ray.direction.z, 0.0f, 1e-5f);
        EXPECT_EQ(ray.length, 2.0f);
    }
}

TEST_F(RayTesterTest, TheFixedSeedRepeatsTheRays)
{
    RayTesterRefPtr tester = new RayTester(Vector(0.0f, 0.0f, 0.0f), space.get());
    tester->castRay();
    // Setting the same seed again restarts the random sequence, so the second ray starts where the
    // first did.
    quarn::startup::RandomSeeds::setFixedSeed(1234);
    tester->castRay();
    EXPECT_EQ(space->rays[0].origin.y, space->rays[1].origin.y);
    EXPECT_EQ(space->rays[0].origin.z, space->rays[1].origin.z);
}

TEST_F(RayTesterTest, RecordsEachBodyOnceAndSkipsIgnored)
{
    RayTesterRefPtr tester = new RayTester(Vector(0.0f, 0.0f, 0.0f), space.get());
    // Added objects are ones to ignore; the second call returns false because b is already among
    // them.
    EXPECT_TRUE(tester->addObject(b));
    EXPECT_FALSE(tester->addObject(b));
    space->answer = {a, b, a};
    // Five rays with three answers each make 15 intersections, which come down to a single hit on
    // a.
    for (int i = 0; i < 5; ++i)
        tester->castRay();
    ASSERT_EQ(tester->hits.size(), 1u);
    EXPECT_EQ(tester->hits[0].body, a);
    // Emptying the hits is enough for a to be recorded again, while b stays ignored.
    tester->hits.clear();
    tester->castRay();
    EXPECT_EQ(tester->hits.size(), 1u);
}

TEST_F(RayTesterTest, ZeroAxisOrDirectionCastsNothing)
{
    RayTesterRefPtr tester = new RayTester(Vector(0.0f, 0.0f, 0.0f), space.get());
    tester->axis = Vector(0.0f, 0.0f, 0.0f);
    tester->castRay();
    // The axis is made valid again first, so that the zero direction alone stops this cast.
    tester->axis = Vector::AXIS_Y;
    tester->direction = Vector(0.0f, 0.0f, 0.0f);
    tester->castRay();
    EXPECT_TRUE(space->rays.empty());

    // With no space to cast into, castRay returns quietly and records nothing.
    RayTesterRefPtr detached = new RayTester(Vector(0.0f, 0.0f, 0.0f), nullptr);
    detached->castRay();
    EXPECT_TRUE(detached->hits.empty());
}

} // namespace
} // namespace quarn::modules::ai::test
