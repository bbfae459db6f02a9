#pragma once

#include <string>

#include "apps/pebblewick/kernel/component.h"
#include "apps/pebblewick/persistence/playerprofile.h"

namespace quarn::system {
class Platform;
}

namespace quarn::pebblewick::kernel {

// Owns the player profile while the game kernel lives: loads it when the
// kernel starts (or makes and stores a fresh one), stores it when the
// kernel stops. Binary files in retail mode, XML otherwise; baking and
// testing runs never touch the file, non-interactive ones never write it.
class PersistenceComponent : public Component
{
public:
    static constexpr const char* PROFILE_EXTENSION = ".save";
    // Beside the profile: the previous save, and files that could not be read.
    static constexpr const char* BACKUP_EXTENSION = ".bak";
    static constexpr const char* CORRUPT_EXTENSION = ".corrupt-";

    PersistenceComponent();
    ~PersistenceComponent() override;
    PersistenceComponent(const PersistenceComponent&) = delete;
    PersistenceComponent& operator=(const PersistenceComponent&) = delete;

    static PersistenceComponent* instanceMutable();

    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

    static std::string profileFileName(const persistence::PlayerProfile& profile);
    // Writes the profile whole beside the old file and swaps it in, so that
    // a failed write leaves the last good profile in place.
    void serialize(persistence::PlayerProfile& profile);
    bool load();
    // A new profile, or null when there is none to read or the player
    // chose to start afresh. An unreadable file gives way to its backup
    // when that can be read.
    persistence::PlayerProfileRefPtr deserialize(const std::string& path);

    persistence::PlayerProfile* getPlayerProfile() const { return m_profile.get(); }
    // Who asks the player about failures; null for the process's platform.
    void setPlatform(quarn::system::Platform* platform) { m_platform = platform; }

private:
    // Makes the held profile the game world's current one.
    void publishProfile();
    quarn::system::Platform& platform() const;
    // True when the player chose to go on.
    bool askToGoOn(const std::string& text) const;
    void writeProfile(persistence::PlayerProfile& profile, const std::string& path);
    persistence::PlayerProfileRefPtr readProfile(const std::string& path);
    // The backup's profile, or null when there is none or it cannot be read.
    persistence::PlayerProfileRefPtr readBackup(const std::string& path);

    persistence::PlayerProfileRefPtr m_profile;
    quarn::system::Platform* m_platform = nullptr;
};

} // namespace quarn::pebblewick::kernel
