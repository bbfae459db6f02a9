/*
 * Runs the OpenAL device, its channels, buffers and reverb effects against a real OpenAL context
 * and checks them through OpenAL queries, the log and the objects' own state. The fixture opens a
 * new device for each of its tests and destroys it afterwards; channels and sounds are held by the
 * test body and so are released before that. Several things belong to the whole process: the
 * current AudioDevice, OpenAL's pending error, the table of EFX functions and the counters of
 * buffers and sources. Some tests wait in real time, because the null back end consumes sound at
 * playing speed and state changes are noticed only in update().
 */
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <cstring>

#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/core/outofboundsexception.h"
#include "quarn/modules/openal/openalaudiodevice.h"
#include "quarn/modules/openal/openaleffectslot.h"
#include "quarn/modules/openal/openalefx.h"
#include "quarn/modules/openal/openalerror.h"
#include "quarn/modules/openal/openaloutputchannel.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "tests/support/audiofixtures.h"

// These run on OpenAL Soft's "null" back end (ALSOFT_DRIVERS=null): a real
// device and context that mixes into nothing.

namespace quarn::openal::test {

using quarn::audio::AudioDevice;
using quarn::audio::SampleBuffer;
using quarn::audio::SampleBufferRefPtr;
using quarn::audio::SampleFormat;
using quarn::test::LogCapture;

namespace {

// Without a sound card OpenAL Soft needs its null back end; ./test.sh sets it,
// a test run by hand gets it here unless it asks for another.
const bool g_nullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

SampleFormat format(int channels, int rate, int bits)
{
    SampleFormat f;
    f.channels = channels;
    f.sampleRate = rate;
    f.bitsPerSample = bits;
    // 8-bit samples are unsigned and wider ones signed, as in WAV files.
    f.isSigned = bits > 8;
    // Bits are rounded to bytes: 16-bit mono gives 20 / 8 = 2, 8-bit mono 12 / 8 = 1 and 24-bit
    // stereo 52 / 8 = 6.
    f.bytesPerFrame = (bits * channels + 4) / 8;
    return f;
}

// Fills a buffer with zero bytes. The length is given in bytes and divided down to frames, so it
// should be a multiple of the frame size: 4410 bytes of 16-bit mono at 22050 Hz are 2205 frames, a
// tenth of a second.
SampleBufferRefPtr silence(const SampleFormat& f, int bytes)
{
    SampleBufferRefPtr buffer(new SampleBuffer);
    std::string zeros(bytes, '\0');
    buffer->setData(zeros.data(), bytes / f.bytesPerFrame, f);
    return buffer;
}

ALint bufferSize(ALuint buffer)
{
    // Stays 0 if the name is no buffer, since a failed query writes nothing.
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

class OpenALTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_device = OpenALAudioDevice::create();
        m_device->open(nullptr);
    }
    // Works on the current device, not on m_device, because some tests replace or destroy the
    // device themselves; it also has to cope with there being none left.
    void TearDown() override { AudioDevice::destroyAudioDevice(); }

    OpenALOutputChannel* channelFor(quarn::audio::SampleStream* stream)
    {
        // The cast is unchecked and relies on m_device being an OpenAL device, which creates
        // channels of this type.
        return static_cast<OpenALOutputChannel*>(m_device->createChannel(stream));
    }

    OpenALAudioDevice* m_device = nullptr;
};

} // namespace

TEST(OpenALError, TextsForEveryCode)
{
    const std::pair<ALenum, const char*> cases[] = {
        {AL_NO_ERROR, "there is not currently an error"},
        {AL_INVALID_NAME, "a bad name (ID) was passed to an OpenAL function"},
        {AL_INVALID_ENUM, "an invalid enum value was passed to an OpenAL function"},
        {AL_INVALID_VALUE, "an invalid value was passed to an OpenAL function"},
        {AL_INVALID_OPERATION, "the requested operation is not valid"},
        {AL_OUT_OF_MEMORY, "the requested operation resulted in OpenAL running out of memory"},
        {12345, "unknown error"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(text, getOpenALErrorText(code));
}

TEST(OpenALReverbConfiguration, PresetsAreTheStandardEnvironments)
{
    const OpenALReverbConfiguration& generic = OpenALReverbConfiguration::predefined(0);
    EXPECT_FLOAT_EQ(1.49f, generic.decayTime);
    EXPECT_FLOAT_EQ(0.3162f, generic.gain);
    EXPECT_FLOAT_EQ(5000.0f, generic.hfReference);
    EXPECT_EQ(1, generic.decayHFLimit);
    EXPECT_EQ(0, OpenALReverbConfiguration::predefined(8).decayHFLimit) << "cave";
    EXPECT_FLOAT_EQ(0.0f, OpenALReverbConfiguration::predefined(25).echoDepth) << "psychotic";
    // Presets are numbered 0 to 25; the first number past either end must throw.
    EXPECT_THROW(OpenALReverbConfiguration::predefined(26), quarn::core::OutOfBoundsException);
    EXPECT_THROW(OpenALReverbConfiguration::predefined(-1), quarn::core::OutOfBoundsException);
}

TEST_F(OpenALTest, OpensTheDefaultDeviceWithEfx)
{
    EXPECT_TRUE(m_device->isOpen());
    EXPECT_TRUE(isEFXAvailable());
    // Read from the context that open() has made current, so these are values the device has set.
    ALfloat doppler = alGetFloat(AL_DOPPLER_FACTOR);
    EXPECT_FLOAT_EQ(4.0f, doppler);
    EXPECT_EQ(AL_INVERSE_DISTANCE_CLAMPED, alGetInteger(AL_DISTANCE_MODEL));
    m_device->close();
    EXPECT_FALSE(m_device->isOpen());
    m_device->updateImpl(0.0, 0.1);
    EXPECT_TRUE(m_device->isOpen()) << "a closed device opens itself on update";
}

TEST_F(OpenALTest, ListsItsBackEnds)
{
    LogCapture log;
    std::vector<std::string> names;
    m_device->getBackEnds(names);
    ASSERT_FALSE(names.empty()) << "OpenAL Soft enumerates its devices";
    EXPECT_TRUE(log.contains("OpenAL back ends: " + names.front()));
}

TEST_F(OpenALTest, ExitShutdownForgetsTheDeviceWithoutOpenAL)
{
    LogCapture log;
    // Fetched before the shutdown, because the device forgets its context there and the test has
    // to destroy it by hand.
    ALCcontext* context = alcGetCurrentContext();
    m_device->shutdownAtExit();
    EXPECT_FALSE(m_device->isOpen());
    EXPECT_TRUE(log.contains("Shutting down OpenALAudioDevice without proper deinitialization"));
    EXPECT_EQ(context, alcGetCurrentContext()) << "no OpenAL call was made";
    // What the process exit would have left to the library.
    ALCdevice* device = alcGetContextsDevice(context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

TEST_F(OpenALTest, UnknownBackEndFallsBackToTheNullDevice)
{
    LogCapture log;
    AudioDevice& device = AudioDevice::openAudioDevice("quarn::openal::OpenALAudioDevice", "no such device");
    EXPECT_NE(nullptr, dynamic_cast<quarn::audio::NullAudioDevice*>(&device));
    EXPECT_TRUE(log.contains("Using back end 'no such device'"));
    // The comparison stops before the reason, whose wording comes from the library.
    EXPECT_TRUE(log.contains("Error creating audio device, using Null audio! alcOpenDevice failed: "));
}

TEST_F(OpenALTest, ChannelControlsBeforeAndAfterPlay)
{
    SampleBufferRefPtr stream = silence(format(1, 22050, 16), 4410);
    quarn::core::RefPtr<OpenALOutputChannel> channel = channelFor(stream.get());
    channel->setGain(1.5f);
    // The gain is clamped to the range 0 to 1 when it is set, even though there is no source yet
    // to apply it to.
    EXPECT_FLOAT_EQ(1.0f, channel->getGain());
    channel->setGain(-0.2f);
    EXPECT_FLOAT_EQ(0.0f, channel->getGain());
    channel->setPosition(quarn::math::Vector(5.0f, 0.0f, 0.0f));
    channel->pause();
    EXPECT_FALSE(channel->isPaused()) << "nothing to pause without a source";
    // Source 0 means none: a source is taken at play and given back at stop.
    EXPECT_EQ(0u, channel->getSource());

    channel->play();
    ASSERT_NE(0u, channel->getSource());
    ALint relative = AL_FALSE;
    alGetSourcei(channel->getSource(), AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(AL_TRUE, relative) << "the stored position is not applied at play";
    EXPECT_FALSE(channel->getBuffer().isStreaming());
    channel->pause();
    EXPECT_TRUE(channel->isPaused());
    // A paused channel still counts as playing; only stop ends both states.
    EXPECT_TRUE(channel->isPlaying());
    channel->stop();
    EXPECT_FALSE(channel->isPaused());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(0u, channel->getSource());
    EXPECT_TRUE(channel->getBuffer().isOpen()) << "a fully buffered sound keeps its buffer";
}

TEST_F(OpenALTest, TheErrorCheckNamesTheOperationAndGoesOn)
{
    SampleBufferRefPtr stream = silence(format(1, 22050, 16), 4410);
    quarn::core::RefPtr<OpenALOutputChannel> channel = channelFor(stream.get());
    channel->play();
    ASSERT_NE(0u, channel->getSource());
    LogCapture log;
    // A call on a name that is no source leaves an error for the channel's
    // next check to find.
    alSourcef(channel->getSource() + 1000, AL_GAIN, 1.0f);
    channel->setLooping(true);
    const std::string text = log.text();
    EXPECT_NE(text.find(" (in "), std::string::npos) << text;
    EXPECT_NE(text.find("setSourceLooping, "), std::string::npos) << text;
    // The match ends at the colon, so the line number that follows may change freely.
    EXPECT_NE(text.find("openaloutputchannel.cpp:"), std::string::npos) << text;
    EXPECT_TRUE(channel->isLooping()) << "an OpenAL error is only logged";
    channel->stop();
}

TEST_F(OpenALTest, AutomaticModeBuffersShortSoundsAndStreamsLongOnes)
{
    // Two seconds of 16-bit mono, 88200 bytes, against forty seconds of 8-bit mono for the long
    // sound below. Mode 0 lets the length decide between one full buffer and streaming.
    SampleBufferRefPtr shortSound = silence(format(1, 22050, 16), 2 * 22050 * 2);
    quarn::core::RefPtr<OpenALOutputChannel> short_ = channelFor(shortSound.get());
    short_->setBufferingMode(0);
    ASSERT_EQ(1, short_->getBuffer().getCount());
    // Name 1 is the first buffer name OpenAL Soft hands out on the fresh device, so it belongs to
    // the channel above.
    EXPECT_EQ(2 * 22050 * 2, bufferSize(1)) << "one buffer holds it all";

    SampleBufferRefPtr longSound = silence(format(1, 8000, 8), 40 * 8000);
    quarn::core::RefPtr<OpenALOutputChannel> long_ = channelFor(longSound.get());
    // Compared as a difference: the counter already includes the short sound's buffer, and buffers
    // abandoned with an earlier device may still be counted.
    const std::int32_t before = OpenALBuffer::allocatedBuffers();
    long_->setBufferingMode(0);
    EXPECT_TRUE(long_->getBuffer().isStreaming());
    EXPECT_EQ(16, long_->getBuffer().getCount());
    EXPECT_EQ(before + 16, OpenALBuffer::allocatedBuffers());
    long_->releaseResources();
    EXPECT_EQ(before, OpenALBuffer::allocatedBuffers());
}

TEST_F(OpenALTest, StreamingFillsChunksUntilTheStreamEnds)
{
    SampleBufferRefPtr stream = silence(format(1, 22050, 16), 20000);
    OpenALBuffer buffer;
    buffer.open(stream.get(), true);
    ASSERT_EQ(16, buffer.getCount());
    buffer.close();
    EXPECT_FALSE(buffer.isOpen());

    // 20000 bytes make one full chunk and one of 3616 bytes; then nothing.

    stream->reset();
    ALuint first = 0, second = 0;
    alGenBuffers(1, &first);
    alGenBuffers(1, &second);
    EXPECT_EQ(16384, streamToBuffer(stream.get(), first, AL_FORMAT_MONO16, false));
    EXPECT_EQ(3616, streamToBuffer(stream.get(), second, AL_FORMAT_MONO16, false));
    EXPECT_EQ(16384, bufferSize(first));
    EXPECT_EQ(3616, bufferSize(second));
    // At the end of the stream 0 is returned, which tells the caller that there is nothing to
    // queue.
    EXPECT_EQ(0, streamToBuffer(stream.get(), second, AL_FORMAT_MONO16, false));

    LogCapture log;
    stream->reset();
    char skip[16384];
    stream->read(16384, skip);
    // Looping does not top the chunk up from the beginning: it still ends short at 3616 bytes, and
    // the stream is rewound in the same call, so that the next one gets a full chunk.
    EXPECT_EQ(3616, streamToBuffer(stream.get(), second, AL_FORMAT_MONO16, true));
    EXPECT_TRUE(log.contains("Looping stream"));
    EXPECT_EQ(16384, streamToBuffer(stream.get(), first, AL_FORMAT_MONO16, true)) << "from the first sample";
    alDeleteBuffers(1, &first);
    alDeleteBuffers(1, &second);
}

TEST_F(OpenALTest, UnsupportedFormatsThrowFromPlay)
{
    SampleFormat wide = format(2, 44100, 24);
    SampleBufferRefPtr stream = silence(wide, 600);
    quarn::core::RefPtr<OpenALOutputChannel> channel = channelFor(stream.get());
    try {
        channel->play();
        ADD_FAILURE() << "played";
    } catch (const quarn::core::Exception& error) {
        EXPECT_NE(std::string::npos,
                  std::string(error.what()).find("Unsupported sample format: 44100Hz, 24bit, stereo"));
    }
    // The throw must leave nothing half open, or a later play would take the buffer as ready.
    EXPECT_FALSE(channel->getBuffer().isOpen());
}

TEST_F(OpenALTest, CloseAfterTheDeviceIsGoneMakesNoCall)
{
    SampleBufferRefPtr stream = silence(format(1, 22050, 16), 2000);
    OpenALBuffer buffer;
    buffer.open(stream.get(), false);
    const std::int32_t allocated = OpenALBuffer::allocatedBuffers();
    AudioDevice::destroyAudioDevice();
    buffer.close();
    // Without a device there is no context to delete buffers in, so close() changes nothing: the
    // buffer still counts as open and the process-wide counter keeps its value.
    EXPECT_TRUE(buffer.isOpen());
    EXPECT_EQ(allocated, OpenALBuffer::allocatedBuffers());
}

TEST_F(OpenALTest, ReverbPresetsLoadIntoASlot)
{
    ASSERT_TRUE(isEFXAvailable());
    OpenALEffectSlotRefPtr slot(new OpenALEffectSlot);
    ASSERT_NE(0u, slot->getSlot());
    OpenALEffectRefPtr effect(new OpenALEffect(OpenALReverbConfiguration::predefined(8)));
    slot->addEffect(effect.get());
    // The effect object takes its OpenAL name when it is added to a slot.
    ASSERT_NE(0u, effect->getEffect());
    const EFXFunctions& f = efx();
    ALfloat decay = 0.0f;
    f.getEffectf(effect->getEffect(), AL_EAXREVERB_DECAY_TIME, &decay);
    EXPECT_FLOAT_EQ(OpenALReverbConfiguration::predefined(8).decayTime, decay);

    effect->setConfiguration(OpenALReverbConfiguration::predefined(7));
    // Setting the same configuration again must be harmless, and the values read back below must
    // still be those of the preset.
    effect->setConfiguration(OpenALReverbConfiguration::predefined(7));
    f.getEffectf(effect->getEffect(), AL_EAXREVERB_DECAY_TIME, &decay);
    EXPECT_FLOAT_EQ(OpenALReverbConfiguration::predefined(7).decayTime, decay);
    ALint limit = -1;
    f.getEffecti(effect->getEffect(), AL_EAXREVERB_DECAY_HFLIMIT, &limit);
    EXPECT_FALSE(OpenALEffect::hfLimitAllowed()) << "the device's speed of sound is scaled";
    EXPECT_EQ(AL_FALSE, limit);
    // The flag sent to OpenAL and the flag stored differ here: the limit is withheld from the
    // driver, yet the configuration reports what was asked for.
    EXPECT_EQ(1, effect->getConfiguration().decayHFLimit) << "the configuration keeps it";
    // OpenAL remembers the first error until it is read, so this check covers calls made before it
    // and not just the last one.
    EXPECT_EQ(AL_NO_ERROR, alGetError());

    OpenALEffectRefPtr stranger(new OpenALEffect);
    // Removing an effect the slot does not hold leaves its list alone.
    slot->removeEffect(stranger.get());
    EXPECT_EQ(1u, slot->getEffects().size());
    slot->removeEffect(effect.get());
    EXPECT_TRUE(slot->getEffects().empty());
}

// OpenAL keeps an error until it is asked for: one another call left
// behind is not taken for the effect names running out.
TEST_F(OpenALTest, AnErrorLeftByAnotherCallDoesNotFailAnEffect)
{
    ASSERT_TRUE(isEFXAvailable());
    OpenALEffectSlotRefPtr slot(new OpenALEffectSlot);
    alSourcei(0xDEADu, AL_LOOPING, AL_TRUE); // no such source
    OpenALEffectRefPtr effect(new OpenALEffect);
    LogCapture log;
    // The error from above is still pending here. createImpl has to clear it before asking for a
    // name, or its own check would take it for a failure.
    EXPECT_TRUE(effect->createImpl(slot->getSlot()));
    EXPECT_NE(0u, effect->getEffect());
    EXPECT_FALSE(log.contains("No free OpenAL Effects left"));
}

TEST_F(OpenALTest, WithoutEveryEntryPointThereIsNoReverb)
{
    loadEFX([](const ALchar* name) -> void* {
        // Every name but one resolves normally. A single missing function must switch reverb off
        // as a whole, so that slot and effect creation fail quietly instead of calling through
        // null.
        return std::strcmp(name, "alGetFilterfv") == 0 ? nullptr : alGetProcAddress(name);
    });
    EXPECT_FALSE(isEFXAvailable());
    OpenALEffectSlotRefPtr slot(new OpenALEffectSlot);
    EXPECT_EQ(0u, slot->getSlot());
    OpenALEffectRefPtr effect(new OpenALEffect);
    EXPECT_FALSE(effect->createImpl(0));
    LogCapture log;
    // Opening the device loads the function table again, which also undoes the damage for the rest
    // of the process.
    m_device->open(nullptr);
    EXPECT_TRUE(isEFXAvailable()) << "reloaded at open";
    EXPECT_TRUE(log.contains("with EAX Support"));
}

TEST_F(OpenALTest, FinishedSoundsStopAndPlayAgain)
{
    // 441 frames at 44100 Hz last ten milliseconds.
    SampleBufferRefPtr stream = silence(format(1, 44100, 16), 441 * 2);
    quarn::audio::SoundRefPtr sound(new quarn::audio::Sound(m_device));
    sound->setSourceStream(stream.get());
    sound->play();
    for (int i = 0; i < 200 && sound->isPlaying(); ++i) {
        // The sound does not notice its own end; update() has to find the source stopped. The loop
        // allows 200 rounds of 5 ms, about a second, and leaves as soon as that happens.
        m_device->update(0.0, 0.01);
        usleep(5000);
    }
    EXPECT_FALSE(sound->isPlaying()) << "stopped by an update after the end";
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(OpenALTest, StarvedStreamsResumeAfterAnUnderrun)
{
    // 48 kHz 16-bit stereo: sixteen chunks hold 1.37 s of the 3 s stream.
    const SampleFormat wide = format(2, 48000, 16);
    SampleBufferRefPtr stream = silence(wide, 3 * 48000 * 4);
    quarn::core::RefPtr<OpenALOutputChannel> channel = channelFor(stream.get());
    // Mode 1 asks for streaming. Sixteen chunks of 16384 bytes are 262144 bytes, and at 192000
    // bytes a second they last 1.37 s.
    channel->setBufferingMode(1);
    channel->play();
    // No update runs during this sleep, so nothing refills the queue and the source runs dry.
    usleep(1700 * 1000);
    LogCapture log;
    m_device->update(0.0, 1.7);
    EXPECT_TRUE(log.contains("Buffer underrun detected!"));
    EXPECT_TRUE(channel->isPlaying()) << "refilled and started again";
    // About 1.6 s of the stream remain after the restart; 400 rounds of 10 ms allow roughly four
    // seconds.
    for (int i = 0; i < 400 && channel->isPlaying(); ++i) {
        m_device->update(0.0, 0.01);
        usleep(10 * 1000);
    }
    EXPECT_FALSE(channel->isPlaying()) << "and ended with the stream";
    EXPECT_EQ(1u, log.count("Buffer underrun detected!")) << "the end is no underrun";
}

TEST_F(OpenALTest, SoundsFallSilentWhenTheirDeviceIsReplaced)
{
    using quarn::audio::Sound;
    SampleBufferRefPtr stream = silence(format(1, 22050, 16), 22050 * 2);
    // Taken before anything plays, so the later checks compare with this value and not with zero.
    const std::int32_t sources = OpenALOutputChannel::activeSources();
    quarn::audio::SoundRefPtr playing(new Sound(m_device));
    quarn::audio::SoundRefPtr idle(new Sound(m_device)); // no stream, so no channel yet
    playing->setSourceStream(stream.get());
    // Looping keeps the one-second sound going until its device is deleted.
    playing->setLoop(true);
    quarn::audio::SoundRefPtr copy(playing->clone()); // a channel of its own
    playing->play();
    copy->play();
    ASSERT_TRUE(playing->isPlaying());
    ASSERT_TRUE(copy->isPlaying());

    // The sounds still exist at this point, so the old device has to detach them; otherwise they
    // would keep pointers to a deleted device and its channels.
    m_device = OpenALAudioDevice::create(); // the old device is deleted
    m_device->open(nullptr);
    EXPECT_EQ(sources, OpenALOutputChannel::activeSources()) << "the old device stopped its sources";
    for (Sound* sound : {playing.get(), idle.get(), copy.get()}) {
        EXPECT_EQ(nullptr, sound->getDevice());
        EXPECT_EQ(nullptr, sound->getChannel());
        sound->update(0.0, 0.1);
        sound->setSourceStream(stream.get());
        sound->setLoop(false);
        sound->setVolume(0.5f);
        sound->play();
        EXPECT_FALSE(sound->isPlaying());
        // The volume just set is not kept: without a channel the sound reports 0.
        EXPECT_FLOAT_EQ(0.0f, sound->getVolume());
        sound->stop();
        // 44100 bytes of 16-bit mono are 22050 frames, exactly one second.
        EXPECT_DOUBLE_EQ(1.0, sound->duration()) << "the stream stays with the sound";
    }
    EXPECT_EQ(0u, m_device->getChannelCount()) << "nothing reached the new device";
    // Releasing sounds whose device is gone must not stop a source a second time, which the
    // counter would show.
    playing = nullptr;
    idle = nullptr;
    copy = nullptr;
    EXPECT_EQ(sources, OpenALOutputChannel::activeSources());

    // Sounds made for the new device play on it.
    quarn::audio::SoundRefPtr fresh(new Sound(m_device));
    fresh->setSourceStream(stream.get());
    fresh->play();
    EXPECT_TRUE(fresh->isPlaying());
}

TEST_F(OpenALTest, ReflectedByName)
{
    EXPECT_NE(nullptr,
              quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::openal::OpenALEffectSlot"));
    // Asking for the type that is already current returns the existing device, so the pointer held
    // by the fixture stays valid.
    AudioDevice* device = AudioDevice::createAudioDevice("quarn::openal::OpenALAudioDevice");
    EXPECT_EQ(device, m_device) << "the current device is of that type already";
}

} // namespace quarn::openal::test
