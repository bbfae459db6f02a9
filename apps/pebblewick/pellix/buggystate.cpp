/*
 * Puts the player on the nearest buggy and turns the control axes into driving. On entry the
 * player's own controller and body are switched off, and from then on each update copies the
 * buggy's position and rotation onto the player. The camera and input strategies reach the buggy
 * through the state's getBuggy, so they do nothing while it is null. The input strategy's look
 * changes the pitch and yaw that the camera's next update clamps and turns into an eye point.
 * Leaving gives the player its controller and body back.
 */
#include "apps/pebblewick/pellix/buggystate.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::buggystate {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

constexpr float PI = 3.14159265f;

void enableCharacterController(Actor& player, bool enabled)
{
    if (ActorCharacterController* controller = player.getCharacterController())
        controller->setEnabled(enabled);
}

} // namespace

BuggyState::BuggyState(Actor* owner) : PellixState(owner, "BuggyState")
{
    setCameraStrategy(new BuggyCameraStrategy(this));
    setInputStrategy(new BuggyInputStrategy(this));
    setAnimationStrategy(new walkstate::WalkAnimationStrategy(this));
}

void BuggyState::enter()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    enableCharacterController(*player, false);
    quarn::physics::Body* body = player->getBody();
    WorldModel* world = player->getWorldModel();
    Buggy* nearest = nullptr;
    if (world && body) {
        const Vector at = body->position();
        float best = 0.0f;
        // The type filter is what permits the static_cast. A buggy without a body has no position
        // to measure from and is passed over.
        for (Entity* entity : world->getEntitiesOfType(Buggy::IDENTIFIER)) {
            auto* buggy = static_cast<Buggy*>(entity);
            if (!buggy->getBody())
                continue;
            const Vector p = buggy->getBody()->position();
            const Vector d(p.x - at.x, p.y - at.y, p.z - at.z);
            const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Ties go to the buggy earlier in the list.
            if (!nearest || distance < best) {
                nearest = buggy;
                best = distance;
            }
        }
    }
    // Assigned even when the search found nothing, so that a buggy from an earlier ride is not
    // kept. It is set only if the player has a body, which is why body is used below without a
    // test.
    m_buggy = nearest;
    if (!m_buggy) {
        // Undoes the controller switch made above. The state itself stays current until update
        // sees the missing buggy and switches to walking.
        leave();
        return;
    }
    body->setContactResponseDisabled(true);
    body->setEnabled(false);
    if (quarn::objects::Node* node = m_buggy->getNode())
        body->setOrientation(node->rotationAbsolute());
    body->setPosition(m_buggy->getPosition());
    if (quarn::bullet::BulletVehicle* vehicle = m_buggy->getVehicle())
        vehicle->setHasPassenger(true);
}

void BuggyState::update(double, double)
{
    Pellix* player = getPellix();
    // Entered with no buggy in the world: nothing to ride, walk again.
    if (!m_buggy || !m_buggy->getNode()) {
        if (player)
            player->switchToState(Pellix::STATE_WALK);
        return;
    }
    quarn::objects::Node* buggyNode = m_buggy->getNode();
    const Quaternion r = buggyNode->rotationAbsolute();
    // The seat offset is turned with the buggy, so the player stays in the same place on it when
    // it tilts or turns. For an unrotated buggy at (10, 1, 5) the player is put at (10, 3, 3).
    const Vector o = r.rotate(Vector(0.0f, 2.0f, -2.0f));
    const Vector b = buggyNode->translationAbsolute();
    const Vector at(b.x + o.x, b.y + o.y, b.z + o.z, 1.0f);
    if (!player)
        return;
    if (quarn::physics::Body* body = player->getBody()) {
        body->setPosition(at);
        body->setOrientation(r);
    }
    if (quarn::objects::Node* node = player->getNode()) {
        node->setTranslation(at);
        node->setRotation(r);
    }
}

void BuggyState::leave()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    enableCharacterController(*player, true);
    if (quarn::physics::Body* body = player->getBody()) {
        body->setContactResponseDisabled(false);
        body->setEnabled(true);
        const Vector at = body->position();
        // Lifted by 3 from the last seat position, so that the body, which collides again from
        // here on, does not start inside the buggy: a seat at height 3 gives 6.
        body->setPosition(Vector(at.x, at.y + 3.0f, at.z, 1.0f));
    }
}

// ---- camera ----

void BuggyCameraStrategy::update(double, double)
{
    auto* state = static_cast<BuggyState*>(m_owner);
    Buggy* buggy = state ? state->getBuggy() : nullptr;
    if (!buggy || !buggy->getNode())
        return;
    const Vector b = buggy->getNode()->translationAbsolute();
    // The upper limit is a fraction of PI, 0.8 giving about 2.51 radians. Clamping here and not in
    // setPitch lets look add its steps without knowing the limits.
    m_pitch = std::max(std::min(m_pitch, m_pitchLimit * PI), MIN_PITCH);
    // Past half a turn the yaw jumps to the other side, a little inside the limit so that it does
    // not flip back on the next frame: 3.2 becomes about -3.10.
    if (m_yaw > PI || m_yaw < -PI)
        m_yaw *= -0.97f;
    const Quaternion q = Quaternion(Vector(1, 0, 0), -m_pitch) * Quaternion(Vector(0, 1, 0), m_yaw);
    m_lookAt = point(Vector(b.x, b.y + 1.5f, b.z));
    m_pivot = m_lookAt;
    // The distance of 10 is measured from the buggy's origin, while the look-at point lies 1.5
    // above it.
    const Vector eye = q.rotate(Vector(0.0f, 0.0f, -10.0f));
    m_eye = point(Vector(b.x + eye.x, b.y + eye.y, b.z + eye.z));
}

// ---- input ----

void BuggyInputStrategy::look(float x, float y, float sensitivity, bool, bool, bool invert, int device)
{
    m_device = device;
    if (invert)
        y = -y;
    if (auto* camera = dynamic_cast<BuggyCameraStrategy*>(m_owner ? m_owner->getCameraStrategy() : nullptr)) {
        camera->setPitch(camera->getPitch() + y * sensitivity);
        camera->setYaw(camera->getYaw() + x * sensitivity);
    }
}

void BuggyInputStrategy::releaseTool(bool, bool, bool)
{
    Pellix* player = m_owner ? m_owner->getPellix() : nullptr;
    if (!player)
        return;
    // Holds a reference to the ridden buggy across the state switch, until this method returns.
    const BuggyRefPtr old(m_owner->getBuggy());
    player->switchToState(Pellix::STATE_WALK);
    Vector at(0.0f, 0.0f, 0.0f, 1.0f);
    if (quarn::objects::Node* node = player->getNode())
        at = node->translationAbsolute();
    // Built after the switch, from where the player's node then is: 3 to the side in x and at a
    // fixed height of 6, whatever the player's own height. With no node the origin is used. If
    // there is no world to add it to, the buggy goes with this reference.
    const BuggyRefPtr fresh =
        new Buggy(Quaternion(Vector(0, 1, 0), 0.0f), Vector(at.x + 3.0f, 6.0f, at.z, 1.0f));
    if (WorldModel* world = player->getWorldModel())
        world->addEntity(fresh.get());
}

void BuggyInputStrategy::steerAxis(float value)
{
    // The chain of tests lets an axis event arrive with no buggy or no vehicle; it is then
    // dropped.
    Buggy* buggy = m_owner ? m_owner->getBuggy() : nullptr;
    if (quarn::bullet::BulletVehicle* vehicle = buggy ? buggy->getVehicle() : nullptr)
        vehicle->setVehicleSteering(value);
}

void BuggyInputStrategy::throttleAxis(float value)
{
    Buggy* buggy = m_owner ? m_owner->getBuggy() : nullptr;
    if (quarn::bullet::BulletVehicle* vehicle = buggy ? buggy->getVehicle() : nullptr)
        vehicle->setEngineInput(value);
}

void BuggyInputStrategy::exitCountdown(double)
{
    if (Pellix* player = m_owner ? m_owner->getPellix() : nullptr)
        player->switchToState(Pellix::STATE_WALK);
}

} // namespace quarn::pebblewick::pellix::buggystate
