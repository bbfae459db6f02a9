#include "apps/pebblewick/actor/behavior.h"

#include "apps/pebblewick/model/crystal.h"

namespace quarn::pebblewick::actor {

Behavior::Behavior(std::int32_t stoneId, unsigned int stoneCount) : m_stoneId(stoneId), m_stoneCount(stoneCount) {}

Behavior::Behavior(const Behavior& other)
    : RefCounted(other),
      Updateable(other),
      m_ownerId(other.m_ownerId),
      m_stoneId(other.m_stoneId),
      m_stoneCount(other.m_stoneCount),
      m_iterations(other.m_iterations)
{
    if (other.m_stoneControllerTemplate) {
        m_stoneControllerTemplate =
            static_cast<ActorStoneController*>(other.m_stoneControllerTemplate->clone());
        m_stoneControllerTemplate->setBehavior(this);
    }
}

Behavior::~Behavior() = default;

void Behavior::releaseStones() {}

void Behavior::update(double, double) {}

void Behavior::removeStoneController(ActorStoneController*) {}

void Behavior::attachStones(WorldModel&, const quarn::math::Vector&, unsigned int) {}

std::vector<quarn::core::RefPtr<Crystal>> Behavior::chooseStones(WorldModel&, std::int32_t,
                                                                 const quarn::math::Vector&, unsigned int)
{
    return {};
}

} // namespace quarn::pebblewick::actor
