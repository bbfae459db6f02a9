#include "apps/pebblewick/pellix/pellixcharactercontroller.h"

#include "apps/pebblewick/actor/actor.h"

namespace quarn::pebblewick::pellix {

PellixCharacterController::PellixCharacterController(Actor* actor, quarn::physics::Space* space)
    : ActorCharacterController(actor, space),
      m_itemFilter(std::make_unique<AvoidItemsAndCutboxes>(actor ? actor->getWorldModel() : nullptr))
{
    setQueryFilter(m_itemFilter.get());
    buildSpeedCurves();
}

PellixCharacterController::PellixCharacterController(const PellixCharacterController& other)
    : ActorCharacterController(other), m_itemFilter(std::make_unique<AvoidItemsAndCutboxes>(*other.m_itemFilter))
{
    setQueryFilter(m_itemFilter.get());
}

PellixCharacterController::~PellixCharacterController() { setQueryFilter(nullptr); }

quarn::core::Controller* PellixCharacterController::clone() const { return new PellixCharacterController(*this); }

void PellixCharacterController::evaluate(double time, double deltaTime)
{
    ActorCharacterController::evaluate(time, deltaTime);
}

void PellixCharacterController::jump(float factor, double time)
{
    ActorCharacterController::jump(m_jumpImpulse * factor, time);
}

bool PellixCharacterController::isTooSteep(double time, double deltaTime, float slope)
{
    return ActorCharacterController::isTooSteep(time, deltaTime, slope);
}

void PellixCharacterController::buildSpeedCurves() {}
void PellixCharacterController::setSideKeyInput(float) {}
void PellixCharacterController::setForwardKeyInput(float) {}
void PellixCharacterController::setSideInput(float) {}
void PellixCharacterController::setForwardInput(float) {}
float PellixCharacterController::keySpeed() { return 0.0f; }
float PellixCharacterController::deflectionSpeed(float) { return 0.0f; }
float PellixCharacterController::landingPoseWeight() const { return 0.0f; }
void PellixCharacterController::setSlideSound(bool) {}
void PellixCharacterController::beginInput(float) {}
void PellixCharacterController::applyMovement(float, float, float) {}
void PellixCharacterController::easeOut(double) {}

} // namespace quarn::pebblewick::pellix
