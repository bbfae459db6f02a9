/*
 * Plays generated sine tones through the OpenAL audio device and measures the level, pitch and
 * length of what was rendered. The tests come in pairs: an OpenALWave test passes a scenario name
 * to renderInChild, which starts this binary again with a filter for the OpenALWaveChild test of
 * that name, so the string and the test name must match. The child plays the tone and checks the
 * sound's state, and its exit status carries failures back. The parent then splits the capture
 * into sounding runs and measures those. In an ordinary run the child tests skip themselves,
 * because QUARN_WAVE_CHILD is not set.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "quarn/audio/audiodevice.h"
#include "quarn/audio/sound.h"
#include "quarn/modules/openal/openalaudiodevice.h"
#include "quarn/modules/openal/openaleffectslot.h"
#include "quarn/modules/openal/openaloutputchannel.h"
#include "tests/support/audiofixtures.h"
#include "tests/support/scratchdirectory.h"

extern char** environ;

// OpenAL Soft reads its configuration once per process, so each scenario
// plays in a child process of this binary whose OpenAL writes what it plays
// to a wave file ("wave" back end); the parent then checks the samples.

namespace quarn::openal::test {

using quarn::audio::AudioDevice;
using quarn::audio::Sound;
using quarn::audio::SoundRefPtr;
using quarn::test::LogCapture;
using quarn::test::MemoryAsset;
using quarn::test::WavShape;

namespace {

constexpr int RATE = 48000;
constexpr double AMPLITUDE = 0.5;

// Rounding to whole frames keeps an inexact product from losing one: 0.1 s at 48000 Hz gives 4800
// frames.
std::string toneFile(double frequency, double seconds, int channels = 1)
{
    WavShape shape;
    shape.channels = static_cast<std::uint16_t>(channels);
    shape.sampleRate = RATE;
    shape.samples =
        quarn::test::sine16(frequency, RATE, int(std::lround(seconds * RATE)), AMPLITUDE, channels);
    return shape.bytes();
}

// Updates the device as the game would while the sound plays.
void pump(AudioDevice& device, Sound& sound, double seconds, int stepMs = 10)
{
    // The time given is an upper limit, as the loop also ends once the sound stops: Tone allows 2
    // s for a tone of 0.5 s.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && sound.isPlaying()) {
        device.update(0.0, stepMs / 1000.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class OpenALWaveChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The check comes before create, so an ordinary run opens no audio device.
        if (!std::getenv("QUARN_WAVE_CHILD"))
            GTEST_SKIP() << "runs in the child process of an OpenALWave test";
        m_device = OpenALAudioDevice::create();
        m_device->open(nullptr);
        pause(0.1);
    }
    void TearDown() override
    {
        // Gives the last samples time to be rendered before the device goes. Sounds are locals of
        // the test bodies, so they are released before this runs. GoogleTest calls TearDown after
        // a skip as well, when m_device is still null.
        pause(0.1);
        AudioDevice::destroyAudioDevice();
    }

    SoundRefPtr load(const MemoryAsset& asset) { return Sound::loadFromAsset(asset.get(), false, m_device); }

    OpenALAudioDevice* m_device = nullptr;
};

struct Capture
{
    std::vector<std::int16_t> samples;
    int rate = 0;
};

// Reads a little-endian number from its highest byte down: 80 BB 00 00 becomes 0xBB80, which is
// 48000. The cast to an unsigned byte stops a negative char from filling the upper bits.
std::uint32_t le(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// The samples of OpenAL Soft's mono 16-bit wave file.
Capture readCapture(const std::filesystem::path& file)
{
    const std::string bytes = quarn::test::readFile(file);
    Capture capture;
    // The search for "data" starts at the format chunk, so the same letters earlier in the file
    // are not taken for the chunk. If either is not found, the capture stays empty with rate 0.
    const std::size_t format = bytes.find("fmt ");
    const std::size_t data = bytes.find("data", format == std::string::npos ? 0 : format);
    if (format == std::string::npos || data == std::string::npos)
        return capture;
    // The chunk's name and size take 8 bytes, the format tag and channel count 4 more, so the rate
    // is at offset 12.
    capture.rate = int(le(bytes, format + 12, 4));
    // Skips the chunk's name and size. The size is not used: samples are read up to the end of the
    // file, and an odd last byte is dropped.
    for (std::size_t at = data + 8; at + 1 < bytes.size(); at += 2)
        capture.samples.push_back(static_cast<std::int16_t>(le(bytes, at, 2)));
    return capture;
}

Capture renderInChild(const std::string& scenario)
{
    const std::filesystem::path dir = quarn::test::freshScratchDirectory("quarn_openal_wave");
    const std::filesystem::path wave = dir / "out.wav";
    const std::filesystem::path conf = dir / "alsoft.conf";
    // readCapture takes mono 16-bit samples for granted, so both are fixed here. Dither would add
    // noise to the samples, and the limiter could alter the level that the tests measure.
    quarn::test::writeFile(
        conf, "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = " +
                  std::to_string(RATE) +
                  "\ndither = false\noutput-limiter = false\n[wave]\nfile = " + wave.string() + "\n");
    std::vector<std::string> env;
    // Inherited settings are dropped before the new ones are added; otherwise a name could occur
    // twice and it would be open which entry the child sees.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("ALSOFT_", 0) != 0 && text.rfind("QUARN_WAVE_CHILD=", 0) != 0)
            env.push_back(text);
    }
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("QUARN_WAVE_CHILD=1");
    const std::string filter = "--gtest_filter=OpenALWaveChild." + scenario;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
    // Pointers are taken only once env is complete, because a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (std::string& text : env)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    EXPECT_EQ(0, posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()));
    int status = 0;
    // Waits for the child to exit, so the wave file is complete when it is read. EXPECT is used
    // since the ASSERT macros need a function returning void.
    EXPECT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed";
    Capture capture = readCapture(wave);
    std::filesystem::remove_all(dir);
    return capture;
}

// Stretches of sound: 1 ms windows whose peak passes the threshold, merged.
struct Stretch
{
    // Sample indexes, with end one past the last sample.
    std::size_t begin, end;
};

// At 48000 Hz a window is 48 samples. If windows 0, 1 and 3 are loud, the runs are 0 to 96 and 144
// to 192. A window of 1 ms is half a cycle at 500 Hz, the lowest tone used, so zero crossings do
// not split a steady tone. A last partial window is ignored.
std::vector<Stretch> soundingRuns(const Capture& capture, int threshold)
{
    const std::size_t window = std::size_t(capture.rate / 1000);
    std::vector<Stretch> runs;
    for (std::size_t at = 0; at + window <= capture.samples.size(); at += window) {
        int peak = 0;
        for (std::size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::abs(int(capture.samples[i])));
        if (peak < threshold)
            continue;
        if (!runs.empty() && runs.back().end == at)
            runs.back().end = at + window;
        else
            runs.push_back({at, at + window});
    }
    return runs;
}

double seconds(const Stretch& run, const Capture& capture)
{
    return double(run.end - run.begin) / capture.rate;
}

// A sine rises through zero once per cycle, so 0.5 s of 1000 Hz has about 500 crossings. One
// crossing more or less shifts that result by 2 Hz.
double frequency(const Stretch& run, const Capture& capture)
{
    int crossings = 0;
    for (std::size_t i = run.begin + 1; i < run.end; ++i)
        if (capture.samples[i - 1] < 0 && capture.samples[i] >= 0)
            ++crossings;
    return crossings / seconds(run, capture);
}

double rms(const Stretch& run, const Capture& capture)
{
    double sum = 0.0;
    for (std::size_t i = run.begin; i < run.end; ++i)
        sum += double(capture.samples[i]) * capture.samples[i];
    return std::sqrt(sum / double(run.end - run.begin));
}

// Compared with sample peaks. The generated tones peak near 16383, so a tone at half volume still
// passes.
constexpr int LOUD = 2000;
// The RMS of a sine is its peak divided by the square root of 2, here about 11585.
const double INPUT_RMS = AMPLITUDE * 32767.0 / std::sqrt(2.0);

} // namespace

TEST_F(OpenALWaveChild, Tone)
{
    MemoryAsset asset(toneFile(1000.0, 0.5));
    SoundRefPtr sound = load(asset);
    sound->play();
    pump(*m_device, *sound, 2.0);
    EXPECT_FALSE(sound->isPlaying()) << "stopped at its end";
    EXPECT_FALSE(sound->getChannel()->isPlaying());
    // This silence is what makes the parent see two runs; without it the two plays could merge
    // into one.
    pause(0.2);
    sound->setVolume(0.5f);
    sound->play();
    pump(*m_device, *sound, 2.0);
    EXPECT_FALSE(sound->isPlaying());
}

TEST(OpenALWave, ToneIsPlayedAtItsFrequencyLevelAndLength)
{
    const Capture capture = renderInChild("Tone");
    ASSERT_EQ(RATE, capture.rate);
    const std::vector<Stretch> runs = soundingRuns(capture, LOUD);
    ASSERT_EQ(2u, runs.size()) << "played, stopped, played again";
    for (const Stretch& run : runs) {
        EXPECT_NEAR(0.5, seconds(run, capture), 0.01);
        EXPECT_NEAR(1000.0, frequency(run, capture), 10.0);
    }
    const double full = rms(runs[0], capture);
    EXPECT_GT(full, 0.5 * INPUT_RMS);
    EXPECT_LT(full, 1.1 * INPUT_RMS);
    // Comparing the runs with each other cancels whatever gain the output applies to both.
    EXPECT_NEAR(0.5, rms(runs[1], capture) / full, 0.03) << "the volume halves the level";
}

TEST_F(OpenALWaveChild, Loop)
{
    // 0.1 s holds exactly 50 cycles of 500 Hz, so the wave continues smoothly where the loop
    // wraps.
    MemoryAsset asset(toneFile(500.0, 0.1));
    SoundRefPtr sound = load(asset);
    sound->setLoop(true);
    sound->play();
    pump(*m_device, *sound, 0.6);
    EXPECT_TRUE(sound->isPlaying()) << "a looping sound never ends by itself";
    sound->stop();
}

TEST(OpenALWave, LoopRepeatsWithoutGaps)
{
    const Capture capture = renderInChild("Loop");
    const std::vector<Stretch> runs = soundingRuns(capture, LOUD);
    ASSERT_EQ(1u, runs.size());
    // Stopped after about 0.6 s of updates; a busy machine may stop it later.
    EXPECT_GE(seconds(runs[0], capture), 0.55) << "several times the sound, in one piece";
    EXPECT_LE(seconds(runs[0], capture), 2.0);
    EXPECT_NEAR(500.0, frequency(runs[0], capture), 5.0);
}

TEST_F(OpenALWaveChild, Stream)
{
    LogCapture log;
    MemoryAsset asset(toneFile(750.0, 3.0, 2));
    SoundRefPtr sound = load(asset);
    // Set before play; the assertion below confirms that the buffer is now a streaming one.
    sound->getChannel()->setBufferingMode(1);
    auto* channel = static_cast<OpenALOutputChannel*>(sound->getChannel());
    ASSERT_TRUE(channel->getBuffer().isStreaming());
    sound->play();
    pump(*m_device, *sound, 5.0, 20);
    EXPECT_FALSE(sound->isPlaying()) << "the stream ended";
    EXPECT_FALSE(log.contains("Buffer underrun detected!")) << "the natural end is no underrun";
    EXPECT_FALSE(channel->getBuffer().isOpen()) << "a streamed buffer is freed when it stops";
}

TEST(OpenALWave, StreamRefillsSeamlesslyAndEndsQuietly)
{
    const Capture capture = renderInChild("Stream");
    const std::vector<Stretch> runs = soundingRuns(capture, LOUD);
    ASSERT_EQ(1u, runs.size()) << "no gap between refilled chunks";
    // 3 s of 48 kHz 16-bit stereo are 576000 bytes: 35 chunks, of which only
    // 16 fit in the first fill.
    EXPECT_NEAR(3.0, seconds(runs[0], capture), 0.01);
    EXPECT_NEAR(750.0, frequency(runs[0], capture), 5.0);
}

TEST_F(OpenALWaveChild, LoopedStream)
{
    MemoryAsset asset(toneFile(600.0, 0.5));
    SoundRefPtr sound = load(asset);
    sound->getChannel()->setBufferingMode(1);
    sound->setLoop(true);
    sound->play();
    // Three times the length of the stream, so it has to rewind repeatedly while it plays.
    pump(*m_device, *sound, 1.5, 20);
    EXPECT_TRUE(sound->isPlaying());
    sound->stop();
}

TEST(OpenALWave, LoopedStreamRewindsWithoutGaps)
{
    const Capture capture = renderInChild("LoopedStream");
    const std::vector<Stretch> runs = soundingRuns(capture, LOUD);
    ASSERT_EQ(1u, runs.size());
    EXPECT_GE(seconds(runs[0], capture), 1.45) << "three times the stream and more";
    EXPECT_LE(seconds(runs[0], capture), 3.0);
    EXPECT_NEAR(600.0, frequency(runs[0], capture), 5.0);
}

TEST_F(OpenALWaveChild, Reverb)
{
    MemoryAsset asset(toneFile(1000.0, 0.2));
    SoundRefPtr sound = load(asset);
    OpenALEffectSlotRefPtr slot(new OpenALEffectSlot);
    OpenALEffectRefPtr hall(new OpenALEffect(OpenALReverbConfiguration::predefined(7)));
    slot->addEffect(hall.get());
    static_cast<OpenALOutputChannel*>(sound->getChannel())->setEffectSlot(slot.get());
    sound->play();
    pump(*m_device, *sound, 2.0);
    // Keeps the device open after the dry sound has ended, so that the reverb's tail still gets
    // into the wave file.
    pause(0.8);
}

TEST(OpenALWave, ReverbRingsOnAfterTheSound)
{
    const Capture capture = renderInChild("Reverb");
    const std::vector<Stretch> loud = soundingRuns(capture, LOUD);
    ASSERT_FALSE(loud.empty());
    const std::vector<Stretch> all = soundingRuns(capture, 30);
    ASSERT_FALSE(all.empty());
    // Measured from the start of the dry tone to the last window above the low threshold of 30,
    // less the tone's 0.2 s. If the last window ends 0.75 s after the start, the tail is 0.55 s.
    const double tail = double(all.back().end - loud.front().begin) / capture.rate - 0.2;
    EXPECT_GT(tail, 0.3) << "the concert hall's reverb outlasts the dry sound";
}

} // namespace quarn::openal::test
