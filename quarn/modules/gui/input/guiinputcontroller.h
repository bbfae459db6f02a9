#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::gui {

class GuiManager;

// Feeds the keyboard and mouse topics to the GUI manager. A held key is
// delivered at its key-down, again after the first repeat delay and then
// once per repeat interval, however often repeats are posted. Only keys
// whose key-down it was given repeat: a key held since before the GUI
// listened (the press that opened a menu) does nothing there.
class GuiInputController : public quarn::core::RefCounted, public quarn::logic::message::MessageTopicSubscriber
{
public:
    // Milliseconds of a monotonic clock; 64 bits so it never wraps.
    using Clock = std::function<std::int64_t()>;

    GuiInputController();

    void receive(quarn::logic::message::Message* message) override;

    GuiManager* getGuiManager() const { return m_guiManager; }
    void setGuiManager(GuiManager* manager) { m_guiManager = manager; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Delivers the key to the focus window and up its enabled parents
    // until one consumes it.
    static void deliverKey(std::int32_t key);

private:
    GuiManager* m_guiManager = nullptr;
    Clock m_clock;
    std::int64_t m_lastKeyTime = 0;
    bool m_firstRepeat = false;
    std::set<std::int32_t> m_pressedKeys;
    float m_firstRepeatDelay = 0.5f;
    float m_repeatInterval = 0.1f;
};

using GuiInputControllerRefPtr = quarn::core::RefPtr<GuiInputController>;

} // namespace quarn::gui
