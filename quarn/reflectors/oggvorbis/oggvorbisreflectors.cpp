/*
 * Describes the Ogg Vorbis sample stream and its importer to the reflection system, the stream
 * first.
 */
#include "quarn/reflectors/oggvorbis/oggvorbisreflectors.h"

#include "quarn/modules/oggvorbis/oggvorbisimporter.h"
#include "quarn/modules/oggvorbis/oggvorbisstream.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::oggvorbisreflectors {

using namespace quarn::oggvorbis;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectOggVorbisStream()
{
    return Reflector<OggVorbisStream>("quarn::oggvorbis::OggVorbisStream")
        .base<quarn::audio::SampleStream>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectOggVorbisImporter()
{
    // The annotation ties this importer to the ogg extension, written without a dot. The
    // registered constructor takes no arguments, so an importer can be created from its type
    // alone.
    return Reflector<OggVorbisImporter>("quarn::oggvorbis::OggVorbisImporter")
        .base<quarn::audio::SoundImporter>()
        .constructor<>()
        .annotate(new quarn::serialize::SerializationAnnotation(false, false, false, {"ogg"}))
        .type();
}

void reflectOggVorbis()
{
    reflectOggVorbisStream();
    reflectOggVorbisImporter();
}

} // namespace quarn::oggvorbisreflectors
