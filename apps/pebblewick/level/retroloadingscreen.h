#pragma once

#include <string>

#include "apps/pebblewick/level/levelscreen.h"

namespace quarn::pebblewick {

// The screen a retro level loads under: the loading picture over the whole
// display, no text, no progress; the level is handed over as soon as it has
// loaded.
class RetroLoadingScreen : public LevelScreen
{
public:
    static constexpr const char* PICTURE = "textures.levelloadingscreen";

    explicit RetroLoadingScreen(Level* level);
    ~RetroLoadingScreen() override;

    void deinit() override;
    void initLevel(const std::string& scriptFilename) override;
    void update(double time, double step) override;
};

using RetroLoadingScreenRefPtr = quarn::core::RefPtr<RetroLoadingScreen>;

} // namespace quarn::pebblewick
