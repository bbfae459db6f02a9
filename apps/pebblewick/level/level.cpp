/*
 * Runs one playable level from loading to teardown. init sets up the level's script and activates
 * a loading screen; repeated loadStep calls then work through the resource providers in time
 * slices and end in finishLoading, which builds physics, world, renderer, content, input, scenario
 * and pause overlay in order of dependency. During play, update joins the physics worker before
 * the stage's logic runs, and pause and resume divide the clock into play time and pause time.
 * deinit takes parts down before the things they point to. The settings registry, load clock and
 * scene builder are shared by all levels.
 */
#include "apps/pebblewick/level/level.h"

#include "quarn/graphics/texturedecodes.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/helpers/guiintegration.h"
#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/logfile.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/bubbleachievementlistener.h"
#include "apps/pebblewick/level/developinputcontroller.h"
#include "apps/pebblewick/level/levelendscreen.h"
#include "apps/pebblewick/level/levelinputcontroller.h"
#include "apps/pebblewick/level/levelworldmodellistener.h"
#include "apps/pebblewick/level/loadingscreen.h"
#include "apps/pebblewick/level/parentachievementlistener.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/parallelspaceupdater.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/framework/profilerrenderpass.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/script.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/grid.h"
#include "quarn/physics/space.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/nonparanoidrenderqueue.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"
#include "quarn/render/separaterenderpass.h"
#include "quarn/scene/scene.h"

namespace quarn::pebblewick {

namespace {

using renderer::RenderPassManager;

// Writable access, because a level pushes its own layer in initLevel and pops it again in deinit.
settings::SettingsRegistry& registry()
{
    return kernel::Settings::registryMutable();
}

// A steady clock, so that a change of the system time cannot stretch or cut short a load slice.
// Its epoch is unspecified: only differences between two readings mean anything.
double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Returned by reference so that setLoadClock can swap the function for all levels. It is never
// null, since setLoadClock turns null into steadySeconds, and loadStep calls it untested.
Level::LoadClock& loadClock()
{
    static Level::LoadClock clock = &steadySeconds;
    return clock;
}

Level::SceneBuilder& sceneBuilder()
{
    // Default-constructed on first use and shared by all levels until setSceneBuilder replaces it.
    static Level::SceneBuilder builder;
    return builder;
}

// The parent-achievement listeners join the profile once per program run.
bool& parentListenersAdded()
{
    static bool added = false;
    return added;
}

// Both sizes stay 0 while no display exists, so a caller must test them before dividing, as
// createPauseOverlay does.
void displaySize(float& width, float& height)
{
    width = height = 0.0f;
    if (!quarn::graphics::Display::displayCreated())
        return;
    const quarn::graphics::DisplayMode& mode = quarn::graphics::Display::instance().getCurrentMode();
    width = static_cast<float>(mode.width);
    height = static_cast<float>(mode.height);
}

// The scene of a pass the renderer script put into a slot, for the pass
// kinds that keep a scene of their own.
quarn::objects::Node* sceneOfPass(quarn::core::RefCounted* pass)
{
    // A null pass fails both casts and ends as null, so callers can hand in the result of a slot
    // lookup untested.
    if (auto* separate = dynamic_cast<quarn::render::SeparateRenderPass*>(pass))
        return separate->getScene();
    if (auto* plain = dynamic_cast<quarn::render::passes::DefaultRenderPass*>(pass))
        return plain->getScene();
    return nullptr;
}

// "Build <number>\n<date>", the line the profiler overlay shows.
std::string buildStamp()
{
    return "Build " + std::to_string(kernel::BUILD_NUMBER) + "\n" + kernel::BUILD_DATE;
}

std::size_t countOfType(const WorldModel& world, quarn::core::Identifier type)
{
    return world.getEntitiesOfType(type).size();
}

} // namespace

// The uniform manager exists from construction on, because initRenderer and deinitRenderer use it
// without a null test.
Level::Level(const std::string& name, const std::string& scriptFilename)
    : Stage(name, scriptFilename, true), m_uniformManager(std::make_unique<renderer::UniformManager>())
{
}

// After a deinit most of these members are already null and their steps do nothing. The uniform
// manager is the exception: deinit keeps it, and it goes here.
Level::~Level()
{
    // A level dropped without deinit: its worker must stop before the world
    // and the space it steps go.
    if (m_parallelSpaceUpdater)
        m_parallelSpaceUpdater->stopThread();
    // The listener belongs to the level, not to the world, so it comes off the world's list before
    // either is freed.
    if (m_worldModel && m_worldModelListener)
        m_worldModel->removeListener(m_worldModelListener.get());
    m_worldModelListener.reset();
    m_worldModel.reset();
    m_guiIntegration.reset();
    m_uniformManager.reset();
    // Must come before m_scenario is released, because the announcer was built with a raw pointer
    // to the scenario.
    dropAchievementAnnouncer();
    // The updater was given a raw pointer to the physics space and therefore goes before it.
    m_parallelSpaceUpdater.reset();
    m_pauseRenderPass = nullptr;
    m_pixelSampler = nullptr;
    m_pauseScene = nullptr;
    m_scenario = nullptr;
    m_physicsSpace = nullptr;
    m_levelNode = nullptr;
}

// ---- start ----

void Level::init()
{
    // startLoading comes last: the loading screen it activates works on this level, whose assets,
    // settings layer and script have to be set up by then.
    initAssets();
    QUARN_LOG(LOG_INFO) << "Init: stage '" << getName() << "'" << std::endl;
    initLevel(getScriptFilename());
    startLoading();
}

void Level::initLevel(const std::string& scriptFilename)
{
    // The pointer doubles as a flag: a second initLevel without a deinit in between pushes no
    // second layer, which matters because deinit pops just one. The layer is in place before
    // Stage::initLevel runs.
    if (!m_settingsLayer)
        m_settingsLayer = &registry().pushLayer("level");
    Stage::initLevel(scriptFilename);
}

void Level::startLoading()
{
    // Without a stage manager there is no loading screen, yet the state still moves on; the owner
    // then has to drive loadStep itself.
    if (StageManager* manager = StageManager::instance()) {
        LoadingScreen* screen = new LoadingScreen(this);
        manager->addStage(screen);
        manager->activateStage(screen);
    }
    setState(STAGE_INITALIZING);
}

// Does one slice of the loading per call. The caller repeats it until finishLoading has set
// STAGE_LOADINGCOMPLETE and must stop there: no flag guards against a further call, which would
// run finishLoading again.
void Level::loadStep()
{
    // A retail game runs its preloaders (no lazy loading): its loading
    // screen loads what they registered, or each of those resources would
    // load at first use, in the middle of play.
    if (!registry().getBoolValue("game.preload") && !registry().getBoolValue("game.bake") && !kernel::isRetail) {
        finishLoading();
        return;
    }
    // Kept between calls, so that decodes begun in one slice are still there for the next.
    if (!m_textureDecodes)
        m_textureDecodes = std::make_unique<quarn::graphics::TextureDecodes>();
    // The time is compared after a full round over the providers, so a call makes at least one
    // round, and one slow resource can overrun LOAD_STEP_SECONDS.
    const double start = loadClock()();
    for (;;) {
        std::int64_t pending = 0;
        bool stepped = false;
        for (quarn::assets::ResourceProvider* provider :
             quarn::assets::ResourceManager::instance().getProviders()) {
            if (!provider)
                continue;
            unsigned waiting = 0;
            // False means that this provider has to wait. Its count still goes into pending, so
            // the level cannot finish early, but the wait does not count as a step.
            if (!m_textureDecodes->beginLoadSteps(*provider, LOADS_AHEAD, waiting)) {
                pending += waiting;
                continue;
            }
            const unsigned left = provider->loadStep();
            pending += left;
            // A provider with nothing left does not count as a step. Otherwise a round in which
            // one provider is done and another waits would repeat without progress until the slice
            // ran out.
            stepped = stepped || waiting > 0 || left > 0;
        }
        // Summed in 64 bits and clamped, because the counts of several providers together could
        // exceed the 32-bit field.
        m_resourcesPending = static_cast<std::int32_t>(std::min<std::int64_t>(pending, INT32_MAX));
        // Also reached in the first round when no provider has anything to load; the level is then
        // finished within this same call.
        if (m_resourcesPending == 0) {
            m_textureDecodes.reset();
            finishLoading();
            return;
        }
        // Waiting for the next texture's decode would only hold up the
        // frame: the loading screen goes on meanwhile.
        if (!stepped || loadClock()() - start >= LOAD_STEP_SECONDS)
            return;
    }
}

// Builds the level in one go once its resources are there. The order is binding: the world model
// needs the space, the content needs the world model, and the scenario, pixel sampler and pause
// overlay need what was built before them.
void Level::finishLoading()
{
    const double start = quarn::system::Platform::instance().time();
    createPhysics();
    createWorldModel();
    resetTime();
    getScene()->addChild(getCamera());
    getLogicUpdateables().addUpdateable(getScheduler());
    getLogicUpdateables().addUpdateable(getScene());
    StageManager* manager = StageManager::instance();
    QUARN_LOG(LOG_INFO) << "Init: renderer" << std::endl;
    initRenderer(manager ? manager->getRenderer() : nullptr, getScript());
    QUARN_LOG(LOG_INFO) << "Init: soundSystem" << std::endl;
    initSoundSystem();
    QUARN_LOG(LOG_INFO) << "Init: content" << std::endl;
    initContent();
    QUARN_LOG(LOG_INFO) << "Init: input" << std::endl;
    initInput(quarn::input::InputManager::getOrCreateInstance());
    QUARN_LOG(LOG_INFO) << "Init: updateables" << std::endl;
    initUpdateables();
    QUARN_LOG(LOG_INFO) << "Init: player profile" << std::endl;
    // Comes after the content, because it counts entities in the world and looks for the player
    // there.
    initPlayerProfile(persistence::PlayerProfile::current());
    QUARN_LOG(LOG_INFO) << "Init stage '" << getName() << "' complete." << std::endl;
    // Has to precede createPauseOverlay, which takes the translated text and its node from the
    // scenario.
    createScenario();
    m_guiIntegration = std::make_unique<GuiIntegration>();
    m_guiIntegration->init(this);
    createPixelSampler();
    createPauseOverlay();
    // Joins the world after the content was loaded, so the entities that initContent creates are
    // not reported to this listener.
    m_worldModelListener = std::make_unique<LevelWorldModelListener>(this);
    m_worldModel->addListener(m_worldModelListener.get());
    QUARN_LOG(LOG_INFO) << "Level '" << getName() << "' loaded in "
                        << (quarn::system::Platform::instance().time() - start) << "s" << std::endl;
    // An optional script hook that gets the level as its one argument. It runs before
    // settlePhysics, so bodies it adds or moves still have time to come to rest.
    if (quarn::logic::Script* script = getScript())
        if (script->isDefined("postInitWorldModel")) {
            const quarn::reflect::Value level(this);
            script->callFunction("postInitWorldModel", &level, 1);
        }
    settlePhysics();
    setState(STAGE_LOADINGCOMPLETE);
    // Taken after settling, so that the backup holds the bodies at rest and not where the content
    // first placed them.
    m_worldModel->backup();
}

quarn::physics::Space* Level::createSpace(int collisionThreads)
{
    return new quarn::bullet::BulletSpace(collisionThreads);
}

float Level::stepIntervalSetting()
{
    const float interval = registry().getFloatValue("physics.stepInterval");
    // Zero, negative values and NaN fail the first test, infinity the second. createPhysics relies
    // on this, because maximumSubSteps divides by the interval.
    if (interval > 0.0f && std::isfinite(interval))
        return interval;
    QUARN_LOG(LOG_WARNING) << "physics.stepInterval " << interval << " is not a positive time; using "
                           << DEFAULT_STEP_INTERVAL << " s" << std::endl;
    return DEFAULT_STEP_INTERVAL;
}

// An interval of 0.01 s gives 0.0667 / 0.01 = 6.67, truncated to 6 and raised to 7; seven steps
// span 0.07 s, just over the longest frame.
int Level::maximumSubSteps(double stepInterval)
{
    // Enough steps that one simulate at the interval covers the longest
    // frame (1/15 s); a vanishing interval is held at the space's default,
    // which already stands for "unbounded".
    const double steps = 1.0 - std::trunc(-(1.0 / 15.0) / stepInterval);
    // Written as a negation so that NaN takes the cap too, like the infinity from an interval of
    // 0. Neither may reach the cast to int below, where the result would be undefined.
    if (!(steps < MAXIMUM_SUB_STEPS))
        return MAXIMUM_SUB_STEPS;
    // An interval of 0.1 s already gives 1 - 0 = 1 step; the lower bound catches a negative
    // interval.
    return steps < 1.0 ? 1 : static_cast<int>(steps);
}

void Level::createPhysics()
{
    m_physicsSpace = createSpace(registry().getIntValue("physics.numThreads"));
    const float interval = stepIntervalSetting();
    m_physicsSpace->setStepInterval(interval);
    // The cap on sub-steps exists for the Bullet space alone; another kind of space keeps its own
    // handling.
    if (auto* bullet = dynamic_cast<quarn::bullet::BulletSpace*>(m_physicsSpace.get()))
        bullet->setMaximumSubSteps(maximumSubSteps(interval));
    m_physicsSpace->setGravity(
        quarn::math::Vector(0.0f, registry().getFloatValue("physics.gravity.y"), 0.0f, 1.0f));
    // The updater and the updateables list work with raw pointers, which is why deinit takes the
    // updater off the list, frees it, and lets go of the space after that.
    m_parallelSpaceUpdater = std::make_unique<ParallelSpaceUpdater>(this, m_physicsSpace.get());
    m_parallelSpaceUpdater->setParallel(registry().getBoolValue("physics.parallel"));
    getPhysicUpdateables().addUpdateable(m_parallelSpaceUpdater.get());
}

// Needs the space from createPhysics. The level owns the model and the logic list gets a raw
// pointer, so deinit has to remove it from the list before freeing it.
void Level::createWorldModel()
{
    m_worldModel = std::make_unique<WorldModel>(m_physicsSpace.get());
    getLogicUpdateables().addUpdateable(m_worldModel.get());
}

void Level::createScenario()
{
    m_scenario = new Scenario(this);
    m_achievementAnnouncer = std::make_unique<scenario::BubbleAchievementListener>(m_scenario.get());
    // Remembered so that the announcer is later taken off the profile it was added to, even if
    // another profile has become current by then.
    m_announcedProfile = persistence::PlayerProfile::current();
    if (m_announcedProfile)
        m_announcedProfile->addAchievementListener(m_achievementAnnouncer.get());
}

// The announcer is owned by this level, so it must leave the profile's list before it is freed, or
// it would be deleted twice. A second call finds both pointers null and does nothing.
void Level::dropAchievementAnnouncer()
{
    // A profile deletes the listeners it still holds when it goes.
    if (m_announcedProfile && m_achievementAnnouncer)
        m_announcedProfile->removeAchievementListener(m_achievementAnnouncer.get());
    m_announcedProfile = nullptr;
    m_achievementAnnouncer.reset();
}

void Level::createPixelSampler()
{
    const float r = registry().getFloatValue("pixelSampler.defaultColor.r");
    const float g = registry().getFloatValue("pixelSampler.defaultColor.g");
    const float b = registry().getFloatValue("pixelSampler.defaultColor.b");
    m_pixelSampler = new PixelSampler();
    // Reads the finished world model, so it has to run after initContent has filled it.
    m_pixelSampler->buildAtlas(*m_worldModel);
    m_pixelSampler->setDefaultColor(quarn::graphics::Color(r, g, b, 1.0f));
}

// Builds the overlay once, for one of two ways of showing it: as an extra pass of the level render
// pass's own renderer, or as a hidden node in the scene of the RP_ORTHO pass. showPauseScene makes
// the same choice later.
void Level::createPauseOverlay()
{
    float width = 0.0f;
    float height = 0.0f;
    displaySize(width, height);
    m_pauseScene = new quarn::scene::Scene();
    quarn::objects::CameraRefPtr camera(new quarn::objects::Camera());
    // A parallel camera as wide and high as the display lets the veil and the text be laid out in
    // pixels, with the origin in the middle of the screen.
    camera->setParallel(true);
    camera->setWidth(width);
    camera->setHeight(height);
    camera->setTranslationXYZ(0.0f, 0.0f, 100.0f);
    m_pauseRenderPass = new quarn::render::SeparateRenderPass();
    m_pauseRenderPass->setName("PauseRenderPass");
    m_pauseRenderPass->setScene(m_pauseScene.get());
    m_pauseRenderPass->setCamera(camera.get());

    // A darkening veil over the whole screen with "Paused" in its middle.
    quarn::objects::NodeRefPtr veil(new quarn::objects::Node());
    veil->setTranslationXYZ(0.0f, 0.0f, 0.0f);
    quarn::core::RefPtr<quarn::objects::Grid> grid(new quarn::objects::Grid(width, height, 2, 2));
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    quarn::graphics::MaterialState* material = shader->getOrCreateMaterialState();
    material->setAmbient(quarn::graphics::Color(0.0f, 0.0f, 0.0f, 0.35f));
    material->setDiffuse(quarn::graphics::Color(0.0f, 0.0f, 0.0f, 0.35f));
    quarn::graphics::AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    // Blending black at alpha 0.35 leaves 65 percent of the picture: a channel value of 200
    // becomes 130.
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    blend->setEnabled(true);
    // Without this, depth values left by the level could hide parts of the veil.
    shader->getOrCreateDepthBufferState()->setEnabled(false);
    grid->setMaterial(shader.get());
    veil->setVisual(grid.get());
    m_pauseScene->addChild(veil.get());

    // Text sizes count for a screen 1024 high: at a height of 1536 the factor is 1.5.
    const float scale = height / 1024.0f;
    const Scenario::TextNode text =
        m_scenario->createTextNode(translate(m_scenario->getLanguageTable(), "Paused"), "white");
    if (text.node) {
        // Centred in what the pause menu leaves free: its panel covers the
        // window's left 949/1536 of the height once it has flown in.
        const float freeCentre = height * 949.0f / 3072.0f;
        // At a height of 1080 the panel takes 667.3 pixels, so the free strip runs from -width/2 +
        // 667.3 to width/2. Its centre is 333.6 whatever the width. Taking off half the text's
        // width puts its middle there and not its left edge.
        text.node->setTranslationXYZ(freeCentre - text.width * scale * 0.5f, text.lineHeight * scale * 0.5f, 1.0f);
        veil->addChild(text.node.get());
    }

    renderer::LevelRenderPass* pass = getLevelRenderPass();
    if (pass && pass->getRenderer())
        return; // handed to the pass's own renderer on pause
    // Null when the slot is empty or its pass keeps no scene of its own.
    quarn::objects::Node* ortho =
        sceneOfPass(getRenderPassManager().getRenderPass(RenderPassManager::RP_ORTHO));
    if (!ortho) {
        // Without an overlay pass there is nowhere to show the veil.
        QUARN_LOG(LOG_WARNING) << "Level '" << getName() << "' has no RP_ORTHO pass: no pause overlay"
                               << std::endl;
        return;
    }
    ortho->addChild(m_pauseScene.get());
    // Hidden right away, because as part of the overlay scene it would otherwise show from the
    // first frame.
    m_pauseScene->hide(true, true);
    // The pause camera plays no part on this route, so pixels are scaled until the display spans 2
    // units each way: 1920 * 2 / 1920 = 2. The test keeps a missing display from causing a
    // division by zero.
    if (width > 0.0f && height > 0.0f)
        m_pauseScene->setScaleXYZ(2.0f / width, 2.0f / height, 1.0f);
}

// Simulates SETTLING_SECONDS in a single call, so that bodies come to rest before play starts and
// before finishLoading takes its backup.
void Level::settlePhysics()
{
    // Put back afterwards, or the whole level would go on at the settling interval and not at the
    // one from the settings.
    const double saved = m_physicsSpace->getStepInterval();
    m_physicsSpace->setStepInterval(SETTLING_STEP_INTERVAL);
    m_physicsSpace->simulate(0.0, SETTLING_SECONDS);
    m_physicsSpace->setStepInterval(saved);
}

// The script parameter is ignored: the passes are set up by levelrenderer.lua and not by the
// level's own script.
void Level::initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script*)
{
    // The prototype is global and is set before the passes are created, so that render queues made
    // from it are of this kind.
    quarn::render::RenderQueue::setPrototype(new quarn::render::NonParanoidRenderQueue());
    // This level pass is in place before Stage::initRenderer gets the script. It starts without a
    // renderer of its own; the pause code tests later whether it has one.
    if (registry().getValue("renderer.script") == "uberrenderer.lua") {
        renderer::LevelRenderPassRefPtr pass(new renderer::LevelRenderPass());
        pass->getMultiPassRenderer();
        pass->setRenderer(nullptr);
        setLevelRenderPass(pass.get());
    }
    quarn::logic::ScriptRefPtr script(quarn::logic::Script::loadFromFile("levelrenderer.lua"));
    Stage::initRenderer(renderer, script.get());
    // The effect scenes hang outside the scene root: without an update of
    // their own their billboards would neither turn to the camera nor step
    // through their tile sheets, and their particle systems would not run.
    for (quarn::objects::Node* effects : {particleScene(), fluffScene()})
        if (effects)
            getSceneUpdateables().addUpdateable(effects);

    // An empty slot or another kind of pass gives null, and the level then runs without a profiler
    // overlay.
    auto* profiler = dynamic_cast<quarn::framework::ProfilerRenderPass*>(
        getRenderPassManager().getRenderPass(RenderPassManager::RP_PROFILER));
    setProfilerPass(profiler);
    if (profiler) {
        // Setup is skipped if the pass was set up already or has a console, so that it is not done
        // twice.
        if (!profiler->isSetupDone() && !profiler->getConsole())
            profiler->setup();
        float width = 0.0f;
        float height = 0.0f;
        displaySize(width, height);
        // Placed 88 units from the right edge: on a display 1920 wide the text starts at x = 1832.
        if (quarn::framework::Console* console = profiler->getConsole())
            console->addText(static_cast<std::int32_t>(width) - 88, 8, buildStamp());
    }
    QUARN_LOG(LOG_INFO) << "Building script materials for level '" << getName() << "'" << std::endl;
    const kernel::AssetsComponent* assets = kernel::AssetsComponent::instance();
    // Without an assets component, loading counts as not lazy.
    buildScriptMaterials(quarn::assets::ResourceManager::instance(), assets && assets->isLazyLoading());
    m_uniformManager->attach(getRenderUpdateables());
    // Retail builds leave these bindings out. deinitRenderer tests the same flag, so that adding
    // and removing stay paired.
    if (!kernel::isRetail)
        if (renderer::LevelRenderPass* pass = getLevelRenderPass())
            if (quarn::input::InputBindingSet* bindings = pass->getRenderPassInputBindingSet())
                quarn::input::InputManager::getOrCreateInstance().addInputBinding(bindings);
}

void Level::initSoundSystem()
{
    Stage::initSoundSystem();
    // The sound system may still be null after the base has set it up; the level then has no
    // radio.
    if (soundsystem::SoundSystem* sound = getSoundSystem())
        sound->setRadio(new soundsystem::Radio(this));
}

void Level::initContent()
{
    // The content is chosen by the "level" setting and not by the stage's name, so the two can
    // differ.
    const std::string levelName = registry().getValue("level");
    QUARN_LOG(LOG_INFO) << "level " << levelName << std::endl;
    loadContent(levelName);
    Stage::initContent();
    if (!kernel::isBaking || !m_worldModel)
        return;
    // Baking runs every entity script once, so that what they load is
    // registered for the preloader; one script object serves them all.
    quarn::core::RefPtr<quarn::lua::LuaScript> script(new quarn::lua::LuaScript());
    for (const EntityRefPtr& entity : m_worldModel->getEntities()) {
        // An empty script name is the normal case of an entity without a script.
        if (!entity || entity->getEntityScript().empty())
            continue;
        script->loadFile(entity->getEntityScript());
        script->run();
    }
}

// Each controller goes into two lists, the input controllers and the logic updateables, and has to
// leave both on teardown. The develop controller is left out of retail builds.
void Level::initInput(quarn::input::InputManager&)
{
    quarn::core::RefPtr<LevelInputController> level(new LevelInputController(this));
    addInputController(level.get());
    getLogicUpdateables().addUpdateable(level.get());
    if (kernel::isRetail)
        return;
    quarn::core::RefPtr<DevelopInputController> develop(new DevelopInputController(this));
    addInputController(develop.get());
    getLogicUpdateables().addUpdateable(develop.get());
}

// Removes from the back and reads the list anew each time; the loop ends because
// removeInputController shortens that list.
void Level::deinitInput(quarn::input::InputManager&)
{
    // The controllers' updateable parts leave with deinitUpdateables, which
    // has run by now.
    while (!getInputControllers().empty())
        removeInputController(getInputControllers().back().get());
}

// Registers the level's totals, adds the parent listeners and starts the player's progress. The
// totals need no player, so they are set even if the start fails further down.
void Level::initPlayerProfile(persistence::PlayerProfile* profile)
{
    if (profile && m_worldModel) {
        const std::size_t stones = countOfType(*m_worldModel, entitytypes::BORINGSTONE);
        const std::size_t tapes = countOfType(*m_worldModel, entitytypes::TAPE);
        profile->setLevelTotals(getName(), static_cast<int>(stones), static_cast<int>(tapes));
    }
    // The flag outlives the level, so restarting or changing levels does not add a second pair.
    // The profile takes over both listeners and deletes them.
    if (profile && !parentListenersAdded() && registry().getValue("game.name") == "episode1") {
        parentListenersAdded() = true;
        profile->insertAchievementListener(new GodsAchievementListener(*profile));
        profile->insertAchievementListener(new BonusAchievementListener(*profile));
    }
    // A start save point serves one start only, with or without a player.
    const persistence::PersistentSavePointRefPtr savePoint = m_startSavePoint;
    // Cleared before the player test, so that a failed start does not hand the save point on to
    // the next one. The local reference keeps it alive until restoreSavePoint is done.
    m_startSavePoint = nullptr;
    pellix::PlayerProgress* progress = getPlayerProgress();
    if (!progress) {
        QUARN_LOG(LOG_ERROR) << "Level '" << getName() << "' has no player: its progress is not started"
                             << std::endl;
        return;
    }
    if (savePoint)
        progress->restoreSavePoint(*savePoint, *this);
    else
        progress->startLevel(*this);
}

// Lets the next initPlayerProfile add the pair again, as is needed once the profile that held it
// is gone. Called while that profile is still in use, it would lead to a second pair.
void Level::forgetParentAchievementListeners()
{
    parentListenersAdded() = false;
}

// ---- running ----

void Level::update(double time, double step)
{
    if (quarn::objects::Camera* camera = getCamera())
        if (quarn::audio::AudioDevice::hasInstance()) {
            const quarn::math::Matrix& world = camera->matrixAbsolute();
            quarn::audio::AudioDevice& audio = quarn::audio::AudioDevice::instance();
            // The fourth column of the camera's world matrix holds its position, so the sound is
            // heard from where the camera stands.
            audio.setListenerPosition(quarn::math::Vector(world(0, 3), world(1, 3), world(2, 3), 1.0f));
            audio.m_listenerDirection = camera->direction();
        }
    // The physics worker has to be done before the stage's logic runs, because that logic reads
    // and changes the same space and world.
    if (m_parallelSpaceUpdater)
        m_parallelSpaceUpdater->join();
    Stage::update(time, step);
}

void Level::pause()
{
    Stage::pause();
    // During a freeze both pause and resume leave the player's input alone; otherwise resume would
    // give back control in the middle of it.
    if (!m_scenario || !m_scenario->isFrozen())
        enableInputController(stage::INPUT_PELLIX, false);
    showPauseScene(true);
    if (quarn::input::InputManager::exists())
        quarn::input::InputManager::instance().resetJoysticks();
    pellix::PlayerProgress* progress = getPlayerProgress();
    // Tested after the overlay is shown, so a level without a player still pauses and merely books
    // no time.
    if (!progress) {
        QUARN_LOG(LOG_WARNING) << "Level '" << getName() << "' paused without a player" << std::endl;
        return;
    }
    // getLevelStart marks where the current stretch began. With a start at 10 s and a pause at 40
    // s, 30 s are added to the play time, and the mark moves to 40 s for resume to count from.
    progress->setPlayTime(progress->getPlayTime() + getFrameTime() - progress->getLevelStart());
    progress->setLevelStart(getFrameTime());
    QUARN_LOG(LOG_INFO) << progress->toString() << std::endl;
    // Saves at each pause, after the play time was booked, so that the profile is written with the
    // new value in place.
    if (persistence::PlayerProfile* profile = persistence::PlayerProfile::current())
        profile->save();
}

void Level::resume()
{
    Stage::resume();
    if (!m_scenario || !m_scenario->isFrozen())
        enableInputController(stage::INPUT_PELLIX, true);
    showPauseScene(false);
    pellix::PlayerProgress* progress = getPlayerProgress();
    if (!progress) {
        QUARN_LOG(LOG_WARNING) << "Level '" << getName() << "' resumed without a player" << std::endl;
        return;
    }
    // Counterpart to pause: with the mark at 40 s and a resume at 55 s, 15 s go to the pause time,
    // and the next stretch of play counts from 55 s.
    progress->setPauseTime(progress->getPauseTime() + getFrameTime() - progress->getLevelStart());
    progress->setLevelStart(getFrameTime());
}

// Follows the choice made in createPauseOverlay: a level pass with its own renderer gets or loses
// the whole pause pass, otherwise the node in the overlay scene is hidden or shown.
void Level::showPauseScene(bool show)
{
    renderer::LevelRenderPass* pass = getLevelRenderPass();
    if (quarn::render::Renderer* own = pass ? pass->getRenderer() : nullptr) {
        if (!m_pauseRenderPass)
            return;
        if (show)
            own->addPass(m_pauseRenderPass.get());
        else
            own->removePass(m_pauseRenderPass.get());
        return;
    }
    if (m_pauseScene)
        m_pauseScene->hide(!show, true);
}

void Level::updateHighScore()
{
    // Leaving a level that was only watched finishes nothing: its player's
    // progress was never started, so it would pass for a run without a
    // single laser, rope or rocket use.
    if (!startsPlayerProgress())
        return;
    pellix::PlayerProgress* progress = getPlayerProgress();
    if (!progress) {
        QUARN_LOG(LOG_ERROR) << "Level '" << getName() << "' has no player: no high score to update"
                             << std::endl;
        return;
    }
    // Closes the run before its progress is judged, so that the score is submitted from final
    // values.
    progress->finishLevel(*this);
    persistence::PlayerProfile* profile = persistence::PlayerProfile::current();
    // Cheating costs the score and the leaderboard entry, but the profile is still saved below.
    if (progress->getCheated()) {
        QUARN_LOG(LOG_INFO) << "Cheats were used, skipping high score update" << std::endl;
    } else if (profile) {
        // The leaderboard gets the record that submitScore returns, not this run's progress
        // directly.
        const persistence::HighScore& record = profile->submitScore(*progress, getName());
        persistence::HighScore::submitToLeaderboard(getName(), record);
    }
    if (profile)
        profile->save();
}

LevelEndScreen* Level::showLevelEndScreen()
{
    LevelEndScreen* screen = new LevelEndScreen(this);
    // Holds a reference of its own while the manager adds and activates the screen, so that the
    // pointer stays valid up to the return.
    StageRefPtr held(screen);
    if (StageManager* manager = StageManager::instance()) {
        manager->addStage(screen);
        manager->activateStage(screen);
    }
    held.handOver();
    return screen;
}

// ---- stop ----

void Level::deinit()
{
    // A level left while it loads drops the decodes no load took.
    m_textureDecodes.reset();
    // This lets go of the level's reference and does not take the node out of a scene.
    m_levelNode = nullptr;
    // Stops the worker before anything it steps is taken apart.
    if (m_parallelSpaceUpdater)
        m_parallelSpaceUpdater->stopThread();
    if (m_guiIntegration) {
        m_guiIntegration->deinit(this);
        m_guiIntegration.reset();
    }
    dropAchievementAnnouncer();
    if (m_scenario) {
        // The scheduler is emptied before the level gives up the scenario, so that pending entries
        // do not run during the rest of the teardown.
        m_scenario->clearScheduler(false);
        m_scenario = nullptr;
    }
    m_pixelSampler = nullptr;
    if (m_worldModel) {
        // Taken off before the shutdown, so that what the shutdown does to the entities is no
        // longer reported to a level half torn down.
        if (m_worldModelListener)
            m_worldModel->removeListener(m_worldModelListener.get());
        m_worldModel->shutdown();
        getLogicUpdateables().removeUpdateable(m_worldModel.get());
        m_worldModelListener.reset();
        m_worldModel.reset();
    }
    // Goes after the world and before the space, to which it holds a raw pointer.
    if (m_parallelSpaceUpdater) {
        getPhysicUpdateables().removeUpdateable(m_parallelSpaceUpdater.get());
        m_parallelSpaceUpdater.reset();
    }
    m_physicsSpace = nullptr;
    renderer::LevelRenderPass* pass = getLevelRenderPass();
    // Only the overlay route hung the scene under another node. The lookup must happen while the
    // passes are still registered, since deinitRenderer clears them.
    if (m_pauseScene && !(pass && pass->getRenderer()))
        if (quarn::objects::Node* ortho =
                sceneOfPass(getRenderPassManager().getRenderPass(RenderPassManager::RP_ORTHO)))
            ortho->removeChild(m_pauseScene.get());
    m_pauseRenderPass = nullptr;
    m_pauseScene = nullptr;
    deinitScriptMaterials();
    Stage::deinit();
    // Popped last, so that the teardown above still sees the level's settings. popLayer can throw
    // when another layer is on top; the error is logged so that deinit still completes.
    if (m_settingsLayer) {
        m_settingsLayer = nullptr;
        // The top layer goes, which is ours unless another level pushed its
        // own since; that level then takes ours. Any other layer on top is
        // left in place.
        try {
            registry().popLayer("level");
        } catch (const std::exception& error) {
            QUARN_LOG(LOG_ERROR) << "Level '" << getName() << "': " << error.what() << std::endl;
        }
    }
}

// Goes through the resources of all providers, not just this level's, and ends each script
// material found.
void Level::deinitScriptMaterials()
{
    for (quarn::assets::ResourceProvider* provider :
         quarn::assets::ResourceManager::instance().getProviders()) {
        if (!provider)
            continue;
        std::vector<quarn::assets::Resource*> resources(provider->getResourceCount());
        provider->getResources(resources.data());
        for (quarn::assets::Resource* resource : resources) {
            if (!resource)
                continue;
            auto* material = dynamic_cast<materials::ScriptMaterial*>(resource);
            // The resource can be the material itself or a wrapper around it. The data is looked
            // at only if it is loaded, so that teardown does not touch resources that never were.
            if (!material && resource->isLoaded())
                material = dynamic_cast<materials::ScriptMaterial*>(resource->data());
            if (material)
                material->deinit();
        }
    }
}

// Undoes initRenderer. Bindings and effect scenes come first, because they are found through the
// passes that the clear further down removes.
void Level::deinitRenderer(quarn::render::Renderer* renderer)
{
    renderer::LevelRenderPass* pass = getLevelRenderPass();
    if (!kernel::isRetail && pass && quarn::input::InputManager::exists())
        if (quarn::input::InputBindingSet* bindings = pass->getRenderPassInputBindingSet())
            quarn::input::InputManager::instance().removeInputBinding(bindings);
    for (quarn::objects::Node* effects : {particleScene(), fluffScene()})
        if (effects)
            getSceneUpdateables().removeUpdateable(effects);
    m_uniformManager->detach(getRenderUpdateables());
    // The uniform manager lives on until the destructor, so the camera shake entry is set to null
    // here and does not outlast the renderer.
    m_uniformManager->registerUniform(renderer::UniformManager::UNIFORM_CAMERA_SHAKE, nullptr);
    Stage::deinitRenderer(renderer);
    getRenderPassManager().clear();
    getRenderTargetManager().clear();
    setProfilerPass(nullptr);
}

// ---- parts ----

Level::LoadClock Level::setLoadClock(LoadClock clock)
{
    // Handed back so that a caller who swaps the clock for a while can restore the earlier one;
    // null restores the steady clock.
    const LoadClock previous = loadClock();
    loadClock() = clock ? clock : &steadySeconds;
    return previous;
}

void Level::setSceneBuilder(SceneBuilder builder)
{
    sceneBuilder() = std::move(builder);
}

const Level::SceneBuilder& Level::getSceneBuilder()
{
    return sceneBuilder();
}

// Replaces the level node in the scene of the current stage, or in the level's own scene if no
// stage is current. Null just removes the old node.
void Level::setLevelNode(quarn::objects::Node* node)
{
    StageManager* manager = StageManager::instance();
    Stage* current = manager && manager->getCurrent() ? manager->getCurrent() : this;
    // Keeps the new node alive during the swap: if it is the one already set, removing it could
    // otherwise drop its last reference.
    quarn::objects::NodeRefPtr held(node);
    if (m_levelNode)
        current->getScene()->removeChild(m_levelNode.get());
    m_levelNode = node;
    if (m_levelNode)
        current->getScene()->addChild(m_levelNode.get());
}

// Null if the slot is empty or its pass keeps no scene; initRenderer and deinitRenderer test for
// that.
quarn::objects::Node* Level::particleScene()
{
    return sceneOfPass(getRenderPassManager().getRenderPass(RenderPassManager::RP_PARTICLES));
}

quarn::objects::Node* Level::fluffScene()
{
    return sceneOfPass(getRenderPassManager().getRenderPass(RenderPassManager::RP_FLUFF));
}

// Held until the next initPlayerProfile, which uses it up; null cancels a save point set earlier.
void Level::setStartSavePoint(persistence::PersistentSavePoint* savePoint)
{
    m_startSavePoint = savePoint;
}

// Null without a world, without a player, or if the player entity is not a Pellix. Callers test
// for it, since a level may run without a player.
pellix::PlayerProgress* Level::getPlayerProgress()
{
    WorldModel* world = getWorldModel();
    auto* player = world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr;
    return player ? player->getPlayerProgress() : nullptr;
}

// Works without the cast in getPlayerProgress, so any kind of player entity will do.
quarn::objects::Node* Level::getPlayerNode()
{
    WorldModel* world = getWorldModel();
    Entity* player = world ? world->getPellix() : nullptr;
    return player ? player->getNode() : nullptr;
}

void Level::getScriptValue(quarn::reflect::Value& value)
{
    value = quarn::reflect::Value(this);
}

void Level::callStageFunction(const std::string& fileName, const std::string& functionName,
                              const quarn::reflect::Value* arguments, int count)
{
    callFunction(fileName, this, functionName, arguments, count);
}

// ---- continue ----

Stage* Level::continueStage(StageManager& manager)
{
    // Each link may be missing: no profile, no save point in it, or no progress in that. All three
    // end in null, meaning there is nothing to continue.
    persistence::PlayerProfile* profile = persistence::PlayerProfile::current();
    persistence::PersistentSavePoint* savePoint = profile ? profile->getPersistentSavePoint() : nullptr;
    const pellix::PlayerProgress* progress = savePoint ? savePoint->getPlayerProgress() : nullptr;
    if (!progress)
        return nullptr;
    Stage* stage = manager.getStageByName(progress->getLevelName());
    // Only a Level takes a save point; another kind of stage is returned as it is.
    if (auto* level = dynamic_cast<Level*>(stage))
        level->setStartSavePoint(savePoint);
    // Found but not activated, which is left to the caller. It may be null if no stage has the
    // saved name.
    return stage;
}

} // namespace quarn::pebblewick
