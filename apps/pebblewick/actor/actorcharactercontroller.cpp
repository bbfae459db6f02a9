/*
 * Follows the engine character's movement state to track time off the ground and the entity
 * underfoot, and feeds ground colour and speed to the actor's effect controller. In evaluate the
 * base class goes first, then the air time, then updateGround, which depends on that time, and
 * last the colour sampling. The effect controller only receives values here; it applies them in
 * its own update.
 */
#include "apps/pebblewick/actor/actorcharactercontroller.h"

#include <utility>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/physics/rayintersector.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

ActorCharacterController::ActorCharacterController(Actor* actor, quarn::physics::Space* space) : m_actor(actor)
{
    setSpace(space);
    setCharacterHeight(DEFAULT_HEIGHT);
    setCharacterWidth(DEFAULT_WIDTH);
}

void ActorCharacterController::evaluate(double time, double deltaTime)
{
    CharacterController::evaluate(time, deltaTime);
    switch (getMovementState()) {
    case MS_GROUNDED:
        m_airTime = 0.0;
        break;
    // A rise counts as long airborne at once: 1.0 is beyond GROUND_ENTITY_KEEP, so a jump drops
    // the ground entity without the delay.
    case MS_RISING:
        m_airTime = 1.0;
        break;
    // Falling and sliding add up real time. Steps of 0.1 after standing give 0.1, 0.2 and 0.3, and
    // the third passes the 0.25 limit.
    default:
        m_airTime += deltaTime;
        break;
    }
    updateGround(deltaTime);
    sampleGroundColour();
}

void ActorCharacterController::updateGround(double)
{
    // A ground body replaces the entity at once, even with null if there is no world. With no body
    // the old entity is kept until the limit, which bridges short gaps in contact.
    if (quarn::physics::Body* ground = getGroundBody()) {
        WorldModel* world = m_actor ? m_actor->getWorldModel() : nullptr;
        m_groundEntity = world ? world->getEntityByBody(ground) : nullptr;
    } else if (m_airTime >= GROUND_ENTITY_KEEP) {
        m_groundEntity = nullptr;
    }
}

void ActorCharacterController::sampleGroundColour()
{
    ActorEffectController* effect = m_actor ? m_actor->getEffectController() : nullptr;
    if (!effect)
        return;
    const MovementState state = getMovementState();
    // Set before the sampling, because blendGroundSample turns the flag on itself.
    effect->setActive(isDriving() && (state == MS_GROUNDED || state == MS_SLIDING));
    LevelServices* level = LevelServices::current();
    quarn::physics::Space* space = level ? level->getPhysicsSpace() : nullptr;
    if (space && state == MS_GROUNDED) {
        const Vector down = (-getRotationAxis()).normalized();
        quarn::physics::RayIntersector ray(quarn::math::Ray(getPosition(), down));
        ray.setMode(quarn::physics::RayIntersector::MODE_ALL);
        // The ray's reach grows with the character: the default height of 1.3 gives 0.8125.
        space->rayTest(ray, 0.625f * getCharacterHeight());
        // Nearest first, hits at the same distance in the order found. The
        // list is short (the ground, a body on it): sorted in place, as a
        // library sort would take a buffer for it every frame.
        auto& hits = ray.intersections();
        for (std::size_t i = 1; i < hits.size(); ++i)
            for (std::size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
                std::swap(hits[j], hits[j - 1]);
        PixelSampler* sampler = level->getPixelSampler();
        // Each usable hit is blended in turn, so order matters: of two hits, the nearer ends with
        // a share of 0.09 and the farther with 0.1. The character's own body is skipped, or it
        // would tint its own ground colour.
        for (const auto& hit : hits) {
            if (!sampler || !hit.body || hit.body == getBody() || !hit.body->getNode())
                continue;
            // A random spot of the ground's texture each frame; the effect
            // controller smooths the samples.
            const float u = static_cast<float>(groundSampleRandom().next());
            const float v = static_cast<float>(groundSampleRandom().next());
            quarn::graphics::Color color = sampler->getDefaultColor();
            sampler->sampleNode(hit.body->getNode(), u, v, color);
            effect->blendGroundSample(color.r, color.g, color.b);
        }
    }
    // The character's velocity holds only its rise, fall and slide; its
    // walk is the planned movement over the ground.
    const Vector planar = planarMovement();
    const Vector& vertical = getVelocity();
    // Speed is passed on in every movement state. A walk of 3 with a fall of 4 at right angles to
    // it gives 5.
    effect->setSpeed(Vector(planar.x + vertical.x, planar.y + vertical.y, planar.z + vertical.z).length());
}

// Moves the node along with the character, so that the actor isn't drawn at the old place until a
// later update.
void ActorCharacterController::warp(const Vector& position)
{
    CharacterController::warp(position);
    if (quarn::objects::Node* node = m_actor ? m_actor->getNode() : nullptr)
        node->setTranslation(position);
}

void ActorCharacterController::syncBody()
{
    quarn::physics::Body* body = getBody();
    if (!body)
        return;
    body->setPosition(getPosition());
    // The orientation is rebuilt from the turn about the rotation axis, so any tilt the body had
    // is lost.
    body->setOrientation(quarn::math::Quaternion(getRotationAxis(), getCurrentRotation()));
}

} // namespace quarn::pebblewick
