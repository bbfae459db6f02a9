#include "apps/pebblewick/model/tape.h"

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/model/itemcollecthandler.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick {

namespace {

// Plays the tape's song and names it in the radio's bubble, then picks the
// tape up as any item.
class TapeCollectHandler : public ItemCollectHandler
{
public:
    using ItemCollectHandler::ItemCollectHandler;

    void trigger(Trigger* trigger, Entity* entity) override
    {
        // The name is copied: the pick-up below may release the tape.
        const std::string name = trigger->getName();
        if (soundsystem::SoundSystem* sound = soundsystem::SoundSystem::current())
            if (soundsystem::Radio* radio = sound->getRadio())
                radio->playSong("music." + name, false);
        if (LevelServices* level = LevelServices::current())
            if (Scenario* scenario = level->getScenario()) {
                const std::string text = pellix::Items::tapeBubbleText(name);
                scenario->showBubbleText("radio", std::wstring(text.begin(), text.end()), Tape::BUBBLE_SECONDS);
            }
        ItemCollectHandler::trigger(trigger, entity);
    }
};

} // namespace

Tape::Tape() : Item("tape", "materials.item.corona") { installHandlers(); }

Tape::Tape(const Tape& other) : Item(other), m_track(other.m_track) { installHandlers(); }

void Tape::installHandlers()
{
    // The pick-up takes the tape out of the world, which ends the run: the
    // cutscene handler after it never runs.
    setEnterHandlers(new TapeCollectHandler("sounds.pellix.pickitem"), newCutsceneHandler());
}

} // namespace quarn::pebblewick
