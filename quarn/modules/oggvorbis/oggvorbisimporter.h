#pragma once

#include "quarn/audio/soundimporter.h"

namespace quarn::oggvorbis {

// Decodes a whole Ogg Vorbis file into memory and makes a sound of it.
class OggVorbisImporter : public quarn::audio::SoundImporter
{
public:
    const char* extension(unsigned) const override { return "ogg"; }
    const char* formatName() const override { return "OGG"; }
    bool importStream(std::istream& stream, quarn::audio::Sound& sound) override;
};

} // namespace quarn::oggvorbis
