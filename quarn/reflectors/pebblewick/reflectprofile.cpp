/*
 * Opens the saved state to scripts: the progress, the save point with a property for it, the
 * profile with a property for the save point, and the component that hands out the profile.
 * reflectProfile registers them in that order, so each type is in place before the one whose
 * property leads to it. Scripts go the opposite way, from PersistenceComponent over playerProfile
 * and persistentSavePoint to playerProgress.
 */
#include "apps/pebblewick/game/persistencecomponent.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::kernel::PersistenceComponent;
using quarn::pebblewick::persistence::PersistentSavePoint;
using quarn::pebblewick::persistence::PlayerProfile;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectPersistentSavePoint()
{
    return Reflector<PersistentSavePoint>("quarn::pebblewick::persistence::PersistentSavePoint")
        .base<quarn::core::RefCounted>()
        .constructor()
        .property("name", &PersistentSavePoint::getName, &PersistentSavePoint::setName)
        .property("playerProgress", &PersistentSavePoint::getPlayerProgress, &PersistentSavePoint::setPlayerProgress)
        .property("pellixPosition", &PersistentSavePoint::getPellixPosition, &PersistentSavePoint::setPellixPosition)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectPlayerProfile()
{
    // Assigning persistentSavePoint runs replacePersistentSavePoint, so a change to that method
    // also changes what a plain assignment in a script does.
    return Reflector<PlayerProfile>("quarn::pebblewick::persistence::PlayerProfile")
        .base<quarn::core::RefCounted>()
        .constructor()
        .method("addScriptAchievement", &PlayerProfile::addScriptAchievement)
        .method("setLaserPar", &PlayerProfile::setLaserPar)
        .property("name", &PlayerProfile::getName, &PlayerProfile::setName)
        .property("persistentSavePoint", &PlayerProfile::getPersistentSavePoint,
                  &PlayerProfile::replacePersistentSavePoint)
        .constant("NUMBER_OF_BUILTIN_ACHIEVEMENTS", PlayerProfile::NUMBER_OF_BUILTIN_ACHIEVEMENTS)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectPersistenceComponent()
{
    // playerProfile has no setter and the class has no registered constructor: scripts get the
    // component from instanceMutable and can work on its profile, but not assign another.
    return Reflector<PersistenceComponent>("quarn::pebblewick::kernel::PersistenceComponent")
        .method("instanceMutable", &PersistenceComponent::instanceMutable)
        .property("playerProfile", &PersistenceComponent::getPlayerProfile)
        .type();
}

void reflectProfile()
{
    reflectPlayerProgress();
    reflectPersistentSavePoint();
    reflectPlayerProfile();
    reflectPersistenceComponent();
}

} // namespace quarn::pebblewickreflectors
