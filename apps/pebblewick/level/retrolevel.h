#pragma once

#include <string>

#include "apps/pebblewick/level/level.h"

namespace quarn::pebblewick {

// A level of the retro collection: it loads under the retro loading screen,
// shares the collection's settings layer, starts the player's progress
// afresh and shows no statistics at its end.
class RetroLevel : public Level
{
public:
    RetroLevel(const std::string& name, const std::string& scriptFilename);
    ~RetroLevel() override;

    // The stage's: the collection has pushed the settings layer "level".
    void initLevel(const std::string& scriptFilename) override;
    bool isRetroLevel() override { return true; }
    void startLoading() override;
    // Starts the player's progress; no save point, totals or achievement
    // listeners.
    void initPlayerProfile(persistence::PlayerProfile* profile) override;
};

using RetroLevelRefPtr = quarn::core::RefPtr<RetroLevel>;

} // namespace quarn::pebblewick
