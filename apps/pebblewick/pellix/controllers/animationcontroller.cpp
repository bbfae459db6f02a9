#include "apps/pebblewick/pellix/controllers/animationcontroller.h"

#include "apps/pebblewick/pellix/pellix.h"

namespace quarn::pebblewick::pellix::controllers {

using quarn::math::Vector;

const char* AnimationController::slotName(SlotId) { return ""; }

AnimationController::AnimationController(Pellix* player) : ActorAnimationController(player), m_player(player)
{
    m_slotIndex.fill(-1);
}

AnimationController::AnimationController(const AnimationController& other)
    : ActorAnimationController(other), PlayerProgress::ProgressListener(), m_player(other.m_player)
{
    m_slotIndex = other.m_slotIndex;
}

AnimationController::~AnimationController() = default;

void AnimationController::evaluate(double time, double deltaTime) { ActorAnimationController::evaluate(time, deltaTime); }
void AnimationController::controllableChanged(quarn::core::Controllable*) {}
void AnimationController::itemChanged(int, bool) {}
void AnimationController::initializeAppearance() {}
void AnimationController::updateWalkAnimation(double) {}
void AnimationController::updateLegAnimation(double) {}
void AnimationController::updateInAir(double) {}
void AnimationController::updateSlideBack(double) {}
void AnimationController::playJump() {}
void AnimationController::playLand() {}
void AnimationController::arm() {}
void AnimationController::unarm() {}
void AnimationController::showToolInHand() {}
void AnimationController::showToolOnRucksack() {}
void AnimationController::playHitAnimation(const Vector&) {}
Vector AnimationController::clawPosition() const { return Vector(); }
float AnimationController::jumpLandWeight() const { return 0.0f; }
void AnimationController::showClaw() {}
void AnimationController::hideClaw() {}
void AnimationController::attachRucksack() {}
void AnimationController::detachRucksack() {}
void AnimationController::attachTool() {}
void AnimationController::detachTool() {}
void AnimationController::attachBattery() {}
void AnimationController::detachBattery() {}
void AnimationController::updateKneeVelocities(double) {}
void AnimationController::updateLookAt(double) {}
void AnimationController::chooseLookAtTarget() {}
void AnimationController::updateLookAnimation(const Vector&, double) {}
void AnimationController::updateFootstepSounds(double, double) {}
bool AnimationController::isPushing(double, double) const { return false; }
void AnimationController::stepWeight(AnimationSlot&, double, float) {}
AnimationSlot* AnimationController::slot(SlotId) { return nullptr; }
const AnimationSlot* AnimationController::slot(SlotId) const { return nullptr; }
AnimationSlot* AnimationController::findSlot(const std::string&) { return nullptr; }
void AnimationController::resolveSlots() {}
void AnimationController::showMesh(const char*) {}
void AnimationController::hideMesh(const char*) {}
bool AnimationController::ownsItem(int) const { return false; }
void AnimationController::stopLoop(soundsystem::SoundControllerRefPtr&) {}
void AnimationController::stopLoops() {}
void AnimationController::removeOwnTasks() {}

void PellixArmTask::run() {}
void PellixUnarmTask::run() {}

} // namespace quarn::pebblewick::pellix::controllers
