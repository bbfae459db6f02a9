// The level's face for the cutscene steps: the stages, the world, the player,
// the sound and the profile, which all sit above the director.
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/levelendscreen.h"
#include "apps/pebblewick/level/retrolevel.h"
#include "apps/pebblewick/level/retrolevelcollection.h"
#include "apps/pebblewick/model/cutcondition.h"
#include "apps/pebblewick/model/helpingarrow.h"
#include "apps/pebblewick/model/movementcondition.h"
#include "apps/pebblewick/model/trigger.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/cutscenestate.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/pellix/walkcamerastrategy.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/mainmenureturn.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/physics/body.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

pellix::Pellix* cutscenePlayerOf(WorldModel* world)
{
    return world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr;
}

// Null stands for both a missing manager and an unknown name. A non-null result therefore proves
// that the manager exists, which the callers below rely on when they use it unchecked.
Stage* cutsceneStageNamed(const std::string& name)
{
    StageManager* manager = StageManager::instance();
    return manager ? manager->getStageByName(name) : nullptr;
}

// Every actor of the world with that name.
std::vector<Actor*> cutsceneActorsNamed(WorldModel* world, const std::string& name)
{
    std::vector<Actor*> found;
    if (world)
        for (const EntityRefPtr& entity : world->getEntities())
            if (auto* actor = dynamic_cast<Actor*>(entity.get()); actor && actor->getName() == name)
                found.push_back(actor);
    return found;
}

// Null when the actor has no animation controller or one of another kind, so callers test the
// result before using it.
ActorAnimationController* cutsceneAnimationOf(Actor& actor)
{
    return dynamic_cast<ActorAnimationController*>(actor.getAnimationController());
}

soundsystem::Radio* cutsceneRadioOf(Stage& stage)
{
    soundsystem::SoundSystem* sound = stage.getSoundSystem();
    return sound ? sound->getRadio() : nullptr;
}

} // namespace

// The result says whether a stage of that name was found, not whether its activation changed
// anything.
bool Level::activateStageNamed(const std::string& name, bool activate)
{
    StageManager* manager = StageManager::instance();
    Stage* stage = cutsceneStageNamed(name);
    if (!stage)
        return false;
    if (activate)
        manager->activateStage(stage);
    else
        manager->deactivateStage(stage);
    return true;
}

void Level::changeToStage(const std::string& name)
{
    StageManager* manager = StageManager::instance();
    if (!manager)
        return;
    // Both the target and the active level are looked up before all stages are deactivated,
    // because afterwards there may be no active level left to find. An unknown name gives a null
    // target, and the stages are still deactivated.
    Stage* target = manager->getStageByName(name);
    auto* active = dynamic_cast<Level*>(manager->findActiveLevel());
    manager->deactivateAllStages();
    if (active) {
        active->updateHighScore();
        // A level that shows its results leaves through its end screen.
        if (active->isStatisticsVisible()) {
            // The end screen receives the target and takes over the move to it, so the target is
            // not activated here; doing both would start the next stage behind the results.
            if (LevelEndScreen* screen = active->showLevelEndScreen())
                screen->setNextStage(target);
            return;
        }
    }
    if (target)
        manager->activateStage(target);
}

// Swaps the running retro level for another one. False means that the collection itself was not
// found; an unknown level name still returns true.
bool Level::changeRetroLevel(const std::string& name)
{
    StageManager* manager = StageManager::instance();
    auto* collection = dynamic_cast<RetroLevelCollection*>(cutsceneStageNamed(RetroLevelCollection::NAME));
    if (!collection)
        return false;
    if (RetroLevel* current = collection->getCurrentRetroLevel())
        manager->deactivateStage(current);
    Stage* next = cutsceneStageNamed(name);
    if (next)
        manager->activateStage(next);
    // The collection has to follow the switch, since the next call deactivates whatever it records
    // as current. It records null when the name is unknown or the stage is not a RetroLevel.
    collection->setCurrentRetroLevel(dynamic_cast<RetroLevel*>(next));
    return true;
}

bool Level::showMainMenu()
{
    auto* menu = dynamic_cast<MainMenuReturn*>(cutsceneStageNamed("MainMenu"));
    if (!menu)
        return false;
    menu->showMenuAgain();
    return true;
}

// Acts on the manager's active level, which need not be the level this is called on.
void Level::pauseActiveLevel(bool pause)
{
    StageManager* manager = StageManager::instance();
    settings::ControlledStage* level = manager ? manager->getActiveLevel() : nullptr;
    if (!level)
        return;
    if (pause)
        level->pause();
    else
        level->resume();
}

double Level::getDirectorStep() { return getDeltaTime(); }

// Turns every actor of that name towards the target. Nothing happens when the target is unknown or
// has no node, and actors without a node are skipped one by one.
void Level::actorAimAt(const std::string& actorName, const std::string& targetName)
{
    Entity* target = getWorldModel() ? getWorldModel()->getEntityByName(targetName) : nullptr;
    if (!target || targetName.empty() || !target->getNode())
        return;
    const quarn::math::Vector to = target->getNode()->translationAbsolute();
    for (Actor* actor : cutsceneActorsNamed(getWorldModel(), actorName)) {
        if (!actor->getNode())
            continue;
        const quarn::math::Vector from = actor->getNode()->translationAbsolute();
        // The direction is target minus actor, worked out per actor because they stand in
        // different places. With the target at (4, 0, 3) and an actor at (1, 0, 3) it is (3, 0,
        // 0).
        actor->turnTowards(quarn::math::Vector(to.x - from.x, to.y - from.y, to.z - from.z, 1.0f));
    }
}

void Level::actorLookAt(const std::string& actorName, const std::string& targetName)
{
    Entity* target =
        getWorldModel() && !targetName.empty() ? getWorldModel()->getEntityByName(targetName) : nullptr;
    for (Actor* actor : cutsceneActorsNamed(getWorldModel(), actorName)) {
        ActorAnimationController* animation = cutsceneAnimationOf(*actor);
        if (!animation)
            continue;
        // An empty name clears the gaze with mode 2 and a found entity sets it with mode 1. A name
        // that matches no entity changes nothing, so a misspelt target leaves the actors looking
        // where they did.
        if (targetName.empty())
            animation->setLookAtTarget(nullptr, 2);
        else if (target)
            animation->setLookAtTarget(target->getNode(), 1);
    }
}

// True as soon as one actor of that name had an animation controller to pass the request to. It
// does not tell whether the controller knows the animation.
bool Level::playActorAnimation(const std::string& actorName, const std::string& animation, bool loop)
{
    bool played = false;
    for (Actor* actor : cutsceneActorsNamed(getWorldModel(), actorName))
        if (ActorAnimationController* controller = cutsceneAnimationOf(*actor)) {
            controller->playAnimation(animation, loop);
            played = true;
        }
    return played;
}

bool Level::rotateActor(const std::string& actorName, float radians)
{
    bool rotated = false;
    for (Actor* actor : cutsceneActorsNamed(getWorldModel(), actorName)) {
        // The player's own heading is zeroed whether or not a character controller follows.
        // Without that controller the actor is not turned and does not count for the result.
        if (auto* player = dynamic_cast<pellix::Pellix*>(actor))
            player->setHeading(0.0f);
        if (ActorCharacterController* character = actor->getCharacterController()) {
            character->setCurrentRotation(radians);
            rotated = true;
        }
    }
    return rotated;
}

void Level::showEntity(const std::string& name, bool show)
{
    if (Entity* entity = getWorldModel() ? getWorldModel()->getEntityByName(name) : nullptr)
        entity->setHidden(!show);
}

// Puts an entity at the target's absolute position. Both must exist and the target needs a node,
// otherwise nothing moves.
void Level::warp(const std::string& name, const std::string& targetName)
{
    Entity* entity = getWorldModel() ? getWorldModel()->getEntityByName(name) : nullptr;
    Entity* target = getWorldModel() ? getWorldModel()->getEntityByName(targetName) : nullptr;
    if (!entity || !target || !target->getNode())
        return;
    const quarn::math::Vector at = target->getNode()->translationAbsolute();
    // One part is moved, the first that exists in this order: character controller, physics body,
    // node. An actor without a character controller falls through to its body like any other
    // entity.
    if (auto* actor = dynamic_cast<Actor*>(entity); actor && actor->getCharacterController()) {
        actor->getCharacterController()->warp(at);
    } else if (quarn::physics::Body* body = entity->getBody()) {
        body->setPosition(at);
    } else if (quarn::objects::Node* node = entity->getNode()) {
        // An absolute position is written as the node's own translation, so it matches the target
        // exactly when the node's parent adds no transform.
        node->setTranslationXYZ(at.x, at.y, at.z);
    }
}

void Level::createHelpingArrow(const std::string& arrowName, const std::string& entityName,
                               const std::string& condition)
{
    quarn::core::RefPtr<HelpingArrow> arrow(new HelpingArrow());
    arrow->setArrow(arrowName);
    Entity* entity = getWorldModel() ? getWorldModel()->getEntityByName(entityName) : nullptr;
    if (!entity)
        return;
    arrow->setEntity(entity);
    // The condition is chosen before the arrow enters the world, so an unknown word returns early
    // and the half-built arrow is released with its reference. Otherwise an arrow without a
    // condition would remain in the world.
    quarn::core::RefPtr<helpingarrow::Condition> made;
    if (condition == "move")
        made = new helpingarrow::MovementCondition();
    else if (condition == "cut")
        made = new helpingarrow::CutCondition();
    else
        return;
    getWorldModel()->addEntity(arrow.get());
    arrow->setCondition(made.get());
}

void Level::ghormStones()
{
    Entity* ghorm = getWorldModel() ? getWorldModel()->getGhorm() : nullptr;
    // The null needs its Trigger type so that the matching Value constructor is picked. The count
    // in the call below must equal the number of entries here.
    const quarn::reflect::Value arguments[] = {quarn::reflect::Value(ghorm),
                                               quarn::reflect::Value(static_cast<Trigger*>(nullptr)),
                                               quarn::reflect::Value(1)};
    Stage::callFunction("triggers.lua", this, "ghormstones", arguments, 3);
}

void Level::restoreFirstBackup()
{
    // Restoring is asked for only when at least one backup exists, so a call before the first
    // backupWorld leaves the world as it is.
    if (getWorldModel() && !getWorldModel()->getBackups().empty())
        getWorldModel()->restoreFirst();
}

// Makes the cutscene state follow an entity. The result tells whether there is a player, so it is
// true even when no cutscene state or no entity was found.
bool Level::followEntity(const std::string& name, float speed)
{
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    if (!player)
        return false;
    auto* cutscene = dynamic_cast<pellix::cutscenestate::CutSceneState*>(
        player->getState(pellix::Pellix::STATE_CUTSCENE));
    if (!cutscene)
        return true;
    quarn::objects::Node* target = nullptr;
    // An empty name ends the following and keeps the old speed. An unknown name sets the new speed
    // but still leaves the target null, which ends the following too.
    if (!name.empty()) {
        cutscene->setFollowSpeed(speed);
        Entity* entity = getWorldModel()->getEntityByName(name);
        target = entity ? entity->getNode() : nullptr;
    }
    cutscene->setFollowTarget(target);
    return true;
}

// A bare state switch. Unlike freezePlayer it leaves the movement inputs alone, and unlike
// releasePlayer it switches to walking without asking whether the player is dead.
bool Level::forcePlayerCutsceneState(bool on)
{
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    if (!player)
        return false;
    player->switchToState(on ? pellix::Pellix::STATE_CUTSCENE : pellix::Pellix::STATE_WALK);
    return true;
}

// True means that a player exists; without an animation controller the glasses stay as they are
// and the result is still true.
bool Level::setPlayerGlasses(bool on, bool animated)
{
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    if (!player)
        return false;
    if (pellix::controllers::AnimationController* animation = player->getPellixAnimationController())
        animation->setGlasses(on, animated);
    return true;
}

bool Level::setPlayerCameraRotation(float radians)
{
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    if (!player)
        return false;
    // The yaw is written to the walk state's camera whichever state is current, so a step can set
    // it while the player is still in the cutscene state.
    if (auto* walk = dynamic_cast<pellix::walkstate::WalkState*>(player->getState(pellix::Pellix::STATE_WALK)))
        if (pellix::walkstate::WalkCameraStrategy* camera = walk->getWalkCameraStrategy())
            camera->setYaw(radians);
    return true;
}

bool Level::applyPlayerZoom()
{
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    if (!player)
        return false;
    if (pellix::controllers::CameraController* camera = player->getCameraController())
        camera->applyZoom();
    return true;
}

quarn::objects::Camera* Level::getPlayerCamera()
{
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    return player ? player->getCamera() : nullptr;
}

// Hands the player's camera controller another camera to steer. restorePlayerView puts the level's
// own camera back.
bool Level::pointPlayerCameraAt(quarn::objects::Camera* camera)
{
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    if (!player)
        return false;
    if (pellix::controllers::CameraController* controller = player->getCameraController())
        controller->setControllable(camera);
    return true;
}

void Level::playMusic(const std::string& key, bool loop)
{
    soundsystem::Radio* radio = cutsceneRadioOf(*this);
    if (!radio)
        return;
    // An empty key is the request to stop, so a step needs no separate call for silence.
    if (key.empty())
        radio->stop();
    else
        radio->playSong(key, loop);
}

// Plays a tape's song only if the player owns that tape. An unknown key, a missing player or
// missing progress leaves the radio as it was, while an empty key stops it.
void Level::playTapeMusic(const std::string& key, bool loop)
{
    soundsystem::Radio* radio = cutsceneRadioOf(*this);
    if (!radio)
        return;
    if (key.empty()) {
        radio->stop();
        return;
    }
    int index = 0;
    pellix::Pellix* player = cutscenePlayerOf(getWorldModel());
    const pellix::PlayerProgress* progress = player ? player->getPlayerProgress() : nullptr;
    if (!pellix::Items::fromName(key, index) || !progress)
        return;
    const auto& items = progress->getItems();
    // The index is tested for being negative before the cast, which would turn -1 into a huge
    // number. For items 0, 0, 1 a tape with index 2 plays, index 1 is not owned and index 3 is
    // past the end. The song key is the tape's key behind "music.".
    if (index >= 0 && static_cast<std::size_t>(index) < items.size() && items[static_cast<std::size_t>(index)] != 0)
        radio->playSong("music." + key, loop);
}

void Level::playSound(const std::string& key, const std::string& entityName)
{
    Entity* entity =
        getWorldModel() && !entityName.empty() ? getWorldModel()->getEntityByName(entityName) : nullptr;
    // Without a usable entity the sound plays with no place in the world. The namespace in the
    // second call is needed because the plain name means this method here.
    if (entity && entity->getNode())
        playSoundOnNode(entity->getNode(), key);
    else
        pebblewick::playSound(key);
}

void Level::stopSound(const std::string& key)
{
    soundsystem::SoundSystem* sound = getSoundSystem();
    if (!sound)
        return;
    // The loop runs over a copy that holds its own references. If stopping a controller removes it
    // from the system's list, neither the iteration nor the controller in use is disturbed.
    const std::vector<soundsystem::SoundControllerRefPtr> controllers = sound->getControllers();
    for (const soundsystem::SoundControllerRefPtr& controller : controllers)
        if (controller->getKey() == key && !controller->isFinished())
            controller->stop();
}

std::wstring Level::tapeBubbleText(const std::string& key)
{
    const std::string text = pellix::Items::tapeBubbleText(key);
    // Each byte becomes one wide character without decoding, which fits ASCII text: the byte 0x41
    // becomes L'A'.
    return std::wstring(text.begin(), text.end());
}

// Profile and player are handed out as plain counted references, so the holder keeps them alive
// without knowing their types. The methods below cast them back, and null or an object of another
// type gives 0, false or no action.
quarn::core::RefCountedRefPtr Level::captureProfile() { return persistence::PlayerProfile::current(); }
quarn::core::RefCountedRefPtr Level::capturePlayer() { return cutscenePlayerOf(getWorldModel()); }

int Level::achievementCount(quarn::core::RefCounted* profile)
{
    auto* player = dynamic_cast<persistence::PlayerProfile*>(profile);
    return player ? static_cast<int>(player->getAchievements().size()) : 0;
}

bool Level::isCapturedPlayerDead(quarn::core::RefCounted* captured)
{
    auto* player = dynamic_cast<pellix::Pellix*>(captured);
    // The current state is tested for null first, otherwise a player with neither a current nor a
    // dead state would compare equal and count as dead. The captured player is judged, even if the
    // world has another one by now.
    return player && player->getCurrentState() &&
           player->getCurrentState() == player->getState(pellix::Pellix::STATE_DEAD);
}

void Level::unlockAchievement(quarn::core::RefCounted* profile, int index)
{
    if (auto* player = dynamic_cast<persistence::PlayerProfile*>(profile))
        player->unlockAchievement(index);
}

} // namespace quarn::pebblewick
