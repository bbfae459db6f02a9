#pragma once

#include <string>

#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/pacemaker.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::test {

// The current stage taken as a level, with the parts the presentation code
// reaches: scenes, uniforms, render passes, render updateables, a camera
// and a scheduler on a clock the test sets.
class FakeLevel : public settings::ControlledStage, public LevelServices
{
public:
    FakeLevel() : scheduler(new Scheduler([this]() { return clock; })) {}

    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool, renderer::RenderTargetManager&) override
    {
    }
    quarn::logic::Pacemaker* getRenderPacemaker() override { return &renderUpdateables; }
    quarn::objects::Camera* getCamera() const override { return camera.get(); }
    Scheduler* getScheduler() const override { return scheduler.get(); }
    renderer::RenderPassManager* getRenderPasses() override { return &passes; }

    quarn::objects::Node* getParticleScene() override { return particleScene.get(); }
    quarn::objects::Node* getFluffScene() override { return fluffScene.get(); }
    renderer::UniformManager* getUniformManager() override { return &uniforms; }
    PixelSampler* getPixelSampler() override { return nullptr; }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }

    // Runs the scheduler at the time given, after the clock moved there.
    void advanceTo(double time)
    {
        const double step = time - clock;
        clock = time;
        scheduler->update(time, step);
        renderUpdateables.update(time, step);
    }

    double clock = 0.0;
    quarn::objects::NodeRefPtr particleScene{new quarn::objects::Node()};
    quarn::objects::NodeRefPtr fluffScene{new quarn::objects::Node()};
    quarn::objects::CameraRefPtr camera{new quarn::objects::Camera()};
    renderer::UniformManager uniforms;
    renderer::RenderPassManager passes;
    quarn::logic::Pacemaker renderUpdateables;
    SchedulerRefPtr scheduler;
};

// Makes the fake level the current stage while it lives.
class FakeStageControl : public settings::StageControl
{
public:
    explicit FakeStageControl(FakeLevel* level) : m_level(level) { setInstance(this); }
    ~FakeStageControl() override { setInstance(nullptr); }
    settings::ControlledStage* getActiveLevel() override { return m_level; }
    settings::ControlledStage* getCurrentStage() override { return m_level; }

private:
    FakeLevel* m_level;
};

} // namespace quarn::pebblewick::test
