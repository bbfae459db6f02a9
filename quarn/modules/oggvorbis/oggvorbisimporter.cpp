/*
 * Turns an Ogg Vorbis stream into a sound held wholly in memory. A probe with the decoder settles
 * whether the data is Ogg Vorbis at all; then the bytes are read whole, offered as an in-memory
 * asset and decoded into a sample buffer, which becomes the sound's source. A result of false
 * means the probe did not recognise the data; an unusable size or a short read is thrown.
 */
#include "quarn/modules/oggvorbis/oggvorbisimporter.h"

#include <vector>

#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/oggvorbis/oggvorbisstream.h"

namespace quarn::oggvorbis {

namespace {

// Files bigger than this are not read into memory whole.
constexpr std::streamoff MAX_FILE_BYTES = std::streamoff(1) << 30;

} // namespace

bool OggVorbisImporter::importStream(std::istream& stream, quarn::audio::Sound& sound)
{
    quarn::audio::SampleBufferRefPtr samples(new quarn::audio::SampleBuffer);
    quarn::audio::SampleStreamRefPtr decoder(new OggVorbisStream);
    quarn::audio::SampleFormat scratch;
    if (!decoder->readFormat(stream.rdbuf(), scratch))
        return false;
    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    // tellg gives -1 on a failed stream, so this also catches a failed seek. The upper bound keeps
    // the size within the 32 bits passed to addBuffer.
    if (size <= 0 || size > MAX_FILE_BYTES)
        throw quarn::io::ContentException("Ogg Vorbis file of unusable size", QUARN_SOURCE_POSITION);
    stream.seekg(0, std::ios::beg);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    stream.read(bytes.data(), size);
    if (stream.gcount() != size)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);

    quarn::assets::providers::VirtualAssetProviderRefPtr provider(
        new quarn::assets::providers::VirtualAssetProvider);
    provider->addBuffer("sample", bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    quarn::assets::AssetRefPtr asset = provider->findAsset("sample", true);
    asset->open(std::ios::in | std::ios::binary);
    decoder->openAsset(asset.get());
    samples->fillFrom(decoder.get());
    decoder->close();
    asset->close();
    sound.setSourceStream(samples.get());
    return true;
}

} // namespace quarn::oggvorbis
