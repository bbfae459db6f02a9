#pragma once

#include <gtest/gtest.h>

#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"

namespace quarn::input::test {

// A generic manager with a keyboard, a mouse and one pad, installed as the
// instance for the test and removed after it.
class InputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = new GenericInputManager;
        InputManager::setInstance(manager);
        keyboard = static_cast<GenericKeyboard*>(manager->addNewDevice(Keyboard::IDENTIFIER));
        mouse = static_cast<GenericMouse*>(manager->addNewDevice(Mouse::IDENTIFIER));
        pad = static_cast<GenericJoystick*>(manager->addNewDevice(quarn::core::Identifier("joystick0")));
        manager->devices();
    }
    void TearDown() override { InputManager::destroyInputManager(); }

    // One frame: the devices turn what is pending into their state.
    void frame(double dt = 0.1) { manager->update(0.0, dt); }

    GenericInputManager* manager = nullptr;
    GenericKeyboard* keyboard = nullptr;
    GenericMouse* mouse = nullptr;
    GenericJoystick* pad = nullptr;
};

} // namespace quarn::input::test
