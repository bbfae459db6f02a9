/*
 * Does the work of the cutscene steps when the scheduler runs them. A step from the header's table
 * is an explicit specialisation of execute() that reads its stored script arguments by position,
 * looks up the level, world, camera or entity through the director at that moment, and passes the
 * request on. A target that cannot be found is skipped, at most with a warning, so the script
 * carries on. Steps that move or turn something over time attach a controller and return at once.
 * The steps with state of their own, at the end, derive from ScenarioTask directly.
 */
#include "apps/pebblewick/scenario/scenariotasks.h"

#include <vector>

#include "apps/pebblewick/materials/skylayersalphauniform.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/cleanuptask.h"
#include "apps/pebblewick/scenario/fovcontroller.h"
#include "apps/pebblewick/scenario/lookatcontroller.h"
#include "apps/pebblewick/scenario/movecontroller.h"
#include "apps/pebblewick/scenario/rotatecontroller.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenarioworld.h"
#include "apps/pebblewick/scenario/zoomcontroller.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick {

namespace {

// Degrees as the script writes them, in radians.
constexpr float DEGREES = 0.017453292f;
// A slip this short puts the camera there at once.
constexpr float INSTANT = 1e-5f;

// Null when there is no director, no level, or a level that does not implement ScenarioWorld, so
// callers need only one test. A non-null result also proves that the director is set.
ScenarioWorld* worldOf(Scenario* scenario)
{
    return scenario ? dynamic_cast<ScenarioWorld*>(scenario->getLevel()) : nullptr;
}

// Callers use this only after a world has answered false; a missing world is passed over silently.
void warnNoPlayer(const char* task)
{
    QUARN_LOG(LOG_WARNING) << task << ": the level has no player; skipped" << std::endl;
}

// Attaches a controller to the node and hands it to the director, which
// takes it away when the cutscene stops.
void attachRegistered(Scenario& scenario, quarn::objects::Node& node, quarn::logic::NodeController* controller)
{
    // Owns the new controller for the length of the call, so it cannot be destroyed between the
    // two hand-overs.
    quarn::core::RefPtr<quarn::logic::NodeController> hold(controller);
    node.addController(controller);
    scenario.attachController(controller);
}

// Null without a director, a level or an entity of that name. A found node therefore proves that
// the director is set, which is why callers may dereference m_target after testing the node alone.
quarn::objects::Node* entityNode(Scenario* scenario, const std::string& name)
{
    ScenarioLevel* level = scenario ? scenario->getLevel() : nullptr;
    return level ? level->findEntityNode(name) : nullptr;
}

} // namespace

template <>
void ActivateStageTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->activateStageNamed(arg<0>(), arg<1>());
}

template <>
void ActorAimAtTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->actorAimAt(arg<0>(), arg<1>());
}

template <>
void ActorLookAtTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->actorLookAt(arg<0>(), arg<1>());
}

// The step's own stamp is passed on as the start of the loop. ScenarioTask::run() then compares
// each later stamp with the loop's begin to decide whether to queue that step again. With another
// cutscene pending, no loop is started.
template <>
void BeginLoopTask::execute()
{
    // By now the stamp is the due time on the level's clock.
    if (m_target && m_target->getPendingCutscenes().empty())
        m_target->startLoop(m_time);
}

template <>
void CameraTargetTask::execute()
{
    quarn::objects::Camera* camera = m_target ? m_target->getCamera() : nullptr;
    if (!camera)
        return;
    // An empty name clears the target. A name that matches no entity leaves the present target as
    // it is, because the return below is taken either way.
    if (!arg<0>().empty()) {
        if (quarn::objects::Node* node = entityNode(m_target, arg<0>()))
            camera->setTarget(node);
        return;
    }
    // The qualified call below bypasses virtual dispatch: it runs Controllable's update alone, not
    // the camera's override, and with zero time passed.
    camera->setTarget(nullptr);
    // The camera's own controllers take the untargeted view at once.
    camera->quarn::core::Controllable::update(0.0, 0.0);
}

template <>
void ChangeRetroLevelTask::execute()
{
    ScenarioWorld* world = worldOf(m_target);
    // A missing world gets the same warning as a missing stage here, unlike in the steps that need
    // the player.
    if (!world || !world->changeRetroLevel(arg<0>()))
        QUARN_LOG(LOG_WARNING) << "ChangeRetroLevelTask: no \"retro\" stage; " << arg<0>() << " not started"
                               << std::endl;
}

template <>
void EnableTriggerTask::execute()
{
    // Goes to the director itself, so it works on a level without ScenarioWorld too.
    if (m_target)
        m_target->setTriggersEnabled(arg<0>(), arg<1>());
}

template <>
void FollowTask::execute()
{
    ScenarioWorld* world = worldOf(m_target);
    if (world && !world->followEntity(arg<0>(), arg<1>()))
        warnNoPlayer("FollowTask");
}

template <>
void ForceCutsceneStateTask::execute()
{
    ScenarioWorld* world = worldOf(m_target);
    if (world && !world->forcePlayerCutsceneState(arg<0>()))
        warnNoPlayer("ForceCutsceneStateTask");
}

template <>
void GhormStonesTask::execute()
{
    // What the script throws leaves the task; the scheduler logs it.
    if (ScenarioWorld* world = worldOf(m_target))
        world->ghormStones();
}

template <>
void HelpingArrowTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->createHelpingArrow(arg<0>(), arg<1>(), arg<2>());
}

template <>
void LookBackTask::execute()
{
    quarn::objects::Camera* camera = m_target ? m_target->getCamera() : nullptr;
    if (!camera)
        return;
    // Happens before the saved camera is looked for, so the target is cleared even when the step
    // then stops with the warning.
    camera->setTarget(nullptr);
    auto* saved = dynamic_cast<quarn::objects::Camera*>(m_target->getSavedCamera());
    if (!saved) {
        QUARN_LOG(LOG_WARNING) << "LookBackTask: no camera was saved by a slip; nothing to look back to"
                               << std::endl;
        return;
    }
    // Works on a copy of the position, since the direction is added to it to get a point in front
    // of the saved camera. A position of (1, 2, 3) and a direction of (0, 0, -1) give (1, 2, 2); w
    // is 1 because the result is a point.
    quarn::math::Vector target = saved->translationAbsolute();
    const quarn::math::Vector& ahead = saved->direction();
    target.x += ahead.x;
    target.y += ahead.y;
    target.z += ahead.z;
    target.w = 1.0f;
    quarn::core::RefPtr<LookAtController> look(new LookAtController(target, camera, arg<0>()));
    camera->addController(look.get());
}

template <>
void MoveEntityRelativeTask::execute()
{
    quarn::objects::Node* node = entityNode(m_target, arg<0>());
    if (!node)
        return;
    // Read when the step runs, not when the script queued it, so the offset counts from wherever
    // earlier moves have left the entity. A start of (10, 0, 5) with an offset of (0, 2, 0) ends
    // at (10, 2, 5). The fourth argument is not read here: the constructor has turned it into the
    // run-on-clear flag.
    const quarn::math::Vector start = node->translationAbsolute();
    const quarn::math::Vector& offset = arg<1>();
    const quarn::math::Vector end(start.x + offset.x, start.y + offset.y, start.z + offset.z, 1.0f);
    attachRegistered(*m_target, *node, new MoveController(start, end, arg<2>(), Scenario::SMOOTH));
}

template <>
void MoveEntityTask::execute()
{
    quarn::objects::Node* node = entityNode(m_target, arg<0>());
    quarn::objects::Node* from = entityNode(m_target, arg<1>());
    quarn::objects::Node* to = entityNode(m_target, arg<2>());
    // All three entities must exist; if one is missing, nothing moves.
    if (!node || !from || !to)
        return;
    // The path leads from the second entity to the third, whatever the position of the moved one,
    // and both ends are taken as they are now.
    attachRegistered(*m_target, *node,
                     new MoveController(from->translationAbsolute(), to->translationAbsolute(), arg<3>(),
                                        Scenario::SMOOTH));
}

template <>
void PauseLevelTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->pauseActiveLevel(arg<0>());
}

template <>
void PellixGlassesTask::execute()
{
    ScenarioWorld* world = worldOf(m_target);
    if (world && !world->setPlayerGlasses(arg<0>(), arg<1>()))
        warnNoPlayer("PellixGlassesTask");
}

template <>
void PlayAnimationTask::execute()
{
    ScenarioLevel* level = m_target ? m_target->getLevel() : nullptr;
    ScenarioWorld* world = worldOf(m_target);
    // Clock and step fall back to 0, so the line is logged even when no world can play the
    // animation. With a clock of 10 and a step of 0.02, the outer values are 9.98 and 10.
    const double now = level ? level->getDirectorClock() : 0.0;
    const double step = world ? world->getDirectorStep() : 0.0;
    QUARN_LOG(LOG_INFO) << arg<1>() << ": " << (arg<2>() ? 1 : 0) << "  time: " << now - step << " < " << m_time
                        << " < " << now << std::endl;
    if (world)
        world->playActorAnimation(arg<0>(), arg<1>(), arg<2>());
}

template <>
void PlayMusicTask::execute()
{
    // The third argument only sets the run-on-clear flag, in the constructor; PlayTapeMusicTask
    // and WarpTask treat theirs the same way.
    if (ScenarioWorld* world = worldOf(m_target))
        world->playMusic(arg<0>(), arg<1>());
}

template <>
void PlaySoundTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->playSound(arg<0>(), arg<1>());
}

template <>
void PlayTapeMusicTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->playTapeMusic(arg<0>(), arg<1>());
}

template <>
void RestartGameTask::execute()
{
    if (!m_target)
        return;
    // Run directly rather than queued, so the clean-up is over before the time factor is reset and
    // the backup is asked for. The reference frees the temporary task on return.
    quarn::core::RefPtr<CleanUpTask> cleanUp(new CleanUpTask(m_target));
    cleanUp->execute();
    if (ScenarioLevel* level = m_target->getLevel())
        level->setDirectorTimeFactor(1.0);
    if (ScenarioWorld* world = worldOf(m_target))
        world->restoreFirstBackup();
}

template <>
void RotateActorTask::execute()
{
    // Scripts give degrees: 90 becomes 90 * 0.017453292, about 1.5708 radians. A missing actor is
    // not reported, as the answer is ignored.
    if (ScenarioWorld* world = worldOf(m_target))
        world->rotateActor(arg<0>(), arg<1>() * DEGREES);
}

template <>
void RotateEntityTask::execute()
{
    quarn::objects::Node* node = entityNode(m_target, arg<0>());
    quarn::objects::Node* from = entityNode(m_target, arg<1>());
    quarn::objects::Node* to = entityNode(m_target, arg<2>());
    if (!node || !from || !to)
        return;
    // As in MoveEntityTask, both ends come from the two reference entities, not from the node's
    // present rotation.
    attachRegistered(*m_target, *node,
                     new RotateController(from->rotationAbsolute(), to->rotationAbsolute(), arg<3>(),
                                          Scenario::SMOOTH));
}

template <>
void SaveTask::execute()
{
    if (ScenarioLevel* level = m_target ? m_target->getLevel() : nullptr)
        level->backupWorld();
}

template <>
void SetActorEmotionTask::execute()
{
    // The actor is looked up by name when the step runs; an unknown name changes nothing.
    if (ScenarioActor* actor = m_target ? m_target->getActor(arg<0>()) : nullptr)
        actor->setEmotion(arg<1>());
}

template <>
void SetPellixCameraDistanceTask::execute()
{
    // The distance has no way to the player's camera: only the zoom of the
    // current state's camera is applied again.
    ScenarioWorld* world = worldOf(m_target);
    if (world && !world->applyPlayerZoom())
        warnNoPlayer("SetPellixCameraDistanceTask");
}

template <>
void SetPellixCameraRotationTask::execute()
{
    ScenarioWorld* world = worldOf(m_target);
    if (world && !world->setPlayerCameraRotation(arg<0>() * DEGREES))
        warnNoPlayer("SetPellixCameraRotationTask");
}

template <>
void SetTimeFactorTask::execute()
{
    // RestartGameTask puts this factor back to 1.0.
    if (ScenarioLevel* level = m_target ? m_target->getLevel() : nullptr)
        level->setDirectorTimeFactor(arg<0>());
}

template <>
void ShowEntityTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->showEntity(arg<0>(), arg<1>());
}

template <>
void ShowFullscreenImageTask::execute()
{
    if (m_target)
        m_target->getBarController()->showFullscreenImage(arg<0>());
}

template <>
void ShowMainMenuTask::execute()
{
    ScenarioWorld* world = worldOf(m_target);
    if (world && !world->showMainMenu())
        QUARN_LOG(LOG_WARNING) << "ShowMainMenuTask: no \"MainMenu\" stage; skipped" << std::endl;
}

template <>
void ShowQuadOverlayTask::execute()
{
    if (m_target)
        m_target->getBarController()->showQuadOverlay(arg<0>());
}

template <>
void ShowTapeBubbleTask::execute()
{
    // m_target needs no test of its own, since worldOf() gives null for a null director.
    if (ScenarioWorld* world = worldOf(m_target))
        m_target->showBubbleText("radio", world->tapeBubbleText(arg<0>()), 1.5f);
}

template <>
void StopSoundTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->stopSound(arg<0>());
}

template <>
void WarpTask::execute()
{
    if (ScenarioWorld* world = worldOf(m_target))
        world->warp(arg<0>(), arg<1>());
}

template <>
void ZoomTask::execute()
{
    quarn::objects::Camera* camera = m_target ? m_target->getCamera() : nullptr;
    if (camera)
        attachRegistered(*m_target, *camera,
                         new ZoomController(camera, m_target->getZoomReference(), arg<0>(), arg<1>()));
}

template <>
void scenario::SkyLayerAlphaTask::execute()
{
    // A static call that does not involve the director, so it takes effect even when m_target is
    // null.
    materials::SkyLayersAlphaUniform::setLayerAlpha(arg<0>(), arg<1>());
}

// ---- the steps with state of their own ----

CallScriptTask::CallScriptTask(Scenario* scenario, double time, const quarn::lua::LuaFunctionWrapper& function,
                               const std::vector<quarn::reflect::Value>& arguments, bool runOnClear)
    : ScenarioTask(scenario, time), m_function(function), m_arguments(arguments)
{
    // Set in the body because a constructor's initialiser list cannot name a member of the base
    // class.
    m_runOnClear = runOnClear;
}

void CallScriptTask::execute()
{
    // A Lua error leaves the task; the scheduler (or the skip) logs it.
    m_function.call(m_arguments.data(), static_cast<int>(m_arguments.size()));
}

// The copy takes the present stamp, function, arguments and run-on-clear flag; the other base
// flags start at their defaults. It is returned as a raw pointer, so the caller has to take hold
// of it.
CallScriptTask* CallScriptTask::clone() const
{
    return new CallScriptTask(m_target, m_time, m_function, m_arguments, m_runOnClear);
}

// If the clone is not a Camera, m_source stays null and execute() does nothing.
SlipIntoCameraTask::SlipIntoCameraTask(Scenario* scenario, double time, quarn::objects::Camera& source,
                                       float duration, bool back, bool withFov, int interpolation)
    : ScenarioTask(scenario, time),
      m_source(dynamic_cast<quarn::objects::Camera*>(source.clone())),
      m_duration(duration),
      m_back(back),
      m_withFov(withFov),
      m_interpolation(interpolation)
{
}

// First ends older moves, then settles which camera the player's controller uses, and last moves
// the level camera, gradually or at once. The order matters: the new moves must start from where
// the old ones stopped, and must not be swept away with them.
void SlipIntoCameraTask::execute()
{
    ScenarioLevel* level = m_target ? m_target->getLevel() : nullptr;
    quarn::objects::Camera* camera = level ? level->getLevelCamera() : nullptr;
    if (!camera || !m_source)
        return;
    // A slip replaces the camera moves still running.
    std::vector<quarn::core::RefPtr<quarn::core::Controller>> moves;
    // Collected first and removed afterwards, so that the list is not changed while it is being
    // walked. The references keep the controllers alive until then.
    for (quarn::core::Controller* controller : camera->getControllers())
        if (dynamic_cast<MoveController*>(controller) || dynamic_cast<RotateController*>(controller) ||
            dynamic_cast<FovController*>(controller))
            moves.emplace_back(controller);
    for (const auto& controller : moves)
        camera->removeController(controller.get());

    // The player's camera controller lets go of the level camera; without a
    // player the camera still moves.
    ScenarioWorld* world = worldOf(m_target);
    if (world && !world->pointPlayerCameraAt(&m_target->getSlipCamera()))
        warnNoPlayer("SlipIntoCameraTask");
    // On the way out, the level camera is saved before it is moved below; LookBackTask relies on a
    // saved camera. On the way back nothing is saved, and the player's controller, pointed at the
    // slip camera just above, ends up on the level camera instead.
    if (!m_back)
        m_target->saveCamera(camera);
    else if (world)
        world->pointPlayerCameraAt(camera);

    // Any value other than LINEAR counts as SMOOTH, so an unknown number from a script still gives
    // a valid mode.
    const auto interpolation = m_interpolation == Scenario::LINEAR ? Scenario::LINEAR : Scenario::SMOOTH;
    // A duration of 0.5 attaches controllers; 0 or a negative one falls through to the direct
    // placement.
    if (m_duration > INSTANT) {
        attachRegistered(*m_target, *camera,
                         new MoveController(camera->translationAbsolute(), m_source->translationAbsolute(),
                                            m_duration, interpolation));
        attachRegistered(*m_target, *camera,
                         new RotateController(camera->rotationAbsolute(), m_source->rotationAbsolute(), m_duration,
                                              interpolation));
        // Without this flag the camera keeps its own field of view, here and in the direct
        // placement.
        if (m_withFov)
            attachRegistered(*m_target, *camera,
                             new FovController(camera->getFov(), m_source->getFov(), m_duration, interpolation));
        return;
    }
    const quarn::math::Vector at = m_source->translationAbsolute();
    camera->setTranslationXYZ(at.x, at.y, at.z);
    camera->setRotation(m_source->rotationAbsolute());
    if (m_withFov)
        camera->setFov(m_source->getFov());
}

namespace scenario {

UnlockAchievementTask::UnlockAchievementTask(Scenario* director, double time, int index,
                                             quarn::core::RefCountedRefPtr profile,
                                             quarn::core::RefCountedRefPtr player)
    : ScenarioTask(director, time), m_index(index), m_profile(std::move(profile)), m_player(std::move(player))
{
    // A skipped cutscene still grants the achievement.
    m_runOnClear = true;
}

void UnlockAchievementTask::execute()
{
    ScenarioWorld* world = worldOf(m_target);
    if (!world || !m_profile)
        return;
    // The player is the one captured when the script asked, so this warning means there was none
    // then. A missing profile or a dead player ends the step silently.
    if (!m_player) {
        warnNoPlayer("UnlockAchievementTask");
        return;
    }
    if (world->isCapturedPlayerDead(m_player.get()))
        return;
    world->unlockAchievement(m_profile.get(), m_index);
}

} // namespace scenario

} // namespace quarn::pebblewick
