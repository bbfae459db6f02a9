#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/settings/settingshandler.h"
#include "apps/pebblewick/stage/updateablecomposite.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Node;
}
namespace quarn::audio {
class Sound;
}
namespace quarn::pebblewick::settings {
class ControlledStage;
class SettingsRegistry;
} // namespace quarn::pebblewick::settings

namespace quarn::pebblewick::soundsystem {

class Radio;

// The sounds of one stage: one controller per preloaded sound in one of seven
// slots, each slot scaled by a user volume and a mixing factor; looping
// ambient sounds that cross-fade; every channel paused while the stage's
// clock stands still; and the level's radio.
class SoundSystem : public quarn::core::RefCounted,
                    public UpdateableComposite,
                    public settings::SettingsHandler
{
public:
    enum Slot {
        SLOT_SFX = 0,
        SLOT_MUSIC = 1,
        SLOT_AMBIENT = 2,
        SLOT_MISC0 = 3,
        SLOT_MISC1 = 4,
        SLOT_MISC2 = 5,
        SLOT_MISC3 = 6
    };
    static constexpr int SLOT_COUNT = 7;

    // Reads the volumes and factors from the settings registry and listens
    // to it for volume changes.
    explicit SoundSystem(settings::ControlledStage* stage);
    SoundSystem(settings::ControlledStage* stage, settings::SettingsRegistry& registry);
    ~SoundSystem() override;

    // A controller for a preloaded sound, silent until its play; null when
    // the key is not preloaded or the sound already has a controller here.
    SoundController* createController(const std::string& key, Slot slot);
    // Removes the controller that plays the sound, then makes a new one.
    SoundController* recreateController(Slot slot, const std::string& key);
    void removeController(SoundController* controller);
    void removeAllControllers();
    void removeAllSoundControllers() { removeAllControllers(); }
    void pauseAll();
    void resumeAll();
    void update(double time, double step) override;
    void settingChanged(const std::string& key, const std::string& value) override;

    void setRadio(Radio* radio);
    Radio* getRadio() const { return m_radio.get(); }

    // ---- for scripts ----
    // A looping sound per slot that cross-fades with the one it replaces;
    // an empty key only fades the old one out.
    SoundController* setAmbient(Slot slot, const std::string& key);
    SoundController* createSound(Slot slot, const std::string& key);
    SoundController* createSoundNode(Slot slot, const std::string& key, quarn::objects::Node* node);
    SoundController* createSoundAt(Slot slot, const std::string& key, const quarn::math::Vector& position);

    float getSlotVolume(int slot) const;
    float getSlotFactor(int slot) const;
    bool isPaused() const { return m_paused; }
    const std::vector<SoundControllerRefPtr>& getControllers() const { return m_controllers; }
    settings::ControlledStage* getStage() const { return m_stage; }
    quarn::core::Updateable* getUpdateable() { return this; }

    // The sound system of the stage manager's current stage; null without.
    static SoundSystem* current();

private:
    static bool validSlot(int slot) { return slot >= 0 && slot < SLOT_COUNT; }
    quarn::audio::Sound* findSound(const std::string& key) const;
    void readVolumes();

    settings::ControlledStage* m_stage;
    settings::SettingsRegistry& m_registry;
    quarn::core::RefPtr<Radio> m_radio;
    std::array<float, SLOT_COUNT> m_slotVolume{};
    std::array<float, SLOT_COUNT> m_slotFactor{};
    bool m_paused = false;
    std::vector<SoundControllerRefPtr> m_controllers;
    std::map<SoundController*, bool> m_wasPaused;
    std::vector<SoundControllerRefPtr> m_ambient;
};

using SoundSystemRefPtr = quarn::core::RefPtr<SoundSystem>;

} // namespace quarn::pebblewick::soundsystem
