#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/model/defaulttriggerhandler.h"
#include "apps/pebblewick/model/trigger.h"

namespace quarn::pebblewick {

// A trigger whose entity script holds "onEnter" and "onLeave", wired in by
// two default handlers while the trigger is in a world.
class ScriptTrigger : public Trigger
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"scrtrigger"};

    ScriptTrigger() = default;
    // The trigger part, parameters and event; no handlers of its own.
    ScriptTrigger(const ScriptTrigger& other);
    ~ScriptTrigger() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new ScriptTrigger(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;

    const std::vector<std::string>& getParameters() const { return m_parameters; }
    void addParameter(const std::string& parameter) { m_parameters.push_back(parameter); }
    // The first equal text.
    void removeParameter(const std::string& parameter);
    void clearParameters() { m_parameters.clear(); }
    const std::string& getEvent() const { return m_event; }
    void setEvent(const std::string& event) { m_event = event; }
    DefaultTriggerHandler* getEnterHandler() const { return m_enterHandler.get(); }
    DefaultTriggerHandler* getLeaveHandler() const { return m_leaveHandler.get(); }

private:
    void dropHandlers();

    DefaultTriggerHandlerRefPtr m_enterHandler;
    DefaultTriggerHandlerRefPtr m_leaveHandler;
    std::vector<std::string> m_parameters;
    std::string m_event;
};

using ScriptTriggerRefPtr = quarn::core::RefPtr<ScriptTrigger>;

} // namespace quarn::pebblewick
