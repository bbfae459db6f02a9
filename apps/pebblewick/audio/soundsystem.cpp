/*
 * Owns the controllers of a stage's sounds and steers them by the stage clock. createController()
 * ties a controller to a preloaded sound and registers the sound as an updateable, so update()
 * reaches the controller's evaluate() through it. Each update() first drops finished controllers,
 * then pauses or resumes the channels if the clock has stopped or started, then runs the radio and
 * the sounds. Controllers read slot volumes and factors from here whenever they compute their
 * gain, so settingChanged() need only store new values. Pointers handed out are borrowed:
 * m_controllers holds the reference until the controller is removed.
 */
#include "apps/pebblewick/audio/soundsystem.h"

#include <algorithm>
#include <cstdlib>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/sound.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::soundsystem {

namespace {

// Steps below the single-precision 1e-5 mean a frozen stage clock.
constexpr double STEP_THRESHOLD = static_cast<double>(0.00001f);

float unit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

SoundSystem::SoundSystem(settings::ControlledStage* stage)
    : SoundSystem(stage, kernel::Settings::registryMutable())
{
}

SoundSystem::SoundSystem(settings::ControlledStage* stage, settings::SettingsRegistry& registry)
    : m_stage(stage), m_registry(registry), m_ambient(10)
{
    const float misc = registry.getFloatValue("audio.miscFactor");
    // The order must match the Slot enum: effects, music, ambient, then the four misc slots
    // sharing one factor. The factors are read only here, while volumes follow the settings later.
    m_slotFactor = {registry.getFloatValue("audio.soundFactor"), registry.getFloatValue("audio.musicFactor"),
                    registry.getFloatValue("audio.ambientFactor"), misc, misc, misc, misc};
    readVolumes();
    registry.addListener(this);
}

SoundSystem::~SoundSystem()
{
    // Stops listening first, so no setting change arrives during the teardown. The controllers
    // point back to this system without owning it, hence they are detached from their sounds
    // before it goes.
    m_registry.removeListener(this);
    removeAllControllers();
    m_ambient.clear();
    m_radio = nullptr;
}

void SoundSystem::readVolumes()
{
    const float sound = unit(m_registry.getFloatValue("audio.volumeSound"));
    // Fills every slot, music included, so the music volume has to be written afterwards.
    m_slotVolume.fill(sound);
    m_slotVolume[SLOT_MUSIC] = unit(m_registry.getFloatValue("audio.volumeMusic"));
}

float SoundSystem::getSlotVolume(int slot) const
{
    // An unknown slot yields 0, which makes the whole gain product 0 and the sound silent.
    return validSlot(slot) ? m_slotVolume[slot] : 0.0f;
}

float SoundSystem::getSlotFactor(int slot) const
{
    return validSlot(slot) ? m_slotFactor[slot] : 0.0f;
}

quarn::audio::Sound* SoundSystem::findSound(const std::string& key) const
{
    auto* sound = quarn::assets::ResourceManager::instance().getResourceAs<quarn::audio::Sound>(key);
    if (!sound)
        QUARN_LOG(LOG_ERROR) << " Sound " << key << " wasn't preloaded" << std::endl;
    return sound;
}

SoundController* SoundSystem::createController(const std::string& key, Slot slot)
{
    quarn::audio::Sound* sound = findSound(key);
    if (!sound)
        return nullptr;
    // Compares sounds, not keys: two controllers would fight over the gain and position of the one
    // channel a sound has.
    for (const SoundControllerRefPtr& controller : m_controllers)
        if (controller->getSound() == sound)
            return nullptr;
    SoundControllerRefPtr controller(new SoundController(this, slot));
    controller->setKey(key);
    sound->addController(controller.get());
    // Ends whatever the channel was still playing, so that play() starts it from a stopped state.
    if (quarn::audio::OutputChannel* channel = sound->getChannel())
        channel->stop();
    addUpdateable(sound);
    m_controllers.push_back(controller);
    return controller.get();
}

SoundController* SoundSystem::recreateController(Slot slot, const std::string& key)
{
    quarn::audio::Sound* sound = findSound(key);
    if (!sound)
        return nullptr;
    for (const SoundControllerRefPtr& controller : m_controllers) {
        if (controller->getSound() == sound) {
            removeController(controller.get());
            // The loop has to end here, since the removal has changed the vector being walked. One
            // match is enough, as createController() refuses a second controller for a sound.
            break;
        }
    }
    return createController(key, slot);
}

void SoundSystem::removeController(SoundController* controller)
{
    if (!controller)
        return;
    // Holds the controller until the end; detaching it from the sound and erasing it from the list
    // could otherwise free it while it is still used below.
    SoundControllerRefPtr keep(controller);
    if (quarn::audio::Sound* sound = controller->getSound()) {
        if (quarn::audio::OutputChannel* channel = sound->getChannel())
            channel->stop();
        removeUpdateable(sound);
        sound->removeController(controller);
    }
    auto found = std::find(m_controllers.begin(), m_controllers.end(), keep);
    if (found != m_controllers.end())
        m_controllers.erase(found);
    m_wasPaused.erase(controller);
}

void SoundSystem::removeAllControllers()
{
    // Works on a copy because removeController() erases from m_controllers.
    const std::vector<SoundControllerRefPtr> all = m_controllers;
    for (const SoundControllerRefPtr& controller : all)
        removeController(controller.get());
}

void SoundSystem::pauseAll()
{
    m_wasPaused.clear();
    const std::vector<SoundControllerRefPtr> all = m_controllers;
    for (const SoundControllerRefPtr& controller : all) {
        quarn::audio::Sound* sound = controller->getSound();
        quarn::audio::OutputChannel* channel = sound ? sound->getChannel() : nullptr;
        // Remembers who was paused before the clock stopped. If sound A plays and B was paused by
        // its owner, A is stored as false and B as true, and resumeAll() wakes only A.
        m_wasPaused[controller.get()] = channel && channel->isPaused();
        if (channel && channel->isPlaying() && !channel->isPaused())
            channel->pause();
    }
    m_paused = true;
}

void SoundSystem::resumeAll()
{
    const std::vector<SoundControllerRefPtr> all = m_controllers;
    for (const SoundControllerRefPtr& controller : all) {
        auto found = m_wasPaused.find(controller.get());
        // A controller made during the pause has no entry and is left alone.
        if (found != m_wasPaused.end() && !found->second)
            controller->resume();
    }
    m_wasPaused.clear();
    m_paused = false;
}

void SoundSystem::update(double time, double step)
{
    const std::vector<SoundControllerRefPtr> all = m_controllers;
    // A controller that finishes during the composite update below is still listed until the next
    // call removes it here.
    for (const SoundControllerRefPtr& controller : all)
        if (controller->isFinished())
            removeController(controller.get());
    // m_paused makes this act only on a change: repeated frames with step 0 pause once, so the
    // record in m_wasPaused is not overwritten with channels paused by pauseAll() itself.
    if (step < STEP_THRESHOLD && !m_paused)
        pauseAll();
    else if (step >= STEP_THRESHOLD && m_paused)
        resumeAll();
    if (step > STEP_THRESHOLD && m_radio && m_radio->isPlaying())
        m_radio->update();
    UpdateableComposite::update(time, step);
}

void SoundSystem::settingChanged(const std::string& key, const std::string& value)
{
    // Handlers are told before the registry holds the new value.
    if (key == "audio.volumeSound") {
        // Text that is no number reads as 0, and "1.5" is clamped to 1. Playing sounds pick the
        // value up at their next evaluate().
        const float sound = unit(static_cast<float>(std::atof(value.c_str())));
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            if (slot != SLOT_MUSIC)
                m_slotVolume[slot] = sound;
    } else if (key == "audio.volumeMusic") {
        m_slotVolume[SLOT_MUSIC] = unit(static_cast<float>(std::atof(value.c_str())));
    }
}

void SoundSystem::setRadio(Radio* radio)
{
    m_radio = radio;
}

SoundController* SoundSystem::setAmbient(Slot slot, const std::string& key)
{
    // A slot is also the entry of the ambient table: a number outside the
    // slots has neither volume nor an entry, and growing the table for it
    // would have no bound.
    if (!validSlot(slot)) {
        QUARN_LOG(LOG_WARNING) << "No ambient slot #" << static_cast<int>(slot) << " for " << key << std::endl;
        return nullptr;
    }
    SoundControllerRefPtr& entry = m_ambient[slot];
    if (entry && entry->getKey() != key) {
        // Dropping the table's reference does not end the old sound: m_controllers keeps it
        // through its one-second fade, after which update() removes it. The new sound fades in
        // over the same second.
        entry->fadeOut(1.0f);
        entry = nullptr;
    }
    // Reached with an entry only if the key is unchanged; the sound then plays on undisturbed, and
    // the caller gets null.
    if (entry) {
        QUARN_LOG(LOG_WARNING) << "Sound " << key << " is already playing" << std::endl;
        return nullptr;
    }
    if (key.empty())
        return nullptr;
    // The sound may still be fading out from an earlier change, as when A gives way to B and
    // returns within a second. createController() would refuse it then, so the old controller is
    // replaced.
    SoundController* controller = recreateController(slot, key);
    if (!controller) {
        QUARN_LOG(LOG_WARNING) << "Can't create Soundcontroller " << key << std::endl;
        return nullptr;
    }
    entry = controller;
    QUARN_LOG(LOG_INFO) << "play ambient sound" << key << " on slot #" << static_cast<int>(slot) << std::endl;
    controller->play(1.0f);
    if (LevelServices* level = LevelServices::current())
        if (quarn::objects::Node* player = level->getPlayerNode())
            controller->setNode(player);
    // Has to follow play(), which copies the default count of 1 into the loop counter; this sets
    // both to endless and turns the channel's looping on.
    controller->setLoop(-1);
    return controller;
}

SoundController* SoundSystem::createSound(Slot slot, const std::string& key)
{
    SoundController* controller = createController(key, slot);
    // A fade-in of 0 starts at full fade at once.
    if (controller)
        controller->play(0.0f);
    return controller;
}

SoundController* SoundSystem::createSoundNode(Slot slot, const std::string& key, quarn::objects::Node* node)
{
    SoundController* controller = createSound(slot, key);
    if (controller)
        controller->setNode(node);
    return controller;
}

SoundController* SoundSystem::createSoundAt(Slot slot, const std::string& key, const quarn::math::Vector& position)
{
    SoundController* controller = createSound(slot, key);
    // No node is set, so nothing moves the sound from this position later.
    if (controller)
        if (quarn::audio::Sound* sound = controller->getSound())
            if (quarn::audio::OutputChannel* channel = sound->getChannel())
                channel->setPosition(position);
    return controller;
}

SoundSystem* SoundSystem::current()
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    return stage ? stage->getSoundSystem() : nullptr;
}

} // namespace quarn::pebblewick::soundsystem
