#include "apps/pebblewick/model/stone/stonecontroller.h"

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick::stone {

StoneController::StoneController(const StoneController& other) : Controller(other)
{
    for (const StoneStateRefPtr& state : other.m_stoneStates)
        addStoneState(state->clone());
}

StoneController::~StoneController()
{
    clearStoneStates();
    if (m_corona && m_corona->getParent())
        m_corona->getParent()->removeChild(m_corona.get());
}

void StoneController::evaluate(double, double) {}

void StoneController::setControllable(quarn::core::Controllable* controllable)
{
    Controller::setControllable(controllable);
}

void StoneController::addStoneState(StoneState* state)
{
    if (!state)
        return;
    state->setStoneController(this);
    m_stoneStates.emplace_back(state);
}

void StoneController::removeStoneState(StoneState* state)
{
    for (auto it = m_stoneStates.begin(); it != m_stoneStates.end(); ++it)
        if (it->get() == state) {
            m_stoneStates.erase(it);
            return;
        }
}

void StoneController::clearStoneStates()
{
    m_stoneStates.clear();
}

Entity* StoneController::getStone() const
{
    return dynamic_cast<Entity*>(getControllable());
}

void StoneController::showCorona() {}
void StoneController::hideCorona() {}
void StoneController::placeCorona() {}

} // namespace quarn::pebblewick::stone
