#pragma once

// Lua cutscenes of tests/data/pebblewick/cutscenes on a level over the
// player's test world, run at a fixed step: the level's clock, its scheduler
// and its scene updateables (which slide the bars) advance together.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/scenario/endcutscenetask.h"
#include "apps/pebblewick/scenario/fadescreentask.h"
#include "apps/pebblewick/scenario/loadleveltask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariotasks.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/scenario/tasks/communicatetask.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luascript.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/apps/pebblewick/model/levelobjectstestsupport.h"
#include "tests/support/recordingdisplay.h"

extern "C" {
#include <lua.h>
}

namespace quarn::pebblewick::test {

class CutsceneScriptFixture : public LevelObjectsFixture
{
protected:
    static constexpr double FRAME = 0.05;
    static constexpr double START = 10.0;

    void SetUp() override
    {
        LevelObjectsFixture::SetUp();
        player = addPellix(Vector(0.0f, 1.0f, 0.0f, 1.0f));
        player->setName("pellix");
        lamp = new TestEntity;
        lamp->setName("lamp");
        lamp->setNode(new quarn::objects::Node());
        world->addEntity(lamp.get());
        gate = new ScriptTrigger;
        gate->setName("gate");
        gate->setIdString("gate");
        world->addEntity(gate.get());

        // A stage manager for the stage steps, without taking the current
        // stage away from the player's test stage.
        settings::StageControl* control = settings::StageControl::instance();
        manager = std::make_unique<StageManager>();
        settings::StageControl::setInstance(control);
        credits = new Stage("credits", "");
        manager->addStage(credits.get());

        // The overlay's bars need a screen to come in on.
        m_ownDisplay = !quarn::graphics::Display::displayCreated();
        if (m_ownDisplay)
            quarn::graphics::Display::setInstance(new quarn::test::RecordingDisplay);
        quarn::graphics::Display::instance().resize(1280, 1024);

        level = new TestLevel("cliff", events);
        level->world = world;
        director = new Scenario(level.get());
        level->scenario = director.get();
        level->setFrameTime(START);
        stage.time() = START;
        clock = START;
        quarn::assets::ResourceManager::instance().registerProvider(&m_scripts);
    }

    void TearDown() override
    {
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_scripts);
        m_scripts.clear();
        director->clearScheduler(false);
        level->scenario = nullptr;
        director = nullptr;
        level = nullptr;
        settings::StageControl* control = settings::StageControl::instance();
        manager.reset();
        settings::StageControl::setInstance(control);
        Level::forgetParentAchievementListeners();
        if (m_ownDisplay)
            quarn::graphics::Display::destroyDisplay();
        LevelObjectsFixture::TearDown();
    }

    // The cutscene file, as the resource "cutscenes." + name, with the
    // director as its global "director".
    void load(const std::string& name)
    {
        std::ifstream in(scriptFolder + "/" + name + ".lua");
        ASSERT_TRUE(in) << name;
        std::ostringstream code;
        code << in.rdbuf();
        quarn::core::RefPtr<quarn::lua::LuaScript> script(new quarn::lua::LuaScript);
        script->loadString(code.str(), name.c_str());
        lua_State* state = script->getState();
        ASSERT_NE(state, nullptr);
        quarn::lua::pushValue(state, quarn::reflect::Value(director.get()), nullptr, false);
        lua_setglobal(state, "director");
        m_scripts.addResource("cutscenes." + name, script.get());
    }
    void play(const std::string& name)
    {
        load(name);
        director->playCutscene(name);
    }

    // Frames at the fixed step up to the level time given.
    void runUntil(double time)
    {
        while (clock + FRAME <= time + 1e-9) {
            clock += FRAME;
            level->setFrameTime(clock);
            stage.time() = clock;
            level->getScheduler()->update(clock, FRAME);
            level->getSceneUpdateables().update(clock, FRAME);
        }
    }

    // The steps on the level's scheduler as "Class@due time", counted from
    // the script's start (when the bars came in).
    std::vector<std::string> scheduled() const
    {
        std::vector<std::string> steps;
        for (const BaseTaskRefPtr& task : level->getScheduler()->getTasks()) {
            std::ostringstream line;
            line << stepName(*task) << '@' << task->getDueTime() - director->getScriptStart();
            steps.push_back(line.str());
        }
        return steps;
    }

    static std::string stepName(BaseTask& task)
    {
        const std::type_info& type = typeid(task);
        const std::pair<const std::type_info*, const char*> names[] = {
            {&typeid(FadeScreenTask), "Fade"},         {&typeid(PlayMusicTask), "Music"},
            {&typeid(ShowEntityTask), "ShowEntity"},   {&typeid(EndCutsceneTask), "End"},
            {&typeid(LoadLevelTask), "LoadLevel"},     {&typeid(SlipIntoCameraTask), "Slip"},
            {&typeid(LookBackTask), "LookBack"},       {&typeid(BeginLoopTask), "BeginLoop"},
            {&typeid(scenario::SkyLayerAlphaTask), "Sky"}, {&typeid(CommunicateTask), "Line"},
            {&typeid(ActivateStageTask), "Activate"},  {&typeid(SaveTask), "Save"},
            {&typeid(EnableTriggerTask), "Trigger"},   {&typeid(scenario::UnlockAchievementTask), "Unlock"},
            {&typeid(ShowFullscreenImageTask), "Image"}, {&typeid(PlaySoundTask), "Sound"},
        };
        for (const auto& [known, name] : names)
            if (*known == type)
                return name;
        return type.name();
    }

    // Where the cutscene files are; the test sets it.
    std::string scriptFolder;
    std::vector<std::string> events;
    RefPtr<pellix::Pellix> player;
    RefPtr<TestEntity> lamp;
    RefPtr<ScriptTrigger> gate;
    std::unique_ptr<StageManager> manager;
    StageRefPtr credits;
    quarn::core::RefPtr<TestLevel> level;
    ScenarioRefPtr director;
    double clock = START;

private:
    quarn::assets::providers::DefaultResourceProvider m_scripts;
    bool m_ownDisplay = false;
};

} // namespace quarn::pebblewick::test
