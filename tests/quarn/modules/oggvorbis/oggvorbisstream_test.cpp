/*
 * Drives the Ogg Vorbis stream and importer with files encoded in memory from known signals. A
 * typical test encodes a tone, opens it through a MemoryAsset and pulls 16-bit samples with
 * decodeAll until a read returns nothing; decoding again needs a reset first. Vorbis is lossy, so
 * decoded sound is checked against its source by length, pitch and loudness within tolerances, and
 * sample for sample only against another decoding of the same bytes. The later tests feed foreign,
 * damaged and truncated data, which must end in a refusal or a bounded amount of sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "quarn/audio/audiodevice.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/samplestreamexception.h"
#include "quarn/audio/sound.h"
#include "quarn/modules/oggvorbis/oggvorbisimporter.h"
#include "quarn/modules/oggvorbis/oggvorbisstream.h"
#include "tests/support/audiofixtures.h"
#include "tests/support/oggencoder.h"

namespace quarn::oggvorbis::test {

using quarn::audio::AudioDevice;
using quarn::audio::SampleBuffer;
using quarn::audio::SampleBufferRefPtr;
using quarn::audio::SampleFormat;
using quarn::test::LogCapture;
using quarn::test::MemoryAsset;

namespace {

using StreamRefPtr = quarn::core::RefPtr<OggVorbisStream>;

// Reads from the present position to the end and leaves the stream there. The loop stops at zero
// as well as at a negative result, and the bytes are copied with memcpy because chunk has no
// alignment for 16-bit values.
std::vector<std::int16_t> decodeAll(OggVorbisStream& stream)
{
    std::vector<std::int16_t> samples;
    char chunk[5000];
    for (int n; (n = stream.read(sizeof chunk, chunk)) > 0;) {
        const std::size_t at = samples.size();
        samples.resize(at + std::size_t(n) / 2);
        std::memcpy(samples.data() + at, chunk, std::size_t(n / 2) * 2);
    }
    return samples;
}

// Counts the steps from below zero to zero or above in one channel of interleaved samples, which
// over one second is about the frequency.
int positiveCrossings(const std::vector<std::int16_t>& samples, int channels, int channel)
{
    int crossings = 0;
    // Starts at the second frame, since each sample is compared with the one a frame earlier: for
    // channel 1 of a stereo sound that is sample 3 against sample 1. A rise at the very first
    // sample is therefore not counted.
    for (std::size_t i = std::size_t(channels + channel); i < samples.size(); i += std::size_t(channels))
        if (samples[i - std::size_t(channels)] < 0 && samples[i] >= 0)
            ++crossings;
    return crossings;
}

// Needs at least one sample, as an empty list would divide zero by zero.
double rms(const std::vector<std::int16_t>& samples)
{
    double sum = 0.0;
    for (std::int16_t s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

// A stream buffer that can only be read forward.
class ForwardOnlyBuffer : public std::stringbuf
{
public:
    explicit ForwardOnlyBuffer(const std::string& bytes) : std::stringbuf(bytes, std::ios::in) {}

protected:
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override
    {
        // -1 is how a stream buffer reports a failed seek. Asking for the current position goes
        // through the same function, so that fails too, while reading works as in the base class.
        return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
};

} // namespace

TEST(OggVorbisStream, DecodesMonoAndStereoFiles)
{
    struct Case
    {
        int channels, rate;
        double frequency;
    };
    for (const Case c : {Case{1, 22050, 441.0}, Case{2, 44100, 1000.0}}) {
        const int frames = c.rate; // one second
        MemoryAsset asset(
            quarn::test::encodeOgg(quarn::test::sineFloat(c.frequency, c.rate, frames, c.channels),
                                   c.channels, c.rate),
            "tone.ogg");
        StreamRefPtr stream(new OggVorbisStream);
        stream->openAsset(asset.get());
        const SampleFormat& format = stream->format();
        EXPECT_EQ(c.channels, format.channels);
        EXPECT_EQ(c.rate, format.sampleRate);
        EXPECT_EQ(16, format.bitsPerSample);
        EXPECT_TRUE(format.isSigned);
        EXPECT_EQ(2 * c.channels, format.bytesPerFrame);
        EXPECT_NEAR(1.0, stream->length(), 1e-6);

        const std::vector<std::int16_t> samples = decodeAll(*stream);
        // The count is exact: padding the codec adds to fill its last block must not reach the
        // caller.
        EXPECT_EQ(std::size_t(frames * c.channels), samples.size());
        for (int channel = 0; channel < c.channels; ++channel)
            EXPECT_NEAR(c.frequency, positiveCrossings(samples, c.channels, channel), 2.0);
        // A sine with half of full scale as its peak has an RMS of 0.5 * 32767 / 1.414, about
        // 11585; 600 allows roughly five percent for the lossy coding.
        EXPECT_NEAR(0.5 * 32767 / std::sqrt(2.0), rms(samples), 600.0);

        stream->reset();
        EXPECT_EQ(samples, decodeAll(*stream)) << "a reset decodes the same samples again";
    }
}

TEST(OggVorbisStream, AnyReadSizeGivesTheSameSamples)
{
    // Sizes that are no multiple of a frame, one below a frame, and a whole
    // number of frames.
    for (int channels : {1, 2}) {
        const int rate = 11025;
        MemoryAsset asset(
            quarn::test::encodeOgg(quarn::test::sineFloat(600.0, rate, rate / 2, channels), channels, rate),
            "tone.ogg");
        StreamRefPtr stream(new OggVorbisStream);
        stream->openAsset(asset.get());
        const std::vector<std::int16_t> reference = decodeAll(*stream);
        ASSERT_EQ(std::size_t(rate / 2 * channels), reference.size());
        const int frameBytes = 2 * channels;
        // A mono frame has 2 bytes and a stereo frame 4. Size 1 holds no frame in either case, and
        // 3 holds one mono frame but no stereo frame. 4093 must be cut down to 4092, which is
        // whole frames for both.
        for (int size : {1, 3, 4093, 4096}) {
            SCOPED_TRACE(testing::Message() << channels << " channels, reads of " << size << " bytes");
            stream->reset();
            std::vector<char> chunk(std::size_t(size), '\x55');
            std::vector<std::int16_t> samples;
            for (int n; (n = stream->read(size, chunk.data())) > 0;) {
                ASSERT_EQ(0, n % frameBytes) << "whole frames only";
                ASSERT_LE(n, size);
                const std::size_t at = samples.size();
                samples.resize(at + std::size_t(n) / 2);
                std::memcpy(samples.data() + at, chunk.data(), std::size_t(n));
            }
            if (size < frameBytes) {
                EXPECT_TRUE(samples.empty()) << "no frame fits";
                // There is no reset before this decode: it gets the full reference only if the
                // reads that returned 0 left the position at the start. A return of 0 thus means
                // either the end or a buffer below one frame.
                EXPECT_EQ(reference, decodeAll(*stream)) << "a read below one frame takes nothing";
            } else {
                EXPECT_EQ(reference, samples);
            }
        }
    }
}

TEST(OggVorbisStream, FoundByTheDecoderSearch)
{
    std::istringstream input(quarn::test::encodeOgg(quarn::test::sineFloat(300.0, 8000, 800), 1, 8000));
    quarn::audio::SampleStreamRefPtr stream = AudioDevice::instance().createStreamImpl(input);
    EXPECT_NE(nullptr, dynamic_cast<OggVorbisStream*>(stream.get()));
    // Whatever the search reads to recognise the format, the input must be back at its beginning
    // afterwards.
    EXPECT_EQ(0, input.tellg());
}

TEST(OggVorbisStream, ErrorTexts)
{
    // Codes without a text of their own, 0 among them, share the fallback, so the function gives a
    // usable string for these as well.
    EXPECT_STREQ("Unknown Ogg error.", vorbisErrorText(-135));
    EXPECT_STREQ("Unknown Ogg error.", vorbisErrorText(0));
    EXPECT_STREQ("The given file/data was not recognized as Ogg Vorbis data.", vorbisErrorText(-132));
    EXPECT_STREQ("The given stream is not seekable", vorbisErrorText(-138));
    EXPECT_NE(nullptr, std::strstr(vorbisErrorText(-3), "missing or corrupt data"));
}

TEST(OggVorbisStream, ClosedStreamsAnswerNothing)
{
    StreamRefPtr stream(new OggVorbisStream);
    // A negative length means that it is not known, both here with nothing open and for streams
    // that cannot seek.
    EXPECT_LT(stream->length(), 0.0);
    char out[16];
    EXPECT_EQ(0, stream->readImpl(nullptr, 16, out));
    EXPECT_EQ(0, stream->readImpl(nullptr, 0, out));
    SampleFormat format;
    std::stringbuf notOgg(std::string(300, 'x'));
    // Data that is not Ogg makes readFormat return false, without an exception.
    EXPECT_FALSE(stream->readFormat(&notOgg, format));
}

TEST(OggVorbisStream, ReadsForwardOnlyStreams)
{
    // A failed seek must be reported as such; vorbisfile then reads the
    // stream as it comes and cannot tell the length.
    const std::string ogg = quarn::test::encodeOgg(quarn::test::sineFloat(500.0, 16000, 16000), 1, 16000);
    // readImpl is given no buffer below, so the data has to come through the one handed to
    // readFormat. It is declared before the stream and is therefore destroyed after it.
    ForwardOnlyBuffer buffer(ogg);
    StreamRefPtr stream(new OggVorbisStream);
    SampleFormat format;
    ASSERT_TRUE(stream->readFormat(&buffer, format));
    EXPECT_EQ(16000, format.sampleRate);
    EXPECT_LT(stream->length(), 0.0);
    std::vector<char> all(40000);
    // One call has to gather the whole sound: 16000 mono frames of 2 bytes are 32000 bytes. The
    // 40000 bytes of room would show anything delivered past the end.
    const int bytes = stream->readImpl(nullptr, int(all.size()), all.data());
    EXPECT_EQ(32000, bytes);
}

TEST(OggVorbisImporter, ImportsWholeFilesAsBufferedSounds)
{
    AudioDevice::setInstance(new quarn::audio::NullAudioDevice);
    std::istringstream input(quarn::test::encodeOgg(quarn::test::sineFloat(400.0, 22050, 11025), 1, 22050));
    OggVorbisImporter importer;
    EXPECT_STREQ("ogg", importer.extension(0));
    EXPECT_STREQ("ogg", importer.extension(1));
    EXPECT_STREQ("OGG", importer.formatName());
    quarn::assets::ResourceRefPtr resource = importer.load(input);
    auto* sound = dynamic_cast<quarn::audio::Sound*>(resource.get());
    ASSERT_NE(nullptr, sound);
    // The sound's source is a SampleBuffer, not the Ogg stream: the importer has decoded
    // everything, so the sound no longer depends on the input.
    auto* samples = dynamic_cast<SampleBuffer*>(sound->getSourceStream());
    ASSERT_NE(nullptr, samples);
    EXPECT_EQ(11025, samples->frameCount());
    EXPECT_NEAR(0.5, sound->duration(), 1e-9);
    // The sound is released before its device is destroyed; sound and samples are plain pointers
    // and must not be used after this.
    resource = nullptr;
    AudioDevice::destroyAudioDevice();
}

TEST(OggVorbisImporter, RefusesWavWithoutReadingItAll)
{
    quarn::test::WavShape wav;
    wav.samples = std::string(1 << 20, '\0');
    std::istringstream input(wav.bytes());
    OggVorbisImporter importer;
    EXPECT_FALSE(importer.load(input));
    // The file holds over a megabyte of samples, and the refusal must come before half of that has
    // been read.
    EXPECT_LT(input.tellg(), std::streamoff(1 << 19));
}

TEST(OggVorbisStream, AHoleIsReportedOnceAndDecodingGoesOn)
{
    // Noise at a high quality makes many pages.
    std::vector<float> noise(44100);
    std::mt19937 random(5);
    for (float& value : noise)
        value = float(random() % 2000) / 2000.0f - 0.5f;
    std::string ogg = quarn::test::encodeOgg(noise, 1, 22050, 1.0f);
    std::vector<std::size_t> pages;
    // "OggS" marks the start of an Ogg page, so the positions found are the page borders.
    for (std::size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 4))
        pages.push_back(at);
    // With six pages or more, the middle one lies clear of the headers at the front, and a page
    // follows it to mark where the cut ends.
    ASSERT_GE(pages.size(), 6u);
    const std::size_t middle = pages.size() / 2;
    // Removing one whole page leaves the others intact, so the decoder meets a gap in the page
    // sequence and not a corrupt page.
    ogg.erase(pages[middle], pages[middle + 1] - pages[middle]);
    MemoryAsset asset(ogg, "hole.ogg");
    StreamRefPtr stream(new OggVorbisStream);
    stream->openAsset(asset.get());
    LogCapture log;
    const std::vector<std::int16_t> samples = decodeAll(*stream);
    EXPECT_EQ(1u, log.count("In hole.ogg: Vorbisfile encountered missing or corrupt data"));
    // Half of the 44100 samples is 22050. With just one page from the middle missing, more than
    // that can only be reached by decoding beyond the gap.
    EXPECT_GT(samples.size(), 22050u) << "decoding went on after the hole";
    EXPECT_LT(samples.size(), 44100u);
}

TEST(OggVorbisStream, HostileFilesAreRefusedOrDecodedSafely)
{
    const std::string good = quarn::test::encodeOgg(quarn::test::sineFloat(700.0, 11025, 11025, 2), 2, 11025);
    std::vector<std::string> hostile;
    for (std::size_t cut :
         {std::size_t(10), std::size_t(60), std::size_t(200), good.size() / 2, good.size() - 7})
        hostile.push_back(good.substr(0, cut));
    std::mt19937 random(99);
    for (int i = 0; i < 40; ++i) {
        std::string broken = good;
        // Flips one to five single bits, depending on i: one for i = 0, five for i = 4.
        for (int flips = 0; flips < 1 + i % 5; ++flips)
            broken[random() % broken.size()] ^= char(1 << (random() % 8));
        hostile.push_back(broken);
    }
    int refused = 0;
    LogCapture log;
    for (const std::string& bytes : hostile) {
        MemoryAsset asset(bytes, "broken.ogg");
        StreamRefPtr stream(new OggVorbisStream);
        try {
            stream->openAsset(asset.get());
            SampleBufferRefPtr decoded(new SampleBuffer);
            // A stream can open and still have no usable format; the buffer then stays as it was
            // made, and the bound below is checked on that.
            if (stream->format().isValid())
                decoded->fillFrom(stream.get());
            // Damage must not inflate the sound: the source has 11025 frames, and 4096 more are
            // tolerated.
            EXPECT_LE(decoded->frameCount(), 11025 + 4096);
        } catch (const quarn::core::Exception&) {
            ++refused;
        }
    }
    // At least one refusal is certain to be due: the 10-byte cut is shorter than a single Ogg page
    // header.
    EXPECT_GT(refused, 0);
}

} // namespace quarn::oggvorbis::test
