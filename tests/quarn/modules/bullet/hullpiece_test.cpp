// A cut piece's hull body against the piece's visual: dropped on a floor, the
// body must come to rest where the visual would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/startup/randomseeds.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"

namespace quarn::bullet::test {
namespace {

using quarn::startup::RandomSeeds;

// The corners of half a rock: random points near a sphere on the positive
// side of a tilted plane through its centre, and the points where the plane
// cuts the segments between points on either side (the corners of the cut
// face are among them). Scaled so that the piece's largest side is `size`.
std::vector<float> halfRock(float size, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> radius(0.8f, 1.0f);
    std::vector<Vector> points;
    for (int i = 0; i < 40; ++i) {
        const Vector d = Vector(gauss(random), gauss(random), gauss(random)).normalized();
        points.push_back(d * radius(random));
    }
    const Vector n = Vector(0.3f, 1.0f, -0.2f).normalized();
    std::vector<Vector> piece;
    for (const Vector& p : points)
        if (n.dot(p) >= 0.0f)
            piece.push_back(p);
    for (const Vector& a : points)
        for (const Vector& b : points)
            if (n.dot(a) > 0.0f && n.dot(b) < 0.0f) {
                const float t = n.dot(a) / (n.dot(a) - n.dot(b));
                piece.push_back(a + (b - a) * t);
            }
    Vector lo = piece.front(), hi = piece.front();
    for (const Vector& p : piece) {
        lo = Vector(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const float scale = size / std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    std::vector<float> out;
    for (const Vector& p : piece)
        out.insert(out.end(), {p.x * scale, p.y * scale, p.z * scale});
    // Whole triangles of points; the hull reads the points only.
    while (out.size() % 9)
        out.insert(out.end(), out.begin(), out.begin() + 3);
    return out;
}

RefPtr<MeshVisual> pointVisual(const std::vector<float>& positions)
{
    std::vector<std::uint32_t> indices(positions.size() / 3);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = std::uint32_t(i);
    RefPtr<MeshVisual> visual = new MeshVisual(positions, indices);
    visual->updateMeshIfDirty();
    return visual;
}

class HullPieceTest : public BulletFixture
{
protected:
    void TearDown() override { RandomSeeds::clearFixedSeed(); }

    // Drops the piece from just above a box floor whose top is at 0 and
    // answers its pose after it has come to rest.
    btTransform drop(const std::vector<float>& positions, float size)
    {
        RefPtr<BulletBody> floor = static_cast<BulletBody*>(space->createBody());
        floor->createBoxShape(Vector(20.0f, 1.0f, 20.0f, 0.0f));
        floor->setDynamic(false);
        floor->build();
        floor->setPosition(Vector(0.0f, -1.0f, 0.0f));
        space->addBody(floor.get());

        RefPtr<MeshVisual> visual = pointVisual(positions);
        RefPtr<BulletBody> piece = static_cast<BulletBody*>(space->createBody());
        piece->createConvexHullShape(visual.get());
        piece->setDynamic(true);
        piece->setMass(1.0f);
        piece->build();
        float lowest = 1e9f;
        for (std::size_t i = 1; i < positions.size(); i += 3)
            lowest = std::min(lowest, positions[i]);
        piece->setPosition(Vector(0.0f, 0.1f * size - lowest, 0.0f));
        space->addBody(piece.get());
        run(4.0);
        EXPECT_LT(piece->rigidBody()->getLinearVelocity().length(), 1e-2f * size) << "at rest";
        const btTransform pose = piece->rigidBody()->getWorldTransform();
        space->removeBody(piece.get());
        space->removeBody(floor.get());
        return pose;
    }
};

// The lowest of the visual's corners where the body's pose puts them.
float lowestCorner(const std::vector<float>& positions, const btTransform& pose)
{
    float lowest = 1e9f;
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3)
        lowest = std::min(lowest, (pose * btVector3(positions[i], positions[i + 1], positions[i + 2])).y());
    return lowest;
}

TEST_F(HullPieceTest, PiecesRestWhereTheirVisualsDo)
{
    for (const float size : {1.0f, 0.2f}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            const std::vector<float> positions = halfRock(size, seed);
            RandomSeeds::setFixedSeed(20261217);
            const btTransform pose = drop(positions, size);
            // Resting on the floor, the visual neither floats nor sinks.
            EXPECT_NEAR(lowestCorner(positions, pose), 0.0f, 0.002f) << size << " m, rock " << seed;
        }
    }
}

TEST_F(HullPieceTest, AFixedSeedRepeatsTheBody)
{
    const std::vector<float> positions = halfRock(0.2f, 5);
    std::array<btTransform, 2> poses;
    for (btTransform& pose : poses) {
        RandomSeeds::setFixedSeed(99);
        space = new BulletSpace;
        m_time = 0.0;
        pose = drop(positions, 0.2f);
    }
    EXPECT_EQ(poses[0].getOrigin(), poses[1].getOrigin());
    EXPECT_EQ(poses[0].getRotation(), poses[1].getRotation());
}

} // namespace
} // namespace quarn::bullet::test
