/*
 * Checks the input types as scripts see them: key codes by name, the registered types and manager
 * members, and the device list. The first two tests read the registry directly, while the last
 * runs a Lua script against a real manager and compares the devices it returns with those in C++.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmanager.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuereader.h"

namespace {

using quarn::reflect::Type;
using quarn::reflect::Value;

// Records a failure under the requested name and then returns null, so a caller that goes on to
// use the type has to check it first.
Type* named(const char* name)
{
    Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

TEST(InputReflectorsTest, KeyCodesAreNamedForScriptsWithDigitsLast)
{
    Type* state = named("quarn::input::KeyboardState");
    ASSERT_NE(state, nullptr);
    struct Case
    {
        const char* name;
        int code;
    };
    // Printable keys use their character codes: KEY_0 is 48 and KEY_A is 97, the lower-case letter
    // and not the capital at 65. Keys without a character, such as those of the keypad, lie from
    // 256 upwards.
    for (const Case& entry : {Case{"KEY_BACKSPACE", 8}, Case{"KEY_0", 48}, Case{"KEY_9", 57}, Case{"KEY_KP0", 256},
                              Case{"KEY_UNDO", 322}, Case{"KEY_A", 97}}) {
        quarn::reflect::Property* constant = state->findOwnProperty(entry.name);
        ASSERT_NE(constant, nullptr) << entry.name;
        // The codes are constants of the class, so they are read with an empty Value in place of
        // an object.
        EXPECT_EQ(constant->getValue(Value()).getValue<int>(), entry.code) << entry.name;
    }
    // Digits are registered in the short form KEY_0, and the longer spelling must not appear
    // beside it.
    EXPECT_EQ(state->findOwnProperty("KEY_NUMBER0"), nullptr);
    Type* codes = named("quarn::input::KeyboardState::KeyCode");
    Value read;
    std::istringstream in("KEY_SPACE");
    // Text input goes through the enumeration's reader, which has to turn the label into its
    // number, here 32 for the space character.
    codes->getReader()->read(in, read);
    EXPECT_EQ(read.getValue<int>(), 32);
}

TEST(InputReflectorsTest, TheNamesScriptsUseAreRegistered)
{
    // The three list types are registered without a namespace, so they are looked up by their bare
    // names.
    for (const char* name :
         {"quarn::input::InputManager", "quarn::input::GenericInputManager", "quarn::input::InputDeviceRefPtr",
          "quarn::input::InputBindingRefPtr", "quarn::input::KeyInputBinding", "quarn::input::InputBindingSet",
          "quarn::input::MessageKeyboardInputBinding", "quarn::input::MessageJoystickInputBinding",
          "quarn::input::MouseState::ButtonState", "quarn::input::KeyState::KeyStatus", "ButtonStateList",
          "AxisStateList", "ButtonNameList", "quarn::input::TextInputBinding"})
        named(name);
    Type* manager = named("quarn::input::InputManager");
    for (const char* member : {"instance", "createInputManager", "destroyInputManager", "pollDevices", "getDevice"})
        EXPECT_NE(manager->findOwnMethod(member), nullptr) << member;
    for (const char* property : {"relativeMouse", "devices", "bindings"})
        EXPECT_NE(manager->findOwnProperty(property), nullptr) << property;
}

// A script looks devices up by position, as it walks them.
TEST(InputReflectorsTest, ScriptsReadTheDevicesByPosition)
{
    quarn::input::GenericInputManager manager;
    manager.addNewDevice(quarn::input::Keyboard::IDENTIFIER);
    manager.addNewDevice(quarn::input::Mouse::IDENTIFIER);
    quarn::core::RefPtr<quarn::lua::LuaScript> script = new quarn::lua::LuaScript;
    // Both functions go through the devices property, so indexing and the length operator are
    // served by its container and not by a Lua table.
    script->loadString("function at(m, i) return m.devices[i] end\n"
                       "function count(m) return #m.devices end\n",
                       "devices.lua");
    script->run();
    // The cast presents the manager under its base type, the one on which the devices property is
    // registered.
    const Value owner(static_cast<quarn::input::InputManager*>(&manager));
    EXPECT_EQ(script->call("count", {owner}).getValue<int>(), 2);
    // Positions count from 0 as in C++, not from 1 as in Lua tables. Comparing addresses shows
    // that the script receives the manager's own device objects.
    for (int i : {0, 1})
        EXPECT_EQ(script->call("at", {owner, Value(i)}).getPointer<quarn::input::InputDevice>(),
                  manager.devices()[static_cast<std::size_t>(i)].get())
            << i;
    // With two devices, 2 is the first position past the end. It must raise an error and not
    // quietly return nil.
    EXPECT_ANY_THROW(script->call("at", {owner, Value(2)})) << "past the last device";
}

} // namespace
