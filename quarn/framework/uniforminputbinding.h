#pragma once

#include "quarn/graphics/uniform.h"
#include "quarn/input/inputbinding.h"

namespace quarn::framework {

// Nudges a float uniform down or up by its step every frame one of its two
// keys is held.
class UniformInputBinding : public quarn::input::InputBinding
{
public:
    UniformInputBinding();
    UniformInputBinding(int decrementKeyCode, int incrementKeyCode, float step, quarn::graphics::Uniform* uniform);

    void update(double time, double deltaTime) override;

    quarn::graphics::Uniform* getUniform() const { return m_uniform.get(); }
    void setUniform(quarn::graphics::Uniform* uniform) { m_uniform = uniform; }
    quarn::core::Identifier getDecrementEventName() const { return m_decrementEventName; }
    void setDecrementEventName(quarn::core::Identifier name) { m_decrementEventName = name; }
    quarn::core::Identifier getIncrementEventName() const { return m_incrementEventName; }
    void setIncrementEventName(quarn::core::Identifier name) { m_incrementEventName = name; }
    float getStep() const { return m_step; }

private:
    quarn::graphics::UniformRefPtr m_uniform;
    quarn::core::Identifier m_decrementEventName;
    quarn::core::Identifier m_incrementEventName;
    // A binding made without keys steps by one unit.
    float m_step = 1.0f;
};

} // namespace quarn::framework
