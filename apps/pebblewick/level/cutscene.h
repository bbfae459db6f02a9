#pragma once

#include <string>

#include "apps/pebblewick/level/level.h"

namespace quarn::pebblewick {

// A level that is only watched: the player is held in its cutscene state
// every frame, its input stays off through pause and resume, and the
// player's progress is neither started nor restored.
class Cutscene : public Level
{
public:
    Cutscene(const std::string& name, const std::string& scriptFilename);
    ~Cutscene() override;

    void pause() override;
    void resume() override;
    void initPlayerProfile(persistence::PlayerProfile* profile) override;
    bool startsPlayerProgress() const override { return false; }
    void update(double time, double step) override;

    // Puts the world's player back into its cutscene state; nothing when it
    // is there already or there is no player.
    void holdPlayer();
};

using CutsceneRefPtr = quarn::core::RefPtr<Cutscene>;

} // namespace quarn::pebblewick
