/*
 * Sets up, runs and takes down one stage with its scene, script, timed tasks, sounds and level
 * render pass. The steps of init build on each other: the resource provider comes before the level
 * script, the script before the renderer, and the active state last. In between, the stage manager
 * advances m_frameTime by the step times m_timeFactor and calls update, which runs the updateable
 * groups and then the script. Script files other than the stage's own are run through
 * callAssetFunction, on the stage's Lua state if it has one.
 */
#include "apps/pebblewick/stage/stage.h"

#include <vector>

#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/input/inputmanager.h"
#include "quarn/io/ioexception.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/render/renderer.h"
#include "quarn/scene/buffercompiler.h"
#include "quarn/scene/scenevisitors.h"

namespace quarn::pebblewick {

namespace {

// Every script material among the loaded resources, as resource or content.
std::vector<materials::ScriptMaterial*> scriptMaterials(quarn::assets::ResourceManager& resources)
{
    // Works on a copied list, so callers may load scripts or build shaders in their loops without
    // disturbing the resource manager's own collection. Resources not loaded yet are left out.
    std::vector<quarn::assets::Resource*> all;
    resources.getAllResources(all);
    std::vector<materials::ScriptMaterial*> found;
    for (quarn::assets::Resource* resource : all) {
        if (!resource || !resource->isLoaded())
            continue;
        if (auto* material = dynamic_cast<materials::ScriptMaterial*>(resource->data()))
            found.push_back(material);
    }
    return found;
}

// Without a display both sizes are 0, and initRenderer then gives the camera and the viewport a
// size of 0 x 0.
void displaySize(float& width, float& height)
{
    width = height = 0.0f;
    if (!quarn::graphics::Display::displayCreated())
        return;
    const quarn::graphics::DisplayMode& mode = quarn::graphics::Display::instance().getCurrentMode();
    width = static_cast<float>(mode.width);
    height = static_cast<float>(mode.height);
}

// Null when no stage manager exists; initRenderer and deinitRenderer both accept that and leave
// out the shared renderer.
quarn::render::Renderer* managerRenderer()
{
    StageManager* manager = StageManager::instance();
    return manager ? manager->getRenderer() : nullptr;
}

} // namespace

// The scheduler gets its time from m_frameTime through the captured pointer, so its tasks follow
// the stage's own clock: they stand still in a pause and slow down with the time factor. The
// scheduler must not ask for the time once the stage is gone.
Stage::Stage(const std::string& name, const std::string& scriptFilename, bool isLevel)
    : m_name(name),
      m_scriptFilename(scriptFilename),
      m_isLevel(isLevel),
      m_scene(new quarn::objects::Node()),
      m_camera(new quarn::objects::Camera()),
      m_scheduler(new Scheduler([this]() { return m_frameTime; })),
      m_renderPassManager(std::make_unique<renderer::RenderPassManager>())
{
}

Stage::~Stage()
{
    // Pending tasks may act on the stage's own updateables when they go
    // (a pop-up word takes its clock off them), so they go first.
    m_scheduler->clear();
    m_profilerPass = nullptr;
    m_renderPassManager.reset();
    // The groups are members and are destroyed before the base class that lists them, so the list
    // is emptied while they still exist.
    removeAllUpdateables();
    // Applies to a stage that goes without a deinit, since deinitAssets leaves the pointer null.
    // The resource manager has only a raw pointer, which must be withdrawn before the member frees
    // the provider.
    if (m_resourceProvider)
        quarn::assets::ResourceManager::instance().unregisterProvider(m_resourceProvider.get());
}

// Runs on each activation, so whatever is added here is taken out again by deinit: the camera with
// the scene's children, the scheduler and the scene with their groups.
void Stage::init()
{
    m_frameTime = 0.0;
    m_timeFactor = 1.0;
    m_scene->addChild(m_camera.get());
    m_logicUpdateables.addUpdateable(m_scheduler.get());
    m_sceneUpdateables.addUpdateable(m_scene.get());
    // The provider must be registered before the level script runs, because the preloader receives
    // it as its argument.
    initAssets();
    QUARN_LOG(LOG_INFO) << "Init: stage '" << m_name << "'" << std::endl;
    initLevel(m_scriptFilename);
    QUARN_LOG(LOG_INFO) << "Init: renderer" << std::endl;
    initRenderer(managerRenderer(), m_script.get());
    QUARN_LOG(LOG_INFO) << "Init: soundSystem" << std::endl;
    initSoundSystem();
    QUARN_LOG(LOG_INFO) << "Init: content" << std::endl;
    // Needs the scene the level script has filled, as it compiles buffers and shaders for what it
    // finds there.
    initContent();
    QUARN_LOG(LOG_INFO) << "Init: input" << std::endl;
    initInput(quarn::input::InputManager::getOrCreateInstance());
    QUARN_LOG(LOG_INFO) << "Init: updateables" << std::endl;
    initUpdateables();
    // Comes last: until then isActive is false for a stage that starts out inactive, so the
    // manager neither updates nor renders one that is half built. If a step throws, the state is
    // not reached.
    setState(STAGE_ACTIVE);
    QUARN_LOG(LOG_INFO) << "Init stage '" << m_name << "' complete." << std::endl;
}

// Takes the stage down while the script can still use everything: deinitLevel runs before the
// scene, the sounds and the provider go. The script object itself is kept.
void Stage::deinit()
{
    QUARN_LOG(LOG_INFO) << "Deinit: stage '" << m_name << "'" << std::endl;
    callScriptFunction("deinitLevel");
    m_scheduler->clear();
    m_scene->removeAllChildren();
    QUARN_LOG(LOG_INFO) << "Deinit: updateables" << std::endl;
    // Empties the audio group before the sound system below is released, so the group is not left
    // with an updateable of a sound system that is gone.
    deinitUpdateables();
    QUARN_LOG(LOG_INFO) << "Deinit: input" << std::endl;
    deinitInput(quarn::input::InputManager::getOrCreateInstance());
    QUARN_LOG(LOG_INFO) << "Deinit: renderer" << std::endl;
    deinitRenderer(managerRenderer());
    if (m_soundSystem) {
        QUARN_LOG(LOG_INFO) << "Deinit: sound system: " << static_cast<const void*>(m_soundSystem.get())
                            << std::endl;
        m_soundSystem->removeAllSoundControllers();
        m_soundSystem = nullptr;
    }
    QUARN_LOG(LOG_INFO) << "Deinit: assets" << std::endl;
    deinitAssets();
    setState(STAGE_INACTIVE);
    QUARN_LOG(LOG_INFO) << "Deinit stage '" << m_name << "' complete." << std::endl;
}

// A paused stage still counts as active and goes on being updated and rendered, but with a delta
// of 0: a step of 0.016 times the factor 0 leaves a frame time of 12.5 at 12.5. The script's
// updateLevel is therefore called during a pause too.
void Stage::pause()
{
    setState(STAGE_PAUSED);
    m_timeFactor = 0.0;
}

// Sets the factor to 1 whatever it was before the pause, so a slow-motion factor such as 0.5 has
// to be set again.
void Stage::resume()
{
    setState(STAGE_ACTIVE);
    m_timeFactor = 1.0;
}

void Stage::resetTime()
{
    m_frameTime = 0.0;
    m_timeFactor = 1.0;
}

void Stage::update(double time, double step)
{
    // A step of 0, as in a pause, passes this test.
    if (step < 0.0)
        return;
    UpdateableComposite::update(time, step);
    callScriptFunction("updateLevel");
}

// Hooks the five groups into the stage's own update. Before this step, updateables may already be
// added to a group, as init does with the scheduler, but they don't run yet.
void Stage::initUpdateables()
{
    addUpdateable(&m_logicUpdateables);
    addUpdateable(&m_sceneUpdateables);
    addUpdateable(&m_physicUpdateables);
    addUpdateable(&m_audioUpdateables);
    addUpdateable(&m_renderUpdateables);
}

// Detaches the groups from the stage and also empties them, so nothing registered during one
// activation is carried into the next.
void Stage::deinitUpdateables()
{
    removeAllUpdateables();
    m_logicUpdateables.removeAllUpdateables();
    m_physicUpdateables.removeAllUpdateables();
    m_sceneUpdateables.removeAllUpdateables();
    m_audioUpdateables.removeAllUpdateables();
    m_renderUpdateables.removeAllUpdateables();
}

// Creates a provider only when the stage has none, but registers it on each call. The unique
// pointer takes over the raw pointer that the assets component returns; without that component the
// default provider serves.
void Stage::initAssets()
{
    if (!m_resourceProvider) {
        const kernel::AssetsComponent* assets = kernel::AssetsComponent::instance();
        if (assets)
            m_resourceProvider.reset(kernel::AssetsComponent::createResourceProvider(*assets));
        else
            m_resourceProvider = std::make_unique<quarn::assets::providers::DefaultResourceProvider>();
    }
    quarn::assets::ResourceManager::instance().registerProvider(m_resourceProvider.get());
}

void Stage::deinitAssets()
{
    if (!m_resourceProvider)
        return;
    // Unregister first, then free: the other way round the resource manager would hold a dangling
    // pointer. With the member null, the next initAssets creates a new provider.
    quarn::assets::ResourceManager::instance().unregisterProvider(m_resourceProvider.get());
    m_resourceProvider.reset();
}

// A stage with an empty script name gets neither script nor preloader. With lazy loading the
// script's initLevel still runs, but the preloader is skipped.
void Stage::initLevel(const std::string& scriptFilename)
{
    if (scriptFilename.empty())
        return;
    m_script = quarn::logic::Script::loadFromFile(scriptFilename);
    callScriptFunction("initLevel");
    const kernel::AssetsComponent* assets = kernel::AssetsComponent::instance();
    if (assets && assets->isLazyLoading())
        return;
    loadPreloader();
}

void Stage::loadPreloader()
{
    // The name is joined without a separator: a stage called "menu" looks for
    // assets/bin/preloader/menupreloader.lua.
    const std::string path = "assets/bin/preloader/" + m_name + "preloader.lua";
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(path);
    // A missing preloader is a normal case and is logged at debug level only.
    if (!asset) {
        QUARN_LOG(LOG_DEBUG) << "Preloader script " << path << " doesn't exist" << std::endl;
        return;
    }
    QUARN_LOG(LOG_INFO) << "Loading generated preloader " << path << std::endl;
    // The script gets a pointer to the provider, which the stage goes on owning. Unlike the
    // functions of the stage script, preload does not get the stage.
    const quarn::reflect::Value provider(m_resourceProvider.get());
    callAssetFunction(*asset, this, "preload", &provider, 1);
}

// A new sound system is made for each activation; deinit drops it after the audio group has been
// emptied.
void Stage::initSoundSystem()
{
    m_soundSystem = new soundsystem::SoundSystem(this);
    m_audioUpdateables.addUpdateable(m_soundSystem->getUpdateable());
}

// Both arguments may be null: without a renderer the pass isn't added to the shared one, and
// without a script, or one that lacks initRenderer, the stage does with its level pass alone.
void Stage::initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script)
{
    // A pass set beforehand through setLevelRenderPass is kept and only receives the scene and the
    // camera.
    if (!m_levelRenderPass)
        m_levelRenderPass = new renderer::LevelRenderPass();
    m_levelRenderPass->setScene(m_scene.get());
    float width = 0.0f;
    float height = 0.0f;
    displaySize(width, height);
    m_camera->setWidth(width);
    m_camera->setHeight(height);
    m_levelRenderPass->setCamera(m_camera.get());
    if (renderer) {
        renderer->addPass(m_levelRenderPass.get());
        renderer->setStatisticsEnabled(true);
    }
    if (script && script->isDefined("initRenderer")) {
        const quarn::reflect::Value arguments[] = {quarn::reflect::Value(this),
                                                   quarn::reflect::Value(m_renderPassManager.get()),
                                                   quarn::reflect::Value(&getRenderTargetManager())};
        script->callFunction("initRenderer", arguments, 3);
    }
    // Done after the script's function, so that a renderer the script has given the pass gets the
    // viewport as well.
    if (quarn::render::Renderer* own = m_levelRenderPass->getRenderer())
        own->setViewport(quarn::graphics::Viewport(0, 0, static_cast<int>(width), static_cast<int>(height)));
}

// Returns at once when there is no level pass, so a second call does nothing. Afterwards
// renderStage skips the stage until initRenderer makes a new pass.
void Stage::deinitRenderer(quarn::render::Renderer* renderer)
{
    if (!m_levelRenderPass)
        return;
    for (materials::ScriptMaterial* material : scriptMaterials(quarn::assets::ResourceManager::instance()))
        if (kernel::isBaking)
            material->markChanged();
    if (renderer)
        renderer->removeAllPasses();
    if (quarn::render::Renderer* own = m_levelRenderPass->getRenderer())
        own->removeAllPasses();
    m_levelRenderPass = nullptr;
}

// Does the costly preparation before the first frame: first the buffers of the whole scene are
// compiled, then the shaders of the materials found in it. The bounding box is computed for the
// log only.
void Stage::initContent()
{
    quarn::math::Vector minimum;
    quarn::math::Vector maximum;
    m_scene->getBoundingBox(minimum, maximum);
    QUARN_LOG(LOG_DEBUG) << "Level AABB: " << minimum << " -> " << maximum << std::endl;
    quarn::core::RefPtr<quarn::scene::BufferCompiler> compiler(
        new quarn::scene::BufferCompiler(kernel::isBaking || kernel::isTesting));
    compiler->begin(m_scene.get());
    m_scene->traverse(*compiler, 1);
    compiler->end();
    quarn::core::RefPtr<quarn::scene::MaterialEnumerator> enumerator(new quarn::scene::MaterialEnumerator());
    enumerator->begin(m_scene.get());
    m_scene->traverse(*enumerator, 1);
    enumerator->end();
    for (quarn::graphics::Material* material : enumerator->materials)
        if (material && material->isDirty())
            material->shader();
}

// The render targets belong to the settings, so all stages share them.
renderer::RenderTargetManager& Stage::getRenderTargetManager()
{
    return kernel::Settings::instance().getRenderSettings().getRenderTargets();
}

void Stage::addInputController(BaseInputController* controller)
{
    if (controller)
        m_inputControllers.emplace_back(controller);
}

// The controller isn't disabled first, and dropping the last reference frees it.
void Stage::removeInputController(BaseInputController* controller)
{
    std::erase_if(m_inputControllers,
                  [controller](const BaseInputControllerRefPtr& entry) { return entry.get() == controller; });
}

// Calls enable or disable only when the state really changes, so a controller isn't switched on
// twice. These calls must not add or remove controllers, because that would invalidate the running
// loop.
void Stage::enableInputController(int identifier, bool enable)
{
    for (const BaseInputControllerRefPtr& controller : m_inputControllers) {
        if (controller->getIdentifier() != identifier)
            continue;
        if (enable && !controller->isEnabled())
            controller->enable();
        else if (!enable && controller->isEnabled())
            controller->disable();
    }
}

void Stage::disableInputControllers()
{
    for (const BaseInputControllerRefPtr& controller : m_inputControllers)
        if (controller->isEnabled())
            controller->disable();
}

void Stage::enableInputControllers()
{
    for (const BaseInputControllerRefPtr& controller : m_inputControllers)
        if (!controller->isEnabled())
            controller->enable();
}

// The functions of the stage script are optional: without a script, or when the function isn't
// defined, nothing happens.
void Stage::callScriptFunction(const std::string& functionName)
{
    if (!m_script || !m_script->isDefined(functionName))
        return;
    const quarn::reflect::Value stage(this);
    m_script->callFunction(functionName, &stage, 1);
}

void Stage::callAssetFunction(quarn::assets::Asset& asset, Stage* stage, const std::string& functionName,
                              const quarn::reflect::Value* arguments, int count)
{
    // Null when there is no stage, when it has no script, or when its script isn't a Lua script;
    // the function then runs in a fresh Lua script that sees none of the stage's globals.
    auto* shared = stage ? dynamic_cast<quarn::lua::LuaScript*>(stage->getScript()) : nullptr;
    quarn::logic::ScriptRefPtr script;
    if (shared) {
        script = shared->createShared(&asset);
    } else {
        quarn::core::RefPtr<quarn::lua::LuaScript> own(new quarn::lua::LuaScript());
        own->loadFromAsset(&asset);
        script = own.get();
    }
    // Running the script first lets it define the function called next. There is no isDefined
    // check here, unlike in callScriptFunction.
    script->run();
    script->callFunction(functionName, arguments, count);
}

void Stage::callFunction(const std::string& fileName, Stage* stage, const std::string& functionName,
                         const quarn::reflect::Value* arguments, int count)
{
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(fileName);
    if (!asset)
        throw quarn::io::FileNotFoundException(fileName, QUARN_FILE, __LINE__, "quarn::pebblewick::Stage::callFunction");
    callAssetFunction(*asset, stage, functionName, arguments, count);
}

// Loads before it tests for changes, so a material that loading has changed is built in the same
// round. With lazy set, the scripts are loaded but no shader is built here. A material without a
// script name isn't loaded, yet it can still be built.
void Stage::buildScriptMaterials(quarn::assets::ResourceManager& resources, bool lazy)
{
    for (materials::ScriptMaterial* material : scriptMaterials(resources)) {
        if (kernel::isBaking)
            material->markChanged();
        if (!material->isScriptLoaded() && !material->getScriptName().empty())
            material->load(material->getScriptName());
        if (!lazy && material->isDirty())
            material->shader();
    }
}

// Runs the function with the stage as context, so the script can use the stage script's globals,
// while the render targets are the caller's choice.
void Stage::callRendererFunction(const std::string& script, const std::string& function, bool flag,
                                 renderer::RenderTargetManager& targets)
{
    const quarn::reflect::Value arguments[] = {quarn::reflect::Value(flag),
                                               quarn::reflect::Value(m_renderPassManager.get()),
                                               quarn::reflect::Value(&targets)};
    callFunction(script, this, function, arguments, 3);
}

} // namespace quarn::pebblewick
