/*
 * Runs the process-wide audio device through creation, replacement and teardown, with null devices
 * instead of sound output. Devices hand out channels for sample streams; the tests follow which
 * channels the device keeps, which flags a channel remembers and how it picks between streaming
 * and filling a buffer. Others check the search for a decoder and the thread that updates the
 * current device. Small subclasses record calls that would otherwise leave no trace.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "quarn/audio/audiodevice.h"
#include "quarn/audio/audioupdatethread.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/wavsamplestream.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "tests/support/audiofixtures.h"

namespace quarn::audio::test {

using quarn::test::LogCapture;

namespace {

// Destroys the shared device on both sides of a test. A device left over from elsewhere would keep
// instance() from creating the null device, and with it the warning that is counted below.
class AudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { AudioDevice::destroyAudioDevice(); }
    void TearDown() override { AudioDevice::destroyAudioDevice(); }
};

// A stream of a given length that only reports it.
class TimedStream : public SampleStream
{
public:
    explicit TimedStream(double seconds) : m_seconds(seconds) {}
    bool readFormat(std::streambuf*, SampleFormat&) override { return false; }
    void reset() override {}
    std::int32_t readImpl(std::streambuf*, std::int32_t, void*) override { return 0; }
    void close() override {}
    double length() override
    {
        // Counted so that a test can tell a cached length from one asked for again.
        ++lengthCalls;
        return m_seconds;
    }
    int lengthCalls = 0;

private:
    double m_seconds;
};

// Appends 's' for a streaming and 'f' for a filled buffer at each prepareBuffer call, so an empty
// string means that no buffer was prepared.
class RecordingChannel : public NullOutputChannel
{
public:
    using NullOutputChannel::NullOutputChannel;
    void prepareBuffer(bool streaming) override { prepared.push_back(streaming ? 's' : 'f'); }
    std::string prepared;
};

// Counts its updates; updated from the audio thread.
class CountingDevice : public NullAudioDevice
{
public:
    void updateImpl(double, double) override { ++updates; }
    // Atomic because the audio thread increments it while the test thread polls it.
    std::atomic<int> updates{0};
};

} // namespace

TEST_F(AudioDeviceTest, NullDeviceStandsInWithOneWarning)
{
    LogCapture log;
    AudioDevice& first = AudioDevice::instance();
    AudioDevice& second = AudioDevice::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_NE(nullptr, dynamic_cast<NullAudioDevice*>(&first));
    // Two calls to instance() but one message: the second finds the device that the first created.
    EXPECT_EQ(1u, log.count("Audio device requested, but not initialized: using NULL audio device!"));
    EXPECT_NE(std::string::npos, log.text().find("[audiodevice:"));
}

TEST_F(AudioDeviceTest, CreatedByTypeNameOnce)
{
    AudioDevice* device = AudioDevice::createAudioDevice("quarn::audio::NullAudioDevice");
    ASSERT_NE(nullptr, dynamic_cast<NullAudioDevice*>(device));
    EXPECT_EQ(device, &AudioDevice::instance());
    EXPECT_EQ(device, AudioDevice::createAudioDevice("quarn::audio::NullAudioDevice")) << "not replaced";
    try {
        AudioDevice::createAudioDevice("quarn::audio::NoSuchDevice");
        ADD_FAILURE() << "created";
    } catch (const quarn::reflect::UnreflectedTypeException& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("quarn::audio::NoSuchDevice"));
    }
    EXPECT_EQ(device, &AudioDevice::instance()) << "the previous device stays";
}

TEST_F(AudioDeviceTest, OpeningAnUnknownTypeFallsBackToTheNullDevice)
{
    LogCapture log;
    AudioDevice& device = AudioDevice::openAudioDevice("quarn::audio::NoSuchDevice");
    EXPECT_NE(nullptr, dynamic_cast<NullAudioDevice*>(&device));
    EXPECT_TRUE(log.contains("Error creating audio device, using Null audio!"));
}

TEST_F(AudioDeviceTest, ChannelListKeepsOnlyChannelsInUse)
{
    AudioDevice& device = AudioDevice::instance();
    SampleBufferRefPtr stream(new SampleBuffer);
    EXPECT_EQ(nullptr, device.createChannel(nullptr));
    EXPECT_EQ(0u, device.getChannelCount());

    OutputChannelRefPtr held = device.createChannel(stream.get());
    OutputChannelRefPtr playing = device.createChannel(stream.get());
    playing->play();
    // Gives up the test's reference, so only the device's list holds this channel. It stays
    // because it is playing.
    playing = nullptr;
    EXPECT_EQ(2u, device.getChannelCount());
    // Idle channels that only the list holds go when the next one comes:
    // playing a thousand sounds leaves no thousand channels behind.
    for (int i = 0; i < 1000; ++i)
        device.createChannel(stream.get());
    EXPECT_EQ(3u, device.getChannelCount()) << "the held one, the playing one and the newest";
    EXPECT_TRUE(held);
}

TEST_F(AudioDeviceTest, NullChannelKeepsItsFlags)
{
    SampleBufferRefPtr stream(new SampleBuffer);
    OutputChannelRefPtr channel = AudioDevice::instance().createChannel(stream.get());
    channel->play();
    EXPECT_TRUE(channel->isPlaying());
    channel->pause();
    EXPECT_TRUE(channel->isPlaying()) << "a paused sound has not ended";
    EXPECT_TRUE(channel->isPaused());
    channel->resume();
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_FALSE(channel->isPaused());
    channel->pause();
    channel->stop();
    EXPECT_FALSE(channel->isPaused()) << "stopping ends the pause";
    channel->play();
    channel->setGain(0.25f);
    channel->setLooping(true);
    channel->setUserValue(7);
    EXPECT_FLOAT_EQ(0.25f, channel->getGain());
    EXPECT_TRUE(channel->isLooping());
    EXPECT_EQ(7, channel->getUserValue());
    EXPECT_FALSE(channel->isAudible());
    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioDeviceTest, AutomaticBufferingStreamsLongSounds)
{
    struct Case
    {
        double seconds;
        int mode;
        const char* prepared;
    };
    // Mode 0 decides by length: 10.0 s still fills a buffer, 10.01 s streams, and the unknown
    // length -1 fills. Mode 1 streams even 1 s and mode 2 fills even 40 s. Modes 5 and -1 prepare
    // nothing.
    const Case cases[] = {{10.0, 0, "f"}, {10.01, 0, "s"}, {-1.0, 0, "f"}, {1.0, 1, "s"},
                          {40.0, 2, "f"}, {40.0, 5, ""},   {40.0, -1, ""}};
    for (const Case& c : cases) {
        quarn::core::RefPtr<TimedStream> stream(new TimedStream(c.seconds));
        quarn::core::RefPtr<RecordingChannel> channel(new RecordingChannel(stream.get()));
        channel->setBufferingMode(c.mode);
        EXPECT_EQ(c.prepared, channel->prepared) << c.seconds << " s in mode " << c.mode;
        channel->setBufferingMode(c.mode);
        EXPECT_LE(stream->lengthCalls, 1) << "the length is cached";
    }
}

TEST_F(AudioDeviceTest, DecoderSearchFindsTheWavReaderAndRewinds)
{
    quarn::test::WavShape shape;
    shape.samples = quarn::test::sine16(440.0, 22050, 10);
    // Two bytes in front make the start position 2, so a rewind to 0 instead of to the starting
    // point would show.
    std::istringstream wav("xy" + shape.bytes());
    wav.seekg(2);
    SampleStreamRefPtr stream = AudioDevice::instance().createStreamImpl(wav);
    ASSERT_TRUE(stream);
    EXPECT_NE(nullptr, dynamic_cast<WAVSampleStream*>(stream.get()));
    EXPECT_EQ(2, wav.tellg()) << "rewound to where the search began";

    std::istringstream noise(std::string(100, '\x55'));
    EXPECT_FALSE(AudioDevice::instance().createStreamImpl(noise));
    // tellg() gives -1 on a failed stream, so 0 also shows that the fruitless search left no error
    // state behind.
    EXPECT_EQ(0, noise.tellg());
}

TEST_F(AudioDeviceTest, ReplacingTheDeviceStopsTheAudioThreadFirst)
{
    CountingDevice* counting = new CountingDevice;
    AudioDevice::setInstance(counting);
    AudioUpdateThread::start();
    EXPECT_TRUE(AudioUpdateThread::isRunning());
    // Waits at most 200 times 10 ms, about 2 s; at ten updates a second the two updates need
    // roughly 0.2 s.
    for (int i = 0; i < 200 && counting->updates.load() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(counting->updates.load(), 2) << "ten updates a second";
    // The audio thread calls into the current device, so it has to end before that device is
    // replaced. counting is not used after this line.
    AudioDevice::setInstance(new NullAudioDevice);
    EXPECT_FALSE(AudioUpdateThread::isRunning());
}

} // namespace quarn::audio::test
