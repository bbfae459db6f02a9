/*
 * Describes the input module to the reflection system: states, key codes, devices, managers,
 * bindings and messages, each group in its own helper. reflectInput runs the helpers in a fixed
 * order, with the module's base classes ahead of those derived from them, and ends with the X11
 * managers. Most members are registered by pointer, while the device and binding lists become
 * container properties built from small accessor objects. Changes to binding lists go back through
 * the owner.
 */
#include <string>

#include "quarn/input/genericdevices.h"
#include "quarn/input/inputbindingset.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/keytable.h"
#include "quarn/input/messagebindings.h"
#include "quarn/input/textinputbinding.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflect/registerenumeration.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflectors/input/inputreflectors.h"

namespace quarn::inputreflectors {

using namespace quarn::input;
using quarn::reflect::Reflector;
using quarn::reflect::Value;

namespace {

using DeviceList = const std::vector<InputDeviceRefPtr>;
using DeviceReach = quarn::reflect::MethodContainerGetter<InputManager, DeviceList>;
using BindingReach = quarn::reflect::ConstMethodContainerGetter<InputManager, std::vector<InputBindingRefPtr>>;
using SetReach = quarn::reflect::ConstMethodContainerGetter<InputBindingSet, std::vector<InputBindingRefPtr>>;

// Bindings go in and out through the owner's own operations, which keep the
// lists free of duplicates.
template <class Owner> class BindingAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        // The adder holds no data, so the owner comes in with each call. Owner can be any class
        // with a matching addInputBinding; here InputManager and InputBindingSet.
        owner.getReference<Owner>().addInputBinding(element.getPointer<InputBinding>());
    }
};

// Counterpart of BindingAdder for the same owners. Emptying the list is one clearInputBindings
// call on the owner, not a removal per element.
template <class Owner> class BindingRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& element) const override
    {
        owner.getReference<Owner>().removeInputBinding(element.getPointer<InputBinding>());
    }
    void clear(const Value& owner) const override { owner.getReference<Owner>().clearInputBindings(); }
};

InputManager* createInputManagerByName(const std::string& name)
{
    return InputManager::createInputManager(name.c_str());
}

// InputState comes first because the other three name it as their base. Only MouseState gets a
// constructor, so reflection cannot make the other states.
void reflectStates()
{
    Reflector<InputState>("quarn::input::InputState").method("triggered", &InputState::triggered);
    Reflector<KeyboardState>("quarn::input::KeyboardState")
        .base<InputState>()
        .method("keyDown", &KeyboardState::keyDown)
        .method("keyPressed", &KeyboardState::keyPressed)
        .method("keyUp", &KeyboardState::keyUp);
    Reflector<MouseState> mouse("quarn::input::MouseState");
    // ButtonState is written without MouseState in C++ but registered under that class's name, so
    // a lookup must use "quarn::input::MouseState::ButtonState".
    mouse.base<InputState>()
        .constructor<>()
        .method("buttonPressed", &MouseState::buttonPressed)
        .property("buttonStates", &MouseState::getButtonStates, &MouseState::setButtonStates)
        .property("axisStates", &MouseState::getAxisStates, &MouseState::setAxisStates)
        .property("relativeAxisStates", &MouseState::getRelativeAxisStates, &MouseState::setRelativeAxisStates)
        .enumeration<ButtonState>("quarn::input::MouseState::ButtonState",
                                  {{"BUTTON_STATE_NONE", BUTTON_STATE_NONE},
                                   {"BUTTON_STATE_DOWN", BUTTON_STATE_DOWN},
                                   {"BUTTON_STATE_PRESSED", BUTTON_STATE_PRESSED},
                                   {"BUTTON_STATE_UP", BUTTON_STATE_UP}})
        .enumeration<MouseState::Button>("quarn::input::MouseState::Button",
                                         {{"BUTTON_UNKNOWN", MouseState::BUTTON_UNKNOWN},
                                          {"BUTTON_LEFT", MouseState::BUTTON_LEFT},
                                          {"BUTTON_MIDDLE", MouseState::BUTTON_MIDDLE},
                                          {"BUTTON_RIGHT", MouseState::BUTTON_RIGHT}});
    Reflector<JoystickState>("quarn::input::JoystickState")
        .base<InputState>()
        .method("buttonPressed", &JoystickState::buttonPressed)
        .method("getAxisPosition", &JoystickState::getAxisPosition)
        .property("numAxes", &JoystickState::numAxes)
        .property("numButtons", &JoystickState::numButtons);
    quarn::reflect::registerContainerType<ButtonStateList>("ButtonStateList");
    quarn::reflect::registerContainerType<AxisStateList>("AxisStateList");
    quarn::reflect::registerContainerType<ButtonNameList>("ButtonNameList");
}

// "KEY_" and the upper-case name for every named key but the digits, which
// come last as KEY_0 to KEY_9.
void reflectKeyCodes()
{
    // Both lists are static because values holds bare pointers into the strings of names, which
    // thus stay good after the return. Neither list is cleared, so call this once: a second run
    // would append every key again.
    static std::vector<std::string> names;
    static std::vector<std::pair<const char*, KeyCode>> values;
    // This pass fills names before any pointer is taken. A growing vector moves its strings, and a
    // short string may keep its characters inside itself, so an earlier c_str() could dangle.
    for (const KeyTableRow& row : keyTable()) {
        // Codes 48 to 57 are the digits. They are skipped here and added by a loop of their own,
        // so each is listed once.
        if (row.code >= 48 && row.code <= 57)
            continue;
        // A row named "space", for example, would give "KEY_SPACE". The cast to unsigned char
        // below is needed because toupper is undefined for negative values other than EOF, and a
        // plain char may be negative.
        std::string name = "KEY_" + std::string(row.name);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    for (int digit = 0; digit < 10; ++digit)
        names.push_back("KEY_" + std::to_string(digit));
    // The table is walked again with the same digit test, so that at stays in step with names.
    // Change both tests together, or codes would be paired with the wrong names.
    std::size_t at = 0;
    for (const KeyTableRow& row : keyTable())
        if (row.code < 48 || row.code > 57)
            values.emplace_back(names[at++].c_str(), static_cast<KeyCode>(row.code));
    // Here at has reached "KEY_0". Digit 7, for example, pairs "KEY_7" with 48 + 7 = 55.
    for (int digit = 0; digit < 10; ++digit)
        values.emplace_back(names[at++].c_str(), static_cast<KeyCode>(48 + digit));
    // Wraps the KeyboardState type described in reflectStates, so that the enumeration is
    // registered with that class as its owner.
    quarn::reflect::ReflectorBase keyboard(quarn::reflect::typeOf<KeyboardState>(),
                                           quarn::reflect::TypeRegistry::instance());
    quarn::reflect::registerEnumerationValues<KeyCode>("quarn::input::KeyboardState::KeyCode", values, &keyboard);
}

void reflectDevices()
{
    // Only the base class asks for refPtr(). No device class gets a constructor, so reflection
    // hands out devices through the manager, by getDevice or the devices property, instead of
    // making them.
    Reflector<InputDevice>("quarn::input::InputDevice").method("identifier", &InputDevice::identifier).refPtr();
    Reflector<Keyboard>("quarn::input::Keyboard").base<InputDevice>().property("state", &Keyboard::state);
    Reflector<Mouse>("quarn::input::Mouse").base<InputDevice>().property("state", &Mouse::state);
    Reflector<Joystick>("quarn::input::Joystick").base<InputDevice>().property("state", &Joystick::state);
    Reflector<GenericKeyboard>("quarn::input::GenericKeyboard")
        .base<Keyboard>()
        .method("keyDown", &GenericKeyboard::keyDown)
        .method("keyUp", &GenericKeyboard::keyUp);
    Reflector<GenericMouse>("quarn::input::GenericMouse")
        .base<Mouse>()
        .method("buttonDown", &GenericMouse::buttonDown)
        .method("buttonUp", &GenericMouse::buttonUp)
        .method("move", &GenericMouse::move);
    Reflector<GenericJoystick>("quarn::input::GenericJoystick").base<Joystick>();
}

void reflectManagers()
{
    Reflector<InputManager> manager("quarn::input::InputManager");
    // No constructor is given: a manager is obtained through instance or createInputManager. The
    // latter is bound to the adaptor above, which takes a std::string and passes on its C string.
    manager.base<quarn::core::Updateable>()
        .method("instance", &InputManager::instance)
        .method("createInputManager", &createInputManagerByName)
        .method("destroyInputManager", &InputManager::destroyInputManager)
        .method("pollDevices", &InputManager::pollDevices)
        .method("getDevice", &InputManager::getDevice)
        .property("relativeMouse", &InputManager::isRelativeMouse, &InputManager::setRelativeMouse);
    // DeviceList is const and no adder or remover is passed, so this property can be walked,
    // counted and indexed but not changed.
    const DeviceReach devices{&InputManager::devices};
    // Access by index is not an argument of addContainerProperty. It is set afterwards on the
    // container annotation, which is created if there is none yet.
    quarn::reflect::addContainerProperty(manager, "devices",
                                         new quarn::reflect::STLContainerElementIterator<DeviceReach>(devices),
                                         new quarn::reflect::STLContainerElementCounter<DeviceReach>(devices))
        ->annotationSet()
        .getOrAddContainerAnnotation()
        ->setElementGetter(new quarn::reflect::IndexedElementGetter<DeviceReach>(devices));
    // Reading uses the const bindings(), while adding, removing and clearing go to the manager's
    // own calls. No index getter is set, unlike for devices.
    const BindingReach bindings{&InputManager::bindings};
    quarn::reflect::addContainerProperty(manager, "bindings",
                                         new quarn::reflect::STLContainerElementIterator<BindingReach>(bindings),
                                         new quarn::reflect::STLContainerElementCounter<BindingReach>(bindings),
                                         new BindingAdder<InputManager>, new BindingRemover<InputManager>);
    Reflector<GenericInputManager>("quarn::input::GenericInputManager")
        .base<InputManager>()
        .constructor<>()
        .method("addNewDevice", &GenericInputManager::addNewDevice);
}

void reflectBindings()
{
    // Counted, so that scripts share bindings with the input manager instead
    // of owning them.
    Reflector<InputBinding>("quarn::input::InputBinding")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Updateable>()
        .property("device", &InputBinding::getDevice, &InputBinding::setDevice)
        .refPtr();
    Reflector<ActionInputBinding>("quarn::input::ActionInputBinding")
        .base<InputBinding>()
        .constructor<>()
        .method("registerAction", &ActionInputBinding::registerAction)
        .method("deregisterAction", &ActionInputBinding::deregisterAction);
    // Gets no constructor; it carries the two properties that KeyInputBinding shares through its
    // base.
    Reflector<AbstractKeyInputBinding>("quarn::input::AbstractKeyInputBinding")
        .base<InputBinding>()
        .property("eventName", &AbstractKeyInputBinding::getEventName, &AbstractKeyInputBinding::setEventName)
        .property("repeatEvent", &AbstractKeyInputBinding::getRepeatEvent, &AbstractKeyInputBinding::setRepeatEvent);
    Reflector<KeyInputBinding>("quarn::input::KeyInputBinding")
        .base<AbstractKeyInputBinding>()
        .constructor<>()
        .method("createKeyInputBinding", &KeyInputBinding::createKeyInputBinding)
        .property("onAction", &KeyInputBinding::getOnAction, &KeyInputBinding::setOnAction)
        .property("offAction", &KeyInputBinding::getOffAction, &KeyInputBinding::setOffAction);
    // A set is itself an InputBinding, so the same adder can put it into a manager or into another
    // set.
    Reflector<InputBindingSet> set("quarn::input::InputBindingSet");
    set.base<InputBinding>()
        .constructor<>()
        .method("saveBindings", &InputBindingSet::saveBindings)
        .method("loadBindings", &InputBindingSet::loadBindings);
    const SetReach members{&InputBindingSet::inputBindings};
    quarn::reflect::addContainerProperty(set, "inputBindings",
                                         new quarn::reflect::STLContainerElementIterator<SetReach>(members),
                                         new quarn::reflect::STLContainerElementCounter<SetReach>(members),
                                         new BindingAdder<InputBindingSet>, new BindingRemover<InputBindingSet>);
    Reflector<TextInputBinding>("quarn::input::TextInputBinding").base<InputBinding>().constructor<>();
}

void reflectMessages()
{
    Reflector<KeyState>("quarn::input::KeyState")
        .constructor<>()
        .property("keyCode", &KeyState::keyCode)
        .property("keyStatus", &KeyState::keyStatus)
        .property("pressedSince", &KeyState::pressedSince)
        .enumeration<KeyState::KeyStatus>("quarn::input::KeyState::KeyStatus",
                                          {{"KEY_NONE", KeyState::KEY_NONE},
                                           {"KEY_DOWN", KeyState::KEY_DOWN},
                                           {"KEY_UP", KeyState::KEY_UP},
                                           {"KEY_PRESSED", KeyState::KEY_PRESSED}});
    Reflector<KeyboardMessage>("quarn::input::KeyboardMessage")
        .base<quarn::logic::message::Message>()
        .property("state", &KeyboardMessage::getState, &KeyboardMessage::setState);
    Reflector<MouseMessage>("quarn::input::MouseMessage")
        .base<quarn::logic::message::Message>()
        .property("state", &MouseMessage::getState, &MouseMessage::setState);
    Reflector<MessageKeyboardInputBinding>("quarn::input::MessageKeyboardInputBinding")
        .base<ActionInputBinding>()
        .constructor<>();
    Reflector<MessageMouseInputBinding>("quarn::input::MessageMouseInputBinding")
        .base<ActionInputBinding>()
        .constructor<>();
    // The only constructor registered here takes a string, so a joystick binding cannot be made
    // without an id. A constructor has no address to pass, so the template argument picks the
    // signature and the braces name the parameter.
    Reflector<MessageJoystickInputBinding>("quarn::input::MessageJoystickInputBinding")
        .base<ActionInputBinding>()
        .constructor<const std::string&>({"id"});
}

} // namespace

// Keep reflectStates ahead of reflectKeyCodes, which adds to KeyboardState, and reflectManagers
// ahead of reflectX11Input, whose classes derive from InputManager.
void reflectInput()
{
    reflectStates();
    reflectKeyCodes();
    reflectDevices();
    reflectManagers();
    reflectBindings();
    reflectMessages();
    reflectX11Input();
}

} // namespace quarn::inputreflectors
