/*
 * Runs the player's walking state: each update refreshes the aiming reticle, probes for stones at
 * chest and foot height, and then checks for falls and stone contacts. Heavy bodies touched by the
 * chest probe are pushed and their entities locked for a while; light ones touched by the foot
 * probe are kicked. The mass limit for kicks separates the two cases. Steering, camera and heading
 * are left to the three strategies that the constructor installs. The locks live in this state and
 * end when they expire or when the state is left.
 */
#include "apps/pebblewick/pellix/walkstate.h"

#include <algorithm>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/avoidselfcollision.h"
#include "apps/pebblewick/pellix/dynamicstaticalcollision.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/hudquad.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"
#include "apps/pebblewick/pellix/walkvelocity.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::walkstate {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::physics::Body;
using quarn::physics::Space;

namespace {

constexpr float PUSH_EPSILON = 0.00001f;
// The stone is rolled by this torque per unit of mass about its contact.
const Vector PUSH_TORQUE(0.0f, 20.0f, 0.0f);
// Applied once per pushing contact, so the spin shrinks by 15 percent each time and does not build
// up under the repeated torque.
constexpr float PUSH_SPIN_DAMPING = 0.85f;

float setting(const char* key) { return kernel::Settings::registryMutable().getFloatValue(key); }

// A reticle at the centre of the player's HUD.
ImageHudComponentRefPtr addReticle(Hud& hud, const char* materialKey)
{
    ImageHudComponentRefPtr reticle = new ImageHudComponent(hudMaterial(materialKey), &hud);
    reticle->setAlignment(ImageHudComponent::ALIGN_CENTER);
    reticle->place();
    hud.add(reticle.get());
    return reticle;
}

Vector vectorOf(const float v[3]) { return Vector(v[0], v[1], v[2]); }

// A value uniform in -0.75..0.75 from the kick's generator.
float kickSpread() { return static_cast<float>(kickRandom().next()) * 1.5f - 0.75f; }

} // namespace

// The settings are read once here; a later change in the registry does not reach an existing
// state.
WalkState::WalkState(Actor* owner)
    : PellixState(owner, "WalkState"),
      m_maximumSurfaceAngle(setting("pellix.push.maxSurfaceAngle")),
      m_kickMaximumMass(setting("pellix.kick.maxMass")),
      m_slowDownFactor(setting("pellix.push.slowDownFactor")),
      m_lockDuration(setting("pellix.push.stoneKillsPellixThreshold"))
{
    m_pushForce.setOffset(setting("pellix.push.offset"));
    m_pushForce.setForcePerMass(setting("pellix.push.forcePerMass"));
    m_pushForce.setPitch(setting("pellix.push.pitch"));
    m_pushForce.setAngularFactor(setting("pellix.push.angularFactor"));
    m_pushForce.setMaximumMass(setting("pellix.push.maxMass"));

    if (Pellix* player = getPellix())
        if (Hud* hud = player->getHud()) {
            m_openReticle = addReticle(*hud, "materials.aimhudopen");
            m_closedReticle = addReticle(*hud, "materials.aimhudclosed");
        }

    // The camera strategy is made first because the input strategy keeps a plain pointer to it.
    // The state's own reference has to keep it alive as long as the input strategy is in use.
    WalkCameraStrategyRefPtr camera = new WalkCameraStrategy(this);
    setCameraStrategy(camera.get());
    setInputStrategy(new WalkInputStrategy(this, camera.get()));
    setAnimationStrategy(new WalkAnimationStrategy(this));
}

WalkState::~WalkState() = default;

WalkCameraStrategy* WalkState::getWalkCameraStrategy() const
{
    // Valid only while the camera strategy is the one set in the constructor or another
    // WalkCameraStrategy; the cast is not checked.
    return static_cast<WalkCameraStrategy*>(m_cameraStrategy.get());
}

bool WalkState::isCurrent() const { return m_actor && m_actor->getCurrentState() == this; }

void WalkState::enter()
{
    // Both are shown for the moment; the next update hides the one that does not apply.
    for (ImageHudComponent* reticle : {m_openReticle.get(), m_closedReticle.get()})
        if (reticle)
            reticle->show();
}

void WalkState::leave()
{
    // Every pushed crystal is the performator's again.
    m_locks.clear();
    for (ImageHudComponent* reticle : {m_openReticle.get(), m_closedReticle.get()})
        if (reticle)
            reticle->hide();
}

void WalkState::update(double time, double dt)
{
    Pellix* player = getPellix();
    if (!player)
        return;
    updateReticle(dt);
    PellixCharacterController* character = player->getPellixCharacterController();
    // The short allowance keeps pushing and kicking alive across small bumps, where the feet leave
    // the ground for less than a quarter of a second.
    if (character && character->getAirTime() < PUSH_AIR_TIME)
        pushAndKick(time);
    player->checkFallSpeed();
    // A fall that killed the player has switched away: no stone may
    // switch it on into another state.
    if (!isCurrent())
        return;
    player->reactToStoneContacts();
}

// Expects a player, which update has checked. The distance counts from the camera, unlike
// ToolTarget's inRange, which counts from the body.
bool WalkState::somethingInRange() const
{
    const Pellix* player = getPellix();
    quarn::objects::Camera* camera = player->getCamera();
    const WorldModel* world = player->getWorldModel();
    Space* space = world ? world->getPhysicsSpace() : nullptr;
    if (!camera || !space)
        return false;
    Vector direction = camera->direction();
    if (direction.normalize() <= PUSH_EPSILON)
        return false;
    const PellixCharacterController* character = player->getPellixCharacterController();
    // The controller's body is preferred as the one to ignore; the player's own body serves when
    // the controller has none.
    const Body* own = character && character->getBody() ? character->getBody() : player->getBody();
    AVoidSelfCollision ray(quarn::math::Ray(camera->translationAbsolute(), direction), own);
    ray.setMode(quarn::physics::RayIntersector::MODE_ALL);
    const float range = player->getRange();
    space->rayTest(ray, range);
    const auto& hits = ray.intersections();
    // Only the nearest hit matters, so the list is searched rather than sorted. An empty list
    // yields end and thus false.
    const auto nearest = std::min_element(hits.begin(), hits.end(),
                                          [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return nearest != hits.end() && nearest->distance < range;
}

void WalkState::updateReticle(double dt)
{
    if (!m_openReticle || !m_closedReticle)
        return;
    if (somethingInRange()) {
        m_openReticle->show();
        m_closedReticle->hide();
        // Scaled by dt, so the turn rate does not depend on the frame rate.
        m_openReticle->getNode()->multiplyRotation(
            Quaternion(Vector(0.0f, 0.0f, 1.0f), static_cast<float>(dt) * RETICLE_SPIN));
    } else {
        m_closedReticle->show();
        m_openReticle->hide();
    }
}

void WalkState::pushAndKick(double time)
{
    Pellix* player = getPellix();
    PellixCharacterController* character = player->getPellixCharacterController();
    WorldModel* world = player->getWorldModel();
    Body* own = character->getBody();
    // The space the character's body is in takes precedence; the world's space is the fallback.
    Space* space = own && own->getSpace() ? own->getSpace() : (world ? world->getPhysicsSpace() : nullptr);
    if (!space || !world)
        return;

    // Forward is where the model faces: the node turns with the movement
    // direction, the model below it by the heading.
    Quaternion facing;
    if (quarn::objects::Node* node = player->getNode())
        facing = node->getRotation();
    if (quarn::objects::Node* scene = player->getScene())
        facing = facing * scene->getRotation();
    const Vector forward = facing.rotate(Vector(0.0f, 0.0f, 1.0f));
    const Vector& position = character->getPosition();
    const Vector& up = character->getRotationAxis();
    // For a width of 1 the probe's centre lies 0.375 ahead, so with its radius of 0.25 it reaches
    // 0.125 beyond half the width.
    const Vector chest =
        position + forward * (character->getCharacterWidth() * 0.5f - 0.125f);
    // For a height of 2 the centre lies 0.75 below the chest probe, and the sphere's lowest point
    // exactly half the height below it.
    const Vector foot = chest - up * (character->getCharacterHeight() * 0.5f - 0.25f);

    DynamicStaticalCollision footContacts(world);
    DynamicStaticalCollision chestContacts(world);
    space->sphereTest(footContacts, foot, PROBE_RADIUS);
    space->sphereTest(chestContacts, chest, PROBE_RADIUS);

    // Expiry is checked only here, so a lock outlasts its duration while the player is in the air.
    // Running it before the pushes lets a stone that is still being pushed get a fresh lock at
    // once.
    dropExpiredLocks(time);
    for (const Space::CollisionResult& contact : chestContacts.results())
        push(contact, forward, up, time);
    for (const Space::CollisionResult& contact : footContacts.results())
        kick(contact, time);
}

void WalkState::push(const Space::CollisionResult& contact, const Vector& forward, const Vector& up, double time)
{
    Body* body = contact.body;
    // Bodies of exactly the limit mass are pushed; kick takes only what is strictly lighter.
    if (!body || body->getMass() < m_kickMaximumMass)
        return;
    const Vector normal = vectorOf(contact.normal);
    if (normal.length() <= PUSH_EPSILON)
        return;
    // Only what stands in front, and only its sides: a stone stood on is
    // not pushed.
    if (!(normal.angle(-forward) < PUSH_CONE) || !(normal.angle(up) > m_maximumSurfaceAngle))
        return;

    PellixCharacterController* character = getPellix()->getPellixCharacterController();
    // Applied per contact that gets this far: two of them with a factor of 0.5 leave a quarter of
    // the run and strafe values.
    character->setRun(character->getRun() * m_slowDownFactor);
    character->setStrafe(character->getStrafe() * m_slowDownFactor);

    // The stone is brought up to the player's speed along the player's motion.
    const Vector v = walkVelocity(*character);
    const float speed2 = v.lengthsq();
    if (speed2 > PUSH_EPSILON) {
        const Vector s = body->linearVelocity();
        // Replaces the part of the stone's velocity along v with v itself and leaves the sideways
        // part. With v = (2, 0, 0) and s = (0.5, 0, 1) the factor is 1 - 1/4 = 0.75, giving (2, 0,
        // 1). The check above keeps the division away from zero when the player stands still.
        body->setLinearVelocity(s + v * (1.0f - s.dot(v) / speed2));
    }
    // The cross product with a vector along y has no y part, so the stone tips over and is not
    // spun about the vertical. A contact at (0, 0, -0.5) gives (10, 0, 0) per unit of mass.
    body->addTorque(vectorOf(contact.localPoint).cross(PUSH_TORQUE) * body->getMass());
    body->setAngularVelocity(body->angularVelocity() * PUSH_SPIN_DAMPING);

    if (WorldModel* world = getPellix()->getWorldModel())
        lock(world->getEntityByBody(body), time);
}

void WalkState::kick(const Space::CollisionResult& contact, double time)
{
    Pellix* player = getPellix();
    WorldModel* world = player->getWorldModel();
    Body* body = contact.body;
    Entity* stone = world && body ? world->getEntityByBody(body) : nullptr;
    PellixCharacterController* character = player->getPellixCharacterController();
    // Only what reaches above the middle of the foot probe: pebbles flat on
    // the ground are walked over.
    if (!stone || !(vectorOf(contact.localPoint).dot(character->getRotationAxis()) > 0.0f))
        return;
    // The interval is shared by all stones: after one kick, further foot contacts in the same step
    // are refused too.
    if (!(stone->getMass() < m_kickMaximumMass) || !(time - m_lastKickTime > KICK_INTERVAL))
        return;

    const Vector v = walkVelocity(*character);
    const float n = v.length();
    // Three separate statements fix the order of the draws, which would be unspecified inside the
    // argument list below.
    const float r1 = kickSpread();
    const float r2 = kickSpread();
    const float r3 = kickSpread();
    // Sets the velocity outright, so the stone's earlier motion is lost. For v = (2, 0, 0) the
    // speed n is 2: x falls between 2.5 and 5.5, y between 0.5 and 3.5, and z between -1.5 and
    // 1.5. The added 1 makes the upward share positive for every draw.
    body->setLinearVelocity(Vector(2.0f * v.x + r3 * n, 2.0f * v.y + (r2 + 1.0f) * n, 2.0f * v.z + r1 * n));

    playSoundOnNode(player->getNode(), "sounds.pellix.kick");
    quarn::objects::Camera* camera = player->getCamera();
    if (camera && stone->getNode())
        showTypo("typo.kicko", "materials.typo.black", camera->translationAbsolute(),
                 stone->getNode()->translationAbsolute() + v * 0.25f, *camera);
    m_lastKickTime = time;
}

void WalkState::lock(Entity* crystal, double time)
{
    if (!crystal)
        return;
    // One entry per crystal: a repeated push only renews the time, so the lock runs from the
    // latest push.
    for (PushLock& entry : m_locks)
        if (entry.lock.getEntity() == crystal) {
            entry.time = time;
            return;
        }
    PushLock entry;
    entry.lock.setEntity(crystal);
    entry.time = time;
    m_locks.push_back(entry);
}

void WalkState::dropExpiredLocks(double time)
{
    // Walks from the back so that an erase shifts only entries already visited. The test before
    // the decrement also ends the loop correctly for an empty list, whose unsigned index must not
    // go below zero.
    for (std::size_t i = m_locks.size(); i-- > 0;)
        if (time - m_locks[i].time > m_lockDuration)
            m_locks.erase(m_locks.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace quarn::pebblewick::pellix::walkstate
