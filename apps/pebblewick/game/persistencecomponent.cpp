/*
 * Loads, saves and recovers the player's profile. A normal start tries the profile file, then its
 * backup, and otherwise stores a fresh profile; shutdown saves the held one, and the game can save
 * in between through the saver handed to PlayerProfile. Loading and saving both look the file up
 * by the profile's name in the user data folder. m_profile is never null, and code that replaces
 * it must call publishProfile, since the game reaches the profile through a plain pointer. One
 * static instance pointer links the saver back to the living component.
 */
#include "apps/pebblewick/game/persistencecomponent.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "apps/pebblewick/kernel/failedsave.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/persistence/serializers.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/core/system/posix/posixplatform.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/replacefile.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace quarn::pebblewick::kernel {

using persistence::PlayerProfile;
using persistence::PlayerProfileRefPtr;

namespace {

// The component the saver calls: the one constructed last, or null once that one is gone.
PersistenceComponent* g_instance = nullptr;

constexpr int LANGUAGE_GERMAN = 2;

bool isGerman()
{
    return quarn::posix::getUserLanguage() == LANGUAGE_GERMAN;
}

// Whatever the file's root is: the profile, or null after freeing a root
// of another type.
PlayerProfileRefPtr takeProfile(const quarn::reflect::Value& root)
{
    if (root.empty() || root.isNullPointer())
        return nullptr;
    // Holds a reference-counted root from here on, so that a root of another type is let go when
    // this leaves scope. It is null for a root without a count, which the type's own destructor
    // frees below.
    quarn::core::RefPtr<quarn::core::RefCounted> held(root.getRefCounted());
    PlayerProfile* profile = nullptr;
    try {
        profile = root.getPointer<PlayerProfile>();
    } catch (const std::exception&) {
        profile = nullptr;
    }
    if (!profile && !held)
        if (quarn::reflect::TypeDestructor* destructor = root.effectiveType()->destructor())
            destructor->destroy(root);
    return PlayerProfileRefPtr(profile);
}

std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// The previous profile stays beside the new one. A second name for the
// old file costs no copy, and the rename that follows cannot touch it.
void keepBackup(const std::string& path)
{
    // Nothing to keep, or only the empty file made for a first save.
    std::error_code error;
    // file_size returns the largest value on failure, not zero, so a size that cannot be read is
    // caught by the last test and the backup stays untouched.
    if (!std::filesystem::exists(path, error) || std::filesystem::file_size(path, error) == 0 || error)
        return;
    const std::string backup = path + PersistenceComponent::BACKUP_EXTENSION;
    // A hard link cannot be made over an existing name, so the older backup has to go first.
    std::filesystem::remove(backup, error);
    std::filesystem::create_hard_link(path, backup, error);
    if (!error)
        return;
    // Where the file system has no links: a plain copy.
    std::ifstream in(path, std::ios::binary);
    std::ofstream out(backup, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    if (!in || out.fail())
        QUARN_LOG(LOG_WARNING) << "Could not keep the previous profile as '" << backup << "'" << std::endl;
}

// An unreadable profile is kept for the player instead of being
// overwritten by the fresh one.
void moveAside(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    std::string target = path + PersistenceComponent::CORRUPT_EXTENSION + timeStamp();
    // Two files moved within one second would share a stamp; a number from 1 up is then added
    // until the name is free. This matters because rename would replace an existing file.
    for (int n = 1; std::filesystem::exists(target, error); ++n)
        target = path + PersistenceComponent::CORRUPT_EXTENSION + timeStamp() + "-" + std::to_string(n);
    std::filesystem::rename(path, target, error);
    if (error)
        QUARN_LOG(LOG_ERROR) << "Could not move the unreadable profile '" << path << "' aside: " << error.message()
                             << std::endl;
    else
        QUARN_LOG(LOG_WARNING) << "Moved the unreadable profile to '" << target << "'" << std::endl;
}

} // namespace

PersistenceComponent::PersistenceComponent() : m_profile(new PlayerProfile("default"))
{
    g_instance = this;
    publishProfile();
}

PersistenceComponent::~PersistenceComponent()
{
    // A component constructed later has taken over the registration; in that case the older one
    // leaves it alone.
    if (g_instance == this) {
        g_instance = nullptr;
        PlayerProfile::setCurrent(nullptr);
        PlayerProfile::setSaver(nullptr);
    }
}

void PersistenceComponent::publishProfile()
{
    // The game world reaches the profile through the persistence folder,
    // below this component.
    PlayerProfile::setCurrent(m_profile.get());
    // The saver looks the component up when it runs instead of capturing this, so a call after the
    // component's end does nothing.
    PlayerProfile::setSaver([](PlayerProfile& profile) {
        if (PersistenceComponent* component = instanceMutable())
            component->serialize(profile);
    });
}

PersistenceComponent* PersistenceComponent::instanceMutable()
{
    return g_instance;
}

quarn::system::Platform& PersistenceComponent::platform() const
{
    return m_platform ? *m_platform : quarn::system::Platform::instance();
}

bool PersistenceComponent::askToGoOn(const std::string& text) const
{
    return platform().showError(text, false);
}

bool PersistenceComponent::initImpl(Kernel&)
{
    // Loading is not even tried in baking and testing runs, which keep the constructor's profile.
    // When it gives nothing, the new profile is published before it is saved, because the current
    // pointer still refers to the one just replaced.
    if (!isBaking && !isTesting && !load()) {
        m_profile = new PlayerProfile("default");
        publishProfile();
        serialize(*m_profile);
    }
    m_profile->initAchievements();
    return true;
}

void PersistenceComponent::shutdownImpl(Kernel&)
{
    if (!isBaking && !isTesting)
        serialize(*m_profile);
}

std::string PersistenceComponent::profileFileName(const PlayerProfile& profile)
{
    return profile.getName() + PROFILE_EXTENSION;
}

void PersistenceComponent::writeProfile(PlayerProfile& profile, const std::string& path)
{
    // The backup has to be made before replaceFile runs; afterwards the path already names the new
    // profile.
    keepBackup(path);
    quarn::io::replaceFile(path, [&profile](std::ostream& out) {
        const quarn::reflect::Value root(&profile);
        if (isRetail) {
            quarn::serialize::BinarySaveToken token;
            quarn::serialize::Serializer::saveToStream(out, root, token);
        } else {
            quarn::serialize::XMLSaveToken token;
            quarn::serialize::Serializer::saveToStream(out, root, token);
        }
    });
}

void PersistenceComponent::serialize(PlayerProfile& profile)
{
    if (isNonInteractive)
        return;
    persistence::serializers::SerializerScope serializers;
    try {
        // An existing profile is replaced where it is found.
        std::string path = filesystem::findUserDataFile(profileFileName(profile));
        if (path.empty())
            path = filesystem::createUserDataFile(profileFileName(profile));
        QUARN_LOG(LOG_INFO) << "Saving player profile to '" << path << "'" << std::endl;
        writeProfile(profile, path);
    } catch (const quarn::core::Exception& e) {
        // OK goes on without this save; the last good profile stays.
        if (!tellFailedSave("Failed to write save game: ", e, platform()))
            throw;
    }
}

bool PersistenceComponent::load()
{
    if (isNonInteractive)
        return false;
    const std::string name = profileFileName(*m_profile);
    std::string path = filesystem::findUserDataFile(name);
    if (path.empty()) {
        // The profile is gone but its backup is not: that is the player's state.
        const std::string backup = filesystem::findUserDataFile(name + BACKUP_EXTENSION);
        if (backup.empty())
            return false;
        // Cuts the four characters of .bak, so that x/default.save.bak becomes x/default.save. No
        // such file was found; deserialize fails to open it and thereby reaches its backup branch,
        // which adds the extension again.
        path = backup.substr(0, backup.size() - std::string(BACKUP_EXTENSION).size());
    }
    PlayerProfileRefPtr loaded = deserialize(path);
    if (!loaded)
        return false;
    m_profile = loaded;
    publishProfile();
    return true;
}

PlayerProfileRefPtr PersistenceComponent::readProfile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        QUARN_THROW(quarn::io::FileNotFoundException, path);
    PlayerProfileRefPtr profile = takeProfile(persistence::serializers::loadProfileStream(in));
    if (!profile)
        throw quarn::io::ContentException(isGerman() ? "Dein Spielerprofil konnte nicht geladen werden."
                                                     : "Failed to load your player profile.",
                                          QUARN_FILE, __LINE__,
                                          "quarn::pebblewick::kernel::PersistenceComponent::deserialize");
    return profile;
}

PlayerProfileRefPtr PersistenceComponent::readBackup(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return nullptr;
    // A bad backup must not throw, since this runs inside deserialize's handler and the choice of
    // a fresh profile has still to be offered.
    try {
        return readProfile(path);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_WARNING) << "The backup '" << path << "' cannot be read either: " << e.what() << std::endl;
        return nullptr;
    }
}

PlayerProfileRefPtr PersistenceComponent::deserialize(const std::string& requested)
{
    if (isNonInteractive)
        return nullptr;
    persistence::serializers::SerializerScope serializers;
    std::string path = requested;
    try {
        // A file found by name wins over the path asked for; that path is used only when the
        // lookup finds nothing, as when load passes the name of a missing profile.
        const std::string found = filesystem::findUserDataFile(profileFileName(*m_profile));
        if (!found.empty())
            path = found;
        QUARN_LOG(LOG_INFO) << "Loading player profile from '" << path << "'" << std::endl;
        return readProfile(path);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
        // The save before the damaged one is the player's last good state:
        // it is taken instead of a fresh profile, and stays the backup
        // until the next save.
        const std::string backup = path + BACKUP_EXTENSION;
        if (PlayerProfileRefPtr saved = readBackup(backup)) {
            QUARN_LOG(LOG_WARNING) << "Continuing from the backup '" << backup << "'" << std::endl;
            // Declining rethrows the read error to the caller and leaves both files where they
            // are; only after consent is the bad file moved.
            if (!askToGoOn(isGerman() ? "Dein Spielerprofil konnte nicht geladen werden. Es wird die Sicherungskopie "
                                        "verwendet."
                                      : "Failed to load player profile.\nContinuing from its backup."))
                throw;
            // With the bad file out of the way, the next save starts from an empty new file, which
            // keepBackup ignores, so the good backup is not replaced by damaged data.
            moveAside(path);
            return saved;
        }
        if (!askToGoOn(isGerman() ? "Dein Spielerprofil konnte nicht geladen werden. Es wird ein neues erstellt."
                                  : "Failed to load player profile.\nCreating a new profile."))
            throw;
        moveAside(path);
        // Null makes load return false, and initImpl then creates and saves the new profile.
        return nullptr;
    }
}

} // namespace quarn::pebblewick::kernel
