#pragma once

#include <string>

#include "apps/pebblewick/stage/stage.h"

namespace quarn::pebblewick {

// A stage the start kernel shows before the game: it tells the kernel the
// size of the window to open and whether the player chose to start.
class SetupStage : public Stage
{
public:
    SetupStage(const std::string& name, const std::string& scriptFilename, int windowWidth, int windowHeight)
        : Stage(name, scriptFilename, false), m_windowWidth(windowWidth), m_windowHeight(windowHeight)
    {
    }

    bool isStart() const { return m_start; }
    void setStart(bool start) { m_start = start; }
    int getWindowWidth() const { return m_windowWidth; }
    int getWindowHeight() const { return m_windowHeight; }

private:
    bool m_start = false;
    int m_windowWidth;
    int m_windowHeight;
};

} // namespace quarn::pebblewick
