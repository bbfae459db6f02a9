/*
 * Lets two keys lower and raise a float uniform by a fixed step. The constructors attach the
 * keyboard, and update() polls its state on each call instead of waiting for a trigger.
 */
#include "quarn/framework/uniforminputbinding.h"

#include "quarn/core/logger.h"
#include "quarn/framework/keybindingname.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/input/inputmanager.h"

namespace quarn::framework {

namespace {

void bindKeyboard(quarn::input::InputBinding& binding)
{
    // Without an input manager no device is set here, and update() returns early for as long as
    // there is none.
    if (quarn::input::InputManager::exists())
        binding.setDevice(quarn::input::InputManager::instance().getDevice(quarn::input::Keyboard::IDENTIFIER));
}

} // namespace

UniformInputBinding::UniformInputBinding()
{
    bindKeyboard(*this);
}

UniformInputBinding::UniformInputBinding(int decrementKeyCode, int incrementKeyCode, float step,
                                         quarn::graphics::Uniform* uniform)
    : m_uniform(uniform), m_decrementEventName(keyEventName(decrementKeyCode)),
      m_incrementEventName(keyEventName(incrementKeyCode)), m_step(step)
{
    bindKeyboard(*this);
}

void UniformInputBinding::update(double, double)
{
    if (!m_device || !m_decrementEventName.isValid() || !m_incrementEventName.isValid())
        return;
    // A missing uniform or one of another type yields null and is ignored.
    auto* uniform = dynamic_cast<quarn::graphics::uniforms::FloatUniform*>(m_uniform.get());
    if (!uniform)
        return;
    const quarn::input::InputState& state = *m_device->state();
    if (state.triggered(m_decrementEventName, true)) {
        uniform->set(uniform->get() - m_step);
        QUARN_LOG(LOG_INFO) << uniform->getName() << " -= " << m_step << " -> " << uniform->get() << std::endl;
    }
    // Tested independently of the decrement, so with both keys triggered at a step of 0.5 a value
    // of 2 goes to 1.5 and back to 2.
    if (state.triggered(m_incrementEventName, true)) {
        uniform->set(uniform->get() + m_step);
        QUARN_LOG(LOG_INFO) << uniform->getName() << " += " << m_step << " -> " << uniform->get() << std::endl;
    }
}

} // namespace quarn::framework
