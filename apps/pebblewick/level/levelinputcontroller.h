#pragma once

#include "apps/pebblewick/stage/baseinputcontroller.h"

namespace quarn::pebblewick {

class Level;

// The level's own input: the Esc key or the pad's menu button opens the
// in-game menu.
class LevelInputController : public BaseInputController
{
public:
    static constexpr int KEY_ESCAPE = 27;
    static constexpr int PAD_MENU_BUTTON = 7;

    explicit LevelInputController(Level* level);

    void handleMessage(quarn::logic::message::Message* message) override;
    // Activates the stage "IngameMenu" when it is the in-game menu, is not
    // running or paused, the scenario has not frozen the player and the
    // level has a player entity.
    void openIngameMenu();

    Level* getLevel() const { return m_level; }

private:
    Level* m_level;
};

} // namespace quarn::pebblewick
