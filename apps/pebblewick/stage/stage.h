#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/baseinputcontroller.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/updateablecomposite.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/logic/script.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/value.h"

namespace quarn::assets {
class Asset;
class ResourceManager;
class ResourceProvider;
} // namespace quarn::assets

namespace quarn::input {
class InputManager;
}

namespace quarn::render {
class Renderer;
class RenderPass;
} // namespace quarn::render

namespace quarn::pebblewick {

namespace renderer {
class RenderTargetManager;
}

// Everything the game shows is a stage: a scene with its camera, a script,
// timed tasks, sounds, a main render pass, input controllers and five groups
// of updateables, run on a clock of its own. The stage manager drives the
// life cycle; subclasses replace single steps of it.
class Stage : public quarn::core::RefCounted, public UpdateableComposite, public settings::ControlledStage
{
public:
    enum State {
        STAGE_ACTIVE = 0,
        STAGE_INACTIVE = 1,
        STAGE_GOINGINACTIVE = 2,
        STAGE_INITALIZING = 3,
        STAGE_LOADING = 4,
        STAGE_LOADINGCOMPLETE = 5,
        STAGE_PAUSED = 6,
        STATE_PAUSED_INVISIBLE = 7
    };

    Stage(const std::string& name, const std::string& scriptFilename, bool isLevel = false);
    ~Stage() override;

    // ---- the life cycle, in this order ----
    virtual void init();
    virtual void deinit();
    void pause() override;
    void resume() override;
    virtual void loadStep() {}
    virtual void setState(State state) { m_state = state; }
    virtual void finishLoading() {}
    virtual void initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script);
    virtual void deinitRenderer(quarn::render::Renderer* renderer);
    virtual void initLevel(const std::string& scriptFilename);
    virtual void initUpdateables();
    virtual void deinitUpdateables();
    virtual void initAssets();
    virtual void deinitAssets();
    virtual void initContent();
    virtual void initSoundSystem();
    virtual void initInput(quarn::input::InputManager&) {}
    virtual void deinitInput(quarn::input::InputManager&) {}

    // Nothing for a negative step; else the groups, then the script's
    // updateLevel.
    void update(double time, double step) override;

    // ---- as scripts see it ----
    const std::string& getName() const { return m_name; }
    const std::string& getScriptFilename() const { return m_scriptFilename; }
    State getState() const { return m_state; }
    bool isLevel() const { return m_isLevel; }
    bool isActive() const { return m_state == STAGE_ACTIVE || m_state == STAGE_PAUSED; }
    bool isPaused() const override { return m_state == STAGE_PAUSED; }
    quarn::objects::Node* getScene() const { return m_scene.get(); }
    quarn::objects::Camera* getCamera() const override { return m_camera.get(); }
    // Replaces the reference only.
    void setCamera(quarn::objects::Camera* camera) { m_camera = camera; }
    quarn::logic::Script* getScript() const { return m_script.get(); }
    Scheduler* getScheduler() const override { return m_scheduler.get(); }
    soundsystem::SoundSystem* getSoundSystem() const override { return m_soundSystem.get(); }
    renderer::LevelRenderPass* getLevelRenderPass() const { return m_levelRenderPass.get(); }
    void setLevelRenderPass(renderer::LevelRenderPass* pass) { m_levelRenderPass = pass; }
    quarn::render::RenderPass* getProfilerPass() const { return m_profilerPass; }
    void setProfilerPass(quarn::render::RenderPass* pass) { m_profilerPass = pass; }
    renderer::RenderPassManager& getRenderPassManager() { return *m_renderPassManager; }
    renderer::RenderPassManager* getRenderPasses() override { return m_renderPassManager.get(); }
    static renderer::RenderTargetManager& getRenderTargetManager();
    quarn::assets::ResourceProvider* getResourceProvider() const { return m_resourceProvider.get(); }
    UpdateableComposite& getLogicUpdateables() { return m_logicUpdateables; }
    UpdateableComposite& getSceneUpdateables() { return m_sceneUpdateables; }
    UpdateableComposite& getPhysicUpdateables() { return m_physicUpdateables; }
    UpdateableComposite& getRenderUpdateables() { return m_renderUpdateables; }
    quarn::logic::Pacemaker* getRenderPacemaker() override { return &m_renderUpdateables; }
    UpdateableComposite& getAudioUpdateables() { return m_audioUpdateables; }
    double getTimeFactor() const { return m_timeFactor; }
    void setTimeFactor(double factor) { m_timeFactor = factor; }
    double getFrameTime() const { return m_frameTime; }
    void setFrameTime(double time) { m_frameTime = time; }
    double getDeltaTime() const { return m_deltaTime; }
    void setDeltaTime(double time) { m_deltaTime = time; }
    // Frame time 0 and time factor 1; the delta time stays.
    void resetTime();

    // ---- input controllers ----
    // Appended; no duplicate check.
    void addInputController(BaseInputController* controller);
    // Every entry of that controller goes.
    void removeInputController(BaseInputController* controller);
    // Every controller with the identifier is switched.
    void enableInputController(int identifier, bool enable);
    void disableInputControllers();
    void enableInputControllers();
    const std::vector<BaseInputControllerRefPtr>& getInputControllers() const { return m_inputControllers; }

    // Calls a function of a script file in the stage's context: on the stage
    // script's Lua state when it has one, so the stage script's globals are
    // seen. Throws FileNotFoundException when the file cannot be found.
    static void callFunction(const std::string& fileName, Stage* stage, const std::string& functionName,
                             const quarn::reflect::Value* arguments, int count);
    // Loads the script of every script material among the resources, and
    // builds the changed ones unless lazy.
    static void buildScriptMaterials(quarn::assets::ResourceManager& resources, bool lazy);

    void callRendererFunction(const std::string& script, const std::string& function, bool flag,
                              renderer::RenderTargetManager& targets) override;

protected:
    // The stage script's function with the stage as argument, when defined.
    void callScriptFunction(const std::string& functionName);
    static void callAssetFunction(quarn::assets::Asset& asset, Stage* stage, const std::string& functionName,
                                  const quarn::reflect::Value* arguments, int count);

private:
    void loadPreloader();

    std::string m_name;
    std::string m_scriptFilename;
    State m_state = STAGE_INACTIVE;
    bool m_isLevel;
    quarn::objects::NodeRefPtr m_scene;
    quarn::objects::CameraRefPtr m_camera;
    quarn::logic::ScriptRefPtr m_script;
    SchedulerRefPtr m_scheduler;
    soundsystem::SoundSystemRefPtr m_soundSystem;
    renderer::LevelRenderPassRefPtr m_levelRenderPass;
    quarn::render::RenderPass* m_profilerPass = nullptr;
    std::unique_ptr<renderer::RenderPassManager> m_renderPassManager;
    std::vector<BaseInputControllerRefPtr> m_inputControllers;
    UpdateableComposite m_logicUpdateables;
    UpdateableComposite m_sceneUpdateables;
    UpdateableComposite m_physicUpdateables;
    UpdateableComposite m_renderUpdateables;
    UpdateableComposite m_audioUpdateables;
    double m_timeFactor = 1.0;
    double m_frameTime = 0.0;
    double m_deltaTime = 0.0;
    std::unique_ptr<quarn::assets::ResourceProvider> m_resourceProvider;
};

using StageRefPtr = quarn::core::RefPtr<Stage>;

} // namespace quarn::pebblewick
