/*
 * Pulls a world object on a rope: the player picks an anchor, a claw lands on it after a short
 * delay, and walking away from it stretches the rope, which drags the anchor and slows the player.
 * canEnter() stores the anchor in the frame of the picked entity's node, enter() schedules a task,
 * and that task calls fireClaw(), which builds the rope and its force controller. Each frame
 * update() turns the stretch into a strength for the controller and a speed factor for the player.
 * The physics side reads the strength in evaluate() and uses it up. leave() undoes the rope, claw
 * and camera changes, and may run before the claw was fired.
 */
#include "apps/pebblewick/pellix/ropestate.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/hudquad.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/tooltarget.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/math/quaternion.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix::ropestate {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::physics::CharacterController;

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float UPRIGHT_LIMIT = 0.00001f;
// Angles here are in radians; this is pi less about 0.00001, the mirror of UPRIGHT_LIMIT at the
// other end of the range.
constexpr float DOWNRIGHT_LIMIT = 3.1415827f;

float setting(const char* key) { return kernel::Settings::registryMutable().getFloatValue(key); }

// A copy of the scene resource with the material on every visual; an empty
// node (logged) when the resource is missing, so the state still works.
quarn::objects::NodeRefPtr modelClone(const char* key, const char* materialKey)
{
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    quarn::objects::Node* model = resources.getResourceAs<quarn::objects::Node>(key);
    if (!model) {
        QUARN_LOG(LOG_WARNING) << "No model " << key << std::endl;
        return new quarn::objects::Node;
    }
    quarn::objects::NodeRefPtr copy = model->clone();
    // Without the material the copy is still returned, just with the look it was cloned with.
    if (auto* material = resources.getResourceAs<materials::DefaultMaterial>(materialKey))
        materials::applyMaterial(*material, *copy, true);
    return copy;
}

// Sums and differences of vectors need not keep w at 1, so it is set again wherever a position is
// stored or handed on.
Vector pointOf(const Vector& v) { return Vector(v.x, v.y, v.z, 1.0f); }

// A sphere probe that does not see the player's own capsule.
class LedgeProbe : public quarn::physics::Space::CollisionCallback
{
public:
    explicit LedgeProbe(const quarn::physics::Body* self) : m_self(self) {}
    bool accept(quarn::physics::Body* body) override { return body != m_self; }

private:
    const quarn::physics::Body* m_self;
};

// Null without a player or without a controller, so callers test the result before using it.
controllers::AnimationController* animationOf(const RopeState& state)
{
    Pellix* player = state.getPellix();
    return player ? player->getPellixAnimationController() : nullptr;
}

} // namespace

// ---- the state ----

RopeState::RopeState(Actor* owner, walkstate::WalkState* walk)
    : PellixState(owner, "RopeState"), m_maximumHangDuration(setting("pellix.maximumHangDuration")),
      m_walkState(walk)
{
    // The component exists only for a player with a HUD, which is why enter() and leave() test it
    // first.
    if (Pellix* player = getPellix())
        if (Hud* hud = player->getHud()) {
            m_hudComponent = new ImageHudComponent(hudMaterial("materials.ropehud"), hud);
            hud->add(m_hudComponent.get());
            m_hudComponent->hide();
        }
    m_claw = modelClone("claw", "materials.plain");

    // The camera strategy has to exist before the input strategy, which receives its raw pointer
    // and turns it in look().
    m_runCameraStrategy = new RopeRunCameraStrategy(this);
    setCameraStrategy(m_runCameraStrategy.get());
    m_ropeAnimationStrategy = new RopeAnimationStrategy(this);
    m_fallAnimationStrategy = new FallRopeAnimationStrategy(this);
    setInputStrategy(new RopeInputStrategy(this, m_runCameraStrategy.get()));
    setAnimationStrategy(m_ropeAnimationStrategy.get());
}

RopeState::~RopeState()
{
    // A controller still on the character outlives the state it pulled for.
    if (m_ropeController)
        m_ropeController->forgetState();
}

// An actor switches its state in the middle of update(), so this is asked again after each call
// that may have done so.
bool RopeState::isCurrent() const { return m_actor && m_actor->getCurrentState() == this; }

// Besides answering, this stores the anchor that enter() and fireClaw() rely on, so it has to
// succeed before the state is entered. Each refusal returns before the anchor is touched, and the
// order of the tests decides which message the player gets.
bool RopeState::canEnter()
{
    Pellix* player = getPellix();
    if (!player)
        return false;
    PlayerProgress* progress = player->getPlayerProgress();
    if (!progress || !progress->hasItem(Items::TOOL)) {
        showToolBubble("pellix", "I have to find my tools first!", 1.5f);
        playRefusal(*player);
        return false;
    }
    // A player without a character controller passes this test; one with it has to stand on the
    // ground.
    PellixCharacterController* character = player->getPellixCharacterController();
    if (character && character->getMovementState() != CharacterController::MS_GROUNDED) {
        playRefusal(*player);
        return false;
    }
    const ToolTarget target = ToolTarget::pick(*player, true);
    if (!target.entity) {
        showToolBubble("radio", "You selected nothing to pull!", 2.0f);
        return false;
    }
    if (!target.entity->getCantPullText().empty()) {
        showToolBubble("radio", target.entity->getCantPullText(), 2.0f);
        return false;
    }
    if (!target.inRange) {
        showToolBubble("radio", "That's too far away!", 2.0f);
        return false;
    }
    // Point and normal are kept in the node's frame, so the claw and the rope end stay on the same
    // spot when the entity moves or turns.
    quarn::objects::Node& node = *target.entity->getNode();
    const Vector point = pointInNodeFrame(node, target.point);
    m_anchorNormal = directionInNodeFrame(node, target.normal);
    // The anchor point is raised off the surface along the normal by ANCHOR_LIFT.
    m_anchorPoint = pointOf(point + Vector(m_anchorNormal.x, m_anchorNormal.y, m_anchorNormal.z) * ANCHOR_LIFT);
    m_anchorLock.setEntity(target.entity);
    return true;
}

void RopeState::enter()
{
    if (m_hudComponent)
        m_hudComponent->show();
    m_hangTime = 0.0;
    // The view is taken over from walking so that it doesn't jump on entry; leave() hands it back
    // the same way.
    if (walkstate::WalkCameraStrategy* walk = m_walkState ? m_walkState->getWalkCameraStrategy() : nullptr) {
        m_runCameraStrategy->setYaw(walk->getYaw());
        m_runCameraStrategy->setPitch(walk->getPitch());
        m_runCameraStrategy->setZoom(walk->getZoom());
    }
    if (controllers::AnimationController* animation = animationOf(*this))
        animation->arm();
    Pellix* player = getPellix();
    if (!player)
        return;
    player->setHeading(0.0f);
    // The rope does not exist until this task has run, so everything that uses m_rope before then
    // has to cope with null.
    if (Scheduler* scheduler = player->getScheduler())
        scheduler->addTask(new UnarmTask(this), CLAW_DELAY);
}

// Does nothing while a rope is already out, so a repeated call can't create a second one. The
// anchor is looked up again because time has passed since canEnter() stored it.
void RopeState::fireClaw()
{
    Pellix* player = getPellix();
    Entity* anchor = m_anchorLock.getEntity();
    WorldModel* world = player ? player->getWorldModel() : nullptr;
    if (m_rope || !player || !anchor || !anchor->getNode() || !world)
        return;
    quarn::objects::Node& anchorNode = *anchor->getNode();
    // Measured between the origins of the two nodes, not from the hand to the claw, so it is only
    // an estimate used to choose the number of segments.
    const float distance = player->getNode()
                               ? (anchorNode.translationAbsolute() - player->getNode()->translationAbsolute()).length()
                               : 0.0f;
    m_anchorDistance = std::clamp(distance, 0.0f, MAXIMUM_ANCHOR_DISTANCE);

    controllers::AnimationController* animation = animationOf(*this);
    const Vector hand = animation ? animation->clawPosition() : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    m_rope = new Rope(player, anchor, pointOf(hand), m_anchorPoint);
    // The fraction is dropped first and the count clamped afterwards, so even an anchor at
    // distance 0 gets MINIMUM_SEGMENTS.
    const int segments = static_cast<int>(std::trunc(m_anchorDistance * SEGMENTS_PER_UNIT));
    m_rope->setSegments(std::clamp(segments, MINIMUM_SEGMENTS, MAXIMUM_SEGMENTS));
    m_rope->setResetBehavior(Entity::RB_REMOVE);
    m_rope->setMass(ROPE_MASS);
    world->addEntity(m_rope.get());

    // The controller finds the rope through this state, so m_rope is set before the character can
    // evaluate it.
    m_ropeController = new RopeController(this);
    if (PellixCharacterController* character = player->getPellixCharacterController())
        character->addController(m_ropeController.get());

    playSoundOnNode(player->getNode(), "sounds.pellix.firerope");
    countToolUse(*player, PlayerProgress::STAT_ROPE_USED);
    // The claw model appears on the anchor as the one in the hand is hidden, so it seems to have
    // flown there.
    placeClaw(anchorNode);
    if (animation)
        animation->hideClaw();
    popUpWord(*player, "typo.pok", "typo.spak", clawWorldPosition());
}

void RopeState::placeClaw(quarn::objects::Node& anchorNode)
{
    if (!m_claw)
        return;
    // As a child of the anchor's node the claw follows it without further work, until leave()
    // detaches it.
    anchorNode.addChild(m_claw.get());
    m_claw->setTranslation(m_anchorPoint);
    const Vector up(0.0f, 1.0f, 0.0f);
    const Vector normal(m_anchorNormal.x, m_anchorNormal.y, m_anchorNormal.z);
    // A look-at rotation has no defined roll when its direction is parallel to up. A floor normal
    // (0, 1, 0) gives angle 0 and a ceiling normal (0, -1, 0) gives pi; both take a fixed quarter
    // turn about x instead, with opposite signs.
    const float angle = normal.angle(up);
    if (angle < UPRIGHT_LIMIT)
        m_claw->setRotation(Quaternion(Vector(-1.0f, 0.0f, 0.0f), HALF_PI));
    else if (angle > DOWNRIGHT_LIMIT)
        m_claw->setRotation(Quaternion(Vector(1.0f, 0.0f, 0.0f), HALF_PI));
    else
        m_claw->setRotation(Quaternion::lookAtQuaternion(Vector(0.0f, 0.0f, 0.0f), normal, up));
}

// Without an anchor node the stored local point is returned untransformed.
Vector RopeState::clawWorldPosition() const
{
    Entity* anchor = m_anchorLock.getEntity();
    quarn::objects::Node* node = anchor ? anchor->getNode() : nullptr;
    return node ? pointInWorld(*node, m_anchorPoint) : m_anchorPoint;
}

// Returns the factor for the player's speed, from 1 for a loose rope down to 0 for full pull, and
// passes the matching strength to the controller as a side effect.
float RopeState::ropeTension(const Vector& direction, float previous)
{
    if (!m_rope)
        return 1.0f;
    quarn::physics::RopeJoint* joint = m_rope->getJoint();
    // Standing still keeps the last factor but sets no new strength, and since pull() uses the
    // strength up, the anchor is then no longer dragged.
    if (direction.lengthsq() <= EPSILON || !joint)
        return previous;
    quarn::physics::Body* first = joint->getBody1();
    quarn::physics::Body* second = joint->getBody2();
    if (!first || !second)
        return previous;
    // Attachments are in each body's own frame, so they are rotated and moved into the world. The
    // first body is the player's and the second the anchor's, so a - b points away from the
    // anchor, and an angle below 90 degrees to the walking direction means the player is leaving
    // it.
    const Vector a = first->position() + first->orientation().rotate(joint->getAttachment1());
    const Vector b = second->position() + second->orientation().rotate(joint->getAttachment2());
    const float length = (b - a).length() - SLACK;
    // Walking towards the anchor, or across the rope, never pulls.
    if ((a - b).angle(direction) > HALF_PI)
        return 1.0f;
    // The ends closer than the slack leave the rope loose (and would
    // divide by nothing).
    if (!(length > 0.0f))
        return 1.0f;
    // Below 1 only when the ends are further apart, slack taken off, than the rope is long.
    const float ratio = joint->getLength() / length;
    if (!(ratio < 1.0f))
        return 1.0f;
    // With a rope length of 9 and ends 10 apart after slack, the ratio is 0.9 and the strength 0.1
    // times STRETCH_GAIN, capped at 1.
    const float strength = std::clamp((1.0f - ratio) * STRETCH_GAIN, 0.0f, 1.0f);
    if (m_ropeController)
        m_ropeController->setStrength(strength);
    return 1.0f - strength;
}

// Feels for ground with a row of spheres from the feet along the walking direction, and cuts the
// speed at the first one that touches nothing.
void RopeState::slowDownAtLedges()
{
    // Player and character are used unchecked here; update() has tested both before it calls this.
    PellixCharacterController* character = getPellix()->getPellixCharacterController();
    Vector v = character->planarMovement();
    if (!(v.length() > EPSILON))
        return;
    v.normalize();
    const Vector& normal = character->getGroundNormal();
    // The cross product vanishes when v is parallel to the normal; then nothing of v lies in the
    // ground's plane and it is left as it is.
    if (v.cross(normal).length() > EPSILON) {
        // Along the slope: the part of v in the ground's plane.
        Vector along = v - normal * (v.dot(normal) / std::max(normal.lengthsq(), EPSILON));
        if (along.normalize() > EPSILON)
            v = along;
    }
    const float r = character->getCharacterWidth() * 0.25f;
    quarn::physics::Body* own = character->getBody();
    // The body's own space is preferred; the world's is the fallback for a body that is missing or
    // in no space.
    quarn::physics::Space* space = own && own->getSpace() ? own->getSpace() : nullptr;
    if (!space && getPellix()->getWorldModel())
        space = getPellix()->getWorldModel()->getPhysicsSpace();
    // A radius of 0 would also make the step of the loop below 0, and it would never end.
    if (!(r > 0.0f) || !space)
        return;
    // Half the height down the character's axis from its position, so a tilted axis moves the feet
    // with it.
    const Vector feet = character->getPosition() - character->getRotationAxis() * (character->getCharacterHeight() * 0.5f);
    // Steps of one diameter make neighbouring spheres touch, leaving no gap between their centres.
    // With r = 0.1 the centres lie at -0.1, 0.1, 0.3 and so on, the first one slightly behind the
    // feet.
    for (float t = 0.0f; t < LEDGE_REACH; t += 2.0f * r) {
        LedgeProbe probe(own);
        space->sphereTest(probe, feet + v * (t - r), r);
        if (probe.results().empty()) {
            // A gap at the very first sphere leaves the share LEDGE_FLOOR of the speed; each
            // sphere further out adds 2 * r * LEDGE_GAIN to it.
            const float f = t * LEDGE_GAIN + LEDGE_FLOOR;
            character->setRun(character->getRun() * f);
            character->setStrafe(character->getStrafe() * f);
            return;
        }
    }
}

// The rope factor is worked out before run and strafe are scaled by it. Each later step may end
// the state, which also drops the rope, so the joint is fetched only after the last of them.
void RopeState::update(double, double dt)
{
    Pellix* player = getPellix();
    PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    slowDownAtLedges();
    m_slowDown = ropeTension(character->planarMovement(), m_slowDown);

    // Only unbroken time off the ground counts: a single grounded frame starts it again from 0.
    if (character->getMovementState() == CharacterController::MS_GROUNDED)
        m_hangTime = 0.0;
    else
        m_hangTime += dt;
    if (m_hangTime > m_maximumHangDuration) {
        player->switchToState(Pellix::STATE_WALK);
    } else {
        character->setStrafe(character->getStrafe() * m_slowDown * ROPE_SPEED);
        character->setRun(character->getRun() * m_slowDown * ROPE_SPEED);
    }

    // Once the player has died or left, no stone or rope may switch it on
    // into another state.
    if (!isCurrent())
        return;
    player->checkFallSpeed();
    if (!isCurrent())
        return;
    player->reactToStoneContacts();
    if (!isCurrent())
        return;

    // Node 0 is at the player's end and the last node at the anchor's, so this vector points from
    // player to anchor. When it is within HANGING_DOWN_ANGLE of straight down, the anchor is below
    // the player and the state ends.
    quarn::physics::RopeJoint* joint = m_rope ? m_rope->getJoint() : nullptr;
    if (!joint || joint->getNodeCount() < 2)
        return;
    const Vector down = joint->nodePosition(joint->getNodeCount() - 1) - joint->nodePosition(0);
    if (down.length() > EPSILON && down.angle(Vector(0.0f, -1.0f, 0.0f)) < HANGING_DOWN_ANGLE)
        player->switchToState(Pellix::STATE_WALK);
}

void RopeState::leave()
{
    // The claw has no parent if the state ends before it was fired.
    if (m_claw)
        if (quarn::objects::Node* parent = m_claw->getParent())
            parent->removeChild(m_claw.get());
    Pellix* player = getPellix();
    // The controller comes off the character before the rope goes, and both references are
    // dropped, so the next fireClaw() finds m_rope empty and can build a new rope.
    if (m_rope) {
        PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr;
        if (m_ropeController && character)
            character->removeController(m_ropeController.get());
        m_ropeController = nullptr;
        if (WorldModel* world = m_rope->getWorldModel())
            world->removeEntity(m_rope.get());
        m_rope = nullptr;
    }
    if (walkstate::WalkCameraStrategy* walk = m_walkState ? m_walkState->getWalkCameraStrategy() : nullptr) {
        walk->setYaw(m_runCameraStrategy->getYaw());
        walk->setPitch(m_runCameraStrategy->getPitch());
        walk->setZoom(m_runCameraStrategy->getZoom());
    }
    if (controllers::AnimationController* animation = animationOf(*this)) {
        animation->unarm();
        animation->showClaw();
    }
    if (m_hudComponent)
        m_hudComponent->hide();
    // Cleared last, so that the state does not hold on to an entity while another state is active.
    m_anchorLock.setEntity(nullptr);
}

// ---- the pull ----

RopeController::RopeController(RopeState* state) : m_state(state)
{
    // The settings are read once per controller, and fireClaw() makes a new one for each rope, so
    // a changed value takes effect with the next shot.
    m_force.setForcePerMass(setting("pellix.rope.forcePerMass"));
    m_force.setPitch(setting("pellix.rope.pitch"));
    m_force.setAngularFactor(setting("pellix.rope.angularFactor"));
    m_force.setOffset(setting("pellix.rope.offset"));
    m_force.setMaximumMass(setting("pellix.rope.maxMass"));
}

RopeController::RopeController(const RopeController& other)
    : Controller(other), m_state(other.m_state), m_strength(other.m_strength), m_force(other.m_force)
{
}

void RopeController::evaluate(double time, double dt)
{
    // The state pointer is null once the state has been destroyed; the controller may then still
    // be evaluated but does nothing.
    Rope* rope = m_state ? m_state->getRope() : nullptr;
    quarn::physics::RopeJoint* joint = rope ? rope->getJoint() : nullptr;
    if (!joint || joint->getNodeCount() < 2)
        return;
    // The force acts on the second body, the anchor's, at the point where the rope is attached to
    // it.
    pull(joint->nodePosition(joint->getNodeCount() - 1) - joint->nodePosition(0), joint->getBody2(),
         joint->getAttachment2(), time, dt);
}

void RopeController::pull(const Vector& alongRope, quarn::physics::Body* anchorBody, const Vector& attachment,
                          double time, double dt)
{
    const float strength = std::clamp(m_strength, 0.0f, 1.0f);
    // The strength is good for one evaluation. If ropeTension() sets no new one, the pull stops by
    // itself instead of going on with an old value.
    m_strength = 0.0f;
    const float length = alongRope.length();
    // Ends that coincide give no direction to pull in.
    if (strength == 0.0f || !(length > RopeState::EPSILON))
        return;
    m_force.setBody(anchorBody);
    // Dividing by the length leaves the strength as the size of the direction, and the minus sign
    // turns it from the anchor back to the player: a rope 4 long with strength 0.5 is scaled by
    // -0.125 to a vector 0.5 long.
    m_force.setDirection(pointOf(alongRope * (-strength / length)));
    m_force.setOffsetPoint(attachment);
    m_force.update(time, dt);
}

// ---- strategies ----

void RopeRunCameraStrategy::update(double time, double dt)
{
    // Set again each frame ahead of the base update, so a zoom copied in by enter() does not last
    // beyond the first one.
    m_zoom = 1.0f;
    LookCameraStrategy::update(time, dt);
}

// Turns the aiming pose towards the claw and keeps the rope's near end in the moving hand. The
// pose needs only the stored anchor, so it already works during the delay before the rope exists.
void RopeAnimationStrategy::aimAtClaw(bool needsController)
{
    Pellix* player = m_state->getPellix();
    if (!player)
        return;
    if (quarn::objects::Node* node = player->getNode())
        blendAimPoses(m_state->clawWorldPosition() - node->translationAbsolute());
    Rope* rope = m_state->getRope();
    quarn::physics::RopeJoint* joint = rope ? rope->getJoint() : nullptr;
    controllers::AnimationController* animation = player->getPellixAnimationController();
    // The hand position is in the same frame as the start point given to the rope in fireClaw(),
    // so it can replace the first attachment directly.
    if (joint && animation && (!needsController || m_state->getRopeController()))
        joint->setAttachment1(pointOf(animation->clawPosition()));
}

void RopeAnimationStrategy::update(double, double dt)
{
    // On this path the rope end follows the hand only while the state holds a pull controller; the
    // falling strategy does without that condition.
    aimAtClaw(true);
    Pellix* player = m_state->getPellix();
    if (controllers::AnimationController* animation = player ? player->getPellixAnimationController() : nullptr)
        animation->updateLegAnimation(dt);
}

void FallRopeAnimationStrategy::update(double, double dt)
{
    aimAtClaw(false);
    Pellix* player = m_state->getPellix();
    controllers::AnimationController* animation = player ? player->getPellixAnimationController() : nullptr;
    if (!animation)
        return;
    // Taken by reference, because the weight and the mark have to reach the controller's own slot.
    AnimationSlot& slot = animation->findAnimation(IN_AIR);
    if (!slot.animation)
        return;
    // Blends in linearly over the fade time: with a fade of 0.2 s and frames of 0.05 s the weight
    // grows by 0.25 a frame and is full after four. A fade near 0 goes straight to 1, which avoids
    // the division.
    const double fade = slot.fadeIn;
    const float weight = fade <= RopeState::EPSILON
                             ? 1.0f
                             : std::min(slot.animation->getWeight() + static_cast<float>(dt / fade), 1.0f);
    slot.animation->setWeight(weight);
    slot.marked = true;
}

void RopeInputStrategy::look(float x, float y, float sensitivity, bool, bool, bool invert, int device)
{
    // The device is noted even when there is no camera to turn.
    m_device = device;
    if (!m_camera)
        return;
    const float v = invert ? -y : y;
    // Upward input lowers the pitch value unless inverted: y = 2 at sensitivity 0.1 changes it by
    // -0.2, or by +0.2 with invert.
    m_camera->setPitch(m_camera->getPitch() - v * sensitivity);
    m_camera->setYaw(m_camera->getYaw() + x * sensitivity);
}

// Letting go of any one tool button ends the rope, not just the rope's own.
void RopeInputStrategy::releaseTool(bool laser, bool rope, bool rocket)
{
    if (Pellix* owner = player(); owner && (laser || rope || rocket))
        owner->switchToState(Pellix::STATE_WALK);
}

// True also guarantees that character() is not null, which the key handlers rely on when they use
// it unchecked.
bool RopeInputStrategy::characterActive() const
{
    const PellixCharacterController* controller = character();
    return controller && controller->isEnabled();
}

void RopeInputStrategy::sideKey(float value)
{
    if (!characterActive())
        return;
    // Noted before the sliding test, so the keyboard counts as the device in use even when the
    // slide swallows the step.
    m_device = DEVICE_KEYBOARD;
    if (isSliding())
        return;
    // The player is turned to the view first, so that the key's direction is meant relative to the
    // camera.
    faceCamera();
    character()->setSideKeyInput(value);
}

void RopeInputStrategy::forwardKey(float value)
{
    if (!characterActive())
        return;
    m_device = DEVICE_KEYBOARD;
    if (isSliding())
        return;
    faceCamera();
    character()->setForwardKeyInput(value);
}

void RopeInputStrategy::sideAxis(float value)
{
    // Only the test for an active character is added here; the base class does the rest.
    if (characterActive())
        WalkInputStrategy::sideAxis(value);
}

void RopeInputStrategy::forwardAxis(float value)
{
    if (characterActive())
        WalkInputStrategy::forwardAxis(value);
}

// ---- the claw's task ----

void UnarmTask::run()
{
    // The player may have changed state during the delay; then no claw is fired, since leave()
    // would not run again to clear it away.
    Pellix* player = m_target ? m_target->getPellix() : nullptr;
    if (player && player->getCurrentState() == m_target)
        m_target->fireClaw();
}

} // namespace quarn::pebblewick::pellix::ropestate
