/*
 * Turns keyboard and mouse topic messages into GUI calls: keys go to the focus window, mouse moves
 * and the left button to the manager. A key release is taken out of the held set first, even when
 * nothing else can be handled. Without a manager, scene and camera the message then stops there;
 * otherwise its class and type name choose the branch. Held keys repeat at the pace of the clock,
 * not of the posted messages.
 */
#include "quarn/modules/gui/input/guiinputcontroller.h"

#include <chrono>

#include "quarn/input/inputmessages.h"
#include "quarn/input/inputstate.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/input/modifierkeys.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

namespace {

std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

GuiInputController::GuiInputController() : m_clock(steadyMilliseconds)
{
    registerTopic("/quarn/input/keyboard");
    registerTopic("/quarn/input/mouse");
}

void GuiInputController::deliverKey(std::int32_t key)
{
    // With no focus window the key is dropped. Being static, this asks the singleton, so raw input
    // can share it without a controller.
    if (Window* focus = GuiManager::getInstance().getFocusWindow())
        focus->fireKey(key);
}

void GuiInputController::receive(quarn::logic::message::Message* message)
{
    using namespace quarn::input;
    // A key let go while the GUI had no scene is not held any more either.
    if (auto* key = dynamic_cast<KeyboardMessage*>(message);
        key && message->getMessageType() && message->getMessageType()->typeName() == "keyup")
        m_pressedKeys.erase(key->getState().keyCode);
    if (!m_guiManager || !m_guiManager->getGuiScene() || !m_guiManager->getGuiCamera() || !message ||
        !message->getMessageType())
        return;
    const std::string& type = message->getMessageType()->typeName();
    if (auto* key = dynamic_cast<KeyboardMessage*>(message)) {
        const std::int32_t code = key->getState().keyCode;
        if (type == "keydown") {
            // One timer serves all held keys, so pressing a second key restarts the longer first
            // delay for both.
            m_lastKeyTime = m_clock();
            m_firstRepeat = true;
            m_pressedKeys.insert(code);
            // Updated before delivery, so a window handling the key already sees the new modifier
            // state.
            ModifierKeys::update(code, true);
            deliverKey(code);
        } else if (type == "keyrepeat" && m_pressedKeys.contains(code)) {
            const std::int64_t now = m_clock();
            const float delay = m_firstRepeat ? m_firstRepeatDelay : m_repeatInterval;
            // Strictly more than the delay must pass. With the default delays, a press at 1000 ms
            // ignores a repeat at 1500, delivers one at 1501 and the next from 1602 on.
            if (double(now - m_lastKeyTime) > double(delay) * 1000.0) {
                m_lastKeyTime = now;
                m_firstRepeat = false;
                deliverKey(code);
            }
        } else if (type == "keyup") {
            ModifierKeys::update(code, false);
        }
        return;
    }
    auto* mouse = dynamic_cast<MouseMessage*>(message);
    if (!mouse)
        return;
    const AxisStateList& axes = mouse->getState().getAxisStates();
    const std::int32_t x = axes.size() > 0 ? axes[0] : 0;
    const std::int32_t y = axes.size() > 1 ? axes[1] : 0;
    if (type == "mousemove") {
        int width = 0;
        int height = 0;
        m_guiManager->screenSize(width, height);
        m_guiManager->handleMouseMove(x, y, width, height);
    } else if (type == "mousedown" || type == "mouseup") {
        // The position goes first, so the button change below acts at the place of the click and
        // not where the last move ended.
        m_guiManager->setMousePosition(std::uint32_t(x), std::uint32_t(y));
        // Only the left button presses windows: a right or middle click
        // must not click what lies under the cursor.
        if (mouse->m_button != MouseState::BUTTON_LEFT)
            return;
        const ButtonStateList& buttons = mouse->getState().getButtonStates();
        // An empty button list counts as released.
        const bool up = buttons.empty() || buttons[0] == BUTTON_STATE_UP;
        m_guiManager->setLeftMouseButton(!up);
    }
}

} // namespace quarn::gui
