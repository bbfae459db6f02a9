/*
 * Makes a stone in two phases. throwStone() puts it into the world with its body switched off and
 * hangs a controller on its node, which moves the body along a path tied to the creature's current
 * place and rotation. When the carry time is over, or the creature has left the world, the
 * controller switches the body on, gives it a velocity if it can aim, and removes itself.
 * isThrowLineFree() is a separate ray test that throwStone() does not call, so a caller who cares
 * must ask first.
 */
#include "apps/pebblewick/dottie/throwstone.h"

#include <algorithm>

#include "apps/pebblewick/actor/actorstate.h"
#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/helpers/findvisual.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/confusepellixcontacthandler.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/controller.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/math/spline.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/rayintersector.h"

namespace quarn::pebblewick::dottie {

using quarn::math::Vector;

namespace {

// The stone's path through the throw animation: offsets from the creature
// in its own frame at the times of the animation's frames (24 per second
// from frame 70).
struct PathPoint
{
    float frame;
    float x, y, z;
};

const PathPoint PATH[] = {
    {70.0f, 0.0f, -1.877f, -2.359f}, {84.0f, 0.0f, -1.877f, -2.359f}, {86.0f, 0.0f, 0.162f, 0.0f},
    {89.0f, 0.0f, 6.535f, 0.117f},   {90.0f, 0.0f, 7.519f, 0.117f},   {91.0f, 0.0f, 5.734f, -0.0683f},
    {95.0f, 0.0f, 5.601f, 0.0f},     {96.0f, 0.0f, 6.326f, 0.179f},   {99.0f, 0.0f, 9.908f, 0.179f},
    {103.0f, 0.0f, 9.033f, 2.232f},  {104.0f, 0.0f, 7.519f, 4.659f},
};

constexpr float FRAMES_PER_SECOND = 24.0f;
constexpr float FIRST_FRAME = 70.0f;

// Forces w to 1, so that a sum of a position and an offset is again a proper point.
Vector point(const Vector& v) { return Vector(v.x, v.y, v.z, 1.0f); }

Dottie& creatureOf(ActorState& state) { return *static_cast<Dottie*>(state.getActor()); }

// Null as soon as the creature is in no world, so a removed creature has nobody to aim at.
Entity* playerOf(const Dottie& creature)
{
    WorldModel* world = creature.getWorldModel();
    return world ? world->getPellix() : nullptr;
}

// Carries the stone along the path in the creature's current frame, then
// launches it at the player and leaves the stone's node.
class ThrowStoneController : public quarn::core::Controller
{
public:
    ThrowStoneController(Dottie* creature, Crystal* stone) : m_stone(stone), m_creature(creature), m_path(3)
    {
        // The scale is read once and its x is used for all three axes, which presumes a uniformly
        // scaled creature. At 0.5 the highest offset of 9.908 becomes 4.954.
        const float s = creature->getScene() ? creature->getScene()->scaleAbsolute().x : 1.0f;
        for (const PathPoint& p : PATH) {
            const float offset[3] = {p.x * s, p.y * s, p.z * s};
            m_path.addControlPoint((p.frame - FIRST_FRAME) / FRAMES_PER_SECOND, offset);
        }
        m_duration = (PATH[std::size(PATH) - 1].frame - FIRST_FRAME) / FRAMES_PER_SECOND;
    }
    ThrowStoneController(const ThrowStoneController& other) = default;

    // The copy goes on at the same elapsed time, with the same stone and one more reference to the
    // creature.
    ThrowStoneController* clone() const override { return new ThrowStoneController(*this); }

    void evaluate(double, double dt) override
    {
        quarn::physics::Body* body = m_stone ? m_stone->getBody() : nullptr;
        quarn::objects::Node* hand = m_creature ? m_creature->getNode() : nullptr;
        // A creature gone from the world lets go of the stone at once.
        const bool holding = hand && m_creature->getWorldModel();
        // Both conditions must hold to keep carrying. Without a body the time still runs, so the
        // controller ends in launch() all the same.
        if (m_elapsed <= m_duration && holding) {
            if (body) {
                const float* v = m_path.interpolate(float(m_elapsed), quarn::math::Spline::INTERPOLATION_CUBIC);
                const Vector offset(v[0], v[1], v[2]);
                // Place and rotation are read anew on each call, so the stone follows a creature
                // that turns or moves during the throw.
                body->setPosition(point(hand->translationAbsolute() + hand->rotationAbsolute().rotate(offset)));
            }
            m_elapsed += dt;
            return;
        }
        // The second argument is the permission to aim: a stone let go because its creature left
        // the world is given no velocity here.
        launch(body, holding);
    }

    double getDuration() const { return m_duration; }

private:
    void launch(quarn::physics::Body* body, bool aim)
    {
        // removeController() may drop the last reference to this controller while its own method
        // is still running; this one keeps it alive until the return.
        const quarn::core::ControllerRefPtr self(this);
        if (body) {
            body->setEnabled(true);
            Entity* player = aim ? playerOf(*m_creature) : nullptr;
            if (player && player->getBody() && m_creature->getNode()) {
                const Vector from = m_creature->getNode()->translationAbsolute();
                const Vector d = player->getBody()->position() - from;
                const float distance = Vector(d.x, d.y, d.z).length();
                body->setLinearVelocity(
                    launchVelocity(m_creature->vectorToPlayer(), distance, player->getBody()->linearVelocity()));
            }
            // Added only at launch, so the stone cannot act on a contact through this handler
            // while it is carried. It is also added to a stone that was not aimed.
            m_stone->addContactHandler(new ConfusePellixContactHandler(m_stone, -1.0));
        }
        // Ends the job: without this the next evaluate() would launch the stone again and add a
        // second handler.
        if (quarn::core::Controllable* owner = getControllable())
            owner->removeController(this);
    }

    // Not counted: the stone owns the node that owns this controller, and a
    // count back would keep a stone that left the world mid-carry for ever.
    // The controller is evaluated only while that node hangs in the scene,
    // that is while the stone is in the world.
    Crystal* m_stone;
    // Held for the carry: a creature killed mid-throw stays valid until the
    // stone is let go.
    DottieRefPtr m_creature;
    // Built with three values per control point, matching the x, y and z that evaluate() reads
    // back.
    quarn::math::Spline m_path;
    double m_elapsed = 0.0;
    double m_duration = 0.0;
};

} // namespace

// For a player 10 units ahead, (0, 0, 10), the base is (0, 0, 30) with speed 30 and the lead
// factor is 1.2 * 10 / 30 = 0.4. A player moving at (5, 0, 0) thus gives (2, 0, 30). The factor
// stays 0.4 whenever the distance equals the length of the vector.
Vector launchVelocity(const Vector& toPlayer, float distance, const Vector& playerVelocity)
{
    const Vector v = Vector(toPlayer.x, toPlayer.y, toPlayer.z) * 3.0f;
    const float speed = v.length();
    // Guards the division below; written as a negation, it also catches a speed that is not a
    // number.
    if (!(speed > 1e-6f))
        return v;
    return v + Vector(playerVelocity.x, playerVelocity.y, playerVelocity.z) * (1.2f * distance / speed);
}

void throwStone(ActorState& state)
{
    Dottie& creature = creatureOf(state);
    WorldModel* world = creature.getWorldModel();
    quarn::objects::Node* hand = creature.getNode();
    if (!world || !hand)
        return;
    auto* look = quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>("fx.dottiestone");
    quarn::objects::Visual* visual = look ? findVisual(look) : nullptr;
    // The model is looked up before anything is created, so a missing one leaves no half-made
    // stone behind.
    if (!visual)
        return;

    CrystalRefPtr stone = new Crystal;
    quarn::objects::NodeRefPtr node = new quarn::objects::Node(visual);
    node->setShadowMode(quarn::objects::Node::SHADOW_CASTER);
    node->setName("throwedStone");
    node->setTranslation(point(hand->translationAbsolute()));
    stone->setNode(node.get());
    stone->setActivationBehaviour(Entity::AB_NEVER);
    stone->setBodyBehavior(Entity::BO_DYNAMIC);
    stone->setName("throwedStone");
    // When the world refuses the stone, the two counted pointers release it and its node on
    // return, and neither sign nor sound appears.
    if (!world->addEntity(stone.get()))
        return;
    // The body is off during the carry, so that gravity and collisions do not compete with the
    // controller for its position; launch() switches it on again.
    if (quarn::physics::Body* body = stone->getBody())
        body->setEnabled(false);
    node->addController(new ThrowStoneController(&creature, stone.get()));

    Entity* player = playerOf(creature);
    const Vector eye = player && player->getNode() ? player->getNode()->translationAbsolute()
                                                   : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    const Vector at = hand->translationAbsolute();
    LevelServices* level = LevelServices::current();
    if (auto* camera = level ? dynamic_cast<quarn::objects::Camera*>(level->getCameraNode()) : nullptr)
        showTypo("typo.dottieattention", "materials.typo.black", eye, at, *camera);
    playSoundAt("sounds.dottie.throw", at);
}

// Anything missing counts as a blocked line, so the caller waits and asks again instead of
// throwing blindly.
bool isThrowLineFree(ActorState& state)
{
    Dottie& creature = creatureOf(state);
    Entity* player = playerOf(creature);
    WorldModel* world = creature.getWorldModel();
    quarn::physics::Space* space = world ? world->getPhysicsSpace() : nullptr;
    if (!player || !player->getNode() || !creature.getNode() || !space)
        return false;
    const Vector from = point(creature.getNode()->translationAbsolute() + Vector(0.0f, 1.0f, 0.0f, 0.0f));
    Vector direction = player->getNode()->translationAbsolute() - from;
    direction = Vector(direction.x, direction.y, direction.z);
    // A player exactly at the start of the ray gives no direction, and normalizing a zero vector
    // would be meaningless.
    if (!(direction.length() > 1e-6f))
        return false;
    direction.normalize();
    quarn::physics::RayIntersector ray(quarn::math::Ray(from, direction));
    ray.setMode(quarn::physics::RayIntersector::MODE_ALL);
    // The ray ends after 20 units, so a player further off is not hit and the line counts as
    // blocked.
    space->rayTest(ray, 20.0f);
    auto& hits = ray.intersections();
    if (hits.empty())
        return false;
    // All hits are collected and the nearest is picked by distance, with no reliance on their
    // order. If it belongs to anything but the player, something stands in between.
    const auto nearest = std::min_element(hits.begin(), hits.end(),
                                          [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return world->getEntityByBody(nearest->body) == player;
}

} // namespace quarn::pebblewick::dottie
