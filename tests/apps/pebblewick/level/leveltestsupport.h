#pragma once

// Levels on a recording display with a physics space that only records:
// the game's settings parsed in a working directory of the test's own, a
// stage manager, and a level whose life-cycle steps report themselves.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/render/separaterenderpass.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/quarn/physics/recordingspace.h"
#include "tests/support/recordingdisplay.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::pebblewick::test {

// A recording space that also notes the step interval of every step.
class IntervalRecordingSpace : public quarn::physics::test::RecordingSpace
{
public:
    void step(double time, double deltaTime) override
    {
        log.push_back("step " + std::to_string(time) + " " + std::to_string(deltaTime) + " at " +
                      std::to_string(getStepInterval()));
    }
};

// A level that notes its life-cycle steps, builds on a recording space
// unless told to use the real one, and can be handed a world, a scenario
// and an overlay pass from outside.
class TestLevel : public Level
{
public:
    TestLevel(const std::string& name, std::vector<std::string>& events, const std::string& script = "")
        : Level(name, script), m_events(events)
    {
    }

    void initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script) override
    {
        m_events.push_back("initRenderer");
        Level::initRenderer(renderer, script);
        if (orthoPass)
            getRenderPassManager().registerRenderPass(renderer::RenderPassManager::RP_ORTHO, orthoPass.get());
    }
    void initSoundSystem() override
    {
        m_events.push_back("initSoundSystem");
        Level::initSoundSystem();
    }
    void initContent() override
    {
        m_events.push_back("initContent");
        Level::initContent();
    }
    void initInput(quarn::input::InputManager& input) override
    {
        m_events.push_back("initInput");
        Level::initInput(input);
    }
    void initUpdateables() override
    {
        m_events.push_back("initUpdateables");
        Level::initUpdateables();
    }
    void initPlayerProfile(persistence::PlayerProfile* profile) override
    {
        m_events.push_back("initPlayerProfile");
        Level::initPlayerProfile(profile);
    }
    void finishLoading() override
    {
        m_events.push_back("finishLoading");
        Level::finishLoading();
    }

    WorldModel* getWorldModel() override { return world ? world : Level::getWorldModel(); }
    Scenario* getScenario() override { return scenario ? scenario : Level::getScenario(); }

    // Stand-ins from the test; the level's own parts when null.
    WorldModel* world = nullptr;
    Scenario* scenario = nullptr;
    // Put into RP_ORTHO right after the renderer set-up.
    quarn::core::RefPtr<quarn::render::SeparateRenderPass> orthoPass;
    bool realPhysics = false;
    quarn::physics::test::RecordingSpace* recordingSpace = nullptr;

protected:
    quarn::physics::Space* createSpace(int collisionThreads) override
    {
        m_events.push_back("createSpace " + std::to_string(collisionThreads));
        if (realPhysics)
            return Level::createSpace(collisionThreads);
        recordingSpace = new IntervalRecordingSpace;
        return recordingSpace;
    }

private:
    std::vector<std::string>& m_events;
};

// The game's settings, a recording display of 1280 × 1024 and a stage
// manager, in a working directory holding an empty level renderer script.
class LevelFixture : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        quarn::test::writeFile(work / "levelrenderer.lua", "-- the passes come from the tests\n");
        // Every level's content is the empty scene "tutorial", built by a
        // builder that adds nothing.
        quarn::test::writeFile(work / "tutorial.ma", "//Maya ASCII 2012 scene\n");
        Level::setSceneBuilder([](Level&, const std::string&, const std::string&) {});
        const char* arguments[] = {"pebblewick", "--display=null", "--audio=null", "--input=null"};
        kernel::Settings::instance().parse(4, arguments);
        // Without a settings script the parse leaves retail mode on; the
        // developer keys are part of what the tests look at.
        kernel::isRetail = false;
        quarn::graphics::Display::destroyDisplay();
        display = new quarn::test::RecordingDisplay;
        quarn::graphics::Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(1280, 1024, quarn::graphics::PixelFormat::RGBA8888));
        settings().setValue("physics.stepInterval", "0.01");
        settings().setValue("level", "tutorial");
        manager = std::make_unique<StageManager>();
    }
    void TearDown() override
    {
        manager.reset();
        Level::forgetParentAchievementListeners();
        Level::setSceneBuilder(nullptr);
        quarn::graphics::Display::destroyDisplay();
        kernel::Settings::instance().release();
        UserFilesTest::TearDown();
    }

    static settings::SettingsRegistry& settings() { return kernel::Settings::registryMutable(); }

    // A level of the stage list, started and loaded to the end of
    // finishLoading without the loading screen's frames.
    TestLevel* loadedLevel(const std::string& name = "tutorial")
    {
        TestLevel* level = addLevel(name);
        level->init();
        level->setState(Stage::STAGE_LOADING);
        level->loadStep();
        return level;
    }
    TestLevel* addLevel(const std::string& name)
    {
        auto* level = new TestLevel(name, events);
        manager->addStage(level);
        return level;
    }

    std::vector<std::string> events;
    quarn::test::RecordingDisplay* display = nullptr;
    std::unique_ptr<StageManager> manager;
};

} // namespace quarn::pebblewick::test
