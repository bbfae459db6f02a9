/*
 * Runs a script, or one function of it, from a held script or a named file. Loading happens in
 * script() alone, which perform and both setters use and which stores the result only while
 * caching is on. With caching on, the setters load at once, so a load error surfaces there and not
 * at the next perform.
 */
#include "quarn/logic/scriptaction.h"

namespace quarn::logic {

ScriptAction::ScriptAction(Script* script) : m_script(script) {}

ScriptAction::ScriptAction(const ScriptAction& other)
    : Action(other), quarn::core::Dumpable(other), m_script(other.m_script),
      m_sourceFilename(other.m_sourceFilename), m_functionName(other.m_functionName), m_arguments(other.m_arguments),
      m_argumentHolds(other.m_argumentHolds), m_cacheScript(other.m_cacheScript)
{
}

Script* ScriptAction::script()
{
    if (m_script || m_sourceFilename.empty())
        return m_script.get();
    ScriptRefPtr loaded(Script::loadFromFile(m_sourceFilename));
    if (m_cacheScript)
        m_script = loaded;
    // Without caching the pointer comes with no reference held, so the caller has to take one, as
    // perform does.
    return loaded.handOver();
}

void ScriptAction::perform()
{
    // An uncached script lives for this call only.
    ScriptRefPtr script(this->script());
    if (!script)
        return;
    if (m_functionName.empty())
        script->run();
    else
        script->call(m_functionName, m_arguments);
}

void ScriptAction::dump(std::ostream& out) const
{
    out << "Script: " << m_sourceFilename;
    if (!m_functionName.empty())
        out << "." << m_functionName;
    out << std::endl;
}

void ScriptAction::setSourceFilename(const std::string& fileName)
{
    if (fileName == m_sourceFilename)
        return;
    m_sourceFilename = fileName;
    if (m_cacheScript) {
        // The old script is let go before the new one loads. If loading throws, the new name stays
        // with no script held, and the next script() call tries again.
        m_script = nullptr;
        script();
    }
}

void ScriptAction::setCacheScript(bool cacheScript)
{
    if (cacheScript == m_cacheScript)
        return;
    // Has to be set before script() runs: with the flag still off, the loaded script would not be
    // stored and nothing would own it.
    m_cacheScript = cacheScript;
    if (cacheScript)
        script();
    else
        m_script = nullptr;
}

void ScriptAction::addFunctionArgument(const quarn::reflect::Value& argument)
{
    m_arguments.push_back(argument);
    m_argumentHolds.emplace_back(argument.getRefCounted());
}

void ScriptAction::removeFunctionArgument(const quarn::reflect::Value& argument)
{
    // Going backwards, an erase shifts only positions already checked: taking 5 out of {5, 7, 5}
    // erases index 2, then index 0. Both lists are erased at the same index to stay in step.
    for (std::size_t i = m_arguments.size(); i-- > 0;) {
        if (m_arguments[i].equals(argument)) {
            m_arguments.erase(m_arguments.begin() + static_cast<std::ptrdiff_t>(i));
            m_argumentHolds.erase(m_argumentHolds.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ScriptAction::clearFunctionArguments()
{
    m_arguments.clear();
    m_argumentHolds.clear();
}

} // namespace quarn::logic
