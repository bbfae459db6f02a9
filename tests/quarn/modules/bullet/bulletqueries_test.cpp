/*
 * Checks the ray, overlap, contact and sweep queries of a Bullet space against two boxes whose
 * faces lie at known places on the x axis. A query takes a callback or ray intersector, asks its
 * accept method about bodies where the mode allows it, and leaves its hits in the object's own
 * list. Whether that list is cleared first depends on the query: the overlap tests start afresh,
 * while the pair contact test and the sweeps append.
 */
#include "quarn/math/ray.h"
#include "quarn/physics/rayintersector.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"

namespace quarn::bullet::test {
namespace {

using quarn::math::Quaternion;
using quarn::physics::Body;
using quarn::physics::RayIntersector;
using quarn::physics::Space;

// A ray intersector that refuses one chosen body, to show in which modes accept is asked. The body
// pointer is not owned and must outlive the query.
struct SkipBody : RayIntersector
{
    SkipBody(const quarn::math::Ray& ray, Body* skipped) : RayIntersector(ray), skipped(skipped) {}
    bool accept(Body* body) override { return body != skipped; }
    Body* skipped;
};

// The same filter for overlap tests and sweeps. With skipped left null it accepts every real body.
struct SkipCallback : Space::CollisionCallback
{
    Body* skipped = nullptr;
    bool accept(Body* body) override { return body != skipped; }
};

// Two boxes on the x axis at 5 and 10, a ray from the origin along +x.
class BulletQueryTest : public BulletFixture
{
protected:
    void SetUp() override
    {
        // With a half size of 0.5 the boxes cover x = 4.5 to 5.5 and 9.5 to 10.5. The expected
        // distances below come from these faces.
        near = addBox(Vector(5.0f, 0.0f, 0.0f), 0.5f, false);
        far = addBox(Vector(10.0f, 0.0f, 0.0f), 0.5f, false);
    }

    RefPtr<BulletBody> near;
    RefPtr<BulletBody> far;
    quarn::math::Ray ray{Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f, 0.0f)};
};

TEST_F(BulletQueryTest, RayModesAndTheFilter)
{
    SkipBody nearest(ray, near.get());
    nearest.setMode(RayIntersector::MODE_NEAREST);
    space->rayTest(nearest, 100.0f);
    ASSERT_EQ(nearest.intersections().size(), 1u);
    // The ray meets the near box at 5 - 0.5 = 4.5, and the normal points back towards the origin.
    // The filter refuses this very body, yet it is reported.
    EXPECT_EQ(nearest.intersections()[0].body, near.get()) << "mode 0 ignores accept";
    EXPECT_NEAR(nearest.intersections()[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(nearest.intersections()[0].point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(nearest.intersections()[0].normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(nearest.intersections()[0].point.w, 1.0f);

    // No mode is set here, so this runs in the default mode, where the filter does count.
    SkipBody all(ray, near.get());
    space->rayTest(all, 100.0f);
    ASSERT_EQ(all.intersections().size(), 1u);
    EXPECT_EQ(all.intersections()[0].body, far.get()) << "mode 1 skips the refused body";

    RayIntersector every(ray);
    space->rayTest(every, 100.0f);
    EXPECT_EQ(every.intersections().size(), 2u);

    RayIntersector other(ray);
    other.setMode(2);
    // The placeholder entry shows that the list is neither cleared nor added to.
    other.intersections().push_back(RayIntersector::Intersection{});
    space->rayTest(other, 100.0f);
    EXPECT_EQ(other.intersections().size(), 1u) << "an unknown mode leaves the list";

    // A length of 3 ends before the first face at 4.5.
    RayIntersector shortRay(ray);
    space->rayTest(shortRay, 3.0f);
    EXPECT_TRUE(shortRay.intersections().empty());
}

TEST_F(BulletQueryTest, OverlapTestsFindWhatTheShapeTouches)
{
    Space::CollisionCallback callback;
    space->sphereTest(callback, Vector(5.0f, 0.0f, 0.0f), 1.0f);
    ASSERT_FALSE(callback.results().empty());
    EXPECT_EQ(callback.results()[0].body, near.get());
    EXPECT_LT(callback.results()[0].distance, 0.0f) << "overlapping";

    // The list still holds the near box from the sphere test, so finding far alone proves that it
    // was cleared. One body may give several contact points, hence the loop.
    space->boxTest(callback, quarn::math::AxisAlignedBox(8.0f, -1.0f, -1.0f, 12.0f, 1.0f, 1.0f));
    ASSERT_FALSE(callback.results().empty()) << "cleared before the test";
    for (const Space::CollisionResult& result : callback.results())
        EXPECT_EQ(result.body, far.get());

    space->capsuleTest(callback, Vector(20.0f, 0.0f, 0.0f), Quaternion(), 0.5f, 1.0f);
    EXPECT_TRUE(callback.results().empty());

    // A quarter turn about z lays the cylinder along x. Its height of 6 then covers 7.5 - 3 = 4.5
    // to 7.5 + 3 = 10.5.
    space->cylinderTest(callback, Vector(7.5f, 0.0f, 0.0f), Quaternion(Vector(0, 0, 1), 1.5707964f), 0.5f, 6.0f);
    EXPECT_FALSE(callback.results().empty()) << "the lying cylinder reaches both boxes";

    SkipCallback skipping;
    skipping.skipped = near.get();
    space->sphereTest(skipping, Vector(5.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(skipping.results().empty());
}

TEST_F(BulletQueryTest, OrientedBoxAndConeFollowTheirPoses)
{
    Space::CollisionCallback callback;
    quarn::math::OrientedBox box;
    box.halfLengths = Vector(0.5f, 0.5f, 0.5f, 1.0f);
    // The last vector holds the position. The lower side lies at 0.8 - 0.5 = 0.3, below the far
    // box's top at 0.5.
    box.transform = quarn::math::Matrix(Vector(1, 0, 0, 0), Vector(0, 1, 0, 0), Vector(0, 0, 1, 0),
                                        Vector(10.0f, 0.8f, 0.0f, 1.0f));
    space->orientedBoxTest(callback, box);
    EXPECT_FALSE(callback.results().empty());

    Space::ConeVolume cone;
    cone.radius = 0.5f;
    cone.height = 2.0f;
    cone.axes[0] = Vector(1, 0, 0, 0);
    cone.axes[1] = Vector(0, 1, 0, 0);
    cone.axes[2] = Vector(0, 0, 1, 0);
    cone.position = Vector(0.0f, 0.0f, 0.0f);
    space->coneTest(callback, cone);
    EXPECT_TRUE(callback.results().empty());
    // The near box ends at y = 0.5, so the cone touches it only if its volume reaches at least 0.7
    // below its position.
    cone.position = Vector(5.0f, 1.2f, 0.0f);
    space->coneTest(callback, cone);
    EXPECT_FALSE(callback.results().empty());
}

TEST_F(BulletQueryTest, PairContactTestKeepsEarlierRecords)
{
    // This box begins at 5.4 and the near one ends at 5.5, an overlap of 0.1.
    RefPtr<BulletBody> touching = addBox(Vector(5.9f, 0.0f, 0.0f), 0.5f, false);
    Space::CollisionCallback callback;
    EXPECT_TRUE(space->contactTest(callback, near.get(), touching.get()));
    EXPECT_EQ(callback.results()[0].body, touching.get());
    // near and far do not touch. The result is true because the list still holds the earlier
    // contact, so a caller who wants an answer for one pair needs a fresh callback.
    EXPECT_TRUE(space->contactTest(callback, near.get(), far.get())) << "the list is not cleared";

    Space::CollisionCallback fresh;
    EXPECT_FALSE(space->contactTest(fresh, near.get(), far.get()));
    RefPtr<BulletBody> unbuilt = static_cast<BulletBody*>(space->createBody());
    // A body that has not been built gives no contact.
    EXPECT_FALSE(space->contactTest(fresh, near.get(), unbuilt.get()));
}

TEST_F(BulletQueryTest, SweepsAppendTheClosestHit)
{
    Space::CollisionCallback callback;
    // The placeholder takes index 0, so the hit must be appended at index 1.
    callback.results().push_back(Space::CollisionResult{});
    space->sphereSweepTest(callback, Vector(0.0f, 0.0f, 0.0f), Quaternion(), Vector(20.0f, 0.0f, 0.0f),
                           Quaternion(), 0.5f);
    ASSERT_EQ(callback.results().size(), 2u);
    const Space::CollisionResult& hit = callback.results()[1];
    EXPECT_EQ(hit.body, near.get());
    // The distance of a sweep is a fraction of the path, not a length. The sphere stops with its
    // centre at 4.5 - 0.5 = 4, and the path is 20 long, which gives 0.2.
    EXPECT_NEAR(hit.distance, 4.0f / 20.0f, 1e-3f);
    EXPECT_NEAR(hit.point[0], 4.5f, 1e-2f);
    // Measured from the centre of the body that was hit: 4.5 - 5 = -0.5.
    EXPECT_NEAR(hit.localPoint[0], -0.5f, 1e-2f);
    EXPECT_EQ(hit.partIndex, -1);

    space->capsuleSweepTest(callback, Vector(0.0f, 5.0f, 0.0f), Quaternion(), Vector(20.0f, 5.0f, 0.0f),
                            Quaternion(), 0.5f, 1.0f);
    EXPECT_EQ(callback.results().size(), 2u) << "a miss adds nothing and keeps the records";

    SkipCallback skipping;
    skipping.skipped = near.get();
    space->sphereSweepTest(skipping, Vector(0.0f, 0.0f, 0.0f), Quaternion(), Vector(20.0f, 0.0f, 0.0f),
                           Quaternion(), 0.5f);
    ASSERT_EQ(skipping.results().size(), 1u);
    // With the near box refused, the sweep goes on to the next body instead of ending without a
    // hit.
    EXPECT_EQ(skipping.results()[0].body, far.get());
}

} // namespace
} // namespace quarn::bullet::test
