/*
 * Listens to raw input while a control is being rebound and turns a press and its release into a
 * binding for the target button. Both grabbers work alike: a down message is recorded in
 * m_presses, and an up message counts if its press was recorded. The input then becomes a Control,
 * which offerGrabbedBinding compares by shown name with the existing buttons. The key grabber
 * binds keys and mouse buttons and lets the pad cancel; the pad grabber binds pad buttons and lets
 * Escape cancel.
 */
#include "apps/pebblewick/menu/inputgrabbers.h"

#include <functional>

#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/pellix/controllers/control.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/joystickmapping.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/modules/gui/model/windowmodel.h"

namespace quarn::pebblewick {

namespace {

using pellix::controllers::Control;
using pellix::controllers::ControlRefPtr;

constexpr int KEY_ESCAPE = 27;
// The pad buttons that go back in the menus: B, Y and START.
constexpr int PAD_BACK_BUTTONS[] = {1, 3, 7};

const std::string& grabbedMessageType(const quarn::logic::message::Message& message)
{
    // Static, so that the reference returned for a message without a type outlives the call.
    static const std::string none;
    return message.getMessageType() ? message.getMessageType()->typeName() : none;
}

std::u16string grabberButtonLabel(const quarn::gui::Button& button)
{
    return button.getWindowModel() ? button.getWindowModel()->getLabel() : std::u16string();
}

// Compares labels as shown rather than bindings, so two inputs with the same shown name count as
// one. Null buttons are skipped.
bool anyButtonShows(const std::vector<quarn::gui::ButtonRefPtr>& buttons, const std::u16string& name)
{
    for (const quarn::gui::ButtonRefPtr& button : buttons)
        if (button && grabberButtonLabel(*button) == name)
            return true;
    return false;
}

// Keeps the number ranges apart, so that mouse button 1 and pad button 1 are not taken for each
// other in the recorded presses.
enum PressKind { PRESS_KEY, PRESS_MOUSE, PRESS_PAD };

void recordPadPresses(const quarn::input::JoystickMessage& pad, GrabbedPresses& presses)
{
    const quarn::input::ButtonStateList& states = pad.m_state.m_buttonStates;
    // Device button numbers are recorded, not logical ones; the mapping is applied on release.
    for (std::size_t device = 0; device < states.size(); ++device)
        if (states[device] == quarn::input::BUTTON_STATE_DOWN)
            presses.press(PRESS_PAD, int(device));
}

// The logical pad buttons that went up in this message and went down during
// the grab: a button held since earlier, or pressed in the same frame, is
// not the one the player let go.
std::vector<int> releasedPadButtons(const quarn::input::JoystickMessage& pad, GrabbedPresses& presses)
{
    quarn::input::JoystickMapping fallback;
    const quarn::input::JoystickMapping& mapping = pad.m_joystick ? pad.m_joystick->mapping() : fallback;
    const quarn::input::ButtonStateList& states = pad.m_state.m_buttonStates;
    std::vector<bool> letGo(states.size(), false);
    // The state is tested first, so release() is asked about buttons that are up and no others.
    // Asking once per device button, before the mapping, lets two logical buttons mapped to the
    // same device button both be reported.
    for (std::size_t device = 0; device < states.size(); ++device)
        letGo[device] = states[device] == quarn::input::BUTTON_STATE_UP && presses.release(PRESS_PAD, int(device));
    std::vector<int> released;
    for (int i = 0; i < Control::PAD_BUTTON_COUNT; ++i) {
        // With logical button 3 mapped to device button 5, letting go of 5 yields 3. A negative
        // number, or one beyond the reported states, is left out.
        const int device = mapping.m_buttons[i];
        if (device >= 0 && std::size_t(device) < letGo.size() && letGo[std::size_t(device)])
            released.push_back(i);
    }
    return released;
}

// The verdict on one input shared by both grabbers: the same binding ends
// the grab unchanged, a taken one shows the in-use note and keeps the grab
// going, any other becomes the target's pending binding.
void offerGrabbedBinding(Controls* controls, quarn::gui::Button* target, const ControlRefPtr& binding,
                         const std::function<bool(const std::u16string&)>& inUse, void (Controls::*stop)())
{
    if (!controls)
        return;
    if (!target) {
        (controls->*stop)();
        return;
    }
    const std::u16string name = controls->shownName(binding->narrowDisplayName());
    // Tested before the in-use check, because the target's own label can be among those compared
    // there; giving the same input again would then count as taken.
    if (name == grabberButtonLabel(*target)) {
        (controls->*stop)();
        return;
    }
    if (inUse(name)) {
        if (quarn::gui::Window* root = controls->getWindow())
            root->addChild(controls->getInUseWindow());
        return;
    }
    target->setLabel(name);
    controls->setPendingChange(target->getName(), binding.get());
    (controls->*stop)();
}

} // namespace

KeyInputGrabber::KeyInputGrabber()
{
    using quarn::logic::message::MessageTopic;
    subscribe(MessageTopic::findOrCreate("/quarn/input/keyboard"));
    subscribe(MessageTopic::findOrCreate("/quarn/input/mouse"));
    subscribe(MessageTopic::findOrCreate("/quarn/input/joystick"));
}

KeyInputGrabber::~KeyInputGrabber()
{
    m_target = nullptr;
}

void KeyInputGrabber::receive(quarn::logic::message::Message* message)
{
    // Messages that arrive with no controls set are dropped, presses included.
    if (!message || !m_controls)
        return;
    const std::string& type = grabbedMessageType(*message);
    const auto* key = dynamic_cast<const quarn::input::KeyboardMessage*>(message);
    const auto* mouse = dynamic_cast<const quarn::input::MouseMessage*>(message);
    const auto* pad = dynamic_cast<const quarn::input::JoystickMessage*>(message);
    if (type == "keydown" && key) {
        m_presses.press(PRESS_KEY, key->getState().keyCode);
        return;
    }
    if (type == "mousedown" && mouse) {
        m_presses.press(PRESS_MOUSE, mouse->m_button);
        return;
    }
    if (type == "joystickdown" && pad) {
        recordPadPresses(*pad, m_presses);
        return;
    }
    ControlRefPtr binding;
    // The target button's name serves as the action of the binding.
    const std::string action = m_target ? m_target->getName() : std::string();
    if (type == "keyup") {
        if (!key || !m_presses.release(PRESS_KEY, key->getState().keyCode))
            return;
        // Escape ends the grab here, so this grabber cannot bind it.
        if (key->getState().keyCode == KEY_ESCAPE) {
            m_controls->stopKeyInputGrabbing();
            return;
        }
        binding = new Control(Control::KeyTag{}, action, key->getState().keyCode);
    } else if (type == "mouseup") {
        // The range is checked before release() is asked and before the number goes into a
        // Control.
        if (!mouse || mouse->m_button < 0 || mouse->m_button >= Control::MOUSE_BUTTON_COUNT ||
            !m_presses.release(PRESS_MOUSE, mouse->m_button))
            return;
        binding = new Control(Control::MouseTag{}, action, mouse->m_button);
    } else if (type == "joystickup") {
        if (!pad)
            return;
        // Letting go of a back button ends the grab unchanged; other pad buttons have no effect
        // here.
        for (int released : releasedPadButtons(*pad, m_presses))
            for (int back : PAD_BACK_BUTTONS)
                if (released == back) {
                    m_controls->stopKeyInputGrabbing();
                    return;
                }
        return;
    } else {
        return;
    }
    offerGrabbedBinding(
        m_controls, m_target.get(), binding,
        [this](const std::u16string& name) { return isInputInUse(name); }, &Controls::stopKeyInputGrabbing);
}

bool KeyInputGrabber::isInputInUse(const std::u16string& name) const
{
    // These four names count as taken whatever the buttons show, even with no controls set.
    if (name == u"up" || name == u"down" || name == u"left" || name == u"right")
        return true;
    return m_controls && anyButtonShows(m_controls->getKeyButtons(), name);
}

PadInputGrabber::PadInputGrabber()
{
    using quarn::logic::message::MessageTopic;
    subscribe(MessageTopic::findOrCreate("/quarn/input/joystick"));
    subscribe(MessageTopic::findOrCreate("/quarn/input/keyboard"));
}

PadInputGrabber::~PadInputGrabber()
{
    m_target = nullptr;
}

void PadInputGrabber::receive(quarn::logic::message::Message* message)
{
    if (!message || !m_controls)
        return;
    const std::string& type = grabbedMessageType(*message);
    const auto* key = dynamic_cast<const quarn::input::KeyboardMessage*>(message);
    const auto* pad = dynamic_cast<const quarn::input::JoystickMessage*>(message);
    if (type == "keydown" && key) {
        m_presses.press(PRESS_KEY, key->getState().keyCode);
        return;
    }
    if (type == "joystickdown" && pad) {
        recordPadPresses(*pad, m_presses);
        return;
    }
    if (type == "keyup") {
        // release() is asked for any key that goes up, not for Escape alone, and an Escape without
        // a recorded press does not cancel.
        if (key && m_presses.release(PRESS_KEY, key->getState().keyCode) &&
            key->getState().keyCode == KEY_ESCAPE)
            m_controls->stopPadInputGrabbing();
        return;
    }
    if (type != "joystickup" || !pad)
        return;
    const std::vector<int> released = releasedPadButtons(*pad, m_presses);
    // A release whose press was not recorded, or of an unmapped button, keeps the grab going.
    if (released.empty())
        return;
    const std::string action = m_target ? m_target->getName() : std::string();
    // The logical numbers come in ascending order, so when several buttons go up in one message
    // the highest is bound: 0 and 4 give 4. B, Y and START can be bound here, whereas they cancel
    // in the key grabber.
    ControlRefPtr binding(new Control(Control::PadButtonTag{}, action, released.back()));
    offerGrabbedBinding(
        m_controls, m_target.get(), binding,
        [this](const std::u16string& name) { return isInputInUse(name); }, &Controls::stopPadInputGrabbing);
}

bool PadInputGrabber::isInputInUse(const std::u16string& name) const
{
    // Unlike for keys, no names are reserved: an input is taken when a pad button already shows
    // it.
    return m_controls && anyButtonShows(m_controls->getPadButtons(), name);
}

} // namespace quarn::pebblewick
