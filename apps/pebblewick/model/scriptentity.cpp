/*
 * Ties a Lua script to an entity's time in the world. addToWorld() creates and runs the script
 * before calling into it, removeFromWorld() uses that same script object, and update() only counts
 * down the lifetime.
 */
#include "apps/pebblewick/model/scriptentity.h"

#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/modules/lua/luascript.h"

namespace quarn::pebblewick {

namespace {

// Builds a fresh list for each call, so m_arguments stays intact for "remove" after "apply" has
// used it.
quarn::logic::Script::ParameterList parametersOf(const std::vector<quarn::reflect::Value>& arguments)
{
    quarn::logic::Script::ParameterList parameters;
    parameters.insert(parameters.end(), arguments.begin(), arguments.end());
    return parameters;
}

} // namespace

ScriptEntity::ScriptEntity() : Entity(AB_AUTOMATIC, RB_RESET, BO_NONE) {}

ScriptEntity::ScriptEntity(const std::string& scriptName, std::vector<quarn::reflect::Value> arguments)
    : Entity(AB_AUTOMATIC, RB_RESET, BO_NONE), m_scriptName(scriptName), m_arguments(std::move(arguments))
{
}

// Copies the lifetime still left, not the one first set.
ScriptEntity::ScriptEntity(const ScriptEntity& other)
    : Entity(other), m_scriptName(other.m_scriptName), m_arguments(other.m_arguments), m_lifeTime(other.m_lifeTime)
{
}

ScriptEntity::~ScriptEntity() = default;

void ScriptEntity::addToWorld(LevelServices* stage)
{
    // On the stage script's Lua state, so the script sees its globals; a
    // state of its own when the stage has no Lua script.
    auto* shared = dynamic_cast<quarn::lua::LuaScript*>(stage ? stage->getStageScript() : nullptr);
    m_script = shared ? shared->createSharedLuaScript(m_scriptName) : quarn::lua::LuaScript::create(m_scriptName);
    // Running the script first lets it define the "apply" function that is called next.
    m_script->run();
    m_script->call("apply", parametersOf(m_arguments));
}

void ScriptEntity::removeFromWorld(LevelServices*)
{
    if (!m_script)
        return;
    // The script's top-level statements run again here, before "remove", as they did on entering.
    m_script->run();
    m_script->call("remove", parametersOf(m_arguments));
}

void ScriptEntity::update(double, double step)
{
    // Zero or less, like the default of -1, means no limit.
    if (m_lifeTime <= 0.0)
        return;
    m_lifeTime -= step;
    // With 0.05 left, a step of 0.1 gives -0.05 and the entity goes. Removal comes last because it
    // may release this object.
    if (m_lifeTime < 0.0)
        if (WorldModel* world = getWorldModel())
            world->removeEntity(this);
}

} // namespace quarn::pebblewick
