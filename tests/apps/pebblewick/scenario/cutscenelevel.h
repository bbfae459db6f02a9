#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "quarn/graphics/display.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "tests/apps/pebblewick/fakelevel.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::pebblewick::test {

// The current stage taken as a level, with a scenario pass of its own, the
// retro flag and the director's face of the level; it notes what the
// director asks of it.
class CutsceneLevel : public FakeLevel, public ScenarioLevel
{
public:
    bool isRetroLevel() override { return retro; }
    Scenario* getScenario() override { return scenario.get(); }
    double getLevelTime() override { return clock; }

    double getDirectorClock() override { return clock; }
    Scheduler* getDirectorScheduler() override { return scheduler.get(); }
    bool isDirectorRetroLevel() override { return retro; }
    quarn::objects::Camera* getLevelCamera() override { return camera.get(); }
    Scenario* getDirector() override { return scenario.get(); }
    void setCutsceneInputRunning(bool running) override { asked.push_back(running ? "input on" : "input off"); }
    void restorePlayerView() override { asked.push_back("restore view"); }

    bool retro = false;
    quarn::core::RefPtr<Scenario> scenario;
    std::vector<std::string> asked;
};

// That level as the current stage, with its director, on a recording
// display of 1024 x 768 pixels.
class CutsceneLevelFixture
{
public:
    static constexpr float WIDTH = 1024.0f;
    static constexpr float HEIGHT = 768.0f;

    CutsceneLevelFixture()
    {
        quarn::graphics::Display::setInstance(new quarn::test::RecordingDisplay);
        quarn::graphics::Display::instance().resize(1024, 768);
        level.passes.registerRenderPass(renderer::RenderPassManager::RP_SCENARIO, pass.get());
        level.scenario = new Scenario(&level);
    }
    ~CutsceneLevelFixture()
    {
        level.scenario = nullptr;
        quarn::graphics::Display::destroyDisplay();
    }

    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> pass{new quarn::render::passes::DefaultRenderPass(
        new quarn::objects::Camera(), new quarn::objects::Node())};
    CutsceneLevel level;
    FakeStageControl control{&level};
};

} // namespace quarn::pebblewick::test
