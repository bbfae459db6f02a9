/*
 * Translates keyboard, mouse and pad messages into calls on the input strategy of the player's
 * current state, and into game-wide commands such as restart, radio, menu and hint. Bindings come
 * from the settings registry first and are then overridden by the user's controls file, which
 * stays in m_bindingsFile so that changes can be saved back. handleMessage sorts the messages and
 * keeps m_keyboardInUse, which decides whose control names are shown and whether the pad may
 * rumble. Rumble requests only raise a strength that update turns into motor speed and lets fade.
 */
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/kernel/failedsave.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/pellix/controllers/screenshot.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/openingamemenu.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/graphics/display.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/joystickmapping.h"
#include "quarn/logic/message/messagetype.h"

namespace quarn::pebblewick::pellix::controllers {

// Indexed by the ACTION_ constants, so the order must follow them. The names are also part of the
// settings keys: after renaming one, bindings stored under the old name are no longer found.
const char* const InputController::ACTION_NAMES[ACTION_COUNT] = {
    "restart", "inventory",       "forward",    "backward",  "left",       "right",    "jump", "menu",
    "screenshot", "radio_play_stop", "radio_skip", "use_laser", "use_rocket", "use_rope", "hint"};

namespace {

using quarn::input::InputManager;
using quarn::input::JoystickMapping;

// The order in which the bindings are read; each is independent of the others.
constexpr int READ_ORDER[InputController::ACTION_COUNT] = {
    InputController::ACTION_FORWARD,    InputController::ACTION_BACKWARD,        InputController::ACTION_LEFT,
    InputController::ACTION_RIGHT,      InputController::ACTION_JUMP,            InputController::ACTION_MENU,
    InputController::ACTION_SCREENSHOT, InputController::ACTION_INVENTORY,       InputController::ACTION_HINT,
    InputController::ACTION_RESTART,    InputController::ACTION_RADIO_PLAY_STOP, InputController::ACTION_RADIO_SKIP,
    InputController::ACTION_USE_LASER,  InputController::ACTION_USE_ROPE,        InputController::ACTION_USE_ROCKET};

// The arrow keys move whatever the bindings say.
constexpr int KEY_UP = 273;
constexpr int KEY_DOWN = 274;
constexpr int KEY_RIGHT = 275;
constexpr int KEY_LEFT = 276;

// Stick deflections up to this size count as rest.
constexpr float STICK_EPSILON = 0.00001f;
// Strengths above this drive the motor no harder, but they take longer to fade.
constexpr float RUMBLE_MAXIMUM = 10.0f;
// The share of the strength, capped at RUMBLE_MAXIMUM, that is lost per second.
constexpr float RUMBLE_DECAY = 4.0f;
// Chosen so that the maximum strength fills a 16-bit speed: 10 * 6553.5 = 65535. A larger factor
// or maximum would overflow the cast in updateRumble.
constexpr float MOTOR_SPEED_PER_STRENGTH = 6553.5f;

// Whether each trigger was held at the last axis message; one pad, so all
// input controllers share them.
bool s_leftTriggerHeld = false;
bool s_rightTriggerHeld = false;

std::string bindingKey(int action, bool pad)
{
    // Jump is stored as controls.jump for the keyboard and mouse, and as controls.jumpPad for the
    // pad.
    return std::string("controls.") + InputController::ACTION_NAMES[action] + (pad ? "Pad" : "");
}

bool isNone(quarn::input::ButtonState state) { return state == quarn::input::BUTTON_STATE_NONE; }

quarn::input::ButtonState buttonState(const quarn::input::ButtonStateList& states, int index)
{
    // A device may report fewer buttons than asked for; a missing one counts as not pressed.
    return index < static_cast<int>(states.size()) ? states[index] : quarn::input::BUTTON_STATE_NONE;
}

float relativeAxis(const quarn::input::MouseState& state, int index)
{
    const auto& axes = state.getRelativeAxisStates();
    return index < static_cast<int>(axes.size()) ? static_cast<float>(axes[index]) : 0.0f;
}

} // namespace

InputController::InputController(Actor* player) : BaseInputController(IDENTIFIER), m_player(player)
{
    // The first joystick in the device list becomes the pad; without one m_joystick stays null and
    // the rumble code does nothing.
    for (const quarn::input::InputDeviceRefPtr& device : InputManager::getOrCreateInstance().devices())
        if (device->type() == quarn::input::InputDevice::TYPE_JOYSTICK) {
            m_joystick = device;
            break;
        }
    // The registry is read before the user's file, so that the file overrides it action by action.
    // The other order would put the defaults back over the user's choices.
    settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    m_rumbleEnabled = registry.getBoolValue("input.rumble");
    readKeyControls(registry);
    readPadControls(registry);
    const std::string path = kernel::filesystem::findUserDataFile(CONTROLS_FILE);
    if (!path.empty())
        loadControls(path);
}

// The motor keeps its last speed until told otherwise, so a controller that goes away during a
// rumble has to stop it.
InputController::~InputController() { stopMotor(); }

// A template because the bindings come from two unrelated types, the settings registry and the
// loaded file; only hasValue and getValue are needed of either.
template <class Source>
void InputController::readKeyControls(const Source& source)
{
    readControls(source, false);
}

template <class Source>
void InputController::readPadControls(const Source& source)
{
    readControls(source, true);
}

template <class Source>
void InputController::readControls(const Source& source, bool pad)
{
    ControlList& list = pad ? m_padControls : m_keyControls;
    for (int action : READ_ORDER) {
        const std::string key = bindingKey(action, pad);
        // An action the source does not mention keeps its earlier binding, so a controls file may
        // list just a few actions.
        if (source.hasValue(key))
            list[action] = Control::fromName(source.getValue(key), ACTION_NAMES[action]);
    }
}

void InputController::loadControls(const std::string& path)
{
    try {
        m_bindingsFile.loadFromFile(path);
    } catch (const quarn::core::Exception& e) {
        // A file that cannot be read leaves the bindings from the registry in force.
        QUARN_LOG(LOG_WARNING) << "Can't read controls from " << path << ": " << e.what() << std::endl;
        return;
    }
    readKeyControls(m_bindingsFile);
    readPadControls(m_bindingsFile);
}

quarn::input::Joystick* InputController::getJoystick() const
{
    // The cast relies on the constructor storing only devices of type TYPE_JOYSTICK. A null
    // reference stays null.
    return static_cast<quarn::input::Joystick*>(m_joystick.get());
}

void InputController::resetTriggerStates()
{
    // A trigger still held after this counts as newly pulled at the next axis message.
    s_leftTriggerHeld = false;
    s_rightTriggerHeld = false;
}

strategies::InputStrategy* InputController::strategy() const
{
    // Looked up for each message and not kept, since the player's state, and the strategy with it,
    // can change in between. Null without a player or in a state that is not a PellixState.
    auto* state = m_player ? dynamic_cast<PellixState*>(m_player->getCurrentState()) : nullptr;
    return state ? state->getInputStrategy() : nullptr;
}

// ---- enabling ----

void InputController::enable()
{
    BaseInputController::enable();
    QUARN_LOG(LOG_DEBUG) << "Capturing mouse" << std::endl;
    InputManager::getOrCreateInstance().setRelativeMouse(true);
}

void InputController::disable()
{
    QUARN_LOG(LOG_DEBUG) << "Releasing mouse" << std::endl;
    InputManager::getOrCreateInstance().setRelativeMouse(false);
    // Stopped here as well, so that the pad does not go on shaking while input is off.
    stopMotor();
    BaseInputController::disable();
}

void InputController::update(double time, double step)
{
    BaseInputController::update(time, step);
    updateRumble(step);
}

// ---- messages ----

bool InputController::keyMatches(int action, const Control& control) const
{
    const Control* entry = m_keyControls[action].get();
    // An unbound action matches nothing.
    return entry && *entry == control;
}

void InputController::handleMessage(quarn::logic::message::Message* message)
{
    if (!message || !message->getMessageType())
        return;
    // Pad messages are handled completely in handlePadMessage. Its result says whether the pad was
    // really used, so that a resting stick does not take over from the keyboard.
    if (auto* pad = dynamic_cast<quarn::input::JoystickMessage*>(message)) {
        if (handlePadMessage(*pad))
            m_keyboardInUse = false;
        return;
    }
    ControlRefPtr control;
    int keyCode = 0;
    if (auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message)) {
        keyCode = key->getState().keyCode;
        // The incoming key or button is wrapped in a nameless Control, so that it can be compared
        // with the bindings by the same operator whatever device it came from.
        control = new Control(Control::KeyTag{}, std::string(), keyCode);
    } else if (auto* mouse = dynamic_cast<quarn::input::MouseMessage*>(message)) {
        // keyCode stays 0 for the mouse, so its buttons can never be taken for arrow keys.
        control = new Control(Control::MouseTag{}, std::string(), mouse->m_button);
    } else {
        control = new Control(Control::KeyTag{}, std::string(), 0);
    }
    const std::string& type = message->getMessageType()->typeName();
    if (type == "keyrepeat" || type == "mouserepeat") {
        handleKeyRepeat(*control, keyCode);
    } else if (type == "keydown" || type == "mousedown") {
        handleKeyDown(*control);
        // Only a press makes the keyboard the device in use; releases, repeats and mouse movement
        // leave it as it was.
        m_keyboardInUse = true;
    } else if (type == "keyup" || type == "mouseup") {
        handleKeyUp(*control);
    } else if (type == "mousemove") {
        handleMouseMove(*message);
    }
}

void InputController::handleKeyRepeat(const Control& control, int keyCode)
{
    strategies::InputStrategy* target = strategy();
    if (!target)
        return;
    // Movement is driven by the repeat messages alone; handleKeyDown has no part in it. The tests
    // are independent, so two held directions are both reported and the strategy has to combine
    // them.
    if (keyMatches(ACTION_LEFT, control) || keyCode == KEY_LEFT)
        target->sideKey(-1.0f);
    if (keyMatches(ACTION_RIGHT, control) || keyCode == KEY_RIGHT)
        target->sideKey(1.0f);
    if (keyMatches(ACTION_BACKWARD, control) || keyCode == KEY_DOWN)
        target->forwardKey(-1.0f);
    if (keyMatches(ACTION_FORWARD, control) || keyCode == KEY_UP)
        target->forwardKey(1.0f);
    if (keyMatches(ACTION_JUMP, control))
        target->jumpHeld();
}

void InputController::handleKeyDown(const Control& control)
{
    // Without a strategy only the player's own actions are dropped; the commands further down
    // still work.
    if (strategies::InputStrategy* target = strategy()) {
        if (keyMatches(ACTION_JUMP, control))
            target->jumpPressed();
        // The three flags of pressTool and releaseTool stand for laser, rope and rocket, in that
        // order.
        if (keyMatches(ACTION_USE_LASER, control))
            target->pressTool(true, false, false);
        if (keyMatches(ACTION_USE_ROCKET, control))
            target->pressTool(false, false, true);
        if (keyMatches(ACTION_USE_ROPE, control))
            target->pressTool(false, true, false);
    }
    // None of these tests excludes another, so a key bound to several actions triggers them all.
    if (keyMatches(ACTION_SCREENSHOT, control))
        screenshot();
    if (keyMatches(ACTION_RESTART, control))
        restart(true);
    if (keyMatches(ACTION_RADIO_PLAY_STOP, control))
        toggleRadio();
    if (keyMatches(ACTION_RADIO_SKIP, control))
        skipRadio();
    if (keyMatches(ACTION_INVENTORY, control))
        openMenu();
    if (keyMatches(ACTION_HINT, control))
        showHint();
}

void InputController::handleKeyUp(const Control& control)
{
    // Only tools and jump care about a release; the other commands are done once the key goes
    // down.
    strategies::InputStrategy* target = strategy();
    if (!target)
        return;
    if (keyMatches(ACTION_USE_LASER, control))
        target->releaseTool(true, false, false);
    if (keyMatches(ACTION_USE_ROCKET, control))
        target->releaseTool(false, false, true);
    if (keyMatches(ACTION_USE_ROPE, control))
        target->releaseTool(false, true, false);
    if (keyMatches(ACTION_JUMP, control))
        target->jumpReleased();
}

void InputController::handleMouseMove(quarn::logic::message::Message& message)
{
    InputManager& manager = InputManager::getOrCreateInstance();
    // Turning the view needs relative movement, so if the mouse has become absolute meanwhile it
    // is captured again before the message is used.
    if (!manager.isRelativeMouse()) {
        QUARN_LOG(LOG_WARNING) << "Mouse was set to absolute, capturing mouse" << std::endl;
        manager.setRelativeMouse(true);
    }
    auto* mouse = dynamic_cast<quarn::input::MouseMessage*>(&message);
    strategies::InputStrategy* target = strategy();
    if (!mouse || !target)
        return;
    const quarn::input::MouseState& state = mouse->getState();
    const bool left = !isNone(buttonState(state.getButtonStates(), quarn::input::MouseState::BUTTON_LEFT));
    const bool right = !isNone(buttonState(state.getButtonStates(), quarn::input::MouseState::BUTTON_RIGHT));
    // The first two relative axes turn the view; an axis the mouse does not report counts as 0.
    target->look(relativeAxis(state, 0), relativeAxis(state, 1), getMouseSensitivity(), left, right, isInvertMouse(),
                 strategies::InputStrategy::DEVICE_KEYBOARD);
}

bool InputController::handlePadMessage(quarn::input::JoystickMessage& message)
{
    static const JoystickMapping defaultMapping;
    // The pad that sent the message takes precedence over the one found at construction. With
    // neither, the default mapping translates the state, so the code below always works on the
    // same axis and button layout.
    quarn::input::Joystick* device = message.m_joystick ? message.m_joystick : getJoystick();
    JoystickMapping::Output pad;
    (device ? device->mapping() : defaultMapping).apply(message.m_state, pad);

    const std::string& type = message.getMessageType()->typeName();
    strategies::InputStrategy* target = strategy();
    if (type == "joystick") {
        bool used = false;
        const float rightX = static_cast<float>(pad.axes[2]), rightY = static_cast<float>(pad.axes[3]);
        const float leftX = static_cast<float>(pad.axes[0]), leftY = static_cast<float>(pad.axes[1]);
        const bool leftTrigger = pad.axes[4] > 0.0, rightTrigger = pad.axes[5] > 0.0;
        if (target) {
            if (std::fabs(rightX) > STICK_EPSILON || std::fabs(rightY) > STICK_EPSILON)
                target->look(rightX, rightY, getJoystickSensitivity(), rightTrigger, leftTrigger, isInvertMouse(),
                             strategies::InputStrategy::DEVICE_PAD);
            // Once the strategy is on the pad, a stick at rest must be reported as 0, or the
            // player would keep walking after it is let go. While the strategy is on another
            // device, a resting stick is not reported and leaves the keyboard's movement alone.
            const bool padDevice = target->getDevice() == strategies::InputStrategy::DEVICE_PAD;
            if (std::fabs(leftX) > STICK_EPSILON || padDevice) {
                target->sideAxis(std::fabs(leftX) > STICK_EPSILON ? leftX : 0.0f);
                used = true;
            }
            if (std::fabs(leftY) > STICK_EPSILON || target->getDevice() == strategies::InputStrategy::DEVICE_PAD) {
                // The axis is reversed: a stick value of -1 becomes 1, the same sign that the
                // forward key sends.
                target->forwardAxis(std::fabs(leftY) > STICK_EPSILON ? -leftY : 0.0f);
                used = true;
            }
        }
        // The triggers fire laser and rope whatever the bindings say.
        if (leftTrigger != s_leftTriggerHeld) {
            // Axis messages repeat the trigger's position, so only a change is passed on as press
            // or release. The change is recorded even without a strategy; a trigger pulled then
            // does not fire later until it is let go and pulled again.
            s_leftTriggerHeld = leftTrigger;
            if (target)
                leftTrigger ? target->pressTool(true, false, false) : target->releaseTool(true, false, false);
        }
        if (rightTrigger != s_rightTriggerHeld) {
            s_rightTriggerHeld = rightTrigger;
            if (target)
                rightTrigger ? target->pressTool(false, true, false) : target->releaseTool(false, true, false);
        }
        // A held trigger counts as use of the pad even when no strategy took it.
        return used || leftTrigger || rightTrigger;
    }
    // True when the action is bound to a pad button and that button is set in the mapped state.
    // The range test keeps a binding with an odd number from reading past the button array.
    auto pressed = [&](int action) {
        const Control* entry = m_padControls[action].get();
        return entry && entry->getKind() == Control::KIND_PAD_BUTTON && entry->getPadButton() >= 0 &&
               entry->getPadButton() < Control::PAD_BUTTON_COUNT && pad.buttons[entry->getPadButton()];
    };
    if (type == "joystickdown") {
        if (target) {
            if (pressed(ACTION_JUMP))
                target->jumpPressed();
            if (pressed(ACTION_USE_LASER))
                target->pressTool(true, false, false);
            if (pressed(ACTION_USE_ROCKET))
                target->pressTool(false, false, true);
            if (pressed(ACTION_USE_ROPE))
                target->pressTool(false, true, false);
        }
        if (pressed(ACTION_RESTART))
            restart(false);
        if (pressed(ACTION_RADIO_SKIP))
            skipRadio();
        if (pressed(ACTION_RADIO_PLAY_STOP))
            toggleRadio();
        if (pressed(ACTION_SCREENSHOT))
            screenshot();
        if (pressed(ACTION_INVENTORY))
            openMenu();
        if (pressed(ACTION_HINT))
            showHint();
        // Any button press makes the pad the device in use, even one bound to nothing.
        return true;
    }
    if (type == "joystickup" && target) {
        if (pressed(ACTION_USE_LASER))
            target->releaseTool(true, false, false);
        if (pressed(ACTION_USE_ROCKET))
            target->releaseTool(false, false, true);
        if (pressed(ACTION_USE_ROPE))
            target->releaseTool(false, true, false);
        if (pressed(ACTION_JUMP))
            target->jumpReleased();
    } else if (type == "joystickrepeat" && target && pressed(ACTION_JUMP)) {
        // A repeated jump button stands for a held one, as on the keyboard. Releases and repeats
        // fall through to false and do not change the device in use.
        target->jumpHeld();
    }
    return false;
}

// ---- game-wide commands ----

void InputController::restart(bool onlyWhenAlive)
{
    if (!m_player)
        return;
    // The keyboard passes true and the pad false, so a dead player's restart key acts as a press
    // of the laser in the dead state, while the pad's restart button switches the state directly.
    if (onlyWhenAlive && m_player->stateIs(STATE_DEAD)) {
        // The dead state takes the restart as its confirmation.
        if (strategies::InputStrategy* target = strategy())
            target->pressTool(true, false, false);
        return;
    }
    m_player->switchStateByFlag(STATE_TABLE_RESTART);
}

void InputController::screenshot()
{
    quarn::graphics::RenderTarget* frameBuffer =
        quarn::graphics::Display::displayCreated() ? quarn::graphics::Display::instance().getFrameBuffer() : nullptr;
    // Without a created display the frame buffer passed on is null.
    takeScreenshot(frameBuffer);
}

void InputController::toggleRadio()
{
    // Each link may be missing, for instance while no level runs; the command then does nothing.
    LevelServices* level = LevelServices::current();
    if (Scenario* scenario = level ? level->getScenario() : nullptr)
        scenario->toggleRadio();
}

void InputController::skipRadio()
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* level = control ? control->getActiveLevel() : nullptr;
    // The radio is reached through the active level's sound system, not through the scenario as in
    // toggleRadio.
    soundsystem::SoundSystem* sounds = level ? level->getSoundSystem() : nullptr;
    if (soundsystem::Radio* radio = sounds ? sounds->getRadio() : nullptr)
        radio->playNextSelectedTape();
}

void InputController::openMenu()
{
    QUARN_LOG(LOG_INFO) << "Opening the in-game menu" << std::endl;
    StageManager* stages = StageManager::instance();
    openIngameMenu(stages ? stages->findActiveLevel() : nullptr);
}

void InputController::showHint()
{
    LevelServices* level = LevelServices::current();
    if (Scenario* scenario = level ? level->getScenario() : nullptr)
        scenario->showBubbleText("radio", scenario->randomHint(), 1.0f);
}

// ---- rumble ----

void InputController::rumble(float strength) { m_rumbleStrength = std::max(m_rumbleStrength, strength); }

void InputController::updateRumble(double step)
{
    // Requests do not add up: rumble() keeps the larger of the old and the new strength, so 3
    // followed by 5 gives 5. The cap applies to this step's speed and not to the stored strength.
    const float s = std::clamp(m_rumbleStrength, 0.0f, RUMBLE_MAXIMUM);
    // Strength 5 with a step of 0.02 loses 0.02 * 5 * 4 = 0.4 and goes on with 4.6, while this
    // step's motor still runs at 5. Fading comes before the checks for a pad, so an old request
    // dies away even when nothing can shake.
    m_rumbleStrength = std::max(0.0f, m_rumbleStrength - static_cast<float>(step) * s * RUMBLE_DECAY);
    quarn::input::Joystick* pad = getJoystick();
    if (!pad)
        return;
    // Someone playing at the keyboard gets no rumble, and a motor still running from before is
    // stopped.
    if (!m_rumbleEnabled || m_keyboardInUse) {
        stopMotor();
        return;
    }
    quarn::input::JoystickState& state = pad->joystickState();
    const auto speed = static_cast<std::uint16_t>(s * MOTOR_SPEED_PER_STRENGTH);
    // The pad is told only about changes; an unchanged speed costs no call to the device.
    if (speed == state.m_motorSpeeds[0])
        return;
    state.m_motorSpeeds[0] = speed;
    if (state.m_motorCount > 0)
        pad->setVibration();
}

void InputController::stopMotor()
{
    quarn::input::Joystick* pad = getJoystick();
    if (!pad)
        return;
    quarn::input::JoystickState& state = pad->joystickState();
    // The stored speed shows whether the motor runs, so this can be called on every update without
    // sending anything new.
    if (state.m_motorSpeeds[0] == 0)
        return;
    state.m_motorSpeeds[0] = 0;
    if (state.m_motorCount > 0)
        pad->setVibration();
}

// ---- bindings ----

void InputController::setKeyControl(Control* control, int index, const std::string& name)
{
    // An index outside the list changes neither the bindings nor the file's contents.
    if (index < 0 || index >= ACTION_COUNT)
        return;
    m_keyControls[index] = control;
    // The index picks the slot in memory and the name picks the key in the file. They must belong
    // to the same action, or readControls will assign the binding elsewhere on the next start.
    // Nothing is written to disk before saveControls.
    m_bindingsFile.setValue("controls." + name, control ? control->narrowDisplayName() : std::string());
}

void InputController::setPadControl(Control* control, int index, const std::string& name)
{
    if (index < 0 || index >= ACTION_COUNT)
        return;
    m_padControls[index] = control;
    // The name has to carry the Pad ending itself, as in jumpPad; without it the keyboard's entry
    // would be overwritten.
    m_bindingsFile.setValue("controls." + name, control ? control->narrowDisplayName() : std::string());
}

void InputController::saveControls()
{
    std::string path = kernel::filesystem::findUserDataFile(CONTROLS_FILE);
    try {
        // Creating the file happens inside the try, so a failure there is reported in the same way
        // as a failed write.
        if (path.empty())
            path = kernel::filesystem::createUserDataFile(CONTROLS_FILE);
        // Writes what was loaded from the file plus the changes made since. Bindings that came
        // only from the registry are not copied, so they keep following the registry.
        m_bindingsFile.saveToFile(path);
    } catch (const quarn::core::Exception& e) {
        // Told as a failed profile save is; the bindings stay in play for
        // this run whatever the answer.
        kernel::tellFailedSave("Failed to save controls: ", e, quarn::system::Platform::instance());
    }
}

std::string InputController::keyControlName(int index) const
{
    const Control* control = getKeyControl(index);
    // The same form that setKeyControl stores in the file; an unbound action gives an empty
    // string.
    return control ? control->narrowDisplayName() : std::string();
}

std::string InputController::padControlName(int index) const
{
    const Control* control = getPadControl(index);
    return control ? control->narrowDisplayName() : std::string();
}

std::wstring InputController::controlNameForAction(const std::string& action) const
{
    auto name = [](const Control* control) { return control ? control->displayName() : std::wstring(); };
    // Moving is not a single action, so it is spelled out from several bindings and names both
    // devices, whichever is in use.
    if (action == "move" || action == "movePad") {
        LevelServices* level = LevelServices::current();
        Scenario* scenario = level ? level->getScenario() : nullptr;
        const std::wstring orWord =
            scenario ? translate(scenario->getLanguageTable(), "or") : std::wstring(L"or");
        // With the keys W, A, S and D this gives W A S D, then the word for or, then the pad's
        // forward control. An unbound direction leaves only its spaces.
        return name(m_keyControls[ACTION_FORWARD].get()) + L" " + name(m_keyControls[ACTION_LEFT].get()) + L" " +
               name(m_keyControls[ACTION_BACKWARD].get()) + L" " + name(m_keyControls[ACTION_RIGHT].get()) + L" " +
               orWord + L" " + name(m_padControls[ACTION_FORWARD].get());
    }
    const ControlList& list = m_keyboardInUse ? m_keyControls : m_padControls;
    // The controls are searched by the action they carry, which readControls sets without the Pad
    // ending for both lists; so jump finds the pad's binding too. An unknown or unbound action
    // ends in an empty string.
    for (const ControlRefPtr& control : list)
        if (control && control->getAction() == action)
            return control->displayName();
    return std::wstring();
}

} // namespace quarn::pebblewick::pellix::controllers
