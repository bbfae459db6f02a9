/*
 * Watches the player's distance and saves the game once per stay within reach. update() decides
 * when, using m_savedThisVisit as its memory between frames, and save() does the work, relying on
 * the world, node and character controller that update() has already checked.
 */
#include "apps/pebblewick/model/savemonkey.h"

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/assets/resourcemanager.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

SaveMonkey::SaveMonkey()
{
    setActivationBehaviour(AB_AUTOMATIC);
    setResetBehavior(RB_KEEP);
    setBodyBehavior(BO_STATIC);
}

void SaveMonkey::addToWorld(LevelServices* stage)
{
    Entity::addToWorld(stage);
    quarn::objects::Node* node = getNode();
    if (!node)
        return;
    // If the resource is missing, the node keeps the materials it came with.
    if (auto* material = quarn::assets::ResourceManager::instance().getResourceAs<materials::DefaultMaterial>(
            "materials.savemonkey.inactive"))
        materials::applyMaterial(*material, *node, true);
}

void SaveMonkey::update(double, double)
{
    WorldModel* world = getWorldModel();
    auto* player = dynamic_cast<Actor*>(world ? world->getPellix() : nullptr);
    quarn::objects::Node* node = getNode();
    if (!player || !player->getNode() || !node)
        return;
    const Vector here = node->translationAbsolute();
    const Vector there = player->getNode()->translationAbsolute();
    const Vector d(there.x - here.x, there.y - here.y, there.z - here.z);
    // The distance counts height too. At exactly 6.0 the player is out of reach, at 5.9 within it.
    if (!(d.length() < REACH)) {
        // Out of reach: the next arrival saves again.
        m_savedThisVisit = false;
        return;
    }
    ActorCharacterController* character = player->getCharacterController();
    // A player in the air leaves the flag unset, so the check repeats each update and the save
    // happens on landing. Jumping on the spot afterwards does not save again, because only leaving
    // the reach clears the flag.
    if (m_savedThisVisit || !character ||
        character->getMovementState() != quarn::physics::CharacterController::MS_GROUNDED)
        return;
    m_savedThisVisit = true;
    save(*player);
}

void SaveMonkey::save(Actor& player)
{
    getWorldModel()->backup();
    player.setResetPosition(player.getCharacterController()->getPosition());
    // Only the pop-up needs a Pellix with a camera; the backup, reset position and sound do
    // without.
    if (auto* pellix = dynamic_cast<pellix::Pellix*>(&player))
        if (quarn::objects::Camera* camera = pellix->getCamera())
            showTypo("typo.saved", "materials.typo.black", camera->translationAbsolute(),
                     getNode()->translationAbsolute(), *camera);
    playSound("sounds.pellix.rebirth");
}

} // namespace quarn::pebblewick
