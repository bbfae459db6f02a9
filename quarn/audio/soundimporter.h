#pragma once

#include "quarn/assets/genericimporter.h"
#include "quarn/audio/sound.h"
#include "quarn/core/identifier.h"

namespace quarn::audio {

// The importers that decode a sound format into a Sound.
class SoundImporter
    : public quarn::assets::GenericImporter<Sound, quarn::core::Identifier::encodeName("sound")>
{
};

} // namespace quarn::audio
