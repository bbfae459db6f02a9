#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/kernel/component.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/core/updateable.h"
#include "quarn/render/renderer.h"

namespace quarn::pebblewick {

// Runs the stages: every frame it starts the queued ones, advances the
// loading ones, stops those queued for stopping and updates every running or
// paused stage once with its own clock; at render time it draws their level
// render passes. One per kernel, made by the kernel runners. The kernel hook
// and the pacemaker's updateable both have an update, so the updateable part
// is a member of its own.
class StageManager : public kernel::Component,
                     public kernel::KernelHook,
                     public settings::StageControl
{
public:
    // The title with its main menu, where leaving a game goes.
    static constexpr const char* TITLE_STAGE = "00intro";

    StageManager();
    ~StageManager() override;

    // Null when no manager exists.
    static StageManager* instance();

    // ---- component ----
    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

    // ---- kernel hook ----
    void onClose() override {}
    void update(double, double) override {}
    void render(double time, double step) override;
    void preUpdate(double, double) override {}
    void endFrame(double, double) override {}

    // ---- updateable: the frame's stage work ----
    void updateStages(double time, double step);

    // ---- stage control ----
    settings::ControlledStage* getActiveLevel() override { return findActiveLevel(); }
    settings::ControlledStage* getCurrentStage() override { return m_current; }

    // Queued once; initialised at the next frame unless running or paused.
    void activateStage(Stage* stage);
    // Queued once and marked going inactive; an inactive stage is ignored.
    void deactivateStage(Stage* stage);
    // Every stage of the list in states 0, 3, 4, 5 or 6.
    void deactivateAllStages();
    // Stops every stage and queues the title stage; false, with an error
    // logged, when the list has none.
    bool returnToTitle();
    void processActivations();
    void processDeactivations();
    void processLoadSteps();

    // Null is ignored; no duplicate check.
    void addStage(Stage* stage);
    // Lists the stage right after another, or last when that one is not
    // listed: it is then updated and drawn before whatever follows it.
    void insertStageAfter(Stage* stage, const Stage* previous);
    // The first entry; the stage is not stopped.
    void removeStage(Stage* stage);
    // Stops every stage and empties the list.
    void clearStages();
    Stage* getStageByName(const std::string& name) const;
    // The current stage when it is a level, else the first running or paused level.
    Stage* findActiveLevel() const;
    // Activates the stage the setting game.level names, else the first one;
    // "continue" starts the level of the profile's save point.
    void startDefaultStage();
    // Finds the stage to continue in from the current profile's save point
    // and hands it the save point; null when there is none. The levels,
    // which sit above the stage manager, install it.
    using ContinueResolver = Stage* (*)(StageManager& manager);
    static void setContinueResolver(ContinueResolver resolver);
    // Loads and runs the stage-list script.
    void loadStageList(const std::string& fileName);

    Stage* getCurrent() const { return m_current; }
    quarn::render::Renderer* getRenderer() const { return m_renderer.get(); }
    const std::vector<StageRefPtr>& getStages() const { return m_stages; }
    const std::vector<StageRefPtr>& getActivationQueue() const { return m_activationQueue; }
    const std::vector<StageRefPtr>& getDeactivationQueue() const { return m_deactivationQueue; }

private:
    // The updateable part, kept apart so that the hook's update and the
    // pacemaker's update stay two operations.
    class Updater : public quarn::core::Updateable
    {
    public:
        explicit Updater(StageManager& manager) : m_manager(manager) {}
        void update(double time, double step) override { m_manager.updateStages(time, step); }

    private:
        StageManager& m_manager;
    };

    void runUpdatePasses(double step);
    void renderStage(Stage& stage);
    void stopEverything();

    quarn::render::RendererRefPtr m_renderer;
    std::vector<StageRefPtr> m_stages;
    std::vector<StageRefPtr> m_activationQueue;
    std::vector<StageRefPtr> m_deactivationQueue;
    Stage* m_current = nullptr;
    Updater m_updater;

public:
    // What the global pacemaker holds.
    quarn::core::Updateable* getUpdateable() { return &m_updater; }
};

} // namespace quarn::pebblewick
