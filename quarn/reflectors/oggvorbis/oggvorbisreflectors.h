#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the Ogg Vorbis decoder and importer.
namespace quarn::oggvorbisreflectors {

quarn::reflect::Type* reflectOggVorbisStream();
quarn::reflect::Type* reflectOggVorbisImporter();

// All of the above, in order.
void reflectOggVorbis();

} // namespace quarn::oggvorbisreflectors
