#include "apps/pebblewick/pellix/pellixcharactercontroller.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"

namespace quarn::pebblewick::pellix {

namespace {

using quarn::physics::CharacterController;

// Appends a key (time, speed). A key not after the last one (equal gait
// durations or offsets, or settings that read 0) replaces the last key's
// speed instead: two keys at one time would leave the curve's tangents a
// division by zero.
void addSpeedKey(quarn::math::Spline& curve, float time, float speed)
{
    const auto& keys = curve.getControlPoints();
    if (!keys.empty() && !(time > keys.back().time)) {
        curve.editControlPoint(keys.size() - 1).values[0] = speed;
        return;
    }
    const float values[4] = {speed, 0.0f, 0.0f, 1.0f};
    curve.addControlPoint(time, values);
}

float speedAt(quarn::math::Spline& curve, float at)
{
    const float* value = curve.interpolate(at, quarn::math::Spline::INTERPOLATION_CUBIC);
    return value ? value[0] : 0.0f;
}

// One eased component: toward 0 by step, never past it.
float easeTowardRest(float value, float step)
{
    if (value > PellixCharacterController::EPSILON)
        return std::clamp(value - step, 0.0f, 1.0f);
    if (value < -PellixCharacterController::EPSILON)
        return std::clamp(value + step, -1.0f, 0.0f);
    return 0.0f;
}

bool isAirborne(CharacterController::MovementState state)
{
    return state == CharacterController::MS_RISING || state == CharacterController::MS_FALLING;
}

} // namespace

PellixCharacterController::PellixCharacterController(Actor* actor, quarn::physics::Space* space)
    : ActorCharacterController(actor, space),
      m_itemFilter(std::make_unique<AvoidItemsAndCutboxes>(actor ? actor->getWorldModel() : nullptr))
{
    setQueryFilter(m_itemFilter.get());
    buildSpeedCurves();
}

PellixCharacterController::PellixCharacterController(const PellixCharacterController& other)
    : ActorCharacterController(other), m_stalled(other.m_stalled), m_jumpHeld(other.m_jumpHeld),
      m_timeCurve(other.m_timeCurve), m_deflectionCurve(other.m_deflectionCurve),
      m_holdTime(other.m_holdTime), m_slideTimer(other.m_slideTimer), m_slideAfter(other.m_slideAfter),
      m_stepSpeed(other.m_stepSpeed), m_walkSpeed(other.m_walkSpeed), m_runSpeed(other.m_runSpeed),
      m_stepOffset(other.m_stepOffset), m_walkOffset(other.m_walkOffset), m_runOffset(other.m_runOffset),
      m_stepDuration(other.m_stepDuration), m_walkDuration(other.m_walkDuration),
      m_runDuration(other.m_runDuration), m_jumpImpulse(other.m_jumpImpulse), m_walkEase(other.m_walkEase),
      m_forwardInput(other.m_forwardInput), m_sideInput(other.m_sideInput),
      m_currentSpeed(other.m_currentSpeed),
      m_itemFilter(std::make_unique<AvoidItemsAndCutboxes>(other.m_itemFilter->getWorldModel()))
{
    // The filter is each controller's own: the copy must not sweep through
    // the source's.
    setQueryFilter(m_itemFilter.get());
}

PellixCharacterController::~PellixCharacterController()
{
    setQueryFilter(nullptr);
}

quarn::core::Controller* PellixCharacterController::clone() const
{
    return new PellixCharacterController(*this);
}

void PellixCharacterController::buildSpeedCurves()
{
    m_timeCurve = quarn::math::Spline(4);
    if (m_stepDuration >= EPSILON) {
        addSpeedKey(m_timeCurve, 0.0f, 0.0f);
        addSpeedKey(m_timeCurve, m_stepDuration, m_stepSpeed);
    } else {
        addSpeedKey(m_timeCurve, 0.0f, m_stepSpeed);
    }
    addSpeedKey(m_timeCurve, m_walkDuration, m_walkSpeed);
    addSpeedKey(m_timeCurve, m_runDuration, m_runSpeed);
    addSpeedKey(m_timeCurve, m_runDuration + 1.0f, m_runSpeed);

    m_deflectionCurve = quarn::math::Spline(4);
    if (m_stepOffset >= EPSILON) {
        addSpeedKey(m_deflectionCurve, 0.0f, 0.0f);
        addSpeedKey(m_deflectionCurve, m_stepOffset, m_stepSpeed);
    } else {
        addSpeedKey(m_deflectionCurve, 0.0f, m_stepSpeed);
    }
    addSpeedKey(m_deflectionCurve, (m_stepOffset + m_walkOffset) * 0.5f, m_stepSpeed);
    addSpeedKey(m_deflectionCurve, m_walkOffset, m_walkSpeed);
    addSpeedKey(m_deflectionCurve, (m_walkOffset + m_runOffset) * 0.5f, m_walkSpeed);
    addSpeedKey(m_deflectionCurve, m_runOffset, m_runSpeed);
    addSpeedKey(m_deflectionCurve, m_runOffset + 1.0f, m_runSpeed);
}

float PellixCharacterController::keySpeed()
{
    if (isAirborne(getMovementState()))
        return m_runSpeed;
    const double held = std::clamp(m_holdTime, 0.0, double(m_runDuration) + 0.5);
    return speedAt(m_timeCurve, float(held));
}

float PellixCharacterController::deflectionSpeed(float deflection)
{
    return speedAt(m_deflectionCurve, std::clamp(deflection, 0.0f, std::max(0.0f, m_runOffset + 0.5f)));
}

void PellixCharacterController::beginInput(float value)
{
    // The first input of a frame clears what the last frame left, so a
    // released key or a stick back at rest stops counting.
    if (std::fabs(value) > EPSILON && !m_inputThisFrame) {
        m_sideInput = 0.0f;
        m_forwardInput = 0.0f;
        m_inputThisFrame = true;
    }
}

void PellixCharacterController::setSideKeyInput(float value)
{
    beginInput(value);
    m_sideInput = value;
    applyMovement(m_forwardInput, m_sideInput, keySpeed());
}

void PellixCharacterController::setForwardKeyInput(float value)
{
    beginInput(value);
    m_forwardInput = value;
    applyMovement(m_forwardInput, m_sideInput, keySpeed());
}

void PellixCharacterController::setSideInput(float value)
{
    beginInput(value);
    m_sideInput = value;
    applyMovement(m_forwardInput, m_sideInput,
                  deflectionSpeed(std::sqrt(m_forwardInput * m_forwardInput + m_sideInput * m_sideInput)));
}

void PellixCharacterController::setForwardInput(float value)
{
    beginInput(value);
    m_forwardInput = value;
    applyMovement(m_forwardInput, m_sideInput,
                  deflectionSpeed(std::sqrt(m_forwardInput * m_forwardInput + m_sideInput * m_sideInput)));
}

void PellixCharacterController::applyMovement(float forward, float side, float speed)
{
    m_currentSpeed = speed;
    const float length = std::sqrt(forward * forward + side * side);
    if (!(length > EPSILON)) {
        setStrafe(0.0f);
        setRun(0.0f);
        return;
    }
    // A playing jump or landing halves the speed at most; the direction is
    // normalised, so a diagonal is no faster than straight input.
    const float k = (1.0f - 0.5f * std::clamp(landingPoseWeight(), 0.0f, 1.0f)) / length;
    setStrafe(k * side * speed);
    setRun(k * forward * speed);
}

void PellixCharacterController::evaluate(double time, double deltaTime)
{
    ActorCharacterController::evaluate(time, deltaTime);
    if (m_inputThisFrame) {
        m_holdTime = std::clamp(m_holdTime + deltaTime, 0.0, double(m_runDuration) + deltaTime);
        m_inputThisFrame = false;
    } else {
        easeOut(deltaTime);
    }
    setSlideSound(getMovementState() == MS_SLIDING);
}

void PellixCharacterController::easeOut(double deltaTime)
{
    float side = 0.0f;
    float forward = 0.0f;
    // A run speed or walk ease of 0 stops at once rather than dividing by it.
    if (std::fabs(m_runSpeed) >= EPSILON && m_walkEase >= EPSILON) {
        const float step = float(deltaTime / m_walkEase);
        side = easeTowardRest(getStrafe() / m_runSpeed, step);
        forward = easeTowardRest(getRun() / m_runSpeed, step);
    }
    setStrafe(m_currentSpeed * side);
    setRun(m_currentSpeed * forward);
    m_holdTime -= deltaTime;
}

void PellixCharacterController::jump(float factor, double time)
{
    ActorCharacterController::jump(m_jumpImpulse * factor, time);
}

bool PellixCharacterController::isTooSteep(double, double deltaTime, float slope)
{
    const bool airborne = isAirborne(getMovementState());
    // Only a slide that has run for a while can stall: counted from the
    // wait's end, since every slide starts from rest.
    if (m_slideTimer - m_slideAfter > STALL_TIME && getVelocity().length() < STALL_SPEED)
        m_stalled = true;
    if (slope > getMaximumGroundAngle()) {
        // Landing on steep ground slides at once; standing on it only after
        // a while.
        if (airborne)
            m_slideTimer = m_slideAfter;
        else
            m_slideTimer += deltaTime;
    } else if (!airborne) {
        m_stalled = false;
        m_slideTimer = 0.0;
    } else if (m_slideTimer > EPSILON) {
        m_slideTimer += deltaTime;
    }
    return m_slideTimer >= m_slideAfter && !m_stalled;
}

float PellixCharacterController::landingPoseWeight() const
{
    Actor* actor = getActor();
    auto* animation =
        actor ? dynamic_cast<ActorAnimationController*>(actor->getAnimationController()) : nullptr;
    if (!animation)
        return 0.0f;
    float weight = 0.0f;
    for (const AnimationSlot& slot : animation->getSlots()) {
        if (!slot.animation)
            continue;
        const std::string& name = slot.animation->getName();
        if (name == "lpellixjumpstand" || name == "lpellixlandstand")
            weight = std::max(weight, slot.animation->getWeight());
    }
    return weight;
}

// The actor's effects have no sliding sound; the player's have.
void PellixCharacterController::setSlideSound(bool sliding)
{
    Actor* actor = getActor();
    auto* effects = dynamic_cast<controllers::EffectController*>(actor ? actor->getEffectController() : nullptr);
    if (!effects)
        return;
    if (sliding)
        effects->startSlideSound();
    else
        effects->stopSlideSound();
}

} // namespace quarn::pebblewick::pellix
