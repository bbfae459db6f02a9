/*
 * Keeps one enter and one leave handler registered with the base trigger during its stay in a
 * world; entering, leaving and destruction all clean up through dropHandlers().
 */
#include "apps/pebblewick/model/scripttrigger.h"

#include <algorithm>

namespace quarn::pebblewick {

ScriptTrigger::ScriptTrigger(const ScriptTrigger& other)
    : Trigger(other), m_parameters(other.m_parameters), m_event(other.m_event)
{
}

ScriptTrigger::~ScriptTrigger() { dropHandlers(); }

void ScriptTrigger::addToWorld(LevelServices* stage)
{
    // Clears an earlier pair, so entering twice does not register two. The new handlers are in
    // place before the base trigger enters, and removeFromWorld() mirrors this by dropping them
    // last.
    dropHandlers();
    m_enterHandler = new DefaultTriggerHandler("onEnter");
    m_leaveHandler = new DefaultTriggerHandler("onLeave");
    addEnterTriggerHandler(m_enterHandler.get());
    addLeaveTriggerHandler(m_leaveHandler.get());
    Trigger::addToWorld(stage);
}

void ScriptTrigger::removeFromWorld(LevelServices* stage)
{
    Trigger::removeFromWorld(stage);
    dropHandlers();
}

void ScriptTrigger::dropHandlers()
{
    // Each handler is unregistered while its reference still holds it. The null left behind makes
    // a second call harmless.
    if (m_leaveHandler) {
        removeLeaveTriggerHandler(m_leaveHandler.get());
        m_leaveHandler = nullptr;
    }
    if (m_enterHandler) {
        removeEnterTriggerHandler(m_enterHandler.get());
        m_enterHandler = nullptr;
    }
}

void ScriptTrigger::removeParameter(const std::string& parameter)
{
    auto found = std::find(m_parameters.begin(), m_parameters.end(), parameter);
    // Text that is not found changes nothing; erasing end() would be undefined.
    if (found != m_parameters.end())
        m_parameters.erase(found);
}

} // namespace quarn::pebblewick
