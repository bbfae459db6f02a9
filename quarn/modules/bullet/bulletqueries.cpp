// The ray, overlap, pair-contact and sweep queries of the Bullet space.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConeShape.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/math/matrix.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletconvert.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/physics/rayintersector.h"

namespace quarn::bullet {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::physics::RayIntersector;
using quarn::physics::Space;

namespace {

// Bullet marks soft bodies with their own internal type; the ropes of this module are such bodies.
bool isSoftBody(const btCollisionObject* object)
{
    return object->getInternalType() == btCollisionObject::CO_SOFT_BODY;
}

BulletBody* bodyOf(const btCollisionObject* object)
{
    // The cast is unchecked: a user pointer on a collision object must be a BulletBody or null.
    // Objects without one yield null, which callers have to expect.
    return object ? static_cast<BulletBody*>(object->getUserPointer()) : nullptr;
}

const btCollisionObject* objectOf(const btBroadphaseProxy* proxy)
{
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// Every hit the intersector accepts; ropes are never hit.
class RayIntersectionCallback : public btCollisionWorld::AllHitsRayResultCallback
{
public:
    RayIntersectionCallback(const btVector3& from, const btVector3& to, RayIntersector& intersector)
        : AllHitsRayResultCallback(from, to), m_intersector(intersector)
    {
        // The query poses as group 1 and its mask has every bit set, so a proxy with at least one
        // group bit passes the mask test.
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = -1;
    }

    // Replaces Bullet's own filter. Only the proxy's group is compared with the mask; the proxy's
    // mask is not consulted, so a body that doesn't collide with group 1 can still be hit. The
    // intersector has the last word and may be asked about a null body.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = objectOf(proxy);
        if (isSoftBody(object) || !(proxy->m_collisionFilterGroup & m_collisionFilterMask))
            return false;
        return m_intersector.accept(bodyOf(object));
    }

private:
    RayIntersector& m_intersector;
};

RayIntersector::Intersection makeIntersection(float fraction, float length, const btVector3& point,
                                              const btVector3& normal, const btCollisionObject* object)
{
    RayIntersector::Intersection hit;
    // The fraction runs from 0 at the start of the ray to 1 at its end, so a hit at 0.25 on a ray
    // of length 40 lies at distance 10. This is a world distance as long as the ray's direction
    // has unit length.
    hit.distance = fraction * length;
    hit.point = fromBullet(point);
    hit.normal = fromBullet(normal);
    hit.body = bodyOf(object);
    return hit;
}

// Gathers the contacts of one test object into an engine callback.
class ContactSetCallback : public btCollisionWorld::ContactResultCallback
{
public:
    ContactSetCallback(const btCollisionObject* testObject, Space::CollisionCallback* callback)
        : m_testObject(testObject), m_callback(callback)
    {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = -1;
    }

    // Decides which objects are tested at all. With an engine callback, its accept replaces the
    // group and mask filter, and objects without a body pass unasked; without one, Bullet's filter
    // applies.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = objectOf(proxy);
        if (isSoftBody(object))
            return false;
        if (m_callback) {
            BulletBody* body = bodyOf(object);
            if (body && !m_callback->accept(body))
                return false;
        } else if (!ContactResultCallback::needsCollision(proxy)) {
            return false;
        }
        // Lets the object itself refuse the pair, so collisions switched off between two
        // particular objects stay off here too.
        return object->checkCollideWith(m_testObject);
    }

    // Called for each contact point, so one body can appear in the results several times. Bullet
    // may report the pair in either order; the result is arranged from the test object's side,
    // with the world point on the other object and the local point in the test object's space.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override
    {
        if (!m_callback)
            return 0;
        // The test object may come as either object of the pair.
        const bool testIsFirst = wrap0->getCollisionObject() == m_testObject;
        const btCollisionObject* other = testIsFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        Space::CollisionResult result;
        copyTo(testIsFirst ? point.m_positionWorldOnB : point.m_positionWorldOnA, result.point);
        copyTo(testIsFirst ? point.m_localPointA : point.m_localPointB, result.localPoint);
        copyTo(point.m_normalWorldOnB, result.normal);
        // Negative when the shapes overlap, by the depth of the overlap.
        result.distance = point.getDistance();
        result.body = bodyOf(other);
        // These are Bullet's indices within a shape, such as a triangle or child number; its
        // separate part ids are ignored.
        result.partIndex = testIsFirst ? index0 : index1;
        result.otherPartIndex = testIsFirst ? index1 : index0;
        m_callback->results().push_back(result);
        return 0;
    }

private:
    const btCollisionObject* m_testObject;
    Space::CollisionCallback* m_callback;
};

// Keeps the nearest hit of a sweep among the bodies the engine callback accepts. Unlike the
// contact callback, it applies Bullet's group and mask filter first and asks accept only about
// what is left.
class ConvexResultCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    ConvexResultCallback(const btVector3& from, const btVector3& to, Space::CollisionCallback& callback)
        : ClosestConvexResultCallback(from, to), m_callback(callback)
    {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (isSoftBody(objectOf(proxy)) || !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        return m_callback.accept(bodyOf(objectOf(proxy)));
    }

private:
    Space::CollisionCallback& m_callback;
};

quarn::math::Matrix axesMatrix(const Vector axes[3])
{
    // Pure rotation: the translation is zero, as the caller passes the position separately.
    return quarn::math::Matrix(axes[0], axes[1], axes[2], Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace

// Casts a ray from the intersector's origin and replaces its list of intersections, with every
// accepted hit or just the nearest, depending on the mode. A different mode leaves the list alone.
// The space must have a world.
void BulletSpace::rayTest(RayIntersector& intersector, float length)
{
    const Vector& origin = intersector.origin();
    const Vector& direction = intersector.direction();
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 to = from + btVector3(direction.x, direction.y, direction.z) * length;
    if (intersector.mode() == RayIntersector::MODE_ALL) {
        RayIntersectionCallback callback(from, to, intersector);
        m_world->rayTest(from, to, callback);
        intersector.intersections().clear();
        // The callback's arrays run in parallel, one entry per hit. Bullet adds hits in the order
        // it visits objects, so the list isn't sorted by distance.
        for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
            intersector.intersections().push_back(makeIntersection(callback.m_hitFractions[i], length,
                                                                   callback.m_hitPointWorld[i],
                                                                   callback.m_hitNormalWorld[i],
                                                                   callback.m_collisionObjects[i]));
    } else if (intersector.mode() == RayIntersector::MODE_NEAREST) {
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        m_world->rayTest(from, to, callback);
        intersector.intersections().clear();
        if (callback.hasHit())
            intersector.intersections().push_back(makeIntersection(callback.m_closestHitFraction, length,
                                                                   callback.m_hitPointWorld,
                                                                   callback.m_hitNormalWorld,
                                                                   callback.m_collisionObject));
    }
}

// Shared end of the volume tests: results of an earlier query are cleared, then contacts are
// gathered for a temporary object with the given shape. The object never joins the world, so shape
// and probe only have to live until this call returns.
void BulletSpace::shapeContactTest(btCollisionShape& shape, const btTransform& pose, CollisionCallback& callback)
{
    callback.clear();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    ContactSetCallback contacts(&probe, &callback);
    m_world->contactTest(&probe, contacts);
}

void BulletSpace::boxTest(CollisionCallback& callback, const quarn::math::AxisAlignedBox& box)
{
    const Vector& lo = box.minimum;
    const Vector& hi = box.maximum;
    // Bullet wants half extents and a centre. A box from (2, 0, 0) to (6, 2, 4) gives half extents
    // (2, 1, 2) and, from half the sum of the corners, the centre (4, 1, 2).
    btBoxShape shape(btVector3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z) * 0.5f);
    btTransform pose(btQuaternion::getIdentity(), btVector3(lo.x + hi.x, lo.y + hi.y, lo.z + hi.z) * 0.5f);
    shapeContactTest(shape, pose, callback);
}

void BulletSpace::orientedBoxTest(CollisionCallback& callback, const quarn::math::OrientedBox& box)
{
    const Vector& half = box.halfLengths;
    btBoxShape shape(btVector3(half.x, half.y, half.z));
    const float* t = box.transform.translation();
    // The transform is split into position and rotation, since a Bullet pose carries no scale; the
    // size has to be in the half lengths.
    const Quaternion rotation = Quaternion::quaternionFromRotationMatrix(box.transform);
    shapeContactTest(shape, makeTransform(Vector(t[0], t[1], t[2]), rotation), callback);
}

void BulletSpace::coneTest(CollisionCallback& callback, const ConeVolume& cone)
{
    // Bullet's cone lies along its y axis with the origin halfway up. The position is therefore
    // the middle of the cone, not its tip, and the second of the axes gives its direction.
    btConeShape shape(cone.radius, cone.height);
    const Quaternion rotation = Quaternion::quaternionFromRotationMatrix(axesMatrix(cone.axes));
    shapeContactTest(shape, makeTransform(cone.position, rotation), callback);
}

void BulletSpace::sphereTest(CollisionCallback& callback, const Vector& center, float radius)
{
    btSphereShape shape(radius);
    shapeContactTest(shape, btTransform(btQuaternion::getIdentity(), toBullet(center)), callback);
}

void BulletSpace::capsuleTest(CollisionCallback& callback, const Vector& center, const Quaternion& orientation,
                              float radius, float height)
{
    // Here the height is the distance between the centres of the two caps. Radius 0.5 and height 1
    // make a capsule 2 long overall, along its y axis.
    btCapsuleShape shape(radius, height);
    shapeContactTest(shape, makeTransform(center, orientation), callback);
}

void BulletSpace::cylinderTest(CollisionCallback& callback, const Vector& center, const Quaternion& orientation,
                               float radius, float height)
{
    // The cylinder takes half extents, so the height is the full one: radius 1 and height 3 become
    // (1, 1.5, 1).
    btCylinderShape shape(btVector3(radius, height * 0.5f, radius));
    shapeContactTest(shape, makeTransform(center, orientation), callback);
}

// Tests just these two bodies and reports contacts from the first one's side. Gives false without
// testing when either has no collision object. Bullet doesn't run needsCollision for a pair test,
// so accept isn't asked.
bool BulletSpace::contactTest(CollisionCallback& callback, quarn::physics::Body* a, quarn::physics::Body* b)
{
    auto* first = dynamic_cast<BulletBody*>(a);
    auto* second = dynamic_cast<BulletBody*>(b);
    btCollisionObject* objectA = first ? first->collisionObject() : nullptr;
    btCollisionObject* objectB = second ? second->collisionObject() : nullptr;
    if (!objectA || !objectB)
        return false;
    ContactSetCallback contacts(objectA, &callback);
    m_world->contactPairTest(objectA, objectB, contacts);
    return !callback.results().empty();
}

// Moves a shape between two poses and appends at most one result, the nearest hit.
void BulletSpace::shapeSweepTest(btCollisionShape& shape, const btTransform& from, const btTransform& to,
                                 CollisionCallback& callback)
{
    ConvexResultCallback sweep(from.getOrigin(), to.getOrigin(), callback);
    // The cast is unchecked, so only convex shapes may be passed, such as the capsule and sphere
    // below.
    m_world->convexSweepTest(static_cast<btConvexShape*>(&shape), from, to, sweep, 0.0f);
    // The fraction starts at 1 and shrinks with a hit; at 1 the path was free and no result is
    // added.
    if (!(sweep.m_closestHitFraction < 1.0f) || !sweep.m_hitCollisionObject)
        return;
    CollisionResult result;
    copyTo(sweep.m_hitPointWorld, result.point);
    // The local point is in the space of the body that was hit, not of the moving shape.
    copyTo(sweep.m_hitCollisionObject->getWorldTransform().inverse() * sweep.m_hitPointWorld, result.localPoint);
    copyTo(sweep.m_hitNormalWorld, result.normal);
    // This is the fraction of the path, not a length: a hit after 2.5 units of a 10 unit sweep
    // gives 0.25.
    result.distance = sweep.m_closestHitFraction;
    result.body = bodyOf(sweep.m_hitCollisionObject);
    callback.results().push_back(result);
}

void BulletSpace::capsuleSweepTest(CollisionCallback& callback, const Vector& from, const Quaternion& fromOrientation,
                                   const Vector& to, const Quaternion& toOrientation, float radius, float height)
{
    // The same capsule measure as in capsuleTest: the height leaves out the caps.
    btCapsuleShape shape(radius, height);
    shapeSweepTest(shape, makeTransform(from, fromOrientation), makeTransform(to, toOrientation), callback);
}

void BulletSpace::sphereSweepTest(CollisionCallback& callback, const Vector& from, const Quaternion& fromOrientation,
                                  const Vector& to, const Quaternion& toOrientation, float radius)
{
    btSphereShape shape(radius);
    shapeSweepTest(shape, makeTransform(from, fromOrientation), makeTransform(to, toOrientation), callback);
}

} // namespace quarn::bullet
