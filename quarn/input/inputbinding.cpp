/*
 * Turns the state of a polled device into actions. On each update a key binding asks its device
 * whether the named event is triggered, compares the answer with the last one and calls triggerOn
 * or triggerOff; KeyInputBinding then executes the action set for that side, if there is one. A
 * binding with no device or no valid event name does nothing.
 */
#include "quarn/input/inputbinding.h"

#include "quarn/input/inputmanager.h"
#include "quarn/logic/callaction.h"

namespace quarn::input {

void ActionInputBinding::registerAction(const std::string& event, const std::string& action)
{
    m_actions[event] = action;
}

void ActionInputBinding::deregisterAction(const std::string& action)
{
    for (auto& [event, mapped] : m_actions)
        if (mapped == action)
            mapped = event;
}

AbstractKeyInputBinding::AbstractKeyInputBinding(quarn::core::Identifier device, quarn::core::Identifier eventName)
    : m_eventName(eventName)
{
    // instance() would create a manager when there is none; the check keeps this constructor from
    // doing that.
    if (InputManager::exists())
        setDevice(InputManager::instance().getDevice(device));
}

void AbstractKeyInputBinding::update(double, double)
{
    if (!m_device || !m_eventName.isValid())
        return;
    const bool triggered = m_device->state()->triggered(m_eventName, m_repeatEvent);
    // With repeat on, one of the two runs at each update, so triggerOff is called again and again
    // while the key is up. With repeat off only a change counts: the answers false, true, true,
    // false give one triggerOn, at the second, and one triggerOff, at the fourth.
    if (triggered != m_lastTriggered || m_repeatEvent) {
        if (triggered)
            triggerOn();
        else
            triggerOff();
    }
    m_lastTriggered = triggered;
}

KeyInputBinding* KeyInputBinding::createKeyInputBinding(quarn::core::Identifier device,
                                                        quarn::core::Identifier eventName,
                                                        quarn::core::RefCounted* instance,
                                                        const std::string& methodName, bool repeat)
{
    auto* binding = new KeyInputBinding;
    binding->setDevice(InputManager::getOrCreateInstance().getDevice(device));
    binding->setEventName(eventName);
    binding->setRepeatEvent(repeat);
    quarn::core::RefPtr<quarn::logic::CallAction> call(new quarn::logic::CallAction);
    call->setInstance(quarn::reflect::Value(instance));
    call->setMethodName(methodName);
    binding->setOnAction(call.get());
    return binding;
}

void KeyInputBinding::dump(std::ostream& out) const
{
    out << (m_device ? m_device->identifier().decode() : std::string("No device")) << " / "
        << getEventName().decode() << "\n";
}

void KeyInputBinding::triggerOn()
{
    if (m_onAction)
        m_onAction->execute();
}

void KeyInputBinding::triggerOff()
{
    if (m_offAction)
        m_offAction->execute();
}

} // namespace quarn::input
