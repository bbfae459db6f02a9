// The player's face: expressions on the eye, lens and mouth tile sheets,
// the goggles and the radio display.
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"

namespace quarn::pebblewick::pellix::controllers {

std::string AnimationController::expressionName(int) { return std::string(); }
int AnimationController::expressionIndex(const std::string&) { return 0; }
void AnimationController::createFacialAnimations() {}
void AnimationController::setEyeExpression(int) {}
void AnimationController::setMouthExpression(int) {}
void AnimationController::setEyeExpression(const std::string& name) { ActorAnimationController::setEyeExpression(name); }
std::string AnimationController::blinkExpression() const { return "blink"; }
std::string AnimationController::mouthShapeFor(char) const { return std::string(); }
int AnimationController::currentEyeExpressionIndex() const { return 0; }
void AnimationController::speak(const std::string& text) { say(text); }
void AnimationController::setGlasses(bool, bool) {}
void AnimationController::updateGoggles() {}
void AnimationController::setRadioExpression(int index) { m_radioExpression = index; }
void AnimationController::radioTalk(const std::string&) {}
void AnimationController::radioPulse() {}

void RadioGotoNormalTask::run() {}
void PutGlassesOnTask::run() {}

} // namespace quarn::pebblewick::pellix::controllers
