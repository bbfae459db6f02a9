#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/helpers/developerguilevel.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scenarioworld.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/core/refptr.h"
#include "quarn/objects/node.h"

namespace quarn::graphics {
class TextureDecodes;
}
namespace quarn::physics {
class Space;
}
namespace quarn::render {
class SeparateRenderPass;
}
namespace quarn::scene {
class Scene;
}

namespace quarn::pebblewick {

class GuiIntegration;
class LevelEndScreen;
class ParallelSpaceUpdater;
class PixelSampler;
class Scenario;
class StageManager;
class WorldModel;

namespace persistence {
class PersistentSavePoint;
class PlayerProfile;
} // namespace persistence
namespace pellix {
class PlayerProgress;
}
namespace scenario {
class BubbleAchievementListener;
}
namespace settings {
class SettingsContainer;
}

// The playable stage. Starting one takes many frames: init prepares the
// assets, runs the stage script and puts up the loading screen; the stage
// manager then calls loadStep every frame until the preloaded resources are
// in, and finishLoading builds the physics, the world, the renderer, the
// content, the input, the player's profile link, the scenario and the
// overlays. The level owns its world model over a physics space stepped by a
// parallel space updater.
class Level : public Stage,
              public LevelServices,
              public ScenarioLevel,
              public ScenarioWorld,
              public DeveloperGuiLevel
{
public:
    // Keeps the player's death count across restores of the world state.
    class LevelWorldModelListener;

    // The longest a load step keeps starting loading passes.
    static constexpr double LOAD_STEP_SECONDS = 0.1;
    // How many resources ahead of the next one a load step has decoded on
    // a worker thread.
    static constexpr unsigned LOADS_AHEAD = 8;
    // Used when the settings give no usable physics step interval.
    static constexpr float DEFAULT_STEP_INTERVAL = 0.01f;
    // The most fixed steps one physics simulate may take (the space's own
    // default).
    static constexpr int MAXIMUM_SUB_STEPS = 1000;
    // The physics settles before play with steps of this length for this
    // long.
    static constexpr double SETTLING_STEP_INTERVAL = 0.02;
    static constexpr double SETTLING_SECONDS = 4.0;

    // Seconds of a steady clock; load steps measure their time with it.
    using LoadClock = double (*)();

    // Builds the level's content from its scene when no usable cache is
    // there: given the level, the scene's asset name and the cache's base
    // name below "assets/bin/level/". The scene reader, which sits above the
    // levels, installs it; empty until then.
    using SceneBuilder =
        std::function<void(Level& level, const std::string& sceneName, const std::string& cacheBase)>;

    Level(const std::string& name, const std::string& scriptFilename);
    ~Level() override;

    // ---- the stage's life cycle ----
    void init() override;
    void deinit() override;
    void pause() override;
    void resume() override;
    void loadStep() override;
    void finishLoading() override;
    void initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script) override;
    void deinitRenderer(quarn::render::Renderer* renderer) override;
    void initLevel(const std::string& scriptFilename) override;
    void initContent() override;
    void initSoundSystem() override;
    void initInput(quarn::input::InputManager& input) override;
    void deinitInput(quarn::input::InputManager& input) override;
    void update(double time, double step) override;

    // ---- what levels add ----
    // Retro levels answer true.
    bool isRetroLevel() override { return false; }
    // Puts up the loading screen and waits in STAGE_INITALIZING for it.
    virtual void startLoading();
    // Connects the level to the profile and the player's progress; null or
    // a level without a player entity skips what needs them.
    virtual void initPlayerProfile(persistence::PlayerProfile* profile);
    // Whether initPlayerProfile starts the player's progress, so that the
    // level has results when it ends; a level that is only watched has none.
    virtual bool startsPlayerProgress() const { return true; }

    // ---- physics set-up ----
    // The setting physics.stepInterval; a missing, zero, negative or
    // non-finite one is warned about and replaced by DEFAULT_STEP_INTERVAL.
    static float stepIntervalSetting();
    // 1 plus the whole number of step intervals in 1/15 s, at most
    // MAXIMUM_SUB_STEPS.
    static int maximumSubSteps(double stepInterval);

    // ---- continue ----
    // The stage the current profile's save point names; a level among them
    // gets the save point to start from. Null without a save point or
    // stage. The stage manager's "continue" start asks it.
    static Stage* continueStage(StageManager& manager);
    // The parent-achievement listeners join a profile once per program run;
    // tests start a fresh run with this.
    static void forgetParentAchievementListeners();
    // Returns the previous clock; null restores the steady clock.
    static LoadClock setLoadClock(LoadClock clock);

    // ---- content ----
    // Reads the level's cache or rebuilds it from the scene.
    void loadContent(const std::string& levelName);
    // True when the cache must be rebuilt from the scene.
    static bool cacheIsStale(const std::string& cacheAsset, const std::string& sceneAsset);
    static void setSceneBuilder(SceneBuilder builder);
    static const SceneBuilder& getSceneBuilder();
    // Moves the level's geometry node under the current stage's scene root,
    // taking the previous one away.
    void setLevelNode(quarn::objects::Node* node);
    quarn::objects::Node* getLevelNode() const { return m_levelNode.get(); }

    // ---- the end of a run ----
    // Appended to the stage manager's stages and activated.
    LevelEndScreen* showLevelEndScreen();
    // Finishes the level in the player's progress, records the score unless
    // cheats were used, and saves the profile; nothing for a level that
    // never started the progress.
    void updateHighScore();

    // The scene of the particle and fluff passes, when the renderer script
    // put such passes into their slots; else null.
    quarn::objects::Node* particleScene();
    quarn::objects::Node* fluffScene();

    // ---- parts ----
    Level* getNextLevel() const { return m_nextLevel; }
    void setNextLevel(Level* level) { m_nextLevel = level; }
    bool isStatisticsVisible() const { return m_statisticsVisible; }
    void setStatisticsVisible(bool visible) { m_statisticsVisible = visible; }
    std::int32_t getResourcesPending() const { return m_resourcesPending; }
    quarn::physics::Space* getSpace() const { return m_physicsSpace.get(); }
    WorldModel* getWorld() const { return m_worldModel.get(); }
    Scenario* getLevelScenario() const { return m_scenario.get(); }
    quarn::scene::Scene* getPauseScene() const { return m_pauseScene.get(); }
    quarn::render::SeparateRenderPass* getPauseRenderPass() const { return m_pauseRenderPass.get(); }
    GuiIntegration* getGuiIntegration() const { return m_guiIntegration.get(); }
    PixelSampler* getLevelPixelSampler() const { return m_pixelSampler.get(); }
    ParallelSpaceUpdater* getParallelSpaceUpdater() const { return m_parallelSpaceUpdater.get(); }
    LevelWorldModelListener* getWorldModelListener() const { return m_worldModelListener.get(); }
    scenario::BubbleAchievementListener* getAchievementAnnouncer() const
    {
        return m_achievementAnnouncer.get();
    }
    renderer::UniformManager& getLevelUniformManager() { return *m_uniformManager; }
    // The save point the next start restores from ("continue"); consumed by
    // initPlayerProfile. Held, so that a profile replacing its save point
    // meanwhile leaves nothing dangling.
    persistence::PersistentSavePoint* getStartSavePoint() const { return m_startSavePoint.get(); }
    void setStartSavePoint(persistence::PersistentSavePoint* savePoint);
    // The progress of the world's player entity; null without one.
    pellix::PlayerProgress* getPlayerProgress();

    // ---- LevelServices ----
    quarn::objects::Node* getParticleScene() override { return particleScene(); }
    quarn::objects::Node* getFluffScene() override { return fluffScene(); }
    renderer::UniformManager* getUniformManager() override { return m_uniformManager.get(); }
    PixelSampler* getPixelSampler() override { return m_pixelSampler.get(); }
    quarn::objects::Node* getPlayerNode() override;
    quarn::physics::Space* getPhysicsSpace() override { return m_physicsSpace.get(); }
    WorldModel* getWorldModel() override { return m_worldModel.get(); }
    quarn::objects::Node* getSceneRoot() override { return getScene(); }
    quarn::objects::Node* getLevelScene() override { return m_levelNode.get(); }
    quarn::objects::Node* getCameraNode() override { return getCamera(); }
    double getLevelTime() override { return getFrameTime(); }
    std::string getLevelName() override { return getName(); }
    Scenario* getScenario() override { return m_scenario.get(); }
    Scheduler* getLevelScheduler() override { return getScheduler(); }
    void getScriptValue(quarn::reflect::Value& value) override;
    renderer::LevelRenderPass* getStageRenderPass() override { return getLevelRenderPass(); }
    quarn::logic::Script* getStageScript() override { return getScript(); }
    void callStageFunction(const std::string& fileName, const std::string& functionName,
                           const quarn::reflect::Value* arguments, int count) override;

    // ---- ScenarioLevel: what the director asks of the level ----
    double getDirectorClock() override;
    Scheduler* getDirectorScheduler() override;
    std::string getDirectorLevelName() override;
    bool isDirectorRetroLevel() override;
    quarn::objects::Camera* getLevelCamera() override;
    quarn::objects::Camera* getLevelPassCamera() override;
    void setDirectorTimeFactor(double factor) override;
    void addDirectorSceneUpdateable(quarn::objects::Node* node) override;
    void removeDirectorSceneUpdateable(quarn::objects::Node* node) override;
    bool hasCutsceneScript(const std::string& resourceName) override;
    bool runCutsceneScript(const std::string& resourceName) override;
    Scenario* getDirector() override;
    WorldModel* getDirectorWorld() override;
    void watchWorld(Scenario* scenario) override;
    void unwatchWorld(Scenario* scenario) override;
    bool hasAntagonist() override;
    bool hasEntityNamed(const std::string& name) override;
    quarn::objects::Node* findEntityNode(const std::string& name) override;
    void addCutsceneCamera(const std::string& name) override;
    quarn::objects::Camera* findCutsceneCamera(const std::string& name) override;
    void enableTriggers(const std::string& name, bool enabled) override;
    void backupWorld() override;
    bool hasPlayer() override;
    bool isPlayerDeadOrRestarting() override;
    bool isPlayerDead() override;
    int freezePlayer() override;
    void releasePlayer(int savedLookAtMode) override;
    void restorePlayerView() override;
    void disablePlayerCharacterController() override;
    bool isPlayer(Entity* entity) override;
    bool isItem(Trigger* trigger, std::string& name) override;
    RadioControl* getDirectorRadio() override;
    std::wstring controlNameForAction(const std::string& action) override;
    void speak(const std::string& actorName, const std::string& textKey) override;
    void silencePlayer() override;
    // Every stage goes; the active level submits its score and leaves
    // through its end screen when it shows one, else the stage starts.
    void changeToStage(const std::string& name) override;
    // The cutscene keys: made once, disabled, among the input controllers;
    // running only while among the logic updateables.
    void installCutsceneInput(Scenario& scenario) override;
    void setCutsceneInputRunning(bool running) override;

    // ---- DeveloperGuiLevel: what the developer GUI asks (leveldevelopergui.cpp) ----
    GuiIntegration* getDeveloperGui() override;
    std::vector<std::string> getLevelStageNames() override;
    std::vector<quarn::objects::Camera*> getCutsceneCameraNodes() override;
    std::vector<std::string> getCutsceneTriggerIds() override;
    Scenario* getGuiDirector() override;
    renderer::LevelRenderPass* getGuiLevelRenderPass() override;
    renderer::RenderPassManager* getGuiRenderPasses() override;
    bool isGuiLevelPaused() override;
    void enableGuiInputController(int identifier, bool enable) override;
    void setPlayerCameraControllerEnabled(bool enabled) override;
    void activateGuiStage(const std::string& name) override;

    // ---- ScenarioWorld: what the cutscene steps ask (levelscenarioworld.cpp) ----
    bool activateStageNamed(const std::string& name, bool activate) override;
    bool changeRetroLevel(const std::string& name) override;
    bool showMainMenu() override;
    void pauseActiveLevel(bool pause) override;
    double getDirectorStep() override;
    void actorAimAt(const std::string& actorName, const std::string& targetName) override;
    void actorLookAt(const std::string& actorName, const std::string& targetName) override;
    bool playActorAnimation(const std::string& actorName, const std::string& animation, bool loop) override;
    bool rotateActor(const std::string& actorName, float radians) override;
    void showEntity(const std::string& name, bool show) override;
    void warp(const std::string& name, const std::string& targetName) override;
    void createHelpingArrow(const std::string& arrow, const std::string& entityName,
                            const std::string& condition) override;
    void ghormStones() override;
    void restoreFirstBackup() override;
    bool followEntity(const std::string& name, float speed) override;
    bool forcePlayerCutsceneState(bool on) override;
    bool setPlayerGlasses(bool on, bool animated) override;
    bool setPlayerCameraRotation(float radians) override;
    bool applyPlayerZoom() override;
    quarn::objects::Camera* getPlayerCamera() override;
    bool pointPlayerCameraAt(quarn::objects::Camera* camera) override;
    void playMusic(const std::string& key, bool loop) override;
    void playTapeMusic(const std::string& key, bool loop) override;
    void playSound(const std::string& key, const std::string& entityName) override;
    void stopSound(const std::string& key) override;
    std::wstring tapeBubbleText(const std::string& key) override;
    quarn::core::RefCountedRefPtr captureProfile() override;
    quarn::core::RefCountedRefPtr capturePlayer() override;
    int achievementCount(quarn::core::RefCounted* profile) override;
    bool isCapturedPlayerDead(quarn::core::RefCounted* player) override;
    void unlockAchievement(quarn::core::RefCounted* profile, int index) override;

protected:
    void setResourcesPending(std::int32_t pending) { m_resourcesPending = pending; }
    // The physics space finishLoading builds on: a Bullet space with that
    // many collision threads.
    virtual quarn::physics::Space* createSpace(int collisionThreads);

private:
    void createPhysics();
    void createWorldModel();
    void createScenario();
    void createPixelSampler();
    void createPauseOverlay();
    void settlePhysics();
    void showPauseScene(bool show);
    void deinitScriptMaterials();

    Level* m_nextLevel = nullptr;
    quarn::objects::NodeRefPtr m_levelNode;
    quarn::core::RefPtr<quarn::physics::Space> m_physicsSpace;
    std::unique_ptr<WorldModel> m_worldModel;
    // Tells the director about the world's restores.
    class DirectorWorldListener : public WorldModelListener
    {
    public:
        explicit DirectorWorldListener(Scenario* scenario) : m_scenario(scenario) {}
        void afterRestore() override;
        Scenario* getScenario() const { return m_scenario; }

    private:
        Scenario* m_scenario;
    };
    std::unique_ptr<DirectorWorldListener> m_directorListener;
    quarn::core::RefPtr<Scenario> m_scenario;
    quarn::core::RefPtr<quarn::scene::Scene> m_pauseScene;
    std::unique_ptr<GuiIntegration> m_guiIntegration;
    quarn::core::RefPtr<PixelSampler> m_pixelSampler;
    std::unique_ptr<ParallelSpaceUpdater> m_parallelSpaceUpdater;
    quarn::core::RefPtr<quarn::render::SeparateRenderPass> m_pauseRenderPass;
    std::unique_ptr<LevelWorldModelListener> m_worldModelListener;
    quarn::core::RefPtr<persistence::PersistentSavePoint> m_startSavePoint;
    settings::SettingsContainer* m_settingsLayer = nullptr;
    std::unique_ptr<renderer::UniformManager> m_uniformManager;
    bool m_statisticsVisible = true;
    std::int32_t m_resourcesPending = 0;
    // Decodes the textures ahead of the load step while the level loads.
    std::unique_ptr<quarn::graphics::TextureDecodes> m_textureDecodes;
    std::unique_ptr<scenario::BubbleAchievementListener> m_achievementAnnouncer;
    // The profile the announcer listens to, so that it leaves that one even
    // when another profile has become the current one meanwhile.
    quarn::core::RefPtr<persistence::PlayerProfile> m_announcedProfile;
    void dropAchievementAnnouncer();
};

using LevelRefPtr = quarn::core::RefPtr<Level>;

} // namespace quarn::pebblewick
