/*
 * Drives an entity's life through scripts. initialize() and shutdown() load the init script by its
 * path on each call and translate whatever it answers into a return code or an exception, while
 * update() calls a script that setUpdateScriptPath() loaded beforehand and that stays in memory.
 * An entity without an init script or update script simply skips the corresponding step.
 */
#include "quarn/framework/scriptentity.h"

#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/reflect/typeof.h"

namespace quarn::framework {

using quarn::logic::Script;
using quarn::logic::ScriptRefPtr;
using quarn::reflect::typeOf;
using quarn::reflect::Value;

namespace {

std::string entityMessage(const char* stage, const ScriptEntity& entity)
{
    return std::string("Error during ") + stage + " of entity '" + entity.getName() + "'!";
}

std::string entityMessage(const char* stage, const std::string& text, const ScriptEntity& entity)
{
    return std::string("Error during ") + stage + " of entity '" + entity.getName() + "': " + text;
}

// Scripts in languages without integers answer numbers as doubles.
bool isNumber(const Value& value)
{
    return !value.empty() && (value.type() == typeOf<int>() || value.type() == typeOf<double>());
}

bool isBool(const Value& value)
{
    return !value.empty() && value.type() == typeOf<bool>();
}

bool isText(const Value& value)
{
    return !value.empty() && value.type() == typeOf<std::string>();
}

} // namespace

// The text is built here and kept by runtime_error, so the exception remains readable after the
// entity is gone.
ScriptEntity::InitializationException::InitializationException(const ScriptEntity& entity)
    : std::runtime_error(entityMessage("initialization", entity))
{
}

ScriptEntity::InitializationException::InitializationException(const std::string& text,
                                                               const ScriptEntity& entity)
    : std::runtime_error(entityMessage("initialization", text, entity))
{
}

ScriptEntity::ShutdownException::ShutdownException(const ScriptEntity& entity)
    : std::runtime_error(entityMessage("deinitialization", entity))
{
}

ScriptEntity::ShutdownException::ShutdownException(const std::string& text, const ScriptEntity& entity)
    : std::runtime_error(entityMessage("deinitialization", text, entity))
{
}

// The reference count starts afresh, since the copy has no owners yet. m_updateArguments is left
// out on purpose: its first slot refers to the other entity, and update() builds a new list for
// this one.
ScriptEntity::ScriptEntity(const ScriptEntity& other)
    : quarn::core::RefCounted(), quarn::core::Controllable(other), quarn::core::Named(other),
      m_initScriptPath(other.m_initScriptPath), m_updateScript(other.m_updateScript)
{
}

ScriptRefPtr ScriptEntity::getInitScript() const
{
    if (m_initScriptPath.empty())
        return nullptr;
    return Script::loadFromFile(m_initScriptPath);
}

int ScriptEntity::initialize()
{
    if (m_initScriptPath.empty())
        return 0;
    ScriptRefPtr script = Script::loadFromFile(m_initScriptPath);
    QUARN_LOG(LOG_INFO) << "Initializing: " << script->getSourcePath() << std::endl;
    Value result = script->call("init", {Value(this)});
    // A number other than 0 is returned as it is, so 3 gives 3; false throws with a general
    // message and text throws with that text. 0, true, no answer or an answer of another type
    // counts as success.
    if (isNumber(result)) {
        int code = result.getValue<int>();
        if (code != 0) {
            QUARN_LOG(LOG_INFO) << getName() << ": Init finished with return code " << code << std::endl;
            return code;
        }
    } else if (isBool(result)) {
        if (!result.getValue<bool>())
            throw InitializationException(*this);
    } else if (isText(result)) {
        throw InitializationException(result.getValue<std::string>(), *this);
    }
    QUARN_LOG(LOG_INFO) << getName() << ": Init finished successfully" << std::endl;
    return 0;
}

void ScriptEntity::shutdown()
{
    // The script may drop the last outside reference to this entity.
    // (An entity nobody counts is left uncounted.)
    quarn::core::RefPtr<ScriptEntity> self(getReferenceCount() > 0 ? this : nullptr);
    if (m_initScriptPath.empty())
        return;
    ScriptRefPtr script = Script::loadFromFile(m_initScriptPath);
    // The "shutdown" function is optional, whereas initialize() calls "init" without asking
    // whether it is defined.
    if (!script->isDefined("shutdown"))
        return;
    QUARN_LOG(LOG_INFO) << "Cleaning up '" << getName() << "'..." << std::endl;
    Value result = script->call("shutdown", {Value(this)});
    // Answers are read as in initialize(), but there is no return value to carry a code, so 3 is
    // thrown as "Error #3".
    if (isNumber(result)) {
        int code = result.getValue<int>();
        if (code != 0)
            throw ShutdownException("Error #" + std::to_string(code), *this);
    } else if (isBool(result)) {
        if (!result.getValue<bool>())
            throw ShutdownException(*this);
    } else if (isText(result)) {
        throw ShutdownException(result.getValue<std::string>(), *this);
    }
}

void ScriptEntity::update(double time, double deltaTime)
{
    if (!m_updateScript || !m_updateScript->isDefined("update"))
        return;
    // Built on the first update and reused, so later frames replace only the two time slots
    // instead of allocating a new list.
    if (m_updateArguments.empty())
        m_updateArguments = {Value(this), Value(0.0), Value(0.0f)};
    // The script receives the frame time before the absolute time, the reverse of this method's
    // own parameters. A negative frame time is passed as 0, so -0.01 becomes 0.0.
    m_updateArguments[1] = Value(deltaTime < 0.0 ? 0.0 : deltaTime);
    m_updateArguments[2] = Value(static_cast<float>(time));
    m_updateScript->call("update", m_updateArguments);
}

std::string ScriptEntity::getUpdateScriptPath() const
{
    return m_updateScript ? m_updateScript->getSourcePath() : std::string();
}

void ScriptEntity::setUpdateScriptPath(const std::string& path)
{
    if (path.empty()) {
        m_updateScript = nullptr;
        return;
    }
    // Loaded into a local first: if loading throws, the previous update script stays in place.
    ScriptRefPtr script = Script::loadFromFile(path);
    QUARN_ASSERT(script);
    m_updateScript = script;
}

} // namespace quarn::framework
