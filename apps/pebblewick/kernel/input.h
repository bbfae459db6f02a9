#pragma once

#include "apps/pebblewick/kernel/closeinputcontroller.h"
#include "apps/pebblewick/kernel/component.h"

namespace quarn::input {
class InputManager;
}

namespace quarn::pebblewick::kernel {

// The input manager from the input settings, with one message binding per
// device, updated once per frame by the global pacemaker; Alt+F4 closes the
// kernel.
class Input : public Component
{
public:
    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

    quarn::input::InputManager* getInputManager() const { return m_inputManager; }

private:
    void bindDevices();

    quarn::input::InputManager* m_inputManager = nullptr;
    CloseInputControllerRefPtr m_closeController;
};

} // namespace quarn::pebblewick::kernel
