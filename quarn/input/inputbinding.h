#pragma once

#include <map>
#include <ostream>
#include <string>

#include "quarn/core/identifier.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/input/inputdevice.h"
#include "quarn/logic/action.h"

namespace quarn::input {

// Watches one device and reacts to its state once per frame, right after the
// devices are polled.
class InputBinding : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    virtual void setDevice(InputDevice* device) { m_device = device; }
    InputDevice* getDevice() const { return m_device.get(); }
    virtual void dump(std::ostream&) const {}
    void update(double, double) override {}

protected:
    InputDeviceRefPtr m_device;
};
using InputBindingRefPtr = quarn::core::RefPtr<InputBinding>;

// Maps event names to action names; the base of the message bindings.
class ActionInputBinding : public InputBinding
{
public:
    virtual void registerAction(const std::string& event, const std::string& action);
    // Every event mapped to the action maps to its own name again.
    virtual void deregisterAction(const std::string& action);
    const std::map<std::string, std::string>& actions() const { return m_actions; }

protected:
    std::map<std::string, std::string> m_actions;
};

// Watches one named key or button and calls triggerOn or triggerOff.
class AbstractKeyInputBinding : public InputBinding
{
public:
    AbstractKeyInputBinding() = default;
    // Binds the device of that name when an input manager exists.
    AbstractKeyInputBinding(quarn::core::Identifier device, quarn::core::Identifier eventName);

    void update(double time, double deltaTime) override;
    virtual void triggerOn() {}
    virtual void triggerOff() {}

    quarn::core::Identifier getEventName() const { return m_eventName; }
    void setEventName(quarn::core::Identifier name) { m_eventName = name; }
    bool getRepeatEvent() const { return m_repeatEvent; }
    void setRepeatEvent(bool repeat) { m_repeatEvent = repeat; }

private:
    quarn::core::Identifier m_eventName;
    bool m_repeatEvent = true;
    bool m_lastTriggered = false;
};

// Executes an action when its key triggers on, another when it triggers off.
class KeyInputBinding : public AbstractKeyInputBinding
{
public:
    // A binding that calls the method of the instance on its key; the caller
    // adopts it (it is returned with no reference held).
    static KeyInputBinding* createKeyInputBinding(quarn::core::Identifier device, quarn::core::Identifier eventName,
                                                  quarn::core::RefCounted* instance, const std::string& methodName,
                                                  bool repeat);

    void dump(std::ostream& out) const override;
    void triggerOn() override;
    void triggerOff() override;

    quarn::logic::Action* getOnAction() const { return m_onAction.get(); }
    void setOnAction(quarn::logic::Action* action) { m_onAction = action; }
    quarn::logic::Action* getOffAction() const { return m_offAction.get(); }
    void setOffAction(quarn::logic::Action* action) { m_offAction = action; }

private:
    quarn::core::RefPtr<quarn::logic::Action> m_onAction;
    quarn::core::RefPtr<quarn::logic::Action> m_offAction;
};

} // namespace quarn::input
