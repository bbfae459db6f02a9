#include "apps/pebblewick/audio/soundsystem.h"

namespace quarn::pebblewick::soundsystem {

void SoundSystem::update(double, double) {}

void SoundSystem::removeAllSoundControllers() {}

} // namespace quarn::pebblewick::soundsystem
