/*
 * Turns a fired trigger into one script call, with the arguments gathered in a fixed order:
 * entity, trigger, then each parameter as a value of its own, so two parameters make four
 * arguments.
 */
#include "apps/pebblewick/model/defaulttriggerhandler.h"

#include <exception>
#include <vector>

#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

void DefaultTriggerHandler::trigger(Trigger* trigger, Entity* entity)
{
    std::vector<quarn::reflect::Value> values;
    values.emplace_back(entity);
    auto* script = dynamic_cast<ScriptTrigger*>(trigger);
    // For a trigger of another class script is null, but its place is still filled, so the
    // function gets two arguments.
    values.emplace_back(script);
    if (script)
        for (const std::string& parameter : script->getParameters())
            values.emplace_back(parameter);
    LevelServices* level = LevelServices::current();
    if (!level) {
        QUARN_LOG(LOG_WARNING) << "Trigger '" << trigger->getName() << "': no level to call " << m_functionName << std::endl;
        return;
    }
    try {
        level->callStageFunction(trigger->getEntityScript(), m_functionName, values.data(), int(values.size()));
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << "Trigger '" << trigger->getName() << "' " << m_functionName << ": " << error.what() << std::endl;
    }
}

} // namespace quarn::pebblewick
