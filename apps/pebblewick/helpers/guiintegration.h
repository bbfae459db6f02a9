#pragma once

#include "apps/pebblewick/scenario/recordedcalls.h"

namespace quarn::gui {
class Event;
}

namespace quarn::pebblewick {

class Level;

// The developer GUI a level draws over the game: a menu bar to switch debug
// passes, play cutscenes, look through cameras and change level.
//
// Records its calls until it lands.
class GuiIntegration : public RecordedCalls
{
public:
    virtual ~GuiIntegration() = default;

    void init(Level* level);
    void deinit(Level* level);

    // The menus' handlers; the event carries the chosen item's label.
    void menuCutscenesClicked(const quarn::gui::Event& event);
    void menuCamerasClicked(const quarn::gui::Event& event);
    void menuLevelClicked(const quarn::gui::Event& event);
    void menuDebugPassesClicked(const quarn::gui::Event& event);
};

} // namespace quarn::pebblewick
