/*
 * Tests the sound object that ties a sample stream to a channel of the audio device. A null device
 * is installed for each test, so playback changes flags without output. Sounds are given a stream
 * directly or loaded from assets in memory, either streamed or copied into a buffer first. Volume
 * and playback go through the channel and do nothing before a stream is set, while the loop flag
 * is kept by the sound itself.
 */
#include <gtest/gtest.h>

#include "quarn/assets/assetmanager.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/audio/wavsamplestream.h"
#include "quarn/io/ioexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "tests/support/audiofixtures.h"

namespace quarn::audio::test {

using quarn::test::MemoryAsset;
using quarn::test::WavShape;

namespace {

// Installs the null device up front, which avoids the fallback warning, and removes it afterwards
// so that no device reaches the next test.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override { AudioDevice::setInstance(new NullAudioDevice); }
    void TearDown() override { AudioDevice::destroyAudioDevice(); }
};

// Reports the unknown length -1 and counts how often it is asked.
class FixedLengthStream : public SampleBuffer
{
public:
    double length() override
    {
        ++calls;
        return -1.0;
    }
    int calls = 0;
};

std::string tone(int frames)
{
    WavShape shape;
    shape.samples = quarn::test::sine16(440.0, 22050, frames);
    return shape.bytes();
}

} // namespace

TEST_F(SoundTest, ControlsNeedAStream)
{
    SoundRefPtr sound(new Sound);
    sound->setVolume(0.5f);
    EXPECT_FLOAT_EQ(0.0f, sound->getVolume()) << "dropped without a channel";
    sound->play();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_DOUBLE_EQ(0.0, sound->duration());

    sound->setLoop(true);
    SampleBufferRefPtr stream(new SampleBuffer);
    sound->setSourceStream(stream.get());
    ASSERT_NE(nullptr, sound->getChannel());
    EXPECT_TRUE(sound->getChannel()->isLooping()) << "the loop flag reaches the new channel";
    // The new channel starts at full volume: the 0.5 set earlier was not kept for it.
    EXPECT_FLOAT_EQ(1.0f, sound->getVolume());
    sound->play();
    EXPECT_TRUE(sound->isPlaying());

    sound->setSourceStream(nullptr);
    EXPECT_EQ(nullptr, sound->getChannel());
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SoundTest, DurationIsCached)
{
    quarn::core::RefPtr<FixedLengthStream> stream(new FixedLengthStream);
    SoundRefPtr sound(new Sound);
    sound->setSourceStream(stream.get());
    EXPECT_DOUBLE_EQ(-1.0, sound->duration());
    // Even -1 counts as a cached answer, so the second call does not ask the stream again.
    EXPECT_DOUBLE_EQ(-1.0, sound->duration());
    EXPECT_EQ(1, stream->calls);
}

TEST_F(SoundTest, LoadsWavAssetsStreamedOrBuffered)
{
    MemoryAsset asset(tone(2205));
    SoundRefPtr streamed = Sound::loadFromAsset(asset.get(), false, &AudioDevice::instance());
    EXPECT_NE(nullptr, dynamic_cast<WAVSampleStream*>(streamed->getSourceStream()));
    EXPECT_DOUBLE_EQ(0.1, streamed->duration());
    EXPECT_EQ(asset.get(), streamed->getSourceAsset());

    quarn::test::LogCapture log;
    // Loads the same asset a second time, so the asset must be readable again after the streamed
    // load.
    SoundRefPtr buffered = Sound::loadFromAsset(asset.get(), true, &AudioDevice::instance());
    auto* buffer = dynamic_cast<SampleBuffer*>(buffered->getSourceStream());
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(2205, buffer->frameCount());
    EXPECT_TRUE(log.contains("Buffering sample stream 'test.wav'"));
}

TEST_F(SoundTest, UnknownDataAndMissingFilesThrow)
{
    MemoryAsset garbage(std::string(200, 'g'));
    try {
        Sound::loadFromAsset(garbage.get(), false, &AudioDevice::instance());
        ADD_FAILURE() << "loaded";
    } catch (const quarn::io::IOException& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("Failed to open stream!"));
    }
    try {
        Sound::loadFromFile("sounds/nowhere.wav", false);
        ADD_FAILURE() << "loaded";
    } catch (const quarn::io::FileNotFoundException& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("sounds/nowhere.wav"));
    }
}

TEST_F(SoundTest, LoadsFilesThroughTheAssetManager)
{
    MemoryAsset asset(tone(100), "sounds/beep.wav");
    quarn::assets::AssetManager::instanceMutable().registerProvider(asset.provider());
    SoundRefPtr sound = Sound::loadFromFile("sounds/beep.wav", true);
    // The manager is process-wide and asset is local, so the provider is taken out again before
    // the test ends. The sound is already loaded and needs no further lookup.
    quarn::assets::AssetManager::instanceMutable().unregisterProvider(asset.provider());
    EXPECT_NEAR(100.0 / 22050.0, sound->duration(), 1e-12);
}

TEST_F(SoundTest, PlayDoesNotRestartAndCloneGetsItsOwnChannel)
{
    MemoryAsset asset(tone(100));
    SoundRefPtr sound = Sound::loadFromAsset(asset.get(), true, &AudioDevice::instance());
    sound->play();
    OutputChannel* channel = sound->getChannel();
    sound->play();
    EXPECT_EQ(channel, sound->getChannel());
    EXPECT_TRUE(sound->isPlaying());

    SoundRefPtr copy = sound->clone();
    // Both sounds share one stream but play through separate channels, so the copy stays silent
    // while the first one plays.
    EXPECT_NE(copy->getChannel(), sound->getChannel());
    EXPECT_EQ(sound->getSourceStream(), copy->getSourceStream());
    EXPECT_FALSE(copy->isPlaying());
}

TEST_F(SoundTest, ReflectedByName)
{
    quarn::reflect::Type* type =
        quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::audio::Sound");
    ASSERT_NE(nullptr, type);
    quarn::reflect::Value made = type->instantiate();
    SoundRefPtr sound(made.getPointer<Sound>());
    EXPECT_FALSE(sound->getLoop());
    EXPECT_NE(nullptr,
              quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::audio::WAVSampleStream"));
}

} // namespace quarn::audio::test
