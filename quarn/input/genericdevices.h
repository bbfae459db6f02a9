#pragma once

#include <cstdint>
#include <vector>

#include "quarn/input/inputdevice.h"
#include "quarn/input/inputevent.h"

namespace quarn::input {

class InputManager;

// Devices fed by calls, from a back end or from scripts: what they are told
// is pending until the next poll makes it the frame's state. Each event is
// also passed to the owning manager's raw-event handlers at once.
class GenericKeyboard : public Keyboard
{
public:
    explicit GenericKeyboard(InputManager* owner) : m_owner(owner) {}
    const char* name() const override { return "Generic keyboard"; }
    // Forgets the keys held: the next poll shows them going up. A press
    // since the last poll still shows at that poll.
    void reset() override;
    void poll() override;
    // Codes outside the key table's range change nothing.
    void keyDown(int code) { setKey(code, true); }
    void keyUp(int code) { setKey(code, false); }
    // The up event of every key held, in code order: what a window that
    // loses the focus never hears itself.
    void releaseAll();

private:
    void setKey(int code, bool down);

    std::vector<std::uint8_t> m_pendingKeys;
    // The keys pressed since the last poll, so that no press goes unseen.
    std::vector<std::uint8_t> m_wentDown;
    InputEvent m_event;
    InputManager* m_owner;
};

class GenericMouse : public Mouse
{
public:
    explicit GenericMouse(InputManager* owner);
    const char* name() const override { return "Generic mouse"; }
    // Forgets the buttons held: the next poll shows them going up. A click
    // since the last poll still shows at that poll.
    void reset() override;
    void poll() override;
    // Buttons outside 0 to 2 change no pending state but still send the event.
    void buttonDown(int button) { setButton(button, true); }
    void buttonUp(int button) { setButton(button, false); }
    // The up event of every button held.
    void releaseAll();
    void move(int x, int y);
    void moveRelative(int dx, int dy);

private:
    void setButton(int button, bool down);
    void send();

    std::vector<std::uint8_t> m_pendingButtons = std::vector<std::uint8_t>(3, 0);
    // Buttons that went down since the last poll, so a click within one
    // poll still shows.
    std::vector<std::uint8_t> m_wentDown = std::vector<std::uint8_t>(3, 0);
    std::int32_t m_pendingAxes[3] = {0, 0, 0};
    // The pending axes when the first button since the last poll went down.
    std::int32_t m_axesAtPress[2] = {0, 0};
    InputEvent m_event;
    InputManager* m_owner;
    bool m_moved = false;
    // The first press since the last poll, or one a release held back to
    // the next poll, by button; -1 for none.
    int m_pressedButton = -1;
    bool m_movedAfterPress = false;
};

class GenericJoystick : public Joystick
{
public:
    static constexpr int DEFAULT_BUTTON_COUNT = 10;
    static constexpr int AXIS_COUNT = 8;

    // A button count of 0 means the default.
    GenericJoystick(int index, InputManager* owner, int buttonCount = 0);
    const char* name() const override { return "Generic joystick"; }
    void poll() override;
    // For back ends that see each edge: a press released before the next
    // poll still shows, and its release follows.
    void setPendingButton(std::size_t index, bool down);

    // What the back end writes between polls.
    std::vector<std::uint8_t> m_pendingButtons;
    // Set by setPendingButton for each button that went down since the last
    // poll.
    std::vector<std::uint8_t> m_wentDown;
    std::vector<double> m_pendingAxes = std::vector<double>(AXIS_COUNT, 0.0);
    InputEvent m_event;
    InputManager* m_owner;
    bool m_changed = false;
};

} // namespace quarn::input
