/*
 * Runs a restart asked for by a living player. Entering halts the character and queues a fade and
 * a delayed rebirth; the delay, a tool press or the end of the countdown all lead to
 * RestartState::rebirth, which drops the queued tasks and restores the world. Leaving undoes the
 * halt on whatever way the state ends.
 */
#include "apps/pebblewick/pellix/restartstate.h"

#include <algorithm>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/rebirth.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/fadescreentask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick::pellix::restartstate {

namespace {

Scenario* levelScenario()
{
    LevelServices* services = playerLevel();
    return services ? services->getScenario() : nullptr;
}

// The level's scheduler, or the player's when the level has none.
Scheduler* scheduler(Pellix* player)
{
    LevelServices* services = playerLevel();
    Scheduler* scheduler = services ? services->getLevelScheduler() : nullptr;
    return scheduler ? scheduler : (player ? player->getScheduler() : nullptr);
}

} // namespace

RestartState::RestartState(Actor* owner, walkstate::WalkState* walk)
    : PellixState(owner, "RestartState"), m_walkState(walk)
{
    setCameraStrategy(new RestartCameraStrategy(this));
    setInputStrategy(new RestartInputStrategy(this));
    setAnimationStrategy(new RestartAnimationStrategy(this));
    m_occlusionLimit = 0.0f;
}

bool RestartState::canEnter()
{
    const Pellix* player = getPellix();
    return !player || !player->stateIs(Pellix::STATE_DEAD);
}

void RestartState::enter()
{
    Pellix* player = getPellix();
    if (Scenario* scenario = levelScenario())
        scenario->stopCutscene(false);
    if (PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr) {
        // Cleared before the controller is disabled, so no old movement is waiting when leave
        // enables it again.
        character->setStrafe(0.0f);
        character->setRun(0.0f);
        character->setEnabled(false);
    }
    if (Scheduler* tasks = scheduler(player)) {
        // The fade takes 0.5 and the rebirth waits 1.0, so the screen has finished fading before
        // the world changes.
        tasks->addTask(new RebirthTask(this), REBIRTH_DELAY);
        tasks->addTask(new FadeScreenTask(levelScenario(), 0.0, Scenario::FADE_OUT, FADE_DURATION), 0.0);
    }
    m_occlusionLimit = 0.0f;
}

// Tasks are removed by type, not by the state that queued them.
void RestartState::cancelTasks()
{
    if (Scheduler* tasks = scheduler(getPellix())) {
        tasks->removeTasksOf<RebirthTask>();
        tasks->removeTasksOf<FadeScreenTask>();
    }
}

void RestartState::rebirth()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    // Restoring the world may drop other references to the player; this one keeps it alive until
    // the call returns.
    const PellixRefPtr hold(player);
    // Comes before the restore, so a tool press cannot be followed by the timed rebirth as well.
    cancelTasks();
    // The qualified name is needed: a bare rebirth would call this method again.
    pellix::rebirth(*player);
}

void RestartState::leave()
{
    cancelTasks();
    Pellix* player = getPellix();
    if (PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr)
        character->setEnabled(true);
    // A fade cancelled half way would leave the screen partly lit, so it is set to full black.
    if (playerLevel())
        darkenScreen();
}

void RestartInputStrategy::look(float x, float y, float sensitivity, bool, bool, bool invert, int device)
{
    m_device = device;
    auto* camera = dynamic_cast<strategies::RotationCameraStrategy*>(m_state->getCameraStrategy());
    if (!camera)
        return;
    const float v = invert ? -y : y;
    // At pitch 1.2, a y of -0.5 with sensitivity 0.4 asks for 1.4 and is held at PITCH_LIMIT. The
    // yaw has no limit.
    camera->setPitch(std::clamp(camera->getPitch() - v * sensitivity, -PITCH_LIMIT, PITCH_LIMIT));
    camera->setYaw(camera->getYaw() + x * sensitivity);
}

void RestartInputStrategy::pressTool(bool, bool, bool)
{
    m_state->rebirth();
}

void RestartInputStrategy::exitCountdown(double value)
{
    if (value < COUNTDOWN_END)
        m_state->rebirth();
}

void RestartAnimationStrategy::update(double, double) {}

void RebirthTask::run()
{
    // The state may have been left while the task waited, and a rebirth would then hit a player
    // who is doing something else.
    Pellix* player = m_target->getPellix();
    if (player && player->getCurrentState() == m_target)
        m_target->rebirth();
}

} // namespace quarn::pebblewick::pellix::restartstate
