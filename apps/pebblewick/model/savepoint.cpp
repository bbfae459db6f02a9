#include "apps/pebblewick/model/savepoint.h"

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/model/livingplayer.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick {

namespace {

// Saves the game for the living player who enters an enabled save point.
class SaveHandler : public trigger::TriggerHandler
{
public:
    bool canTrigger(Trigger* trigger, Entity* entity) override
    {
        return trigger->isTriggerEnabled() && livingPlayer(entity) != nullptr;
    }

    void trigger(Trigger* trigger, Entity*) override
    {
        // Removing the save point deletes this handler and may release the
        // save point itself, and clears its world: what the backup needs is
        // taken and held first.
        const trigger::TriggerHandlerRefPtr self(this);
        const SavePointRefPtr savePoint(static_cast<SavePoint*>(trigger));
        WorldModel* world = savePoint->getWorldModel();
        if (!world)
            return;
        auto* player = dynamic_cast<pellix::Pellix*>(world->getPellix());
        if (player && savePoint->isPersistent() && !inRetroLevel())
            recordInProfile(*player, savePoint->getName());
        playSound("sounds.pellix.savepoint");
        if (player)
            pulseRadio(*player);
        world->removeEntity(savePoint.get());
        world->backup();
    }

private:
    // A retro run plays a story level's yard with its save points, but
    // Continue must still go back to where the story was saved.
    static bool inRetroLevel()
    {
        LevelServices* level = LevelServices::current();
        return level && level->isRetroLevel();
    }

    static void recordInProfile(pellix::Pellix& player, const std::string& name)
    {
        persistence::PlayerProfile* profile = persistence::PlayerProfile::current();
        pellix::PlayerProgress* progress = player.getPlayerProgress();
        if (!profile || !progress)
            return;
        quarn::math::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        if (quarn::objects::Node* node = player.getNode()) {
            position = node->translationAbsolute();
            position.w = 1.0f;
        }
        profile->setPersistentSavePoint(*progress, position, name);
        // On disk at once: a game killed after the save point must still
        // continue from it.
        profile->save();
    }

    static void pulseRadio(pellix::Pellix& player)
    {
        if (pellix::controllers::AnimationController* animation = player.getPellixAnimationController())
            animation->radioPulse();
    }
};

} // namespace

SavePoint::SavePoint(const SavePoint& other)
    : Trigger(other), m_savePointId(other.m_savePointId), m_persistent(other.m_persistent)
{
}

SavePoint::~SavePoint() { dropSaveHandler(); }

void SavePoint::addToWorld(LevelServices* stage)
{
    Trigger::addToWorld(stage);
    // One handler however often the save point comes and goes.
    dropSaveHandler();
    m_saveHandler = new SaveHandler;
    addEnterTriggerHandler(m_saveHandler.get());
}

void SavePoint::removeFromWorld(LevelServices* stage)
{
    dropSaveHandler();
    Trigger::removeFromWorld(stage);
}

void SavePoint::dropSaveHandler()
{
    if (!m_saveHandler)
        return;
    removeEnterTriggerHandler(m_saveHandler.get());
    m_saveHandler = nullptr;
}

} // namespace quarn::pebblewick
