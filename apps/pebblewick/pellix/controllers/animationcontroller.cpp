/*
 * Chooses and weighs the player's animations each frame and keeps footstep sounds, equipment
 * meshes and the head's gaze in step with them. evaluate leads the frame: knee speeds, footsteps
 * and landing come first, then the current state's animation strategy sets the weights, and the
 * base class evaluates them. The blends reach their slots through indexes resolved by name at
 * construction, while one-off actions are played by name. Jump kind, jump lock and the tool's
 * place are state shared between actions, blends and scheduled tasks. Those tasks point back at
 * the controller, so the destructor removes them from the scheduler.
 */
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/animationstrategy.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/physics/rayintersector.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix::controllers {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::physics::CharacterController;

// Named, so that the other controllers' helpers in a unity batch never
// meet these.
namespace animationcontrollerlocal {
namespace {

// Serves as the shortest usable fade and the shortest usable frame time, so that neither divides
// by almost nothing, and as slack when isPushing compares times.
constexpr double MINIMUM_FADE = 1e-5;
constexpr float MOVEMENT_EPSILON = 0.00001f;
constexpr float RIGHT_ANGLE = 1.5707964f;
constexpr float INVERSE_RIGHT_ANGLE = 0.63661975f;
constexpr float QUARTER_TURN = 0.7853982f;
constexpr double FOOTSTEP_MINIMUM_SPEED = 0.25;
constexpr double FOOTSTEP_MAXIMUM_AIR_TIME = 0.25;
// One divided by 8.5: the running loop is at full volume from speed 8.5 on.
constexpr float RUNNING_VOLUME_PER_SPEED = 0.11764706f;
constexpr float STAND_JUMP_SPEED = 2.0f;
constexpr float LOOK_RAY_HEIGHT = 0.5f;
constexpr double IN_AIR_TIME = 0.25;

const char* const RIGHT_KNEE = "Ref_pellix:pellix_joint_R_knee";
const char* const LEFT_KNEE = "Ref_pellix:pellix_joint_L_knee";
const char* const SPINE = "Ref_pellix:pellix_joint_spine4";
const char* const CLAW = "Ref_pellix:knarreJoint_kralle";

// The spine bone's frame turned onto the head's looking axes.
const Quaternion LOOK_CORRECTION(0.706819f, 0.707241f, 0.00830946f, -0.0122497f);

// Indexed by SlotId, so the order here has to follow that enumeration. A name moved on its own
// would make its id drive another animation.
const char* const SLOT_NAMES[AnimationController::SLOT_ID_COUNT] = {
    "upellixidle",           "lpellixidle",           "upellixsmallstep",   "lpellixsmallstep",
    "upellixwalk",           "lpellixwalk",           "upellixrun",         "lpellixrun",
    "upellixpush",           "lpellixpush",           "upellixpushidle",    "lpellixpushidle",
    "lpellixstrafeleft",     "lpellixrunstrafeleft",  "lpellixstraferight", "lpellixrunstraferight",
    "lpellixbackwards",      "lpellixrunbackwards",   "upellixinairstand",  "lpellixinairstand",
    "upellixinairright",     "lpellixinairright",     "upellixinairleft",   "lpellixinairleft",
    "upellixinairdownstand", "lpellixinairdownstand", "pellixminslideback", "pellixmaxslideback",
    "lpellixjumpstand",      "lpellixlandstand",      "upellixlookup",      "upellixlookleft",
    "upellixlookcenter",     "upellixlookright",      "upellixlookdown",    "upellixglassesdown",
    "upellixglassesup",
};

// The actions the controller plays besides its blends; checked with them
// when the model is attached.
const char* const ACTION_NAMES[] = {
    "pellixjumpstand",     "pellixjumpright",       "pellixjumpleft",   "upellixlandstand", "upellixarm",
    "pellixunarm",         "upellixhitfront",       "upellixhitback",   "upellixhitleft",   "upellixhitright",
    "upellixaimup",        "upellixaimleft",        "upellixaimcenter", "upellixaimright",  "upellixaimdown",
    "upellixputonglasses", "upellixtakeoffglasses",
};

// Clears the jump lock once the take-off is far enough behind. Local to
// this file: another part of the game has a task of the same name.
class RemoveParticleSystem : public AnimationTask
{
public:
    using AnimationTask::AnimationTask;
    void run() override { getTarget()->setJumpLock(false); }
};

Vector withoutW(const Vector& v)
{
    return Vector(v.x, v.y, v.z, 0.0f);
}

// The angle between two directions; a zero direction has none.
bool angleBetween(const Vector& a, const Vector& b, float& angle)
{
    // Near-zero vectors are refused because their angle would rest on a division by their length.
    // The output is then left untouched, and callers rely on the value they put there before.
    if (a.lengthsq() <= 1e-12f || b.lengthsq() <= 1e-12f)
        return false;
    angle = a.angle(b);
    return !std::isnan(angle);
}

} // namespace
} // namespace animationcontrollerlocal

namespace acl = animationcontrollerlocal;

const char* AnimationController::slotName(SlotId id)
{
    // An id out of range gives an empty string, not null, so the result can be used as text.
    return id >= 0 && id < SLOT_ID_COUNT ? acl::SLOT_NAMES[id] : "";
}

AnimationController::AnimationController(Pellix* player) : ActorAnimationController(player), m_player(player)
{
    // Without this call no slot id would lead to an animation.
    resolveSlots();
}

AnimationController::AnimationController(const AnimationController& other)
    : ActorAnimationController(other), PlayerProgress::ProgressListener(), m_player(other.m_player),
      m_leftLens(other.m_leftLens), m_rightLens(other.m_rightLens), m_radioSheet(other.m_radioSheet),
      m_radioExpression(other.m_radioExpression), m_lookAtMaximumAngle(other.m_lookAtMaximumAngle),
      m_lookAtMaximumDistance(other.m_lookAtMaximumDistance), m_lookAtTimer(other.m_lookAtTimer),
      m_lookAtInterval(other.m_lookAtInterval), m_jumpKind(other.m_jumpKind), m_armed(other.m_armed),
      m_jumpLock(other.m_jumpLock), m_gogglesDown(other.m_gogglesDown),
      m_leftKneePosition(other.m_leftKneePosition), m_leftKneeVelocity(other.m_leftKneeVelocity),
      m_rightKneePosition(other.m_rightKneePosition), m_rightKneeVelocity(other.m_rightKneeVelocity),
      m_footstepPrefix(other.m_footstepPrefix), m_walkingLoop(other.m_walkingLoop),
      m_runningLoop(other.m_runningLoop), m_pushLoop(other.m_pushLoop), m_lookAtEntity(other.m_lookAtEntity),
      m_slotIndex(other.m_slotIndex), m_time(other.m_time), m_walkCurve(other.m_walkCurve),
      m_legCurve(other.m_legCurve)
{
    // The speeds are copied along with the curves built from them, so buildSpeedCurves finds a
    // match and builds anew only when the character's speeds change.
    std::copy(std::begin(other.m_curveSpeeds), std::end(other.m_curveSpeeds), std::begin(m_curveSpeeds));
}

AnimationController::~AnimationController()
{
    // Every loop is stopped: a dropped loop would otherwise play on.
    stopLoops();
    // A pending arm, unarm or jump lock task would otherwise call into a destroyed controller.
    removeOwnTasks();
    m_leftLens = nullptr;
    m_rightLens = nullptr;
    m_radioSheet = nullptr;
}

void AnimationController::resolveSlots()
{
    // Stores positions rather than pointers, so a slot vector that grows and moves does not leave
    // them dangling. They hold only while the slots keep their order. The first slot of a name
    // wins, and -1 marks a name the model lacks.
    std::vector<AnimationSlot>& slots = getSlots();
    for (int id = 0; id < SLOT_ID_COUNT; ++id) {
        m_slotIndex[id] = -1;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].animation && slots[i].animation->getName() == acl::SLOT_NAMES[id]) {
                m_slotIndex[id] = int(i);
                break;
            }
        }
    }
}

AnimationSlot* AnimationController::slot(SlotId id)
{
    // Null stands for an id out of range, a name that was not found or an index beyond the current
    // slots. Callers use the slot's animation without testing it, which rests on resolveSlots
    // having indexed only slots that hold one.
    const int index = id >= 0 && id < SLOT_ID_COUNT ? m_slotIndex[id] : -1;
    std::vector<AnimationSlot>& slots = getSlots();
    return index >= 0 && std::size_t(index) < slots.size() ? &slots[std::size_t(index)] : nullptr;
}

const AnimationSlot* AnimationController::slot(SlotId id) const
{
    return const_cast<AnimationController*>(this)->slot(id);
}

AnimationSlot* AnimationController::findSlot(const std::string& name)
{
    // Searches on every call and so also finds names outside SlotId, such as the actions and the
    // daze animation of the confused state.
    for (AnimationSlot& candidate : getSlots())
        if (candidate.animation && candidate.animation->getName() == name)
            return &candidate;
    return nullptr;
}

void AnimationController::stepWeight(AnimationSlot& slot, double deltaTime, float target)
{
    if (!slot.animation)
        return;
    float weight = target;
    // Rising weights are limited to deltaTime / fadeIn a frame, while a lower target is taken at
    // once. With a fade of 0.25 and a frame of 0.05 a weight of 0.2 may rise to 0.4, but a target
    // of 0.3 stops it there and a target of 0.1 drops it straight to 0.1.
    if (slot.fadeIn > acl::MINIMUM_FADE)
        weight = std::min(target, float(slot.animation->getWeight() + deltaTime / slot.fadeIn));
    slot.animation->setWeight(weight);
    slot.marked = true;
}

void AnimationController::play(const char* name)
{
    // An action missing from the model is skipped without a word here, since initializeAppearance
    // has already had the names checked.
    if (findSlot(name))
        playAnimation(name, false);
}

// ---- set-up ----

void AnimationController::controllableChanged(quarn::core::Controllable* controllable)
{
    if (controllable)
        initializeAppearance();
}

void AnimationController::initializeAppearance()
{
    // Comes first because it shows the tool on the rucksack; the detach calls after it hide what
    // the player does not own. In the other order an unowned tool would appear.
    showToolOnRucksack();
    if (!ownsItem(Items::BATTERY))
        hideClaw();
    if (!ownsItem(Items::RUCKSACK))
        detachRucksack();
    if (!ownsItem(Items::TOOL))
        detachTool();
    m_armed = false;
    m_jumpLock = false;
    loadAnimationSettings("pellix");

    // What the model lacks is said once here; the frame skips it after.
    std::vector<std::string> names(std::begin(acl::SLOT_NAMES), std::end(acl::SLOT_NAMES));
    names.insert(names.end(), std::begin(acl::ACTION_NAMES), std::end(acl::ACTION_NAMES));
    checkAnimations(names);

    createFacialAnimations();
    startBlinking();
}

bool AnimationController::ownsItem(int index) const
{
    // Without a player or its progress nothing counts as owned, which gives the bare model.
    PlayerProgress* progress = m_player ? m_player->getPlayerProgress() : nullptr;
    return progress && progress->hasItem(index);
}

// ---- the frame ----

void AnimationController::evaluate(double time, double deltaTime)
{
    // Kept for isPushing, since updateWalkAnimation is handed only the frame's length.
    m_time = time;
    // Brought up to date before the strategy runs, so both knee speeds come from the same frame
    // when playJump compares them.
    updateKneeVelocities(deltaTime);
    updateFootstepSounds(time, deltaTime);

    // A jump off one leg ends in the landing pair, whether its fall was
    // seen or not; a standing jump lands without one.
    CharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (character && character->getMovementState() == CharacterController::MS_GROUNDED &&
        (m_jumpKind == JUMP_RIGHT || m_jumpKind == JUMP_LEFT || m_jumpKind == JUMP_LEFT_FALLING ||
         m_jumpKind == JUMP_RIGHT_FALLING)) {
        playLand();
        // Cleared so that the landing is played once and not on each grounded frame that follows.
        m_jumpKind = JUMP_NONE;
    }

    if (auto* state = m_player ? dynamic_cast<PellixState*>(m_player->getCurrentState()) : nullptr)
        if (strategies::AnimationStrategy* strategy = state->getAnimationStrategy())
            strategy->update(time, deltaTime);

    // Has to follow the strategy: the weights set above are the ones evaluated in this frame.
    ActorAnimationController::evaluate(time, deltaTime);
    updateGoggles();
}

void AnimationController::buildSpeedCurves()
{
    PellixCharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    // The curves depend on these three speeds alone, so they are rebuilt when one of them differs
    // and otherwise reused from frame to frame.
    const float speeds[3] = {character->getStepSpeed(), character->getWalkSpeed(), character->getRunSpeed()};
    if (std::equal(std::begin(speeds), std::end(speeds), std::begin(m_curveSpeeds)))
        return;
    std::copy(std::begin(speeds), std::end(speeds), std::begin(m_curveSpeeds));

    m_walkCurve = quarn::math::Spline(4);
    // Columns are idle, small step, walk and run; rows belong to speed 0 and to the step, walk and
    // run speeds. At step speed idle and walk share the weight half and half. The small step
    // column is zero throughout, so that pair takes no part of the blend from these points.
    const float walk[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                              {0.5f, 0.0f, 0.5f, 0.0f},
                              {0.0f, 0.0f, 1.0f, 0.0f},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    m_legCurve = quarn::math::Spline(3);
    // Columns are idle, slow and fast for a single direction of movement; updateLegAnimation reads
    // this curve once for each of its four directions.
    const float leg[4][3] = {{1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const float at[4] = {0.0f, speeds[0], speeds[1], speeds[2]};
    for (int i = 0; i < 4; ++i) {
        m_walkCurve.addControlPoint(at[i], walk[i]);
        m_legCurve.addControlPoint(at[i], leg[i]);
    }
}

void AnimationController::updateWalkAnimation(double deltaTime)
{
    PellixCharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    // Steps and small drops shorter than 0.25 seconds keep the walk blend, so the legs do not
    // flicker on uneven ground. Beyond that the slide or air poses take over, and the head is not
    // updated.
    if (character->getAirTime() >= acl::IN_AIR_TIME) {
        if (character->getMovementState() == CharacterController::MS_SLIDING)
            updateSlideBack(deltaTime);
        else
            updateInAir(deltaTime);
        return;
    }
    const Vector movement = character->planarMovement();
    if (isPushing(m_time, deltaTime)) {
        // This compares a squared length, so speeds below roughly 0.003 count as standing still
        // against the obstacle.
        const bool moving = movement.lengthsq() > acl::MOVEMENT_EPSILON;
        for (SlotId id : moving ? std::array<SlotId, 2>{UPPER_PUSH, LOWER_PUSH}
                                : std::array<SlotId, 2>{UPPER_PUSH_IDLE, LOWER_PUSH_IDLE}) {
            if (AnimationSlot* pushing = slot(id)) {
                // Push poses take full weight at once, without the fade that stepWeight gives the
                // walk blend.
                pushing->animation->setWeight(1.0f);
                pushing->marked = true;
            }
        }
    } else {
        buildSpeedCurves();
        // The inner maximum keeps the upper bound from falling below the lower one, which
        // std::clamp requires. Speeds above running speed use the running weights.
        const float speed = std::clamp(movement.length(), 0.0f, std::max(0.0f, character->getRunSpeed()));
        const float* weights = m_walkCurve.interpolate(speed, quarn::math::Spline::INTERPOLATION_CUBIC);
        if (weights) {
            const SlotId pairs[4][2] = {{UPPER_IDLE, LOWER_IDLE},
                                        {UPPER_SMALL_STEP, LOWER_SMALL_STEP},
                                        {UPPER_WALK, LOWER_WALK},
                                        {UPPER_RUN, LOWER_RUN}};
            // Copied out first, so that nothing below depends on how long the curve keeps the
            // values it points to.
            const float targets[4] = {weights[0], weights[1], weights[2], weights[3]};
            for (int k = 0; k < 4; ++k)
                for (SlotId id : pairs[k])
                    if (AnimationSlot* blended = slot(id))
                        stepWeight(*blended, deltaTime, targets[k]);
        }
    }
    // Runs after pushing as well as walking, so the head goes on looking around in both.
    updateLookAt(deltaTime);
}

void AnimationController::updateLegAnimation(double deltaTime)
{
    PellixCharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    // Decides by the movement state, so the legs leave the ground blend as soon as the character
    // rises, falls or slides, with no air time allowed for as in updateWalkAnimation.
    switch (character->getMovementState()) {
    case CharacterController::MS_SLIDING:
        updateSlideBack(deltaTime);
        return;
    case CharacterController::MS_RISING:
    case CharacterController::MS_FALLING:
        updateInAir(deltaTime);
        return;
    default:
        break;
    }
    buildSpeedCurves();
    float s = character->getStrafe();
    float r = character->getRun();
    const float length = std::sqrt(s * s + r * r);
    if (length > 1.0f) {
        // Stretched from the circle onto the square around it.
        if (std::fabs(s) > std::fabs(r)) {
            // The smaller part is scaled by the same factor as the larger, which keeps the
            // direction. A strafe of 3 and a run of 4 have length 5 and become 3.75 and 5, so a
            // diagonal reaches the same leg speed as a straight line. The smaller part has to be
            // scaled first, as it needs the larger one's old value.
            r *= length / std::fabs(s);
            s = std::copysign(length, s);
        } else {
            s *= length / std::fabs(r);
            r = std::copysign(length, r);
        }
    }
    const float run = std::max(0.0f, character->getRunSpeed());
    // Left, right, forward and backward. Going backwards swaps the strafe sides: a strafe of 2
    // counts as right while running forward and as left while running back. Of each opposite pair
    // at least one is negative or zero, and the clamp below turns that into the curve's standing
    // row.
    const float amounts[4] = {r >= 0.0f ? -s : s, r >= 0.0f ? s : -s, r, -r};
    float components[4][3];
    for (int k = 0; k < 4; ++k) {
        const float* value = m_legCurve.interpolate(std::clamp(amounts[k], 0.0f, run),
                                                    quarn::math::Spline::INTERPOLATION_CUBIC);
        // Copied before the next turn asks the same curve again. A curve that returns nothing
        // leaves zero weights.
        for (int c = 0; c < 3; ++c)
            components[k][c] = value ? value[c] : 0.0f;
    }
    // Idle gets the smallest idle share of the four directions, so movement in a single direction
    // is enough to push it back. Forward movement drives the ordinary walk and run legs.
    const struct
    {
        SlotId id;
        float target;
    } targets[] = {
        {LOWER_STRAFE_LEFT, components[0][1]},
        {LOWER_RUN_STRAFE_LEFT, components[0][2]},
        {LOWER_STRAFE_RIGHT, components[1][1]},
        {LOWER_RUN_STRAFE_RIGHT, components[1][2]},
        {LOWER_WALK, components[2][1]},
        {LOWER_RUN, components[2][2]},
        {LOWER_BACKWARDS, components[3][1]},
        {LOWER_RUN_BACKWARDS, components[3][2]},
        {LOWER_IDLE, std::min({components[0][0], components[1][0], components[2][0], components[3][0]})},
    };
    for (const auto& target : targets)
        if (AnimationSlot* blended = slot(target.id))
            stepWeight(*blended, deltaTime, target.target);
}

void AnimationController::updateInAir(double deltaTime)
{
    CharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    // A negative part along the up axis means the top of the jump is passed. The kind then changes
    // to its falling form and stays there, and evaluate still recognizes the one-legged falling
    // kinds when the player lands.
    if (character->getVelocity().dot(character->getRotationAxis()) < 0.0f) {
        if (m_jumpKind == JUMP_LEFT)
            m_jumpKind = JUMP_LEFT_FALLING;
        else if (m_jumpKind == JUMP_RIGHT)
            m_jumpKind = JUMP_RIGHT_FALLING;
        else if (m_jumpKind == JUMP_STAND)
            m_jumpKind = JUMP_STAND_FALLING;
    }
    // The pair for falling straight down is the default. It serves the falling kinds and also a
    // drop that began without a jump.
    SlotId pair[2] = {UPPER_IN_AIR_DOWN_STAND, LOWER_IN_AIR_DOWN_STAND};
    if (m_jumpKind == JUMP_STAND) {
        pair[0] = UPPER_IN_AIR_STAND;
        pair[1] = LOWER_IN_AIR_STAND;
    } else if (m_jumpKind == JUMP_RIGHT) {
        pair[0] = UPPER_IN_AIR_RIGHT;
        pair[1] = LOWER_IN_AIR_RIGHT;
    } else if (m_jumpKind == JUMP_LEFT) {
        pair[0] = UPPER_IN_AIR_LEFT;
        pair[1] = LOWER_IN_AIR_LEFT;
    }
    for (SlotId id : pair)
        if (AnimationSlot* inAir = slot(id))
            fadeInAnimation(*inAir, deltaTime, 1.0f);
}

void AnimationController::updateSlideBack(double deltaTime)
{
    CharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    // Stays 0 if the normal or the axis is too short to give an angle, which then counts as the
    // gentlest slide.
    float slope = 0.0f;
    acl::angleBetween(character->getGroundNormal(), character->getRotationAxis(), slope);
    const float range = character->getMaximumSlope() - character->getMaximumGroundAngle();
    // Weights stay within 0..1 whatever the limits and the ground say.
    const float f = range > acl::MOVEMENT_EPSILON
                        ? std::clamp((slope - character->getMaximumGroundAngle()) / range, 0.0f, 1.0f)
                        : 1.0f;
    // The two slide poses share one weight by steepness. With limits of 0.6 and 1.0 radians, a
    // slope of 0.7 gives f = 0.25: three quarters of the gentle pose and one quarter of the steep
    // one.
    if (AnimationSlot* minimum = slot(MIN_SLIDE_BACK))
        stepWeight(*minimum, deltaTime, 1.0f - f);
    if (AnimationSlot* maximum = slot(MAX_SLIDE_BACK))
        stepWeight(*maximum, deltaTime, f);

    // Turned to face up the slope.
    m_player->setHeading(0.0f);
    const Vector& n = character->getGroundNormal();
    const Vector& p = character->getPosition();
    const Vector& d = character->getDirection();
    // Against the horizontal part of the ground normal, which points up the slope. The large
    // factor lets the normal outweigh the position: a normal x of 0.5 at position x 100 gives
    // -4900.
    const Vector v(p.x - 10000.0f * n.x, 0.0f, p.z - 10000.0f * n.z, 0.0f);
    float rotation = 0.0f;
    if (!acl::angleBetween(v, d, rotation))
        return;
    // The angle carries no sign, so the y part of the cross product of v and d supplies it. With d
    // along z and v along negative x that part is 1, and the rotation is a positive quarter turn.
    character->setCurrentRotation(v.z * d.x - d.z * v.x > 0.0f ? rotation : -rotation);
}

// ---- actions ----

void AnimationController::playJump()
{
    CharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    // The lock refuses a second take-off until its task has run, even if the character still
    // counts as grounded in the frames after the jump.
    if (m_jumpLock || !character || character->getMovementState() != CharacterController::MS_GROUNDED)
        return;
    // On the ground the character's own velocity is only what gravity and
    // slopes give it: its speed is that and its planned movement together.
    const Vector moving = character->getVelocity() + character->planarMovement();
    if (moving.length() < acl::STAND_JUMP_SPEED) {
        play("pellixjumpstand");
        m_jumpKind = JUMP_STAND;
    } else if (m_leftKneeVelocity.z > m_rightKneeVelocity.z) {
        // Which knee swings forward faster along z chooses the leg, so the jump continues the
        // stride. The kind set here is what updateInAir and evaluate go by later.
        play("pellixjumpright");
        m_jumpKind = JUMP_RIGHT;
    } else {
        play("pellixjumpleft");
        m_jumpKind = JUMP_LEFT;
    }
    m_jumpLock = true;
    // The task clears the lock again after JUMP_LOCK_TIME.
    if (Scheduler* scheduler = m_player->getScheduler())
        scheduler->addTask(new acl::RemoveParticleSystem(this), JUMP_LOCK_TIME);
    playOnPlayer("sounds.pellix.jump");
}

void AnimationController::playLand()
{
    // soundKey leaves the ground's prefix out for this event, so a landing sounds the same on
    // every ground.
    playOnPlayer(soundKey("land"));
    play("upellixlandstand");
    play("lpellixlandstand");
}

void AnimationController::playOnPlayer(const std::string& key)
{
    if (m_player && m_player->getNode())
        playSoundOnNode(m_player->getNode(), key);
}

void AnimationController::arm()
{
    playOnPlayer("sounds.pellix.arm");
    play("upellixarm");
    // The meshes and the armed flag change when the task runs, not now, so that the hand can reach
    // the tool in the animation first. unarm works the same way in reverse.
    if (Scheduler* scheduler = m_player ? m_player->getScheduler() : nullptr)
        scheduler->addTask(new PellixArmTask(this), ARM_DELAY);
}

void AnimationController::unarm()
{
    playOnPlayer("sounds.pellix.unarm");
    play("pellixunarm");
    if (Scheduler* scheduler = m_player ? m_player->getScheduler() : nullptr)
        scheduler->addTask(new PellixUnarmTask(this), UNARM_DELAY);
}

void AnimationController::showToolInHand()
{
    showMesh("mpellixclaw");
    // The coil is shown in the hand only if the player owns the battery.
    if (ownsItem(Items::BATTERY))
        showMesh("mpellixcoil");
    showMesh("mpellixweaponhand");
    hideMesh("mpellixweaponrucksack");
    m_armed = true;
}

void AnimationController::showToolOnRucksack()
{
    hideMesh("mpellixweaponhand");
    hideMesh("mpellixclaw");
    hideMesh("mpellixcoil");
    showMesh("mpellixweaponrucksack");
    m_armed = false;
}

void AnimationController::playHitAnimation(const Vector& point)
{
    CharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    const Vector& position = character->getPosition();
    // Height is left out, so a hit is judged by its compass direction alone. A point straight
    // above or below the player has no direction and plays nothing.
    const Vector toPoint(point.x - position.x, 0.0f, point.z - position.z, 0.0f);
    const Vector axis = acl::withoutW(character->getRotationAxis());
    const Vector facing = acl::withoutW(
        Quaternion(axis, character->getCurrentRotation()).rotate(acl::withoutW(character->getDirection())));
    // With the axis along y and the player facing z this is the x direction, which the table takes
    // as the left side.
    const Vector across = acl::withoutW(axis.cross(facing));
    const struct
    {
        Vector direction;
        const char* name;
    } sides[] = {
        {facing, "upellixhitfront"},
        {facing * -1.0f, "upellixhitback"},
        {across, "upellixhitleft"},
        {across * -1.0f, "upellixhitright"},
    };
    for (const auto& side : sides) {
        float angle = 0.0f;
        // Each side covers 45 degrees to either hand, so at most one matches. Facing z, a hit at
        // (1, 0, 0.2) lies about 0.2 radians from the x direction and plays the left hit. A hit
        // exactly on a diagonal passes none of the strict tests.
        if (acl::angleBetween(toPoint, side.direction, angle) && angle < acl::QUARTER_TURN) {
            play(side.name);
            return;
        }
    }
}

Vector AnimationController::clawPosition() const
{
    quarn::cal3d::Cal3DAnimationController* cal3d =
        m_player ? m_player->getCal3DAnimationController() : nullptr;
    Vector bone(0.0f, 0.0f, 0.0f);
    Quaternion rotation;
    // Without a skeleton the bone stays at zero and the result is the scene's translation.
    if (cal3d)
        cal3d->getBoneTransform(acl::CLAW, bone, rotation);
    quarn::objects::Node* scene = m_player ? m_player->getScene() : nullptr;
    if (!scene)
        return bone;
    const Vector& scale = scene->getScale();
    const Vector& translation = scene->getTranslation();
    // Carries the bone from model units into the scene's. A bone at (1, 2, 0) with scale 0.5 and
    // translation (10, 0, 0) ends at (10.5, 1, 0).
    return Vector(bone.x * scale.x + translation.x, bone.y * scale.y + translation.y,
                  bone.z * scale.z + translation.z);
}

float AnimationController::jumpLandWeight() const
{
    float weight = 0.0f;
    // The stronger of the two poses counts, not their sum. A pose the model lacks adds nothing, so
    // the answer is 0 if both are missing.
    for (SlotId id : {LOWER_JUMP_STAND, LOWER_LAND_STAND})
        if (const AnimationSlot* pose = slot(id))
            weight = std::max(weight, pose->animation->getWeight());
    return weight;
}

// ---- equipment meshes ----

void AnimationController::showMesh(const char* name)
{
    if (quarn::cal3d::Cal3DAnimationController* cal3d =
            m_player ? m_player->getCal3DAnimationController() : nullptr)
        cal3d->showMesh(name);
}

void AnimationController::hideMesh(const char* name)
{
    if (quarn::cal3d::Cal3DAnimationController* cal3d =
            m_player ? m_player->getCal3DAnimationController() : nullptr)
        cal3d->hideMesh(name);
}

void AnimationController::showClaw()
{
    showMesh("mpellixclaw");
}
void AnimationController::hideClaw()
{
    hideMesh("mpellixclaw");
}

void AnimationController::attachRucksack()
{
    showMesh("mpellixrucksack");
    showMesh("mpellixcassette");
    showMesh("mpellixradio");
}

void AnimationController::detachRucksack()
{
    hideMesh("mpellixrucksack");
    hideMesh("mpellixcassette");
    hideMesh("mpellixradio");
}

void AnimationController::attachTool()
{
    // A newly gained tool appears on the back, not in the hand, and the player counts as unarmed
    // until showToolInHand runs.
    showToolOnRucksack();
}

void AnimationController::detachTool()
{
    // Clears the hand meshes and the armed flag, but also shows the tool on the rucksack, which is
    // why the hiding call has to follow it.
    showToolOnRucksack();
    hideMesh("mpellixweaponrucksack");
}

void AnimationController::attachBattery()
{
    showMesh("mpellixcoil");
}
void AnimationController::detachBattery()
{
    hideMesh("mpellixcoil");
}

void AnimationController::itemChanged(int index, bool owned)
{
    // Only the rucksack and the tool change meshes here; the battery's effect is seen when
    // showToolInHand asks for it. Gaining or losing the tool takes it out of the hand at once.
    if (index == Items::RUCKSACK) {
        if (owned)
            attachRucksack();
        else
            detachRucksack();
    } else if (index == Items::TOOL) {
        if (owned)
            showToolOnRucksack();
        else
            detachTool();
    }
}

// ---- knees and head ----

void AnimationController::updateKneeVelocities(double deltaTime)
{
    quarn::cal3d::Cal3DAnimationController* cal3d =
        m_player ? m_player->getCal3DAnimationController() : nullptr;
    // A frame of almost no length would blow the speeds up, so the last ones are kept.
    if (!(deltaTime > acl::MINIMUM_FADE) || !cal3d)
        return;
    // Starting from the last positions means that a knee the skeleton does not fill in reads as
    // still, with a speed of zero.
    Vector right = m_rightKneePosition;
    Vector left = m_leftKneePosition;
    Quaternion rotation;
    cal3d->getBoneTransform(acl::RIGHT_KNEE, right, rotation);
    cal3d->getBoneTransform(acl::LEFT_KNEE, left, rotation);
    const float inverse = float(1.0 / deltaTime);
    // Movement over time: a knee going from z 0.10 to 0.13 in 0.02 seconds moves at 1.5. The
    // stored position is replaced only afterwards, as it is the start of this difference.
    m_rightKneeVelocity = acl::withoutW((right - m_rightKneePosition) * inverse);
    m_leftKneeVelocity = acl::withoutW((left - m_leftKneePosition) * inverse);
    m_rightKneePosition = right;
    m_leftKneePosition = left;
}

void AnimationController::updateLookAt(double deltaTime)
{
    // An entity that has left its world is let go before its node is used again. The gaze is reset
    // only if it still rests on that entity, so a target set by someone else stays.
    if (m_lookAtEntity && !m_lookAtEntity->getWorldModel()) {
        if (getLookAtTarget() == m_lookAtEntity->getNode())
            setLookAtNode(nullptr);
        m_lookAtEntity = nullptr;
    }
    m_lookAtTimer -= deltaTime;
    if (getLookAtMode() == 0 && m_lookAtTimer < 0.0) {
        chooseLookAtTarget();
        // The random part spreads the choices out: a draw of 0.5 with an interval of 4 gives 6
        // seconds until the next one.
        m_lookAtTimer = (random().next() + 1.0) * m_lookAtInterval;
    }

    quarn::objects::Node* scene = m_player ? m_player->getScene() : nullptr;
    CharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!scene || !character)
        return;
    const Vector forward = acl::withoutW(scene->rotationAbsolute().rotate(Vector(0.0f, 0.0f, 1.0f, 0.0f)));
    Vector look = forward;
    if (quarn::objects::Node* target = getLookAtTarget()) {
        const Vector& from = character->getPosition();
        const Vector to = target->translationAbsolute();
        const Vector direction(to.x - from.x, to.y - from.y, to.z - from.z, 0.0f);
        float angle = 0.0f;
        // A target outside the viewing angle is not followed, so the head looks straight ahead
        // rather than twisting round. It stays the target and is followed again once it comes back
        // into view.
        if (acl::angleBetween(direction, forward, angle) && angle < m_lookAtMaximumAngle)
            look = direction;
    }
    updateLookAnimation(look, deltaTime);
}

void AnimationController::chooseLookAtTarget()
{
    WorldModel* world = m_player ? m_player->getWorldModel() : nullptr;
    quarn::objects::Node* scene = m_player ? m_player->getScene() : nullptr;
    CharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    if (!world || !scene || !character)
        return;
    quarn::physics::Space* space = world->getPhysicsSpace();
    const Vector forward = acl::withoutW(scene->rotationAbsolute().rotate(Vector(0.0f, 0.0f, 1.0f, 0.0f)));
    const Vector& position = character->getPosition();
    const Vector eye(position.x, position.y + acl::LOOK_RAY_HEIGHT, position.z, 1.0f);

    std::vector<Entity*> candidates;
    for (const EntityRefPtr& entity : world->getEntities()) {
        // An entity has to be marked as a point of interest and have a node to look at; the player
        // never picks itself.
        if (!entity || !entity->isPoi() || !entity->getNode() || entity.get() == m_player)
            continue;
        const Vector at = entity->getNode()->translationAbsolute();
        const Vector toEntity(at.x - position.x, at.y - position.y, at.z - position.z, 0.0f);
        const float distance = toEntity.length();
        float angle = 0.0f;
        // Distance is tested before the angle. The negated comparisons also reject values that are
        // not numbers.
        if (!(distance < m_lookAtMaximumDistance) || !acl::angleBetween(toEntity, forward, angle) ||
            !(angle < m_lookAtMaximumAngle))
            continue;
        const Vector toEye(at.x - eye.x, at.y - eye.y, at.z - eye.z, 0.0f);
        bool visible = true;
        if (space && toEye.lengthsq() > 1e-12f) {
            quarn::physics::RayIntersector ray(quarn::math::Ray(eye, toEye.normalized()));
            // All hits are needed, because the ray starts at the player and may meet the player's
            // own body or the entity's before it meets an obstacle. With no physics space
            // everything in range counts as visible.
            ray.setMode(quarn::physics::RayIntersector::MODE_ALL);
            space->rayTest(ray, toEye.length());
            for (const auto& hit : ray.intersections()) {
                // A body that belongs to no entity gives null, which matches neither the player
                // nor the candidate and so blocks the view.
                Entity* owner = hit.body ? world->getEntityByBody(hit.body) : nullptr;
                if (owner != m_player && owner != entity.get()) {
                    visible = false;
                    break;
                }
            }
        }
        if (visible)
            candidates.push_back(entity.get());
    }
    if (candidates.empty()) {
        // A target that someone else has put in place of the entity chosen earlier is left alone.
        if (!m_lookAtEntity || getLookAtTarget() == m_lookAtEntity->getNode())
            setLookAtNode(nullptr);
        m_lookAtEntity = nullptr;
        return;
    }
    const std::size_t pick =
        std::min(candidates.size() - 1, std::size_t(random().next() * double(candidates.size())));
    m_lookAtEntity = candidates[pick];
    setLookAtNode(m_lookAtEntity->getNode());
}

void AnimationController::updateLookAnimation(const Vector& lookDirection, double deltaTime)
{
    static constexpr SlotId LOOKS[5] = {LOOK_UP, LOOK_LEFT, LOOK_CENTER, LOOK_RIGHT, LOOK_DOWN};
    // One axis for each look pose, in the order of LOOKS: up, left, center, right and down, before
    // the spine's rotation is applied.
    const Vector axes[5] = {Vector(0.0f, 0.0f, 1.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f, 0.0f),
                            Vector(0.0f, 1.0f, 0.0f, 0.0f), Vector(-1.0f, 0.0f, 0.0f, 0.0f),
                            Vector(0.0f, 0.0f, -1.0f, 0.0f)};
    quarn::objects::Node* scene = m_player ? m_player->getScene() : nullptr;
    quarn::cal3d::Cal3DAnimationController* cal3d =
        m_player ? m_player->getCal3DAnimationController() : nullptr;

    Vector local = acl::withoutW(lookDirection);
    if (local.lengthsq() <= 1e-12f || std::isnan(local.lengthsq())) {
        // No direction to weigh: the head stays as it was.
        for (SlotId id : LOOKS)
            if (AnimationSlot* look = slot(id))
                look->marked = true;
        return;
    }
    Vector translation;
    Quaternion bone;
    if (cal3d)
        cal3d->getBoneTransform(acl::SPINE, translation, bone);
    const Quaternion corrected = acl::LOOK_CORRECTION * bone;
    // Brought into the model's own space, so that it can be compared with the bone's axes however
    // the player is turned.
    if (scene)
        local = acl::withoutW(scene->rotationAbsolute().inverse().rotate(local));

    for (int k = 0; k < 5; ++k) {
        AnimationSlot* look = slot(LOOKS[k]);
        if (!look)
            continue;
        // A right angle means no share at all, so a pose whose angle cannot be found fades out.
        float angle = acl::RIGHT_ANGLE;
        if (!acl::angleBetween(acl::withoutW(corrected.rotate(axes[k])), local, angle))
            angle = acl::RIGHT_ANGLE;
        // Falls evenly from 1 straight along the axis to 0 at a right angle, so a look halfway
        // between two poses gives each one half.
        const float target = 1.0f - std::min(angle, acl::RIGHT_ANGLE) * acl::INVERSE_RIGHT_ANGLE;
        if (target > 0.0f) {
            stepWeight(*look, deltaTime, target);
        } else {
            float weight = 0.0f;
            // Poses out of reach fade out over the same time they fade in: a weight of 0.3, a fade
            // of 0.5 and a frame of 0.05 leave 0.2. stepWeight would drop them to zero in one
            // frame.
            if (look->fadeIn > acl::MINIMUM_FADE)
                weight = std::max(0.0f, float(look->animation->getWeight() - deltaTime / look->fadeIn));
            look->animation->setWeight(weight);
            look->marked = true;
        }
    }
}

// ---- footsteps ----

std::string AnimationController::soundKey(const std::string& event) const
{
    // With the prefix "sounds.pellix.grass" the event "walking" gives
    // "sounds.pellix.grass.walking", while "land" gives "sounds.pellix.land". Until a ground has
    // been met the prefix is empty, and the player's own key is used.
    if (!m_footstepPrefix.empty() && event != "land")
        return m_footstepPrefix + "." + event;
    const std::string configuration = m_player ? m_player->getSoundConfiguration() : std::string();
    return "sounds." + (configuration.empty() ? std::string("pellix") : configuration) + "." + event;
}

soundsystem::SoundController* AnimationController::startLoop(const std::string& event)
{
    soundsystem::SoundController* loop = nullptr;
    if (m_player && m_player->getNode())
        loop = playSoundOnNode(m_player->getNode(), soundKey(event));
    if (loop)
        loop->setLoop(-1);
    // Null if there is no node or no sound. The caller's reference then stays empty, so
    // updateFootstepSounds tries again on the next frame.
    return loop;
}

void AnimationController::stopLoop(soundsystem::SoundControllerRefPtr& loop)
{
    if (!loop)
        return;
    // Keeps the controller alive while the member is cleared, as the member may hold the last
    // reference.
    soundsystem::SoundControllerRefPtr stopping = loop;
    loop = nullptr;
    stopping->stop();
    // Only a sound system still running takes it out: one that went with
    // its level has let go of its controllers already.
    soundsystem::SoundSystem* system = stopping->getSoundSystem();
    if (system && system == soundsystem::SoundSystem::current())
        system->removeController(stopping.get());
}

void AnimationController::stopLoops()
{
    stopLoop(m_walkingLoop);
    stopLoop(m_runningLoop);
    stopLoop(m_pushLoop);
}

void AnimationController::updateFootstepSounds(double time, double deltaTime)
{
    PellixCharacterController* character = m_player ? m_player->getPellixCharacterController() : nullptr;
    const float speed = character ? character->planarMovement().length() : 0.0f;
    // The missing character is tested first, which also covers a missing player before its state
    // is asked for. Standing, being in the air for a quarter second and being dead all silence the
    // steps.
    if (!character || !(speed > acl::FOOTSTEP_MINIMUM_SPEED) ||
        !(character->getAirTime() < acl::FOOTSTEP_MAXIMUM_AIR_TIME) ||
        m_player->stateIs(Pellix::STATE_DEAD)) {
        stopLoops();
        return;
    }
    if (Entity* ground = character->getGroundEntity()) {
        // The ground's own sound configuration names its footsteps below
        // the player's: "sounds.pellix.<ground>.walking".
        const std::string configuration = m_player->getSoundConfiguration();
        std::string prefix = "sounds." + (configuration.empty() ? std::string("pellix") : configuration);
        if (!ground->getSoundConfiguration().empty())
            prefix += "." + ground->getSoundConfiguration();
        // A new ground stops the loops, and the code below starts them again under the new key in
        // the same call. With no ground entity the last prefix stays in use.
        if (prefix != m_footstepPrefix) {
            m_footstepPrefix = prefix;
            stopLoops();
        }
    }
    if (isPushing(time, deltaTime)) {
        // The push loop and the walking pair exclude each other, so each branch stops what the
        // other started.
        if (!m_pushLoop)
            m_pushLoop = startLoop("push");
        stopLoop(m_walkingLoop);
        stopLoop(m_runningLoop);
    } else {
        stopLoop(m_pushLoop);
        if (!m_walkingLoop)
            m_walkingLoop = startLoop("walking");
        if (!m_runningLoop)
            m_runningLoop = startLoop("running");
    }
    // The two loops cross over with speed: at 4.25 both play at half volume, and from 8.5 on only
    // running is heard. Both keep running all the while, so a change of pace changes volumes and
    // does not restart a sound.
    const float volume = std::clamp(speed * acl::RUNNING_VOLUME_PER_SPEED, 0.0f, 1.0f);
    if (m_runningLoop)
        m_runningLoop->setVolume(volume);
    if (m_walkingLoop)
        m_walkingLoop->setVolume(1.0f - volume);
}

bool AnimationController::isPushing(double time, double deltaTime) const
{
    // Locks are kept by the walk state, so no other state counts as pushing.
    if (!m_player || !m_player->getCurrentState() ||
        m_player->getCurrentState() != m_player->getState(Pellix::STATE_WALK))
        return false;
    const auto* walk = dynamic_cast<const walkstate::WalkState*>(m_player->getCurrentState());
    if (!walk)
        return false;
    for (const walkstate::WalkState::PushLock& lock : walk->getLocks())
        if (lock.time + deltaTime + acl::MINIMUM_FADE > time)
            return true;
    return false;
}

void AnimationController::removeOwnTasks()
{
    Scheduler* scheduler = m_player ? m_player->getScheduler() : nullptr;
    if (!scheduler)
        return;
    // Every task of this controller: none may run on it once it is gone.
    scheduler->removeTasksIf([this](BaseTask& task) {
        // Tasks of other kinds give null here and stay in the scheduler, as do those that target
        // another controller.
        auto* own = dynamic_cast<AnimationTask*>(&task);
        return own && own->getTarget() == this;
    });
}

void PellixArmTask::run()
{
    // Runs ARM_DELAY after arm, and this is the moment at which the player counts as armed.
    getTarget()->showToolInHand();
}
void PellixUnarmTask::run()
{
    getTarget()->showToolOnRucksack();
}

} // namespace quarn::pebblewick::pellix::controllers
