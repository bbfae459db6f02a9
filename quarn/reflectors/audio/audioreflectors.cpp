#include "quarn/reflectors/audio/audioreflectors.h"

#include "quarn/assets/importer.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/audio/soundimporter.h"
#include "quarn/audio/wavsamplestream.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::audioreflectors {

using namespace quarn::audio;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectAudioDevice()
{
    return Reflector<AudioDevice>("quarn::audio::AudioDevice")
        .method("createAudioDevice", &AudioDevice::createAudioDevice)
        .method("instance", &AudioDevice::instance)
        .property("listenerPosition", &AudioDevice::getListenerPosition, &AudioDevice::setListenerPosition)
        .type();
}

quarn::reflect::Type* reflectNullAudioDevice()
{
    return Reflector<NullAudioDevice>("quarn::audio::NullAudioDevice")
        .base<AudioDevice>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectSampleStream()
{
    return Reflector<SampleStream>("quarn::audio::SampleStream")
        .base<quarn::core::RefCounted>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectSampleBuffer()
{
    return Reflector<SampleBuffer>("quarn::audio::SampleBuffer").base<SampleStream>().constructor<>().type();
}

quarn::reflect::Type* reflectWAVSampleStream()
{
    return Reflector<WAVSampleStream>("quarn::audio::WAVSampleStream")
        .base<SampleStream>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectSound()
{
    return Reflector<Sound>("quarn::audio::Sound")
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .property("sourceStream", &Sound::getSourceStream, &Sound::setSourceStream)
        .property("loop", &Sound::getLoop, &Sound::setLoop)
        .property("volume", &Sound::getVolume, &Sound::setVolume)
        .property("playing", &Sound::isPlaying)
        .method("duration", &Sound::duration)
        .method("play", &Sound::play)
        .method("stop", &Sound::stop)
        .method("loadFromFile", &Sound::loadFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile"}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectSoundImporter()
{
    return Reflector<SoundImporter>("quarn::audio::SoundImporter").base<quarn::assets::Importer>().type();
}

void reflectAudio()
{
    reflectAudioDevice();
    reflectNullAudioDevice();
    reflectSampleStream();
    reflectSampleBuffer();
    reflectWAVSampleStream();
    reflectSound();
    reflectSoundImporter();
}

} // namespace quarn::audioreflectors
