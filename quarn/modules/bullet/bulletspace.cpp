/*
 * Owns a Bullet soft-rigid world and keeps it in step with the body list of the physics space.
 * Bodies enter the world only while enabled and leave it before the list drops them. During a step
 * Bullet calls back after each fixed sub-step; the contact index is then rebuilt from the
 * dispatcher's manifolds, before listeners are notified, and rebuilt once more when the step ends.
 * That index stays sorted by body, which removal relies on for its binary searches. The world's
 * parts point at each other without owning, so they are built and destroyed in opposite orders,
 * and changing the world box replaces them all.
 */
#include "quarn/modules/bullet/bulletspace.h"

#include <algorithm>
#include <mutex>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletjoints.h"
#include "quarn/modules/bullet/bulletropejoint.h"
#include "quarn/modules/bullet/profile/bulletprofiler.h"
#include "quarn/objects/node.h"

namespace quarn::bullet {

using quarn::math::Vector;

namespace {

bool isSoftBody(const btCollisionObject* object)
{
    return object->getInternalType() == btCollisionObject::CO_SOFT_BODY;
}

// Looks at the object's own shape only, so a capsule inside a compound does not count. The shape
// can be null, because clearing a body's shape detaches it from its objects.
bool isCapsule(const btCollisionObject* object)
{
    const btCollisionShape* shape = object->getCollisionShape();
    return shape && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
}

// Ropes meet neither each other nor capsules (the character's), which they
// would only snag on.
void filterPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    // Bullet calls this for each overlapping broadphase pair. Returning without the default
    // callback means no narrow phase, and so no contacts, for that pair.
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool softA = isSoftBody(a);
    const bool softB = isSoftBody(b);
    if (softA && softB)
        return;
    if ((softA && isCapsule(b)) || (softB && isCapsule(a)))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The cast is unchecked: an object's user pointer must be null or have been stored as a BulletBody
// pointer. Null marks an object that belongs to no body, and callers must expect it.
BulletBody* bodyOf(const btCollisionObject* object)
{
    return object ? static_cast<BulletBody*>(object->getUserPointer()) : nullptr;
}

void reportThreadsOnce(int threads)
{
    // The flag is shared by the whole process, so a second space with a different thread count is
    // not reported.
    static std::once_flag reported;
    std::call_once(reported, [threads] {
        QUARN_LOG(LOG_INFO) << "physics.numThreads is " << threads
                            << "; this Bullet build is not thread-safe, collision dispatch runs on the stepping thread"
                            << std::endl;
    });
}

// Exact comparison, without tolerance: the smallest change counts as a different box, and a NaN
// coordinate never equals itself.
bool sameBox(const quarn::math::AxisAlignedBox& a, const quarn::math::AxisAlignedBox& b)
{
    return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.minimum.z == b.minimum.z &&
           a.maximum.x == b.maximum.x && a.maximum.y == b.maximum.y && a.maximum.z == b.maximum.z;
}

} // namespace

BulletSpace::BulletSpace(int collisionThreads) : m_collisionThreads(collisionThreads)
{
    initialize();
}

BulletSpace::~BulletSpace()
{
    // Must happen here and not be left to the base destructor: by then the Bullet members that
    // joints and bodies have to leave would be gone.
    destroyWorld();
    m_contactIndex.clear();
    m_profileRecords.records.clear();
    m_profileRecords.profilers.clear();
}

void BulletSpace::initialize()
{
    QUARN_LOG(LOG_TRACE) << "Initializing Bullet space" << std::endl;
    m_profileRecords.space = this;
    if (m_collisionThreads > 1)
        reportThreadsOnce(m_collisionThreads);
    reinitialize();
    quarn::core::Statistics& statistics = quarn::core::Statistics::instance();
    // The stats are looked up once and kept as pointers, so updateStatistics can write them after
    // each simulate without a lookup by name.
    m_bodiesStat = &statistics.getStat("bullet", "bodies");
    m_activeStat = &statistics.getStat("bullet", "active");
    m_dynamicStat = &statistics.getStat("bullet", "dynamic");
    m_contactsStat = &statistics.getStat("bullet", "contacts");
}

// Builds a fresh world from the current box and gravity. An existing world is torn down first, and
// its bodies are removed rather than carried over, so callers have to add them again.
void BulletSpace::reinitialize()
{
    if (m_world) {
        if (!getBodies().empty()) {
            QUARN_LOG(LOG_WARNING) << "Reinitializing BulletSpace, all bodies are removed!" << std::endl;
            removeAllBodies();
        }
        destroyWorld();
    }
    const Vector& lo = m_worldBoundingBox.minimum;
    const Vector& hi = m_worldBoundingBox.maximum;
    // The sweep stores coordinates as 16-bit steps across the box. The default box is 20000 units
    // wide, which gives steps of about 0.3 units (20000 / 65535); a larger box makes the overlap
    // test coarser.
    m_broadphase = std::make_unique<btAxisSweep3>(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z),
                                                  static_cast<unsigned short>(BROADPHASE_HANDLES));
    m_configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_dispatcher->setNearCallback(&filterPairs);
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();

    m_softBodyWorldInfo = std::make_unique<btSoftBodyWorldInfo>();
    m_softBodyWorldInfo->air_density = -10.0f;
    m_softBodyWorldInfo->water_density = 0.0f;
    m_softBodyWorldInfo->water_offset = 0.0f;
    m_softBodyWorldInfo->water_normal = btVector3(0.0f, 0.0f, 0.0f);
    m_softBodyWorldInfo->m_gravity = btVector3(0.0f, -10.0f, 0.0f);
    // These are plain pointers, so the info is only valid together with the broadphase and
    // dispatcher made above, and is rebuilt with them.
    m_softBodyWorldInfo->m_broadphase = m_broadphase.get();
    m_softBodyWorldInfo->m_dispatcher = m_dispatcher.get();
    m_softBodyWorldInfo->m_sparsesdf.Initialize();

    // The world comes last because it keeps plain pointers to the four parts passed in.
    m_world = std::make_unique<btSoftRigidDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                         m_configuration.get());
    // A new world starts with Bullet's own gravity, so the value kept by the base class is applied
    // again.
    const Vector& gravity = getGravity();
    m_world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
    // The false asks for the call after each sub-step, not before it. Passing this makes it the
    // world's user info, which tickCallback casts back.
    m_world->setInternalTickCallback(&BulletSpace::tickCallback, this, false);
    m_world->getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    m_world->getSolverInfo().m_solverMode = SOLVER_MODE;
    m_world->getDispatchInfo().m_enableSPU = true;
}

void BulletSpace::destroyWorld()
{
    QUARN_LOG(LOG_TRACE) << "Destroying Joints" << std::endl;
    // A copy, since removeJoint changes the space's list during the loop. Joints go before bodies
    // because Bullet constraints and rope anchors refer to the rigid bodies they join.
    const JointList joints = getJoints();
    for (const quarn::physics::JointRefPtr& joint : joints)
        removeJoint(joint.get());
    QUARN_LOG(LOG_TRACE) << "Destroying Bodies" << std::endl;
    removeBodiesInOrder(BodyList(getBodies()));
    QUARN_LOG(LOG_TRACE) << "Destroying Bullet space" << std::endl;
    if (m_world) {
        // Also a copy, so a listener may unregister itself from within worldDestroyed.
        const std::vector<BulletWorldListener*> listeners = m_worldListeners;
        for (BulletWorldListener* listener : listeners)
            listener->worldDestroyed();
    }
    // Registrations do not outlive the world: after a reinitialize, a listener has to be added
    // again to hear of the next teardown.
    m_worldListeners.clear();
    m_contactIndex.clear();
    // Users go before what they use: the world refers to solver, dispatcher and broadphase, and
    // the dispatcher takes its memory pools from the configuration, which therefore goes last.
    m_world.reset();
    m_solver.reset();
    m_dispatcher.reset();
    m_broadphase.reset();
    m_softBodyWorldInfo.reset();
    m_configuration.reset();
}

// Null and repeated listeners are ignored, so each is told once. The list does not own them; a
// listener must be removed before it is deleted.
void BulletSpace::addWorldListener(BulletWorldListener* listener)
{
    if (listener && std::find(m_worldListeners.begin(), m_worldListeners.end(), listener) == m_worldListeners.end())
        m_worldListeners.push_back(listener);
}

void BulletSpace::removeWorldListener(BulletWorldListener* listener)
{
    std::erase(m_worldListeners, listener);
}

void BulletSpace::addBody(quarn::physics::Body* body)
{
    auto* bulletBody = dynamic_cast<BulletBody*>(body);
    // Checked before the base class lists the body, so that a full broadphase throws without
    // leaving a listed body that never reached the world.
    if (bulletBody && bulletBody->isEnabled() && bulletBody->collisionObject() && !bulletBody->objectInWorld())
        requireBroadphaseRoom("quarn::bullet::BulletSpace::addBody");
    Space::addBody(body);
    // A disabled body joins the list but stays out of the world until it is
    // enabled.
    if (bulletBody && bulletBody->isEnabled())
        addToWorld(bulletBody);
}

void BulletSpace::removeBody(quarn::physics::Body* body)
{
    if (!body)
        return;
    // Only a body of this space, or one whose object is still in this world:
    // another space's object is not ours to take out of a broadphase.
    auto* bulletBody = dynamic_cast<BulletBody*>(body);
    // The Bullet object leaves first, because the space's list may hold the last reference to the
    // body.
    if (bulletBody && (bulletBody->getSpace() == this || bulletBody->m_worldSpace == this))
        removeFromWorld(bulletBody);
    Space::removeBody(body);
}

void BulletSpace::requireBroadphaseRoom(const char* function) const
{
    // With 8095 handles in use one more object still fits; with 8096 this throws. A missing
    // broadphase counts as full.
    if (m_broadphase && m_broadphase->getNumHandles() < BROADPHASE_HANDLES)
        return;
    throw quarn::core::Exception("Cannot add more than " + std::to_string(BROADPHASE_HANDLES) +
                                     " objects to the Bullet broadphase!",
                                 QUARN_FILE, __LINE__, function);
}

void BulletSpace::addToWorld(BulletBody* body)
{
    if (!body || !m_world)
        return;
    // Set before the early returns, so a body that has no Bullet object yet is still marked as a
    // member of the world.
    body->m_worldMember = true;
    btCollisionObject* object = body->collisionObject();
    if (object == body->m_objectInWorld)
        return;
    if (body->m_objectInWorld)
        body->leaveWorld();
    if (!object)
        return;
    requireBroadphaseRoom("quarn::bullet::BulletSpace::addToWorld");
    const int group = body->getCollisionGroup();
    const int mask = body->getCollisionMask();
    // A group or mask of 0 means the default. Bullet pairs two objects only if each one's group is
    // in the other's mask: rigid bodies (1, 3) meet each other and the other kinds (2, 1), but two
    // of the other kinds do not meet, as 2 & 1 is 0.
    if (object == body->rigidBody())
        m_world->addRigidBody(body->rigidBody(), group ? group : 1, mask ? mask : 3);
    else
        m_world->addCollisionObject(object, group ? group : 2, mask ? mask : 1);
    body->m_objectInWorld = object;
    body->m_worldSpace = this;
}

void BulletSpace::removeFromWorld(BulletBody* body)
{
    if (!body)
        return;
    body->m_worldMember = false;
    if (btCollisionObject* object = body->m_objectInWorld; object && body->m_worldSpace == this) {
        if (m_world) {
            if (btRigidBody* rigid = btRigidBody::upcast(object))
                m_world->removeRigidBody(rigid);
            else
                m_world->removeCollisionObject(object);
        }
        body->m_objectInWorld = nullptr;
        body->m_worldSpace = nullptr;
    }
    // Bullet frees the manifolds of an object that leaves, so index entries still pointing at them
    // have to go too.
    removeContactsOf(body);
}

// Relies on the index being sorted by body. The body's own entries form one run, found by binary
// search; each names a partner whose mirrored entry must go as well. With A touching B, the
// entries (A, B) and (B, A) are both erased. Erasing keeps the order, so the next search still
// works.
void BulletSpace::removeContactsOf(BulletBody* body)
{
    auto byBody = [](const ContactEntry& entry, const BulletBody* wanted) { return entry.body < wanted; };
    auto first = std::lower_bound(m_contactIndex.begin(), m_contactIndex.end(), body, byBody);
    auto last = first;
    std::vector<BulletBody*> others;
    while (last != m_contactIndex.end() && last->body == body)
        others.push_back((last++)->other);
    m_contactIndex.erase(first, last);
    body->setChangedFlags(1);
    // A partner joined by two manifolds is listed twice, and each pass erases one of its mirrored
    // entries.
    for (BulletBody* other : others) {
        auto pair = std::lower_bound(m_contactIndex.begin(), m_contactIndex.end(), other, byBody);
        while (pair != m_contactIndex.end() && pair->body == other && pair->other != body)
            ++pair;
        if (pair != m_contactIndex.end() && pair->body == other)
            m_contactIndex.erase(pair);
        other->setChangedFlags(1);
        body->setChangedFlags(1);
    }
}

void BulletSpace::setGravity(const Vector& gravity)
{
    Space::setGravity(gravity);
    if (m_world)
        m_world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

void BulletSpace::simulate(double time, double deltaTime)
{
    m_profileRecords.reset();
    Space::simulate(time, deltaTime);
    m_profileRecords.process();
    updateStatistics();
}

// Disabled bodies count only in the total. Active means enabled here, so a sleeping body is
// included.
void BulletSpace::updateStatistics()
{
    int dynamic = 0;
    int active = 0;
    for (const quarn::physics::BodyRefPtr& body : getBodies()) {
        if (!body->isEnabled())
            continue;
        ++active;
        if (body->isDynamic())
            ++dynamic;
    }
    m_bodiesStat->setValue(float(getBodies().size()));
    m_dynamicStat->setValue(float(dynamic));
    m_activeStat->setValue(float(active));
    // Each indexed manifold has two entries.
    m_contactsStat->setValue(float(m_contactIndex.size() / 2));
}

void BulletSpace::step(double time, double deltaTime)
{
    // Start of the step; subStepped moves it on from here, one sub-step at a time.
    m_currentTime = time;
    if (deltaTime > 0.0) {
        // Bullet carries leftover time over to the next call, so a short delta may run no sub-step
        // at all, and time beyond the maximum number of sub-steps is dropped.
        m_world->stepSimulation(float(deltaTime), m_maximumSubSteps, float(getStepInterval()));
    } else {
        if (deltaTime < 0.0)
            QUARN_LOG(LOG_WARNING) << " BulletSpace::step deltaTime = " << deltaTime << " problematic for physics"
                                   << std::endl;
        // No time passes for a zero or negative delta; only the motion states are brought up to
        // date.
        m_world->synchronizeMotionStates();
    }
    // Runs even when no sub-step did. Mask 3 covers both report phases, while sub-steps use 2
    // alone, so a body reporting only with bit 1 is handled just here.
    processContacts(3);
}

void BulletSpace::tickCallback(btDynamicsWorld* world, float subStep)
{
    static_cast<BulletSpace*>(world->getWorldUserInfo())->subStepped(subStep);
}

void BulletSpace::subStepped(double subStep)
{
    // Contacts come first so listeners see those of the sub-step just done. The time they get is
    // its start: for a step from 10.0 with two sub-steps of 0.02, they are told 10.0 and then
    // 10.02.
    processContacts(2);
    notifyListeners(m_currentTime, subStep);
    m_currentTime += subStep;
}

// Flags the awake, enabled bodies whose report mask matches the phase, whether or not they touch
// anything, then rebuilds the contact index from scratch. Manifold pointers in the index are
// Bullet's and must not be kept beyond the next rebuild.
void BulletSpace::processContacts(int phaseMask)
{
    for (const quarn::physics::BodyRefPtr& body : getBodies()) {
        if (!body->isEnabled() || !(body->getReportMask() & phaseMask))
            continue;
        // Only a rigid body sleeps; every other kind answers otherwise.
        if (body->activationState() == quarn::physics::Body::AS_SLEEPING)
            continue;
        body->setChangedFlags(body->getChangedFlags() | quarn::physics::Body::CHANGED_CONTACTS);
    }
    m_contactIndex.clear();
    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
        // Bullet keeps a manifold for pairs that are merely close, so an empty one is no contact.
        if (manifold->getNumContacts() == 0)
            continue;
        BulletBody* first = bodyOf(manifold->getBody0());
        BulletBody* second = bodyOf(manifold->getBody1());
        if (!first || !second)
            continue;
        // One reporting side is enough, and both directions are then indexed, so the partner can
        // be found from either body.
        if (!(first->getReportMask() & phaseMask) && !(second->getReportMask() & phaseMask))
            continue;
        m_contactIndex.push_back(ContactEntry{first, second, manifold});
        m_contactIndex.push_back(ContactEntry{second, first, manifold});
    }
    // removeContactsOf searches by body address and needs this order. Being stable, the sort keeps
    // each body's contacts in the dispatcher's order.
    std::stable_sort(m_contactIndex.begin(), m_contactIndex.end(),
                     [](const ContactEntry& a, const ContactEntry& b) { return a.body < b.body; });
}

quarn::physics::Body* BulletSpace::addNode(quarn::objects::Node* node)
{
    if (!node)
        return nullptr;
    Vector minimum;
    Vector maximum;
    node->getBoundingBox(minimum, maximum);
    btVector3 worldMinimum;
    btVector3 worldMaximum;
    m_broadphase->getBroadphaseAabb(worldMinimum, worldMaximum);
    constexpr float slack = 0.001f;
    // Written as comparisons that must all hold, so a NaN corner counts as outside. A node outside
    // only causes a warning and is still added.
    auto inside = [&](const Vector& p) {
        return p.x > worldMinimum.x() - slack && p.y > worldMinimum.y() - slack && p.z > worldMinimum.z() - slack &&
               p.x < worldMaximum.x() + slack && p.y < worldMaximum.y() + slack && p.z < worldMaximum.z() + slack;
    };
    if (!inside(minimum) || !inside(maximum))
        QUARN_LOG(LOG_WARNING) << "Node with bounding box " << minimum << " -> " << maximum
                               << " doesn't fit into Bullet broadphase AABB!" << std::endl;
    // With the default limit of 4096, a node is accepted at 4095 bodies and refused at 4096. Only
    // this path checks the limit; addBody checks broadphase room instead.
    if (std::int32_t(getBodies().size()) >= m_maximumBodies)
        throw quarn::core::Exception("Cannot add more than " + std::to_string(m_maximumBodies) +
                                         " bodies to this Bullet space!",
                                     QUARN_FILE, __LINE__, "quarn::bullet::BulletSpace::addNode");
    return Space::addNode(node);
}

// A changed box removes all bodies from the space through reinitialize, so it is best set before
// the space is filled. An equal box leaves the world untouched.
void BulletSpace::setWorldBoundingBox(const quarn::math::AxisAlignedBox& box)
{
    if (sameBox(box, m_worldBoundingBox))
        return;
    m_worldBoundingBox = box;
    reinitialize();
}

// Bullet gives connected bodies a common island tag while stepping, so this wakes a group that
// rests together. Static and kinematic bodies are passed over.
void BulletSpace::activateBodiesWithTag(int islandTag)
{
    for (const quarn::physics::BodyRefPtr& body : getBodies()) {
        auto* bulletBody = dynamic_cast<BulletBody*>(body.get());
        btRigidBody* rigid = bulletBody ? bulletBody->rigidBody() : nullptr;
        if (!rigid || rigid->getIslandTag() != islandTag || rigid->isStaticOrKinematicObject())
            continue;
        rigid->activate(true);
        rigid->setDeactivationTime(0.0f);
    }
}

void BulletSpace::addProfiler(profile::BulletProfiler* profiler)
{
    m_profileRecords.profilers.push_back(profiler);
}

void BulletSpace::removeProfiler(profile::BulletProfiler* profiler)
{
    // Removes one registration only: a profiler added twice has to be removed twice.
    auto found = std::find(m_profileRecords.profilers.begin(), m_profileRecords.profilers.end(), profiler);
    if (found != m_profileRecords.profilers.end())
        m_profileRecords.profilers.erase(found);
}

// A new body is not told its space here, whereas the joints below receive this one in their
// constructors.
quarn::physics::Body* BulletSpace::createBodyImpl()
{
    return new BulletBody;
}

quarn::physics::BallJoint* BulletSpace::createBallJointImpl()
{
    return new BulletBallJoint(this);
}

quarn::physics::HingeJoint* BulletSpace::createHingeJointImpl()
{
    return new BulletHingeJoint(this);
}

// The joint has no soft body yet; rope() stays null until the joint is built.
quarn::physics::RopeJoint* BulletSpace::createRopeJointImpl()
{
    return new BulletRopeJoint(this);
}

quarn::physics::FixedJoint* BulletSpace::createFixedJointImpl()
{
    return new BulletFixedJoint(this);
}

} // namespace quarn::bullet
