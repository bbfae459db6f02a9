#pragma once

#include <array>
#include <string>

#include "apps/pebblewick/actor/actorcontroller.h"
#include "apps/pebblewick/pellix/controllers/control.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/stage/baseinputcontroller.h"
#include "quarn/input/inputdevice.h"

namespace quarn::input {
class Joystick;
class JoystickMessage;
} // namespace quarn::input

namespace quarn::pebblewick {
class Actor;
}

namespace quarn::pebblewick::pellix::strategies {
class InputStrategy;
}

namespace quarn::pebblewick::pellix::controllers {

// The player's input: keyboard, mouse and pad messages become calls on the
// input strategy of the player's current state, and a few game-wide
// commands. It owns the player's control bindings (a keyboard-or-mouse and
// a pad binding for each of fifteen actions) and the pad's rumble.
class InputController : public BaseInputController, public ActorController
{
public:
    static constexpr int IDENTIFIER = 3;
    enum Action {
        ACTION_RESTART = 0,
        ACTION_INVENTORY = 1,
        ACTION_FORWARD = 2,
        ACTION_BACKWARD = 3,
        ACTION_LEFT = 4,
        ACTION_RIGHT = 5,
        ACTION_JUMP = 6,
        ACTION_MENU = 7,
        ACTION_SCREENSHOT = 8,
        ACTION_RADIO_PLAY_STOP = 9,
        ACTION_RADIO_SKIP = 10,
        ACTION_USE_LASER = 11,
        ACTION_USE_ROCKET = 12,
        ACTION_USE_ROPE = 13,
        ACTION_HINT = 14
    };
    static constexpr int ACTION_COUNT = 15;
    // Indexed by Action; the settings keys are "controls." and the name, with
    // "Pad" appended for the pad binding.
    static const char* const ACTION_NAMES[ACTION_COUNT];
    // The player's state-table entries the restart control looks at.
    static constexpr int STATE_DEAD = 5;
    static constexpr int STATE_TABLE_RESTART = 13;
    static constexpr const char* CONTROLS_FILE = "controls.txt";

    using ControlList = std::array<ControlRefPtr, ACTION_COUNT>;

    // Bindings from the settings, then from the user's "controls.txt".
    explicit InputController(Actor* player);
    ~InputController() override;

    void enable() override;
    void disable() override;
    void handleMessage(quarn::logic::message::Message* message) override;
    // The queued messages, then the rumble.
    void update(double time, double step) override;

    // Raises the rumble strength to at least the value; never lowers it.
    void rumble(float strength);

    // Replace a binding and record it under "controls." + name for saving.
    void setKeyControl(Control* control, int index, const std::string& name);
    void setPadControl(Control* control, int index, const std::string& name);
    // Writes the bindings to the user's "controls.txt", made when missing.
    void saveControls();
    std::string keyControlName(int index) const;
    std::string padControlName(int index) const;
    // The bound control of an action on the device in use; "move" names the
    // four movement keys and the pad's movement.
    std::wstring controlNameForAction(const std::string& action) const;

    Control* getKeyControl(int index) const { return at(m_keyControls, index); }
    Control* getPadControl(int index) const { return at(m_padControls, index); }
    const settings::SettingsContainer& getBindingsFile() const { return m_bindingsFile; }
    quarn::input::Joystick* getJoystick() const;
    float getRumbleStrength() const { return m_rumbleStrength; }
    bool isRumbleEnabled() const { return m_rumbleEnabled; }
    bool isKeyboardInUse() const { return m_keyboardInUse; }
    Actor* getPlayer() const { return m_player; }

    // The trigger states every input controller shares start released again.
    static void resetTriggerStates();

private:
    static Control* at(const ControlList& list, int index)
    {
        return index >= 0 && index < ACTION_COUNT ? list[index].get() : nullptr;
    }
    // Each entry whose key the source has becomes the binding it names;
    // the others stay as they are.
    template <class Source>
    void readKeyControls(const Source& source);
    template <class Source>
    void readPadControls(const Source& source);
    template <class Source>
    void readControls(const Source& source, bool pad);
    void loadControls(const std::string& path);

    strategies::InputStrategy* strategy() const;
    bool handlePadMessage(quarn::input::JoystickMessage& message);
    void handleKeyDown(const Control& control);
    void handleKeyUp(const Control& control);
    void handleKeyRepeat(const Control& control, int keyCode);
    void handleMouseMove(quarn::logic::message::Message& message);
    bool keyMatches(int action, const Control& control) const;
    void restart(bool onlyWhenAlive);
    void screenshot();
    void toggleRadio();
    void skipRadio();
    void openMenu();
    void showHint();

    void updateRumble(double step);
    void stopMotor();

    Actor* m_player;
    ControlList m_keyControls;
    ControlList m_padControls;
    settings::SettingsContainer m_bindingsFile;
    quarn::input::InputDeviceRefPtr m_joystick;
    float m_rumbleStrength = 0.0f;
    bool m_rumbleEnabled = false;
    bool m_keyboardInUse = true;
};

using InputControllerRefPtr = quarn::core::RefPtr<InputController>;

} // namespace quarn::pebblewick::pellix::controllers
