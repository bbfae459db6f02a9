// The level's face for its cutscene director: what the director, which sits
// below the world and the player, asks of them.
#include <string>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/logic/script.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

void Level::DirectorWorldListener::afterRestore() { m_scenario->afterRestore(); }

namespace {

pellix::Pellix* scenarioPlayerOf(WorldModel* world) { return world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr; }

// Finds the index of the player's current state by comparing it with the state object in each
// slot. Returns -1 when there is no current state or it sits in no slot, so the callers compare
// numbers without a null check.
int stateIndex(pellix::Pellix& player)
{
    for (std::int32_t index = 0; index < pellix::Pellix::STATE_COUNT; ++index)
        if (player.getCurrentState() && player.getCurrentState() == player.getState(index))
            return index;
    return -1;
}

} // namespace

double Level::getDirectorClock() { return getFrameTime(); }
Scheduler* Level::getDirectorScheduler() { return getScheduler(); }
std::string Level::getDirectorLevelName() { return getName(); }
bool Level::isDirectorRetroLevel() { return isRetroLevel(); }
quarn::objects::Camera* Level::getLevelCamera() { return getCamera(); }

quarn::objects::Camera* Level::getLevelPassCamera()
{
    renderer::LevelRenderPass* pass = getLevelRenderPass();
    return pass ? pass->getCamera() : nullptr;
}

void Level::setDirectorTimeFactor(double factor) { setTimeFactor(factor); }
void Level::addDirectorSceneUpdateable(quarn::objects::Node* node) { getSceneUpdateables().addUpdateable(node); }
void Level::removeDirectorSceneUpdateable(quarn::objects::Node* node) { getSceneUpdateables().removeUpdateable(node); }

// A resource of that name that is not a script counts as missing, the same test runCutsceneScript
// makes before it runs one.
bool Level::hasCutsceneScript(const std::string& resourceName)
{
    return dynamic_cast<quarn::logic::Script*>(quarn::assets::ResourceManager::instance().getResource(resourceName));
}

bool Level::runCutsceneScript(const std::string& resourceName)
{
    quarn::assets::Resource* resource = quarn::assets::ResourceManager::instance().getResource(resourceName);
    auto* script = dynamic_cast<quarn::logic::Script*>(resource);
    if (!script)
        return false;
    // The extra reference keeps the script alive through its own run, even if that run makes the
    // resource manager drop it.
    const quarn::logic::ScriptRefPtr hold(script);
    script->run();
    return true;
}

Scenario* Level::getDirector() { return m_scenario.get(); }
WorldModel* Level::getDirectorWorld() { return m_worldModel.get(); }

// The level owns the listener and the world gets a plain pointer to it, so the listener has to
// stay alive until unwatchWorld has taken it out of the world.
void Level::watchWorld(Scenario* scenario)
{
    if (!m_worldModel || !scenario)
        return;
    m_directorListener = std::make_unique<DirectorWorldListener>(scenario);
    m_worldModel->addListener(m_directorListener.get());
}

void Level::unwatchWorld(Scenario* scenario)
{
    // Just the scenario the listener was made for can remove it. A late call from another scenario
    // leaves the present listener in place.
    if (!m_directorListener || m_directorListener->getScenario() != scenario)
        return;
    // The world lets go of the pointer before the reset destroys the listener, otherwise it would
    // notify a dead object.
    if (m_worldModel)
        m_worldModel->removeListener(m_directorListener.get());
    m_directorListener.reset();
}

bool Level::hasAntagonist() { return getWorldModel() && getWorldModel()->getGhorm(); }
bool Level::hasEntityNamed(const std::string& name) { return getWorldModel() && getWorldModel()->getEntityByName(name); }

quarn::objects::Node* Level::findEntityNode(const std::string& name)
{
    Entity* entity = getWorldModel() ? getWorldModel()->getEntityByName(name) : nullptr;
    return entity ? entity->getNode() : nullptr;
}

void Level::addCutsceneCamera(const std::string& name)
{
    if (!getWorldModel())
        return;
    quarn::objects::CameraRefPtr camera(new quarn::objects::Camera());
    // The camera carries the name as well as the entity, because findCutsceneCamera compares the
    // camera's own name.
    camera->setName(name);
    quarn::core::RefPtr<CutSceneCamera> entity(new CutSceneCamera());
    entity->setCamera(camera.get());
    entity->setName(name);
    if (quarn::objects::Node* node = entity->getNode())
        node->setName(name);
    getWorldModel()->addEntity(entity.get());
}

quarn::objects::Camera* Level::findCutsceneCamera(const std::string& name)
{
    if (!getWorldModel())
        return nullptr;
    // The search does not stop at a match, so of two cameras with the same name the later one in
    // the entity list is returned. Passing over the earlier one lets a camera added later replace
    // it if the list keeps the order of adding.
    quarn::objects::Camera* found = nullptr;
    for (const EntityRefPtr& entity : getWorldModel()->getEntities())
        if (auto* holder = dynamic_cast<CutSceneCamera*>(entity.get()))
            if (auto* camera = dynamic_cast<quarn::objects::Camera*>(holder->getCamera());
                camera && camera->getName() == name)
                found = camera;
    return found;
}

// A trigger matches by its id string or by its node's name, and every match is switched, so one
// name can address a whole group of triggers.
void Level::enableTriggers(const std::string& name, bool enabled)
{
    if (!getWorldModel())
        return;
    for (const EntityRefPtr& entity : getWorldModel()->getEntities())
        if (auto* trigger = dynamic_cast<ScriptTrigger*>(entity.get()))
            if (trigger->getIdString() == name || trigger->getNodeName() == name)
                trigger->setTriggerEnabled(enabled);
}

void Level::backupWorld()
{
    if (WorldModel* world = getWorldModel())
        world->backup();
}

bool Level::hasPlayer() { return scenarioPlayerOf(getWorldModel()) != nullptr; }

// A world without a player answers false, so false does not prove that a living player exists;
// hasPlayer tells the two apart.
bool Level::isPlayerDeadOrRestarting()
{
    pellix::Pellix* player = scenarioPlayerOf(getWorldModel());
    if (!player)
        return false;
    const int state = stateIndex(*player);
    return state == pellix::Pellix::STATE_DEAD || state == pellix::Pellix::STATE_TABLE_RESTART;
}

bool Level::isPlayerDead()
{
    pellix::Pellix* player = scenarioPlayerOf(getWorldModel());
    return player && stateIndex(*player) == pellix::Pellix::STATE_DEAD;
}

// Puts the player into the cutscene state and returns the look-at mode that releasePlayer takes
// back later. The result is -1 without a player and 0 when the player has no animation controller.
int Level::freezePlayer()
{
    pellix::Pellix* player = scenarioPlayerOf(getWorldModel());
    if (!player)
        return -1;
    player->switchToState(pellix::Pellix::STATE_CUTSCENE);
    if (pellix::PellixCharacterController* character = player->getPellixCharacterController()) {
        // Both inputs are zeroed because the character would otherwise keep the last movement it
        // was given before the freeze.
        character->setSideInput(0.0f);
        character->setForwardInput(0.0f);
    }
    pellix::controllers::AnimationController* animation = player->getPellixAnimationController();
    return animation ? animation->getLookAtMode() : 0;
}

// Ends what freezePlayer began. The saved mode should be the value that call returned, since it is
// handed to the animation controller together with an empty target.
void Level::releasePlayer(int savedLookAtMode)
{
    pellix::Pellix* player = scenarioPlayerOf(getWorldModel());
    if (!player)
        return;
    // A player who died during the cutscene stays in the dead state; switching to walking here
    // would undo the death.
    if (stateIndex(*player) != pellix::Pellix::STATE_DEAD)
        player->switchToState(pellix::Pellix::STATE_WALK);
    if (pellix::controllers::AnimationController* animation = player->getPellixAnimationController()) {
        animation->setLookAtTarget(nullptr, savedLookAtMode);
        animation->say(std::string());
    }
    if (pellix::PellixCharacterController* character = player->getPellixCharacterController()) {
        character->setSideInput(0.0f);
        character->setForwardInput(0.0f);
    }
    // Ghorm is turned to look at the player once more. The world is used without a check because
    // the player was found through it.
    if (Actor* ghorm = dynamic_cast<Actor*>(getWorldModel()->getGhorm()))
        if (auto* animation = dynamic_cast<ActorAnimationController*>(ghorm->getAnimationController()))
            animation->setLookAtTarget(player->getNode(), 1);
}

void Level::restorePlayerView()
{
    pellix::Pellix* player = scenarioPlayerOf(getWorldModel());
    if (!player)
        return;
    // The level's camera goes back to the controller before the zoom is applied, as
    // pointPlayerCameraAt may have left another camera there. Without a level camera the
    // controller keeps what it has and the zoom call still runs.
    if (pellix::controllers::CameraController* camera = player->getCameraController()) {
        if (getCamera())
            camera->setControllable(getCamera());
        camera->applyZoom();
    }
    if (pellix::controllers::AnimationController* animation = player->getPellixAnimationController())
        animation->playAnimation(std::string(), false);
}

void Level::disablePlayerCharacterController()
{
    if (pellix::Pellix* player = scenarioPlayerOf(getWorldModel()))
        if (pellix::PellixCharacterController* character = player->getPellixCharacterController())
            character->setEnabled(false);
}

// The entity has to be the very player this world holds; another Pellix object is refused. Null
// gives false, also in a world that has no player, where two null pointers would otherwise compare
// equal.
bool Level::isPlayer(Entity* entity)
{
    return entity && dynamic_cast<pellix::Pellix*>(entity) && entity == scenarioPlayerOf(getWorldModel());
}

// The name is written only when the trigger is an item, so on false the caller's string keeps its
// old content.
bool Level::isItem(Trigger* trigger, std::string& name)
{
    auto* item = dynamic_cast<Item*>(trigger);
    if (!item)
        return false;
    name = item->getIdString();
    return true;
}

RadioControl* Level::getDirectorRadio()
{
    soundsystem::SoundSystem* sounds = getSoundSystem();
    return sounds ? sounds->getRadio() : nullptr;
}

// Gives an empty text when the player or its input controller is missing, so the caller gets a
// usable string in each case.
std::wstring Level::controlNameForAction(const std::string& action)
{
    pellix::Pellix* player = scenarioPlayerOf(m_worldModel.get());
    pellix::controllers::InputController* input = player ? player->getInputController() : nullptr;
    return input ? input->controlNameForAction(action) : std::wstring();
}

// Sends a line to whoever voices it. Ghorm speaks through its own animation controller, while
// "radio" and "pellix" both go through the player's, as radio talk or as speech. Other actor names
// are dropped without a word, and so is a line whose speaker is not in the world.
void Level::speak(const std::string& actorName, const std::string& textKey)
{
    if (actorName == "ghorm") {
        Actor* ghorm = m_worldModel ? dynamic_cast<Actor*>(m_worldModel->getGhorm()) : nullptr;
        if (auto* animation = ghorm ? dynamic_cast<ActorAnimationController*>(ghorm->getAnimationController()) : nullptr)
            animation->say(textKey);
        return;
    }
    if (actorName != "radio" && actorName != "pellix")
        return;
    pellix::Pellix* player = scenarioPlayerOf(m_worldModel.get());
    pellix::controllers::AnimationController* animation = player ? player->getPellixAnimationController() : nullptr;
    if (!animation)
        return;
    if (actorName == "radio")
        animation->radioTalk(textKey);
    else
        animation->say(textKey);
}

void Level::silencePlayer()
{
    pellix::Pellix* player = scenarioPlayerOf(m_worldModel.get());
    if (pellix::controllers::AnimationController* animation = player ? player->getPellixAnimationController() : nullptr)
        animation->say(std::string());
}

} // namespace quarn::pebblewick
