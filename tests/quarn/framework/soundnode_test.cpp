/*
 * Checks that a sound node passes play, stop, volume and loop calls on to its channel, and that a
 * listener updater copies a camera's position to the audio device. The fixture installs a probe
 * device as the AudioDevice singleton before a test and destroys it afterwards, so the channels
 * made on the way are probes that can be inspected. The device's positional flag has to be set
 * before makePlaced, because the flag is read when the channel is made. The assertions then read
 * the channel or the device's listener position.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "quarn/audio/nullaudiodevice.h"
#include "quarn/framework/audiodevicelistenerupdater.h"
#include "quarn/framework/soundnode.h"
#include "quarn/io/ioexception.h"
#include "quarn/threads/lock.h"

namespace quarn::framework {
namespace {

using quarn::audio::AudioDevice;
using quarn::math::Vector;

// Position and w = 1.
::testing::AssertionResult at(const Vector& v, float x, float y, float z)
{
    // Compares exactly, without a tolerance. That works here because the tests use small whole
    // numbers, which floats hold and add without rounding.
    if (v.x == x && v.y == y && v.z == z && v.w == 1.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

// A stream of a given length that only reports it.
class TimedStream : public quarn::audio::SampleStream
{
public:
    explicit TimedStream(double seconds) : m_seconds(seconds) {}
    bool readFormat(std::streambuf*, quarn::audio::SampleFormat&) override { return false; }
    void reset() override {}
    std::int32_t readImpl(std::streambuf*, std::int32_t, void*) override { return 0; }
    void close() override {}
    // The one answer the tests depend on: getDuration is expected to return these seconds, while
    // readFormat and readImpl report no format and no data.
    double length() override { return m_seconds; }

private:
    double m_seconds;
};

// A channel that says whether it is positional and counts loop changes.
class ProbeChannel : public quarn::audio::NullOutputChannel
{
public:
    ProbeChannel(quarn::audio::SampleStream* stream, bool positional)
        : NullOutputChannel(stream), m_positional(positional)
    {
    }
    // Doubles as the positional switch. In the update test a channel answering true receives the
    // node's position, and one answering false stays at the origin.
    bool isAudible() const override { return m_positional; }
    void setLooping(bool looping) override
    {
        // Counts the call and still forwards it, so that isLooping reports the new state
        // afterwards.
        ++loopCalls;
        NullOutputChannel::setLooping(looping);
    }
    int loopCalls = 0;

private:
    bool m_positional;
};

class ProbeDevice : public quarn::audio::NullAudioDevice
{
public:
    quarn::audio::OutputChannel* createChannelImpl(quarn::audio::SampleStream* stream) override
    {
        // Copies the flag as it stands at this moment; changing positional later leaves existing
        // channels as they are.
        return new ProbeChannel(stream, positional);
    }
    bool positional = true;
};

class SoundNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture keeps a plain pointer for access and never deletes it; the device's end is
        // left to destroyAudioDevice in TearDown.
        device = new ProbeDevice;
        AudioDevice::setInstance(device);
    }
    void TearDown() override { AudioDevice::destroyAudioDevice(); }

    // A sound node with a channel on a two-second stream, placed under a
    // parent at (1, 0, 0) so that world and local positions differ.
    SoundNodeRefPtr makePlaced(quarn::objects::NodeRefPtr& parent)
    {
        // Handed back through the reference argument, so that the caller holds the parent and can
        // drive the node by updating it.
        parent = new quarn::objects::Node;
        parent->setTranslationXYZ(1.0f, 0.0f, 0.0f);
        SoundNodeRefPtr node = new SoundNode;
        node->setSourceStream(new TimedStream(2.0));
        parent->addChild(node.get());
        return node;
    }
    ProbeChannel& channel(const SoundNode& node)
    {
        // The cast is unchecked. It holds because ProbeDevice makes nothing but ProbeChannel
        // objects, and it needs a node that has a source stream: without one getChannel returns
        // null, as the first test shows.
        return static_cast<ProbeChannel&>(*node.getSound()->getChannel());
    }

    ProbeDevice* device = nullptr;
};

TEST_F(SoundNodeTest, NewNodeIsHiddenAndItsEmptySoundDoesNothing)
{
    SoundNodeRefPtr node = new SoundNode;
    EXPECT_TRUE(node->isHidden());
    EXPECT_EQ(node->getDuration(), 0.0);
    // With no stream there is no channel, so play and setVolume have nothing to act on and the
    // volume reads back as 0, not 0.5. The loop flag is kept all the same.
    node->play();
    node->setVolume(0.5f);
    node->setLoop(true);
    EXPECT_EQ(node->getSound()->getChannel(), nullptr);
    EXPECT_EQ(node->getVolume(), 0.0f);
    EXPECT_TRUE(node->getLoop());
    EXPECT_EQ(device->getChannelCount(), 0u);
}

TEST_F(SoundNodeTest, MembersReachTheChannel)
{
    quarn::objects::NodeRefPtr parent;
    SoundNodeRefPtr node = makePlaced(parent);
    EXPECT_DOUBLE_EQ(node->getDuration(), 2.0);
    node->setVolume(0.25f);
    EXPECT_FLOAT_EQ(node->getVolume(), 0.25f);
    node->play();
    EXPECT_TRUE(channel(*node).isPlaying());
    node->stop();
    EXPECT_FALSE(channel(*node).isPlaying());

    // Only a change reaches the channel.
    const int before = channel(*node).loopCalls;
    // The node is not looping yet, so false is no change and the count stays where it was; true is
    // a change and adds one.
    node->setLoop(false);
    EXPECT_EQ(channel(*node).loopCalls, before);
    node->setLoop(true);
    EXPECT_EQ(channel(*node).loopCalls, before + 1);
    EXPECT_TRUE(channel(*node).isLooping());
}

TEST_F(SoundNodeTest, PositionalChannelFollowsTheWorldPositionOnUpdate)
{
    // Both kinds of channel go through the same steps. The local position (0, 2, 3) under a parent
    // at (1, 0, 0) gives (1, 2, 3) in the world, so a channel fed with local coordinates would
    // fail.
    for (bool positional : {true, false}) {
        device->positional = positional;
        quarn::objects::NodeRefPtr parent;
        SoundNodeRefPtr node = makePlaced(parent);
        node->setTranslationXYZ(0.0f, 2.0f, 3.0f);
        // Moving the node does not move the channel by itself; the position is carried over during
        // the parent's update.
        EXPECT_TRUE(at(channel(*node).getPosition(), 0.0f, 0.0f, 0.0f)) << positional;
        parent->update(1.0, 0.1);
        if (positional)
            EXPECT_TRUE(at(channel(*node).getPosition(), 1.0f, 2.0f, 3.0f));
        else
            EXPECT_TRUE(at(channel(*node).getPosition(), 0.0f, 0.0f, 0.0f));
    }
}

TEST_F(SoundNodeTest, CloneSharesTheSound)
{
    SoundNodeRefPtr node = new SoundNode;
    SoundNodeRefPtr copy = node->clone();
    // Pointer equality shows that the copy refers to the same sound object, not to a second one
    // with a channel of its own.
    EXPECT_EQ(copy->getSound(), node->getSound());
    EXPECT_TRUE(copy->isHidden());
}

TEST_F(SoundNodeTest, MissingFileThrowsNotFound)
{
    // The exception comes out of the constructor, so the caller gets no node at all rather than
    // one with an empty sound.
    EXPECT_THROW(SoundNode("no/such/sound.wav", false), quarn::io::FileNotFoundException);
}

TEST_F(SoundNodeTest, ListenerFollowsTheNodeAndStaysWithoutOne)
{
    quarn::core::RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
    camera->setTranslationXYZ(4.0f, 5.0f, 6.0f);
    // Without a camera the update runs through and leaves the listener at the origin.
    AudioDeviceListenerUpdaterRefPtr without = new AudioDeviceListenerUpdater(nullptr);
    without->update(0.0, 0.1);
    EXPECT_TRUE(at(device->getListenerPosition(), 0.0f, 0.0f, 0.0f));
    AudioDeviceListenerUpdaterRefPtr updater = new AudioDeviceListenerUpdater(camera.get());
    updater->update(0.0, 0.1);
    EXPECT_TRUE(at(device->getListenerPosition(), 4.0f, 5.0f, 6.0f));
}

TEST_F(SoundNodeTest, ListenerIsWrittenUnderTheDeviceLock)
{
    quarn::core::RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
    camera->setTranslationXYZ(7.0f, 8.0f, 9.0f);
    AudioDeviceListenerUpdaterRefPtr updater = new AudioDeviceListenerUpdater(camera.get());
    std::thread writer;
    {
        // The audio thread's side: while it holds the lock the listener
        // must not change under it.
        quarn::threads::Lock lock(device->getMutex());
        // The update needs a thread of its own. On this thread it would either block on the lock
        // held here or pass straight through it, depending on the mutex, and neither would show
        // the wait.
        writer = std::thread([&] { updater->update(0.0, 0.1); });
        // Gives the writer time to reach the lock. A writer that starts late cannot fail the test,
        // since the listener is unchanged in that case too.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(at(device->getListenerPosition(), 0.0f, 0.0f, 0.0f));
    }
    // Joined after the lock's block has closed; inside it, this thread would wait for one that is
    // waiting for the lock. Once joined, the write is complete and can be read without locking.
    writer.join();
    EXPECT_TRUE(at(device->getListenerPosition(), 7.0f, 8.0f, 9.0f));
}

} // namespace
} // namespace quarn::framework
