/*
 * Starts one-shot effects through the current sound system. The node and point variants both go
 * through playSound and then place the sound that is already started, passing on its null result
 * when nothing plays.
 */
#include "apps/pebblewick/audio/playsound.h"

#include "apps/pebblewick/audio/soundsystem.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/sound.h"

namespace quarn::pebblewick {

using soundsystem::SoundController;
using soundsystem::SoundSystem;

SoundController* playSound(const std::string& key)
{
    SoundSystem* system = SoundSystem::current();
    SoundController* controller = system ? system->createController(key, SoundSystem::SLOT_SFX) : nullptr;
    if (controller)
        controller->play(0.0f);
    return controller;
}

SoundController* playSoundOnNode(quarn::objects::Node* node, const std::string& key)
{
    SoundController* controller = playSound(key);
    if (controller)
        controller->setNode(node);
    return controller;
}

SoundController* playSoundAt(const std::string& key, const quarn::math::Vector& position)
{
    SoundController* controller = playSound(key);
    // A sound without a channel cannot be placed; it is left where it is and its controller is
    // still returned.
    if (controller)
        if (quarn::audio::Sound* sound = controller->getSound())
            if (quarn::audio::OutputChannel* channel = sound->getChannel())
                channel->setPosition(position);
    return controller;
}

} // namespace quarn::pebblewick
