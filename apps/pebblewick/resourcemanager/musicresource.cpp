#include "apps/pebblewick/resourcemanager/musicresource.h"

#include "quarn/assets/assetmanager.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/sound.h"
#include "quarn/modules/oggvorbis/oggvorbisstream.h"

namespace quarn::pebblewick {

namespace {

// The resource's own load closes the asset it loads from, so the stream gets
// an asset of its own that stays open as long as the music plays from it.
quarn::assets::AssetRefPtr openStreamAsset(quarn::assets::Asset& asset)
{
    quarn::assets::AssetRefPtr own;
    if (asset.getProvider())
        own = asset.getProvider()->findAsset(asset.getDescription().getName(), true);
    return own ? own : quarn::assets::AssetRefPtr(&asset);
}

} // namespace

void MusicResource::loadImpl(quarn::assets::Asset& asset)
{
    quarn::assets::AssetRefPtr streamAsset = openStreamAsset(asset);
    quarn::audio::SampleStreamRefPtr stream(new quarn::oggvorbis::OggVorbisStream());
    stream->openAsset(streamAsset.get());
    quarn::audio::SoundRefPtr sound(new quarn::audio::Sound());
    sound->setSourceStream(stream.get());
    const double seconds = sound->duration();
    if (quarn::audio::OutputChannel* channel = sound->getChannel())
        channel->setBufferingMode(seconds > STREAMING_THRESHOLD ? quarn::audio::OutputChannel::BUFFERING_STREAMED
                                                                : quarn::audio::OutputChannel::BUFFERING_FULL);
    const quarn::audio::SampleFormat& format = stream->format();
    const double bytes = seconds * format.sampleRate * format.bytesPerFrame;
    setData(sound.get(), bytes > 0 ? static_cast<std::uint32_t>(bytes) : 0);
}

} // namespace quarn::pebblewick
