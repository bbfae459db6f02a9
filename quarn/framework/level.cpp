/*
 * Sets up, copies and shuts down a level, whose timer and binding set exist from construction on.
 */
#include "quarn/framework/level.h"

namespace quarn::framework {

Level::Level() : m_timer(new quarn::core::Timer), m_bindings(new quarn::input::InputBindingSet) {}

Level::Level(const Level& other)
    : ScriptEntity(other), m_path(other.m_path), m_root(other.m_root), m_timer(other.m_timer),
      m_welcomeScene(other.m_welcomeScene), m_failureScene(other.m_failureScene),
      m_successScene(other.m_successScene), m_bindings(other.m_bindings)
{
}

void Level::shutdown()
{
    ScriptEntity::shutdown();
    m_root = nullptr;
    m_welcomeScene = nullptr;
    m_successScene = nullptr;
    m_failureScene = nullptr;
    // Replaced rather than emptied, because copies of this level share the old set; getBindings
    // stays non-null.
    m_bindings = new quarn::input::InputBindingSet;
}

} // namespace quarn::framework
