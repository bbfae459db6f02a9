#pragma once

#include "apps/pebblewick/stage/stage.h"

namespace quarn::pebblewick {

class Level;

// Shown while a level loads; hands the running level over to the player.
class LoadingScreen : public Stage
{
public:
    explicit LoadingScreen(Level* level);

    Level* getLevel() const { return m_level; }

private:
    Level* m_level;
};

} // namespace quarn::pebblewick
