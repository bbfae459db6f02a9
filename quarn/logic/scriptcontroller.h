#pragma once

#include "quarn/core/controller.h"
#include "quarn/logic/script.h"

namespace quarn::logic {

// Calls the script function evaluate(controllable, time step, time) on every
// update of the object it controls.
class ScriptController : public quarn::core::Controller
{
public:
    ScriptController() = default;
    ScriptController(const ScriptController& other) = default;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override;

    Script* getScript() const { return m_script.get(); }
    void setScript(Script* script) { m_script = script; }

protected:
    // The arguments name the controllable: build them again for the new one.
    void controllableChanged(quarn::core::Controllable* controllable) override;

private:
    ScriptRefPtr m_script;
    Script::ParameterList m_arguments;
};

} // namespace quarn::logic
