/*
 * Turns key presses into debugging actions on a running level. Each update first burns the
 * simulated frame delay and then lets the base class handle the input; handleMessage passes on key
 * presses alone, and handleKey picks the action. Player, progress, save-point and level-writing
 * actions work on the level given at construction, while the material, physics and shadow keys
 * work on the stage manager's current level if there is one. Actions whose target is missing
 * mostly do nothing, so the keys can be pressed at any stage of loading.
 */
#include "apps/pebblewick/level/developinputcontroller.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/levelserialization.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/renderer/lodnode.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/parallelspaceupdater.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/profiler.h"
#include "quarn/core/system/platform.h"
#include "quarn/input/inputmessages.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"

namespace quarn::pebblewick {

namespace {

// Null when the level, its world or the player is missing, or when the player is of another class,
// so callers test just the result.
pellix::Pellix* playerOf(Level* level)
{
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    return world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr;
}

// The steady clock never jumps back, so a change of the system time cannot stretch the frame
// delay.
double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

DevelopInputController::DevelopInputController(Level* level)
    : BaseInputController(stage::INPUT_DEVELOP), m_level(level)
{
}

void DevelopInputController::update(double time, double step)
{
    // Simulated slow frames: the delay is burned on the processor, as a
    // heavy frame would.
    if (m_frameDelay > 0.0f) {
        // With a delay of 0.05 each update takes at least 50 ms, which holds the rate to 20
        // updates per second or fewer.
        const double start = secondsNow();
        while (secondsNow() - start < m_frameDelay) {
        }
    }
    BaseInputController::update(time, step);
}

void DevelopInputController::handleMessage(quarn::logic::message::Message* message)
{
    // Key releases and other messages end here, so each action runs on the press.
    if (!message || !message->getMessageType() || message->getMessageType()->typeName() != "keydown")
        return;
    const auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message);
    if (key)
        handleKey(key->getState().keyCode, key->m_alt);
}

Level* DevelopInputController::currentLevel() const
{
    StageManager* manager = StageManager::instance();
    if (Level* current = manager ? dynamic_cast<Level*>(manager->getCurrent()) : nullptr)
        return current;
    return m_level;
}

// Flags the progress of this controller's own level; without a progress there is nothing to flag.
void DevelopInputController::markCheated()
{
    if (pellix::PlayerProgress* progress = m_level ? m_level->getPlayerProgress() : nullptr)
        progress->setCheated(true);
}

void DevelopInputController::handleKey(int code, bool alt)
{
    pellix::Pellix* player = playerOf(m_level);
    switch (code) {
    case KEY_BACKSPACE:
        quarn::core::Profiler::instance().resetStatistics();
        break;
    case KEY_NUMBER6:
        if (Level* level = currentLevel())
            if (auto* lod = dynamic_cast<renderer::LODNode*>(level->getLevelNode()))
                if (auto* material = dynamic_cast<materials::LODMaterial*>(lod->getLodMaterial()))
                    // Naming the atlas again marks the material for rebuilding.
                    material->setAtlasFilename(material->getAtlasFilename());
        break;
    case KEY_C:
        if (Level* level = currentLevel())
            if (ParallelSpaceUpdater* updater = level->getParallelSpaceUpdater())
                updater->setParallel(!updater->isParallel());
        break;
    case KEY_F:
        if (pellix::controllers::AnimationController* animation =
                player ? player->getPellixAnimationController() : nullptr)
            animation->speak("Hello world ! Nice to meet u");
        break;
    case KEY_G:
        if (pellix::controllers::AnimationController* animation =
                player ? player->getPellixAnimationController() : nullptr) {
            // Steps through 0 to 7 and wraps, so 7 is followed by 0. The mouth takes the index of
            // the eyes, which brings the two back in step if they differed.
            const int next = (animation->currentEyeExpressionIndex() + 1) % FACE_EXPRESSIONS;
            animation->setEyeExpression(next);
            animation->setMouthExpression(next);
        }
        break;
    case KEY_K:
        // With Alt the current profile's progress is reset; without it the player receives every
        // item. Both count as cheating.
        if (alt) {
            if (persistence::PlayerProfile* profile = persistence::PlayerProfile::current())
                profile->resetProgress();
        } else if (pellix::PlayerProgress* progress = m_level ? m_level->getPlayerProgress() : nullptr) {
            for (int item = 0; item < pellix::PlayerProgress::NUMBER_OF_ITEMS; ++item)
                progress->setItem(item, true);
        }
        markCheated();
        break;
    case KEY_L:
        if (StageManager* manager = StageManager::instance()) {
            // Kept in a local so that the same stage is activated again, whatever deactivation
            // does to the manager's current one.
            Stage* current = manager->getCurrent() ? manager->getCurrent() : m_level;
            manager->deactivateStage(current);
            manager->activateStage(current);
        }
        break;
    case KEY_M:
        changeFrameDelay(FRAME_DELAY_STEP);
        break;
    case KEY_N:
        changeFrameDelay(-FRAME_DELAY_STEP);
        break;
    case KEY_R:
        reloadResources();
        break;
    case KEY_X:
        // Unlike the fly state below, the free camera does not mark the progress as cheated.
        if (player)
            player->switchToState(pellix::Pellix::STATE_FREECAMERA);
        break;
    case KEY_Y:
        if (player)
            player->switchToState(pellix::Pellix::STATE_FREEFLY);
        markCheated();
        break;
    case KEY_Z:
        warpToNextSavePoint();
        break;
    case KEY_DELETE:
        // A developer aid: a level that cannot be written stays running.
        try {
            if (m_level)
                LevelSerialization::write(*m_level, "savedlevel.xml");
        } catch (const quarn::core::Exception& error) {
            QUARN_LOG(LOG_ERROR) << "Cannot write savedlevel.xml: " << error.getMessage() << std::endl;
        }
        break;
    case KEY_KEYPAD1:
    case KEY_KEYPAD2:
    case KEY_KEYPAD4:
    case KEY_KEYPAD5:
        changeDepthBias(code);
        break;
    default:
        break;
    }
}

// The sum is not clamped. Three steps down from 0 give about -0.03, which burns nothing, and it
// then takes four steps up to reach a delay of 0.01 again.
void DevelopInputController::changeFrameDelay(float change)
{
    m_frameDelay += change;
    // The delay is in seconds, whatever the line says.
    QUARN_LOG(LOG_INFO) << "Set dropfpsLatency to " << m_frameDelay << "ms " << std::endl;
}

void DevelopInputController::reloadResources()
{
    std::vector<quarn::assets::Resource*> resources;
    quarn::assets::ResourceManager::instance().getAllResources(resources);
    for (quarn::assets::Resource* resource : resources) {
        // Resources that are not loaded are left alone, so a reload does not pull in unused ones.
        if (!resource || !resource->isLoaded())
            continue;
        // Holds a reference so that the resource outlives its own reload.
        quarn::assets::ResourceRefPtr held(resource);
        try {
            resource->reload();
        } catch (const std::exception& error) {
            // With nobody to answer a dialog the error is logged and the loop goes on to the next
            // resource.
            if (kernel::isNonInteractive) {
                QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
                continue;
            }
            // A false answer rethrows the original exception, which ends the loop and leaves the
            // remaining resources as they were.
            if (!quarn::system::Platform::instance().showError(error.what(), false))
                throw;
        }
    }
}

void DevelopInputController::warpToNextSavePoint()
{
    WorldModel* world = m_level ? m_level->getWorldModel() : nullptr;
    pellix::Pellix* player = playerOf(m_level);
    if (!world)
        return;
    std::vector<SavePoint*> savePoints;
    for (Entity* entity : world->getEntitiesOfType(SavePoint::IDENTIFIER))
        if (auto* savePoint = dynamic_cast<SavePoint*>(entity))
            savePoints.push_back(savePoint);
    // Returning here also keeps the modulo below from dividing by zero.
    if (savePoints.empty())
        return;
    // Highest id first; the stable sort keeps save points with equal ids in the world's order, so
    // repeated presses follow one sequence.
    std::stable_sort(savePoints.begin(), savePoints.end(), [](const SavePoint* a, const SavePoint* b) {
        return a->getSavePointId() > b->getSavePointId();
    });
    // The index moves before it is used: with ids 1, 2 and 3, presses starting from index 0 lead
    // to 2, 1 and 3. The list is built anew on each press, and the modulo keeps the index in range
    // even if it has become shorter.
    m_savePointIndex = (m_savePointIndex + 1) % static_cast<int>(savePoints.size());
    if (player)
        if (ActorCharacterController* character = player->getCharacterController())
            character->warp(savePoints[m_savePointIndex]->getPosition());
    markCheated();
}

void DevelopInputController::changeDepthBias(int code)
{
    Level* level = currentLevel();
    auto* pass =
        level ? dynamic_cast<quarn::fx::ShadowMapRenderPass*>(
                    level->getRenderPassManager().getRenderPass(renderer::RenderPassManager::RP_SHADOW_MAP))
              : nullptr;
    // Without a level or a shadow map pass of the expected class nothing changes and nothing is
    // logged.
    if (!pass)
        return;
    switch (code) {
    case KEY_KEYPAD1:
        pass->setFixedDepthBias(pass->getFixedDepthBias() - DEPTH_BIAS_STEP);
        break;
    case KEY_KEYPAD2:
        pass->setFixedDepthBias(pass->getFixedDepthBias() + DEPTH_BIAS_STEP);
        break;
    case KEY_KEYPAD4:
        pass->setSlopeDepthBias(pass->getSlopeDepthBias() - DEPTH_BIAS_STEP);
        break;
    // Keypad 5 ends up here, the one code left of the four that handleKey passes on. Keys 1 and 2
    // lower and raise the fixed bias, 4 and 5 the slope bias.
    default:
        pass->setSlopeDepthBias(pass->getSlopeDepthBias() + DEPTH_BIAS_STEP);
        break;
    }
    QUARN_LOG(LOG_INFO) << "Depth bias: fixed = " << pass->getFixedDepthBias()
                        << " slope = " << pass->getSlopeDepthBias() << std::endl;
}

} // namespace quarn::pebblewick
