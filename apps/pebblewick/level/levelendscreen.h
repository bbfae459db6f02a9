#pragma once

#include "apps/pebblewick/stage/stage.h"

namespace quarn::pebblewick {

class Level;

// The results of a finished level; continues with the next stage.
class LevelEndScreen : public Stage
{
public:
    explicit LevelEndScreen(Level* level);

    Level* getLevel() const { return m_level; }

private:
    Level* m_level;
};

} // namespace quarn::pebblewick
