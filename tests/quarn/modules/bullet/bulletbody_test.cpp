/*
 * Tests BulletBody from shape creation to simulation: shapes made from meshes, visuals and planes,
 * the static, rigid and ghost objects built on them, and the body's place in the Bullet world. The
 * usual order is shape, dynamic flag and mass, build, position, then addBody. Many tests change
 * that order or repeat a step to pin down what survives a rebuild, what a failure leaves behind
 * and which calls have no effect without a Bullet object.
 */
#include "quarn/modules/bullet/bulletbody.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/objects/box.h"
#include "quarn/objects/node.h"
#include "quarn/objects/sphere.h"
#include "quarn/physics/physicssurface.h"
#include "quarn/visuals/bsptreevisual.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"
#include "tests/support/logcapture.h"

namespace quarn::bullet::test {
namespace {

using quarn::math::Quaternion;
using quarn::physics::Body;
using quarn::physics::Space;

class BulletBodyTest : public BulletFixture
{
protected:
    // The space belongs to the base fixture and so exists before this member is initialised.
    RefPtr<BulletBody> body = static_cast<BulletBody*>(space->createBody());

    // Gives the text of the exception thrown while the shape is made, or an empty string if none
    // was thrown.
    std::string shapeError(quarn::objects::Visual* visual, bool hull)
    {
        try {
            if (hull)
                body->createConvexHullShape(visual);
            else
                body->createMeshShape(visual);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BulletBodyTest, MeshShapeKeepsTheCornersOfEveryTriangle)
{
    RefPtr<MeshVisual> mesh = boxMesh(0.5f, 0.5f, 0.5f);
    body->createMeshShape(mesh.get());
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_MESH);
    // Twelve triangles with three corners each make 36 entries; corners are stored per triangle
    // and not shared.
    ASSERT_EQ(body->triangleCorners().size(), 36u);
    Vector a, b, c;
    // Triangle 11 is the last one and uses corners 3, 7 and 5 of boxMesh. Corner 5 has its lowest
    // bit set, which puts its x at +0.5.
    body->getTriangle(11, a, b, c);
    EXPECT_EQ(c.x, 0.5f);
    EXPECT_EQ(c.w, 1.0f);
    // An index one past the end or below zero must leave the three output vectors as they were,
    // hence the 7s.
    for (int refused : {12, -1}) {
        Vector x(7, 7, 7), y(7, 7, 7), z(7, 7, 7);
        body->getTriangle(refused, x, y, z);
        EXPECT_EQ(x.x, 7.0f);
        EXPECT_EQ(z.z, 7.0f);
    }
}

TEST_F(BulletBodyTest, MeshShapeSkipsTrianglesOutsideTheVertices)
{
    // The fourth vertex has a NaN coordinate. Triangle 0 1 2 is sound, 0 1 99 points past the
    // vertices and 0 1 3 uses the NaN, so one triangle with 3 corners is left.
    RefPtr<MeshVisual> mesh =
        new MeshVisual({0, 0, 0, 1, 0, 0, 0, 0, 1, NAN, 0, 0}, {0, 1, 2, 0, 1, 99, 0, 1, 3});
    mesh->updateMeshIfDirty();
    body->createMeshShape(mesh.get());
    EXPECT_EQ(body->triangleCorners().size(), 3u) << "the bad index and the NaN corner are left out";

    RefPtr<MeshVisual> allBad = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 7});
    allBad->updateMeshIfDirty();
    // A mesh with no usable triangle is an error, and it also removes the shape that the first
    // mesh gave the body.
    EXPECT_EQ(shapeError(allBad.get(), false), "Empty Mesh");
    EXPECT_EQ(body->shape(), nullptr);
}

TEST_F(BulletBodyTest, LargeMeshesAreReported)
{
    // 71 × 71 quads of two triangles each give the 10082 that the log has to name.
    RefPtr<MeshVisual> floor = floorMesh(10.0f, 71); // 10082 triangles
    quarn::test::LogCapture log;
    body->createMeshShape(floor.get());
    EXPECT_TRUE(log.contains("Static Body with 10082 triangles"));
    EXPECT_TRUE(log.contains("[bulletbody:")) << log.text();
}

TEST_F(BulletBodyTest, HullFacesMoveInByTheMarginThatPutsThemBack)
{
    // Large enough for the whole margin, and small enough to be clamped.
    struct Case
    {
        float half;
        float margin;
    };
    // The shrink distance is limited to a share of the hull's size. The cube of half size 0.5
    // takes the full margin, and for 0.05 the limit is 0.05 times the clamp factor.
    for (const Case c : {Case{0.5f, BulletBody::HULL_MARGIN}, Case{0.05f, 0.05f * BulletBody::HULL_SHRINK_CLAMP}}) {
        RefPtr<MeshVisual> cube = boxMesh(c.half, c.half, c.half);
        body->createConvexHullShape(cube.get());
        EXPECT_EQ(body->getShapeType(), Body::SHAPE_CONVEX_HULL);
        auto* hull = static_cast<btConvexHullShape*>(body->shape());
        // The perturbed corners can split a face in two planes a hair apart:
        // moved in, they meet in more corners than eight.
        ASSERT_GE(hull->getNumPoints(), 8) << c.half;
        // The margin must equal the distance the faces moved in. Bullet adds it around the points
        // again, so any difference would make the body larger or smaller than its visual.
        EXPECT_NEAR(hull->getMargin(), c.margin, 1e-5f) << c.half;
        // With the margin on, every face is back on the cube's face.
        for (const btVector3 direction : {btVector3(1, 0, 0), btVector3(0, -1, 0), btVector3(0, 0, 1)})
            EXPECT_NEAR(hull->localGetSupportingVertex(direction).dot(direction), c.half, 1e-5f * 10) << c.half;
    }
}

TEST_F(BulletBodyTest, ShrinkingAnswersTheDistanceMoved)
{
    std::vector<Vector> tetrahedron = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)};
    // The centre is 0.144 from the nearest face: the clamp allows a tenth.
    const float moved = BulletBody::shrinkHull(tetrahedron, 1.0f);
    // The centroid has 0.25 on each axis, so the slanted face x + y + z = 1 is (1 - 0.75) / √3 =
    // 0.144 away. A tenth of that, 0.0144, replaces the requested 1.0.
    EXPECT_NEAR(moved, 0.0144f, 1e-3f);
    ASSERT_EQ(tetrahedron.size(), 4u);
    // The corner at the origin began with a sum of 0, so a positive sum shows that it moved
    // inwards too.
    for (const Vector& p : tetrahedron)
        EXPECT_GT(p.x + p.y + p.z, 0.0f);
    std::vector<Vector> three = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
    EXPECT_EQ(BulletBody::shrinkHull(three, 0.04f), 0.0f) << "no volume, nothing moved";
    EXPECT_EQ(three.size(), 3u);
}

TEST_F(BulletBodyTest, HullFailuresLeaveNoShape)
{
    // The body starts with a box, so a null shape afterwards shows that a failed hull drops the
    // earlier shape.
    body->createBoxShape(Vector(1, 1, 1, 0));
    RefPtr<MeshVisual> three = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
    three->updateMeshIfDirty();
    EXPECT_EQ(shapeError(three.get(), true), "< 4 points for convex hull");
    EXPECT_EQ(body->shape(), nullptr);
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_NONE);

    // Six indices name only three distinct points, so a count of indices would not catch this
    // mesh. The error text is left open here, as long as there is one.
    RefPtr<MeshVisual> repeated = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, 2, 1, 0});
    repeated->updateMeshIfDirty();
    EXPECT_NE(shapeError(repeated.get(), true), "") << "three distinct points make no hull";
    EXPECT_EQ(body->shape(), nullptr);

    // Four vertices exist, but 40, 41 and 42 name none of them; the three points left give the
    // same error as a mesh of three.
    RefPtr<MeshVisual> outside = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2, 40, 41, 42});
    outside->updateMeshIfDirty();
    EXPECT_EQ(shapeError(outside.get(), true), "< 4 points for convex hull") << "indices past the vertices";
}

TEST_F(BulletBodyTest, ShapeFromVisualPicksThePrimitive)
{
    RefPtr<quarn::objects::Box> box = new quarn::objects::Box(2.0f, 4.0f, 6.0f);
    body->setCollisionVisual(box.get());
    body->createShapeFromVisual();
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_BOX);
    // Box takes full edge lengths while Bullet keeps half extents, so the 6 along z becomes 3.
    const btVector3 half = static_cast<btBoxShape*>(body->shape())->getHalfExtentsWithMargin();
    EXPECT_NEAR(half.z(), 3.0f, 1e-5f);

    RefPtr<quarn::objects::Sphere> sphere = new quarn::objects::Sphere(2.0f);
    body->setCollisionVisual(sphere.get());
    body->createShapeFromVisual();
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_SPHERE);

    RefPtr<MeshVisual> cube = boxMesh(0.5f, 0.5f, 0.5f);
    body->setCollisionVisual(cube.get());
    body->createShapeFromVisual();
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_MESH) << "static";
    // The choice between mesh and hull depends on the dynamic flag at the time of the call, so the
    // flag has to be set before the shape is made.
    body->setDynamic(true);
    body->createShapeFromVisual();
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_CONVEX_HULL) << "dynamic";

    RefPtr<BulletBody> bare = static_cast<BulletBody*>(space->createBody());
    bare->createSphereShape(1.0f);
    // Without a collision visual the call throws before it touches the body, so unlike a failed
    // hull it leaves the old shape in place.
    EXPECT_THROW(bare->createShapeFromVisual(), std::runtime_error);
    EXPECT_EQ(bare->getShapeType(), Body::SHAPE_SPHERE) << "unchanged";
}

TEST_F(BulletBodyTest, CompoundFromConvexParts)
{
    using quarn::math::Plane;
    // These planes face outwards and hold the points where normal·p + d = 0. For x0 = 3 the first
    // two give x = 4 and x = 3, so the cell is a unit cube from 3 to 4 in x and from 0 to 1 in y
    // and z.
    const auto cell = [](float x0) {
        return std::vector<Plane>{Plane(Vector(1, 0, 0, 0), -(x0 + 1.0f)), Plane(Vector(-1, 0, 0, 0), x0),
                                  Plane(Vector(0, 1, 0, 0), -1.0f),         Plane(Vector(0, -1, 0, 0), 0.0f),
                                  Plane(Vector(0, 0, 1, 0), -1.0f),         Plane(Vector(0, 0, -1, 0), 0.0f)};
    };
    // The two half spaces are x ≤ -1 and x ≥ 1, which share no point; such a part is left out of
    // the compound and does not make the call fail.
    const std::vector<Plane> empty = {Plane(Vector(1, 0, 0, 0), 1.0f), Plane(Vector(-1, 0, 0, 0), 1.0f)};
    body->createCompoundShape({cell(0.0f), empty, cell(3.0f)});
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_COMPOUND);
    auto* compound = static_cast<btCompoundShape*>(body->shape());
    ASSERT_EQ(compound->getNumChildShapes(), 2);
    btVector3 lo, hi;
    compound->getAabb(btTransform::getIdentity(), lo, hi);
    // The bounds run from the first cell's start at 0 to the second one's end at 4; the tolerance
    // leaves room for collision margins.
    EXPECT_NEAR(lo.x(), 0.0f, 0.1f);
    EXPECT_NEAR(hi.x(), 4.0f, 0.1f);
}

// Two boxes with a gap between them, each the one convex piece of a cell:
// x from -3 to -1 and from 1 to 3, top at height 0.
RefPtr<quarn::visuals::BSPTreeVisual> twoBlockTree()
{
    RefPtr<quarn::visuals::BSPTreeVisual> tree = new quarn::visuals::BSPTreeVisual;
    // The second value has the opposite sign to the one in math::Plane. With x0 = 1 the first two
    // planes are x = 3 and -x = -1, which bound the block from 1 to 3.
    for (float x0 : {-3.0f, 1.0f}) {
        // Planes face out of the piece, normal·p = distance on them.
        const std::vector<quarn::visuals::BSPTreeVisual::Plane> piece = {
            {Vector(1, 0, 0, 0), x0 + 2.0f}, {Vector(-1, 0, 0, 0), -x0}, {Vector(0, 1, 0, 0), 0.0f},
            {Vector(0, -1, 0, 0), 1.0f},     {Vector(0, 0, 1, 0), 1.0f}, {Vector(0, 0, -1, 0), 1.0f}};
        tree->cells().push_back({});
        tree->cells().back().pieces.push_back(piece);
    }
    return tree;
}

TEST_F(BulletBodyTest, ABSPTreeBecomesACompoundOfItsConvexPieces)
{
    RefPtr<quarn::visuals::BSPTreeVisual> tree = twoBlockTree();
    body->setCollisionVisual(tree.get());
    // No shape has been created at this point, so build makes one from the collision visual.
    body->build();
    space->addBody(body.get());
    ASSERT_EQ(body->getShapeType(), Body::SHAPE_COMPOUND);
    ASSERT_EQ(static_cast<btCompoundShape*>(body->shape())->getNumChildShapes(), 2);

    // One ball over each block and one over the gap.
    std::vector<RefPtr<BulletBody>> balls;
    for (float x : {-2.0f, 2.0f, 0.0f}) {
        RefPtr<BulletBody> ball = static_cast<BulletBody*>(space->createBody());
        ball->createSphereShape(0.25f);
        ball->setDynamic(true);
        ball->setMass(1.0f);
        ball->build();
        ball->setPosition(Vector(x, 2.0f, 0.0f));
        space->addBody(ball.get());
        balls.push_back(ball);
    }
    run(2.0);
    // A ball of radius 0.25 at rest on a top at height 0 has its centre at 0.25. The gap is 2
    // wide, so the middle ball passes without touching either block.
    EXPECT_NEAR(balls[0]->position().y, 0.25f, 0.1f) << "rests on the left block";
    EXPECT_NEAR(balls[1]->position().y, 0.25f, 0.1f) << "rests on the right block";
    EXPECT_LT(balls[2]->position().y, -2.0f) << "falls through the gap";
}

TEST_F(BulletBodyTest, StaticAndDynamicBuilds)
{
    RefPtr<quarn::physics::PhysicsSurface> surface = new quarn::physics::PhysicsSurface;
    surface->setFriction(0.25f);
    surface->setBounciness(0.5f);
    body->setSurface(surface.get());
    body->createSphereShape(1.0f);
    body->build();
    EXPECT_EQ(body->getObjectKind(), Body::OBJECT_STATIC);
    ASSERT_NE(body->staticObject(), nullptr);
    EXPECT_EQ(body->staticObject()->getFriction(), 0.25f);
    // A static object is built with simulation disabled, which is why the attempt to put it to
    // sleep below changes nothing.
    EXPECT_EQ(body->staticObject()->getActivationState(), DISABLE_SIMULATION);
    // The user pointer leads from a Bullet object back to the body that made it.
    EXPECT_EQ(body->staticObject()->getUserPointer(), body.get());
    EXPECT_EQ(body->activationState(), Body::AS_DISABLE_SIMULATION);
    body->setActivationState(Body::AS_SLEEPING);
    EXPECT_EQ(body->activationState(), Body::AS_DISABLE_SIMULATION);

    body->setDynamic(true);
    body->setMass(2.0f);
    // Building again after the flag changed replaces the static object with a rigid body on the
    // same shape; a body has one kind of object at a time.
    body->build();
    EXPECT_EQ(body->getObjectKind(), Body::OBJECT_RIGID);
    EXPECT_EQ(body->staticObject(), nullptr) << "the static object went";
    ASSERT_NE(body->rigidBody(), nullptr);
    EXPECT_EQ(body->rigidBody()->getRestitution(), 0.5f);
    // Bullet stores the inverse mass, 0.5 here, so it is turned round again for the comparison.
    EXPECT_FLOAT_EQ(1.0f / body->rigidBody()->getInvMass(), 2.0f);
    std::ostringstream dump;
    body->dump(dump);
    EXPECT_NE(dump.str().find("mass: 2\n"), std::string::npos);
    EXPECT_NE(dump.str().find("concave: no\n"), std::string::npos);
    EXPECT_NE(dump.str().find("bounding sphere: "), std::string::npos);
}

TEST_F(BulletBodyTest, AccessorsWithoutAnObjectAnswerZero)
{
    // Before build there is no Bullet object to ask. Getters then answer zero vectors with w = 1
    // and the identity rotation, and setters have no effect and store nothing for later.
    const Vector zero = body->position();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.w, 1.0f);
    EXPECT_EQ(body->orientation().w, 1.0f);
    EXPECT_EQ(body->linearVelocity().w, 1.0f);
    body->setPosition(Vector(1, 2, 3));
    body->setLinearVelocity(Vector(1, 2, 3));
    body->clearForces();
    EXPECT_EQ(body->position().x, 0.0f);
    EXPECT_FALSE(body->isContactResponseDisabled());
    EXPECT_EQ(body->activationState(), Body::AS_DISABLE_SIMULATION);
}

TEST_F(BulletBodyTest, OrientationRoundTrip)
{
    for (const bool dynamic : {false, true}) {
        body->createBoxShape(Vector(1, 1, 1, 0));
        body->setDynamic(dynamic);
        body->build();
        const Quaternion q(Vector(0.3f, 1.0f, -0.2f), 0.7f);
        body->setOrientation(q);
        const Quaternion back = body->orientation();
        // q and -q describe the same rotation, so the result is brought to the sign of q before
        // the components are compared.
        const float sign = back.w * q.w < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(back.x * sign, q.x, 1e-5f);
        EXPECT_NEAR(back.y * sign, q.y, 1e-5f);
        EXPECT_NEAR(back.z * sign, q.z, 1e-5f);
        EXPECT_NEAR(back.w * sign, q.w, 1e-5f);
        // Bullet holds the inverse.
        const btQuaternion stored = body->collisionObject()->getWorldTransform().getRotation();
        // The inverse negates x and keeps w. Comparing the product x·w works whichever of the two
        // signs Bullet returns, because flipping both factors cancels out.
        EXPECT_NEAR(stored.x() * stored.w(), -q.x * q.w, 1e-5f);
        // The same body serves both rounds, so the static object has to go before the dynamic one
        // is built.
        body->destroyImpl();
    }
}

TEST_F(BulletBodyTest, ContactResponseFlag)
{
    body->createSphereShape(1.0f);
    body->build();
    // The setter returns the state before the call: false at first, then true twice, the last time
    // while switching it off.
    EXPECT_FALSE(body->setContactResponseDisabled(true));
    EXPECT_TRUE(body->setContactResponseDisabled(true));
    EXPECT_TRUE(body->isContactResponseDisabled());
    EXPECT_TRUE(body->setContactResponseDisabled(false));
    EXPECT_FALSE(body->isContactResponseDisabled());
}

TEST_F(BulletBodyTest, ForcesAndWaking)
{
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 5.0f, 0.0f));
    btRigidBody* rigid = box->rigidBody();
    box->addTorque(Vector(0, 0, 3));
    // Bullet clears force and torque together, so replacing one of them has to preserve the other.
    box->setForce(Vector(1, 0, 0));
    EXPECT_EQ(box->force().x, 1.0f);
    EXPECT_EQ(box->torque().z, 3.0f) << "setForce keeps the torque";
    box->setTorque(Vector(0, 2, 0));
    EXPECT_EQ(box->force().x, 1.0f) << "setTorque keeps the force";
    EXPECT_EQ(box->torque().z, 0.0f);
    box->clearForces();
    EXPECT_EQ(box->force().x, 0.0f);

    // The body is put to sleep through Bullet directly, so that a change of state can only come
    // from addForce.
    rigid->setActivationState(ISLAND_SLEEPING);
    box->setEnabled(false);
    // The force is stored although the body is disabled, but only an enabled body is woken by it.
    box->addForce(Vector(0, 10, 0));
    EXPECT_EQ(box->force().y, 10.0f);
    EXPECT_EQ(box->activationState(), Body::AS_SLEEPING) << "a disabled body is not woken";
    box->setEnabled(true);
    box->addForce(Vector(0, 10, 0));
    EXPECT_EQ(box->activationState(), Body::AS_ACTIVE);

    // Bullet lets this state be replaced only by force, so a later request to sleep is ignored.
    box->setActivationState(Body::AS_DISABLE_DEACTIVATION);
    box->setActivationState(Body::AS_SLEEPING);
    EXPECT_EQ(box->activationState(), Body::AS_DISABLE_DEACTIVATION);
}

TEST_F(BulletBodyTest, RebuildResumesTheLastReportedPose)
{
    addFloor();
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 3.0f, 0.0f));
    run(0.3);
    // This is the pose Bullet last handed to the motion state, which can be interpolated and
    // differ slightly from the rigid body's own transform.
    const float reported = box->motionState()->m_graphicsWorldTrans.getOrigin().y();
    ASSERT_LT(reported, 3.0f);
    // The Bullet object goes but the motion state stays; build reads the pose from it, so the box
    // goes on from where it was and not from 3.
    box->destroyImpl();
    EXPECT_EQ(box->getObjectKind(), Body::OBJECT_NONE);
    EXPECT_NE(box->motionState(), nullptr);
    box->createBoxShape(Vector(0.5f, 0.5f, 0.5f, 0.0f));
    box->build();
    EXPECT_FLOAT_EQ(box->position().y, reported);
    // Membership of the space outlives the object, so build enters the new one without another
    // addBody.
    EXPECT_EQ(box->objectInWorld(), box->rigidBody()) << "still a member of the world";
    run(3.0);
    EXPECT_NEAR(box->position().y, 0.5f, 0.1f);
}

TEST_F(BulletBodyTest, ObjectEntersTheWorldOnce)
{
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 3.0f, 0.0f));
    btSoftRigidDynamicsWorld* world = space->world();
    // addBox has already added the body; a second call must not enter the object twice.
    space->addBody(box.get());
    EXPECT_EQ(world->getNumCollisionObjects(), 1);
    box->setEnabled(false);
    EXPECT_EQ(world->getNumCollisionObjects(), 0);
    // Repeating either call has to be harmless: no second removal and no second entry.
    box->setEnabled(false);
    box->setEnabled(true);
    box->setEnabled(true);
    EXPECT_EQ(world->getNumCollisionObjects(), 1);
    // The broadphase must hold one handle as well, since a leftover would point to an object no
    // longer in the world.
    EXPECT_EQ(space->broadphase()->getNumHandles(), 1);
}

TEST_F(BulletBodyTest, ShapeChangeNeverLeavesAShapelessObjectInTheWorld)
{
    addFloor();
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 3.0f, 0.0f));
    btSoftRigidDynamicsWorld* world = space->world();
    // Changing the shape takes the object out of the world until build. Bullet reads the shape of
    // its objects in each step, so one without a shape must not be there during the run below.
    box->createSphereShape(0.5f);
    EXPECT_EQ(world->getNumCollisionObjects(), 1) << "only the floor until the rebuild";
    for (int i = 0; i < world->getNumCollisionObjects(); ++i)
        EXPECT_NE(world->getCollisionObjectArray()[i]->getCollisionShape(), nullptr);
    run(0.1);
    box->build();
    EXPECT_EQ(world->getNumCollisionObjects(), 2);
    run(3.0);
    // The sphere's radius equals the box's half extent, so both come to rest at 0.5.
    EXPECT_NEAR(box->position().y, 0.5f, 0.1f);

    // A disabled body stays out through a rebuild.
    box->setEnabled(false);
    box->build();
    EXPECT_EQ(world->getNumCollisionObjects(), 1);
}

TEST_F(BulletBodyTest, GhostTakesThePoseOfTheObjectBefore)
{
    RefPtr<BulletBody> box = addBox(Vector(1.0f, 2.0f, 3.0f));
    // The ghost replaces the rigid body, taking over its pose and its place in the world, so the
    // number of objects stays at 1.
    box->buildGhost();
    EXPECT_EQ(box->getObjectKind(), Body::OBJECT_GHOST);
    EXPECT_EQ(box->rigidBody(), nullptr);
    EXPECT_EQ(box->position().z, 3.0f);
    EXPECT_EQ(space->world()->getNumCollisionObjects(), 1);
    EXPECT_EQ(box->objectInWorld(), box->ghostObject());
}

TEST_F(BulletBodyTest, CloneHasNoBulletPart)
{
    RefPtr<BulletBody> box = addBox(Vector(1.0f, 2.0f, 3.0f));
    // The copy keeps settings such as the dynamic flag but starts without shape, object or motion
    // state and under its own id, so the two bodies share no Bullet part. It needs its own shape
    // and build.
    RefPtr<BulletBody> copy = static_cast<BulletBody*>(box->clone());
    EXPECT_EQ(copy->shape(), nullptr);
    EXPECT_EQ(copy->rigidBody(), nullptr);
    EXPECT_EQ(copy->motionState(), nullptr);
    EXPECT_TRUE(copy->isDynamic());
    EXPECT_NE(copy->getId(), box->getId());
}

TEST_F(BulletBodyTest, NoContactsLeaveTheListEmpty)
{
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 3.0f, 0.0f));
    // The list starts with three entries, so an empty list shows that old contents are cleared
    // even when nothing touches the box.
    Space::CollisionResultList contacts(3);
    box->collectContacts(contacts);
    EXPECT_TRUE(contacts.empty());
}

} // namespace
} // namespace quarn::bullet::test
