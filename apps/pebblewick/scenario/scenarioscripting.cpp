// What cutscene scripts call on the director: almost every call queues one
// step stamped with the script clock as it reads at the call.
#include <cmath>

#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "apps/pebblewick/scenario/fadescreentask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariotasks.h"
#include "apps/pebblewick/scenario/scenarioworld.h"
#include "apps/pebblewick/scenario/tasks/communicatetask.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/logic/scriptaction.h"

namespace quarn::pebblewick {

namespace {

// Scripts are data: a duration that is no number, or negative, ends at once.
float duration(float seconds, const char* call)
{
    // The finite test comes first to turn away infinities as well as NaN. Zero passes without a
    // warning, since a step that ends at once is a valid request. The call name serves only the
    // log message.
    if (std::isfinite(seconds) && seconds >= 0.0f)
        return seconds;
    QUARN_LOG(LOG_WARNING) << "Scenario: " << call << " with the duration " << seconds << "; taken as 0"
                           << std::endl;
    return 0.0f;
}

// Only reports whether the value is known; what follows is the caller's choice. slipIntoCamera
// carries on with SMOOTH, so a bad interpolation costs the script its easing but not its camera
// move.
bool knownInterpolation(Scenario::Interpolation interpolation, const char* call)
{
    if (interpolation == Scenario::LINEAR || interpolation == Scenario::SMOOTH)
        return true;
    QUARN_LOG(LOG_WARNING) << "Scenario: " << call << " with the unknown interpolation "
                           << static_cast<int>(interpolation) << "; ignored" << std::endl;
    return false;
}

} // namespace

void Scenario::setTime(double time)
{
    // A clock that is NaN or infinite would pass into the stamp of every step queued after it, so
    // the old time is kept. The change takes effect at once and is not itself a step: setTime(2),
    // zoom, setTime(5), save stamps the zoom with 2 and the save with 5. Any finite time is
    // accepted, including one earlier than the present clock.
    if (!std::isfinite(time)) {
        QUARN_LOG(LOG_WARNING) << "Scenario: time set to " << time << "; kept at " << m_time << std::endl;
        return;
    }
    m_time = time;
}

// The cast goes by the level's actual type, so the result is null both without a level and for a
// level that does not implement ScenarioWorld. Callers must check it.
ScenarioWorld* Scenario::getWorld() const { return dynamic_cast<ScenarioWorld*>(m_level); }

// Relies on each task's constructor taking the director and the time stamp first, then its own
// arguments in the order given here. The new task goes straight to appendTask.
template <class T, class... Args>
void Scenario::queue(Args&&... args)
{
    appendTask(new T(this, m_time, std::forward<Args>(args)...));
}

// Runs at the call instead of being queued, so the script clock has no bearing on when the colour
// is added.
void Scenario::changeColor(const std::string& name, const quarn::graphics::Color& color) { addColor(name, color); }

void Scenario::activateStage(const std::string& stageName, bool activate)
{
    queue<ActivateStageTask>(stageName, activate);
}

void Scenario::actorAimAt(const std::string& actorName, const std::string& targetName)
{
    queue<ActorAimAtTask>(actorName, targetName);
}

void Scenario::actorLookAt(const std::string& actorName, const std::string& targetName)
{
    queue<ActorLookAtTask>(actorName, targetName);
}

void Scenario::beginLoop() { queue<BeginLoopTask>(); }

void Scenario::callScript(const std::string& resourceKey, quarn::logic::ScriptAction* action, bool runOnClear)
{
    auto* resource =
        dynamic_cast<LuaFunctionResource*>(quarn::assets::ResourceManager::instance().getResource(resourceKey));
    // The function is fetched while the script is being read, not when the step comes due. A
    // missing resource, one of another type or one without a callable onExecute ends the call
    // silently, with no step queued.
    const quarn::lua::LuaFunctionWrapper* function = resource ? resource->requireFunction("onExecute") : nullptr;
    if (!function || !function->holdsFunction())
        return;
    // The arguments are copied out of the action now, so the step gets its own list and no pointer
    // to the action. A null action simply means an empty list.
    std::vector<quarn::reflect::Value> arguments;
    if (action)
        arguments.assign(action->getFunctionArguments().begin(), action->getFunctionArguments().end());
    appendTask(new CallScriptTask(this, m_time, *function, arguments, runOnClear));
}

void Scenario::cameraTarget(const std::string& entityName) { queue<CameraTargetTask>(entityName); }
void Scenario::changeRetroLevel(const std::string& stageName) { queue<ChangeRetroLevelTask>(stageName); }

void Scenario::communicate(const std::string& actorName, const std::string& textKey, Bubble::Location location,
                           float spacing, bool waitForKey, double holdTime)
{
    // A bad location drops the whole line of speech, whereas a bad hold time below only shortens
    // it to 0. The range check relies on TOP and TOP_LEFT being the first and last locations of
    // the enum.
    if (location < Bubble::TOP || location > Bubble::TOP_LEFT) {
        QUARN_LOG(LOG_WARNING) << "Scenario: communicate with the unknown location " << static_cast<int>(location)
                               << "; ignored" << std::endl;
        return;
    }
    if (!std::isfinite(holdTime) || holdTime < 0.0) {
        QUARN_LOG(LOG_WARNING) << "Scenario: communicate held for " << holdTime << "; taken as 0" << std::endl;
        holdTime = 0.0;
    }
    appendTask(new CommunicateTask(this, m_time, actorName, textKey, location, spacing, waitForKey, holdTime));
}

void Scenario::enableTrigger(const std::string& triggerName, bool enabled)
{
    queue<EnableTriggerTask>(triggerName, enabled);
}

void Scenario::fadeScreen(Fade direction, float seconds)
{
    // There is no sensible default between fading in and fading out, so an unknown direction
    // queues nothing. The duration is checked only after this, and a refused fade therefore logs
    // one warning at most.
    if (direction != FADE_IN && direction != FADE_OUT) {
        QUARN_LOG(LOG_WARNING) << "Scenario: fadeScreen with the unknown direction " << static_cast<int>(direction)
                               << "; ignored" << std::endl;
        return;
    }
    appendTask(new FadeScreenTask(this, m_time, direction, duration(seconds, "fadeScreen")));
}

void Scenario::follow(const std::string& entityName, float speed) { queue<FollowTask>(entityName, speed); }
void Scenario::forceCutsceneState(bool on) { queue<ForceCutsceneStateTask>(on); }

void Scenario::createHelpingArrow(const std::string& arrow, const std::string& entityName,
                                  const std::string& condition)
{
    queue<HelpingArrowTask>(arrow, entityName, condition);
}

void Scenario::lookBack(float seconds) { queue<LookBackTask>(duration(seconds, "lookBack")); }

void Scenario::moveEntity(const std::string& entityName, const std::string& fromName, const std::string& toName,
                          float seconds)
{
    // The duration is checked as the script makes the call, so a warning appears then and not when
    // the move is due.
    queue<MoveEntityTask>(entityName, fromName, toName, duration(seconds, "moveEntity"));
}

void Scenario::moveEntityRelative(const std::string& entityName, const quarn::math::Vector& offset, float seconds,
                                  bool runOnClear)
{
    queue<MoveEntityRelativeTask>(entityName, offset, duration(seconds, "moveEntityRelative"), runOnClear);
}

void Scenario::pauseLevel(bool pause) { queue<PauseLevelTask>(pause); }

void Scenario::playAnimation(const std::string& actorName, const std::string& animation, bool loop)
{
    queue<PlayAnimationTask>(actorName, animation, loop);
}

void Scenario::playMusic(const std::string& key, bool loop, bool runOnClear)
{
    queue<PlayMusicTask>(key, loop, runOnClear);
}

void Scenario::playSound(const std::string& key, const std::string& entityName)
{
    queue<PlaySoundTask>(key, entityName);
}

void Scenario::playTapeMusic(const std::string& tape, bool loop, bool runOnClear)
{
    queue<PlayTapeMusicTask>(tape, loop, runOnClear);
}

void Scenario::restartGame() { queue<RestartGameTask>(); }

void Scenario::rotateActor(const std::string& actorName, float degrees, bool runOnClear)
{
    queue<RotateActorTask>(actorName, degrees, runOnClear);
}

void Scenario::rotateEntity(const std::string& entityName, const std::string& fromName, const std::string& toName,
                            float seconds)
{
    queue<RotateEntityTask>(entityName, fromName, toName, duration(seconds, "rotateEntity"));
}

void Scenario::save() { queue<SaveTask>(); }

void Scenario::setActorEmotion(const std::string& actorName, ScenarioActor::Emotion emotion)
{
    // Checked against the ends of the enum, 0 to 7, before queuing. The actor keeps its present
    // emotion when the value is refused.
    if (emotion < ScenarioActor::ARROGANT || emotion > ScenarioActor::QUESTION) {
        QUARN_LOG(LOG_WARNING) << "Scenario: setActorEmotion with the unknown emotion " << static_cast<int>(emotion)
                               << "; ignored" << std::endl;
        return;
    }
    queue<SetActorEmotionTask>(actorName, emotion);
}

void Scenario::setSkyLayerAlpha(int layer, float alpha) { queue<scenario::SkyLayerAlphaTask>(layer, alpha); }
void Scenario::setTimeFactor(double factor) { queue<SetTimeFactorTask>(factor); }
void Scenario::setPellixCameraDistance(float distance) { queue<SetPellixCameraDistanceTask>(distance); }
void Scenario::setPellixCameraRotation(float degrees) { queue<SetPellixCameraRotationTask>(degrees); }
void Scenario::showEntity(const std::string& entityName, bool visible) { queue<ShowEntityTask>(entityName, visible); }
void Scenario::showMainMenu() { queue<ShowMainMenuTask>(); }
void Scenario::showFullscreenImage(const std::string& key) { queue<ShowFullscreenImageTask>(key); }
void Scenario::showQuadOverlay(const std::string& key) { queue<ShowQuadOverlayTask>(key); }
void Scenario::showTapeBubble(const std::string& tape) { queue<ShowTapeBubbleTask>(tape); }

void Scenario::slipBackFromCamera(float seconds)
{
    ScenarioWorld* world = getWorld();
    // The player's camera is looked up at the call, so it must already exist when the script
    // queues this step, even if the step is stamped for later.
    quarn::objects::Camera* own = world ? world->getPlayerCamera() : nullptr;
    if (!own) {
        QUARN_LOG(LOG_WARNING) << "Scenario: slipBackFromCamera without a player camera; skipped" << std::endl;
        return;
    }
    // The true marks the way back and the false leaves the field of view out; slipIntoCamera
    // passes false and its own withFov in the same two places.
    appendTask(new SlipIntoCameraTask(this, m_time, *own, duration(seconds, "slipBackFromCamera"), true, false,
                                      SMOOTH));
}

void Scenario::slipIntoCamera(const std::string& cameraName, float seconds, bool withFov,
                              Interpolation interpolation)
{
    // Both public calls end up here, so the name is chosen to make warnings show the one the
    // script actually used.
    const char* call = withFov ? "slipIntoCutsceneCameraFov" : "slipIntoCutsceneCamera";
    if (!knownInterpolation(interpolation, call))
        interpolation = SMOOTH;
    // An unknown camera name queues nothing, and the duration is then not checked either.
    if (quarn::objects::Camera* source = findCutsceneCamera(cameraName))
        appendTask(new SlipIntoCameraTask(this, m_time, *source, duration(seconds, call), false, withFov,
                                          interpolation));
}

void Scenario::slipIntoCutsceneCamera(const std::string& cameraName, float seconds, Interpolation interpolation)
{
    slipIntoCamera(cameraName, seconds, false, interpolation);
}

void Scenario::slipIntoCutsceneCameraFov(const std::string& cameraName, float seconds, Interpolation interpolation)
{
    slipIntoCamera(cameraName, seconds, true, interpolation);
}

void Scenario::stopSound(const std::string& key) { queue<StopSoundTask>(key); }
void Scenario::pellixGlasses(bool on, bool animated) { queue<PellixGlassesTask>(on, animated); }

void Scenario::unlockAchievement(int index)
{
    ScenarioWorld* world = getWorld();
    quarn::core::RefCountedRefPtr profile = world ? world->captureProfile() : nullptr;
    // Without a world the count is 0, so every index is refused below. That is also what makes the
    // later use of world without a null check valid. With a count of 30, indices 0 to 29 pass.
    const int count = world ? world->achievementCount(profile.get()) : 0;
    if (index < 0 || index >= count) {
        QUARN_LOG(LOG_WARNING) << "Scenario: unlockAchievement " << index << " is no achievement (0 to "
                               << count - 1 << "); ignored" << std::endl;
        return;
    }
    // Profile and player are captured at the call and travel with the task, so the unlock goes to
    // those present when the script queued it.
    appendTask(new scenario::UnlockAchievementTask(this, m_time, index, profile, world->capturePlayer()));
}

void Scenario::warp(const std::string& entityName, const std::string& targetName, bool runOnClear)
{
    queue<WarpTask>(entityName, targetName, runOnClear);
}

void Scenario::zoom(float factor, float seconds) { queue<ZoomTask>(factor, duration(seconds, "zoom")); }
void Scenario::ghormStones() { queue<GhormStonesTask>(); }

} // namespace quarn::pebblewick
