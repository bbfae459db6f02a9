/*
 * Describes Stage, its manager, the updateable composite and the level render pass to the
 * reflection system. Stage is the hub: through its properties a script reaches the scene, the
 * managers, the timing values and the lists of updateables. The StageManager description adds the
 * list of stages as an editable container, whose changes run through the manager's own methods.
 * reflectStages is the entry point that registers the four types in turn.
 */
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/stage/stage.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "apps/pebblewick/stage/updateablecomposite.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::Stage;
using quarn::pebblewick::StageManager;

// The wrapper fixes the signature that scripts see: an integer, a flag and no result.
void enableInputController(Stage* stage, int identifier, bool enable)
{
    stage->enableInputController(identifier, enable);
}

// Stage is used without a test for null, so the caller must pass an existing object. The same
// holds for the other two wrappers.
void pauseStage(Stage* stage)
{
    stage->pause();
}

void resumeStage(Stage* stage)
{
    stage->resume();
}

} // namespace

// No constructor and no refPtr step are declared, so scripts use composites that a stage already
// holds, such as those behind its updateable properties.
quarn::reflect::Type* reflectUpdateableComposite()
{
    return quarn::reflect::Reflector<quarn::pebblewick::UpdateableComposite>("quarn::pebblewick::UpdateableComposite")
        .base<quarn::logic::Pacemaker>()
        .type();
}

quarn::reflect::Type* reflectStage()
{
    // Properties with one accessor are read-only to scripts; those with two, from state to
    // timeFactor, can be written as well. isActive is a property while isPaused is a method, so a
    // script reads the first and calls the second. The enumeration strings repeat the C++
    // enumerators letter for letter, and scripts look them up in that spelling, so a renamed
    // string breaks the scripts that use it.
    return quarn::reflect::Reflector<Stage>("quarn::pebblewick::Stage")
        .base<quarn::core::RefCounted>()
        .constructor<const std::string&, const std::string&>({"name", "scriptFilename"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .property("scene", &Stage::getScene)
        .property("levelRenderPass", &Stage::getLevelRenderPass)
        .property("logicUpdateables", &Stage::getLogicUpdateables)
        .property("sceneUpdateables", &Stage::getSceneUpdateables)
        .property("physicUpdateables", &Stage::getPhysicUpdateables)
        .property("renderUpdateables", &Stage::getRenderUpdateables)
        .property("audioUpdateables", &Stage::getAudioUpdateables)
        .property("soundSystem", &Stage::getSoundSystem)
        .property("resourceProvider", &Stage::getResourceProvider)
        .property("isActive", &Stage::isActive)
        .property("name", &Stage::getName)
        .property("renderPassManager", &Stage::getRenderPassManager)
        .property("renderTargetManager", &Stage::getRenderTargetManager)
        .property("state", &Stage::getState, &Stage::setState)
        .property("camera", &Stage::getCamera, &Stage::setCamera)
        .property("frameTime", &Stage::getFrameTime, &Stage::setFrameTime)
        .property("deltaTime", &Stage::getDeltaTime, &Stage::setDeltaTime)
        .property("timeFactor", &Stage::getTimeFactor, &Stage::setTimeFactor)
        .method("enableInputController", &enableInputController)
        .method("disableInputControllers", &Stage::disableInputControllers)
        .method("resetTime", &Stage::resetTime)
        .method("pause", &pauseStage)
        .method("isPaused", &Stage::isPaused)
        .method("resume", &resumeStage)
        .enumeration<Stage::State>("quarn::pebblewick::Stage::State",
                                   {{"STAGE_ACTIVE", Stage::STAGE_ACTIVE},
                                    {"STAGE_INACTIVE", Stage::STAGE_INACTIVE},
                                    {"STAGE_GOINGINACTIVE", Stage::STAGE_GOINGINACTIVE},
                                    {"STAGE_INITALIZING", Stage::STAGE_INITALIZING},
                                    {"STAGE_LOADING", Stage::STAGE_LOADING},
                                    {"STAGE_LOADINGCOMPLETE", Stage::STAGE_LOADINGCOMPLETE},
                                    {"STAGE_PAUSED", Stage::STAGE_PAUSED},
                                    {"STATE_PAUSED_INVISIBLE", Stage::STATE_PAUSED_INVISIBLE}})
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectStageManager()
{
    // The Reflector is kept in a variable, unlike in the other functions, because lastProperty()
    // and type() are needed after the chain has ended.
    quarn::reflect::Reflector<StageManager> reflector("quarn::pebblewick::StageManager");
    // The stages property must stay last in this chain, since lastProperty() below picks up
    // whatever property was added most recently. Placing another one after it would attach the
    // container functions to the wrong property. Scripts see findActiveLevel under the name
    // getActiveLevel.
    reflector.method("instance", &StageManager::instance)
        .property("current", &StageManager::getCurrent)
        .property("renderer", &StageManager::getRenderer)
        // The stage lists of the shipped games call it; new scripts add to
        // `stages`.
        .method("addStage", &StageManager::addStage)
        .method("activateStage", &StageManager::activateStage)
        .method("deactivateStage", &StageManager::deactivateStage)
        .method("getStageByName", &StageManager::getStageByName)
        .method("startDefaultStage", &StageManager::startDefaultStage)
        .method("getActiveLevel", &StageManager::findActiveLevel)
        .property("stages", &StageManager::getStages);
    // The four functions are, in order, read, add, remove and clear. Edits go through addStage,
    // removeStage and clearStages instead of touching the list that getStages returns, so the
    // manager can do its own work on each change. The container deals in StageRefPtr while the
    // manager's methods are given the raw pointer, hence the get() calls.
    quarn::assetsreflectors::makeContainer<StageManager, quarn::pebblewick::StageRefPtr>(
        reflector.lastProperty(),
        {[](StageManager& manager) { return manager.getStages(); },
         [](StageManager& manager, const quarn::pebblewick::StageRefPtr& stage) { manager.addStage(stage.get()); },
         [](StageManager& manager, const quarn::pebblewick::StageRefPtr& stage) { manager.removeStage(stage.get()); },
         [](StageManager& manager) { manager.clearStages(); }});
    return reflector.type();
}

quarn::reflect::Type* reflectLevelRenderPass()
{
    using quarn::pebblewick::renderer::LevelRenderPass;
    // The three properties have getters alone: scripts can reach the light, the binding set and
    // the renderer, but cannot replace them through this description.
    return quarn::reflect::Reflector<LevelRenderPass>("quarn::pebblewick::renderer::LevelRenderPass")
        .base<quarn::render::SeparateRenderPass>()
        .constructor<>()
        .property("diffuseLight", &LevelRenderPass::getDiffuseLight)
        .property("renderPassInputBindingSet", &LevelRenderPass::getRenderPassInputBindingSet)
        .property("multiPassRenderer", &LevelRenderPass::getMultiPassRenderer)
        .refPtr()
        .type();
}

// The returned types are ignored, as the calls are made for the registration. Stage is described
// before the StageManager container whose elements are stages.
void reflectStages()
{
    reflectUpdateableComposite();
    reflectStage();
    reflectStageManager();
    reflectLevelRenderPass();
}

} // namespace quarn::pebblewickreflectors
