#pragma once

#include <string>

#include "apps/pebblewick/model/triggerhandler.h"

namespace quarn::pebblewick {

// Calls a function of the trigger's entity script with the entity, the
// trigger and the trigger's parameters. Meant for script triggers.
class DefaultTriggerHandler : public trigger::TriggerHandler
{
public:
    explicit DefaultTriggerHandler(const std::string& functionName) : m_functionName(functionName) {}

    // An error of the script is logged with the trigger's name; the pass
    // goes on.
    void trigger(Trigger* trigger, Entity* entity) override;

    const std::string& getFunctionName() const { return m_functionName; }

private:
    std::string m_functionName;
};

using DefaultTriggerHandlerRefPtr = quarn::core::RefPtr<DefaultTriggerHandler>;

} // namespace quarn::pebblewick
