#pragma once

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "apps/pebblewick/pellix/playerprogress.h"

namespace quarn::pebblewick {

// A restore of the world state brings the player's progress back to the
// backup, all but the death count, which goes on counting across restores.
class Level::LevelWorldModelListener : public WorldModelListener
{
public:
    explicit LevelWorldModelListener(Level* level) : m_level(level) {}

    void beforeRestore() override;
    void afterRestore() override;

    const pellix::PlayerProgress& getSavedProgress() const { return m_savedProgress; }

private:
    Level* m_level;
    pellix::PlayerProgress m_savedProgress;
    // A level without a player saves nothing, and so restores no count.
    bool m_saved = false;
};

} // namespace quarn::pebblewick
