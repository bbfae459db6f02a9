/*
 * Carries the death count across a restore: beforeRestore copies the player's progress, and
 * afterRestore reconnects its statistics and writes the saved count over the restored one.
 */
#include "apps/pebblewick/level/levelworldmodellistener.h"

namespace quarn::pebblewick {

void Level::LevelWorldModelListener::beforeRestore()
{
    const pellix::PlayerProgress* progress = m_level ? m_level->getPlayerProgress() : nullptr;
    m_saved = progress != nullptr;
    if (progress)
        m_savedProgress = *progress;
}

void Level::LevelWorldModelListener::afterRestore()
{
    pellix::PlayerProgress* progress = m_level ? m_level->getPlayerProgress() : nullptr;
    if (!progress || !m_saved)
        return;
    progress->connectStatistics();
    pellix::PlayerProgress::Flags& stats = progress->editStats();
    // With 3 deaths in the backup and 5 before the restore, 5 remains.
    if (stats.size() > pellix::PlayerProgress::STAT_DEATHS)
        stats[pellix::PlayerProgress::STAT_DEATHS] =
            m_savedProgress.getStat(pellix::PlayerProgress::STAT_DEATHS);
}

} // namespace quarn::pebblewick
