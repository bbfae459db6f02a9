#pragma once

#include <set>
#include <string>

#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/modules/gui/view/button.h"

namespace quarn::pebblewick {

class Controls;

// What was pressed since a grab began. Only the release of such a press
// counts: the click or key that opened the grab may let go only after the
// grab began (a quick click's press and release come to the menu at once,
// but to the input messages one frame apart), and is not the new binding.
class GrabbedPresses
{
public:
    void clear() { m_presses.clear(); }
    void press(int kind, int input) { m_presses.insert({kind, input}); }
    // True once for each recorded press.
    bool release(int kind, int input) { return m_presses.erase({kind, input}) > 0; }

private:
    std::set<std::pair<int, int>> m_presses;
};

// Takes the next released key or mouse button as the new key binding of a
// button of the controls screen. Subscribed for the screen's whole life and
// switched on only during a grab; Esc cancels, and so do the pad's back
// buttons, so a player with only a pad can leave a grab too.
class KeyInputGrabber : public quarn::logic::message::MessageTopicSubscriber
{
public:
    KeyInputGrabber();
    ~KeyInputGrabber() override;

    void receive(quarn::logic::message::Message* message) override;
    // The arrow keys steer the menus; a key any key button shows is taken.
    bool isInputInUse(const std::u16string& name) const;

    void setControls(Controls* controls) { m_controls = controls; }
    quarn::gui::Button* getTarget() const { return m_target.get(); }
    void setTarget(quarn::gui::Button* target) { m_target = target; }
    // Called as the grab begins.
    void forgetPresses() { m_presses.clear(); }

private:
    Controls* m_controls = nullptr;
    quarn::gui::ButtonRefPtr m_target;
    GrabbedPresses m_presses;
};

// Takes the next released pad button as the new pad binding of a button of
// the controls screen; Esc cancels, every other key is ignored.
class PadInputGrabber : public quarn::logic::message::MessageTopicSubscriber
{
public:
    PadInputGrabber();
    ~PadInputGrabber() override;

    void receive(quarn::logic::message::Message* message) override;
    // A pad button any pad button shows is taken.
    bool isInputInUse(const std::u16string& name) const;

    void setControls(Controls* controls) { m_controls = controls; }
    quarn::gui::Button* getTarget() const { return m_target.get(); }
    void setTarget(quarn::gui::Button* target) { m_target = target; }
    // Called as the grab begins.
    void forgetPresses() { m_presses.clear(); }

private:
    Controls* m_controls = nullptr;
    quarn::gui::ButtonRefPtr m_target;
    GrabbedPresses m_presses;
};

} // namespace quarn::pebblewick
