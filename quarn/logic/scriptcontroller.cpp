/*
 * Passes every update to the script's evaluate function, if a script is set. The argument list is
 * kept between updates; its first entry, the controllable, is filled in only when the list is
 * empty, which controllableChanged brings about.
 */
#include "quarn/logic/scriptcontroller.h"

#include <algorithm>

namespace quarn::logic {

void ScriptController::evaluate(double time, double deltaTime)
{
    if (!m_script)
        return;
    if (m_arguments.empty()) {
        m_arguments.resize(3);
        m_arguments[0] = quarn::reflect::Value(getControllable());
    }
    // A negative step, say -0.02, reaches the script as 0.0.
    m_arguments[1] = quarn::reflect::Value(std::max(deltaTime, 0.0));
    m_arguments[2] = quarn::reflect::Value(static_cast<float>(time));
    m_script->call("evaluate", m_arguments);
}

quarn::core::Controller* ScriptController::clone() const
{
    return new ScriptController(*this);
}

void ScriptController::controllableChanged(quarn::core::Controllable*)
{
    m_arguments.clear();
}

} // namespace quarn::logic
