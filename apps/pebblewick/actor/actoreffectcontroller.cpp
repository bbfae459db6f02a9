#include "apps/pebblewick/actor/actoreffectcontroller.h"

namespace quarn::pebblewick {

ActorEffectController::ActorEffectController(Actor* actor) : m_actor(actor) {}

ActorEffectController::~ActorEffectController() = default;

void ActorEffectController::update(double, double) {}

void ActorEffectController::bindMaterial(quarn::graphics::Material*) {}

} // namespace quarn::pebblewick
