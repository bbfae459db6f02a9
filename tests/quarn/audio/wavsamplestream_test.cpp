/*
 * Feeds WAV files built in memory to the decoder and compares what it reads with what went in.
 * WavShape describes a file, including malformed ones; MemoryAsset serves its bytes; openAsset
 * parses the header and read returns sample bytes until 0 marks the end. Besides accepted formats,
 * the tests cover refused content, sizes that do not match the bytes present, absent chunks and a
 * switch to another asset. A refused asset must not stay attached to the stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/wavsamplestream.h"
#include "quarn/io/binaryioexception.h"
#include "tests/support/audiofixtures.h"

namespace quarn::audio::test {

using quarn::test::MemoryAsset;
using quarn::test::WavShape;

namespace {

quarn::core::RefPtr<WAVSampleStream> openWav(const MemoryAsset& asset)
{
    quarn::core::RefPtr<WAVSampleStream> stream(new WAVSampleStream);
    stream->openAsset(asset.get());
    return stream;
}

// Collects reads until one returns 0 or less. The callers here pass a chunk that is a multiple of
// the frame size, so frame boundaries fall on read boundaries.
std::string readAll(SampleStream& stream, int chunk = 5)
{
    std::string out;
    std::vector<char> buffer(chunk);
    for (int n; (n = stream.read(chunk, buffer.data())) > 0;)
        out.append(buffer.data(), n);
    return out;
}

} // namespace

TEST(WAVSampleStream, DecodesPcmSamplesAndFormat)
{
    struct Case
    {
        std::uint16_t channels, bits;
        std::uint32_t rate;
        int bytesPerFrame;
        bool isSigned;
    };
    // 8-bit samples are unsigned and 16-bit samples signed. A frame takes channels * bits / 8
    // bytes, so 8 channels of 16 bits take 16. Eight channels and 192000 Hz are the highest values
    // taken; 9 and 192001 are refused further down.
    const Case cases[] = {
        {2, 8, 8000, 2, false}, {1, 16, 22050, 2, true}, {8, 16, 192000, 16, true}, {1, 8, 1, 1, false}};
    for (const Case& c : cases) {
        WavShape shape;
        shape.channels = c.channels;
        shape.bits = c.bits;
        shape.sampleRate = c.rate;
        // Ten frames, at most 160 bytes, in which no value repeats, so a skipped or swapped byte
        // shows.
        for (int i = 0; i < 10 * c.bytesPerFrame; ++i)
            shape.samples.push_back(static_cast<char>(i * 3 + 1));
        MemoryAsset asset(shape.bytes());
        auto stream = openWav(asset);
        const SampleFormat& format = stream->format();
        EXPECT_EQ(c.channels, format.channels);
        EXPECT_EQ(int(c.rate), format.sampleRate);
        EXPECT_EQ(c.bits, format.bitsPerSample);
        EXPECT_EQ(c.bytesPerFrame, format.bytesPerFrame);
        EXPECT_EQ(c.isSigned, format.isSigned);
        EXPECT_FALSE(format.msbFirst);
        EXPECT_DOUBLE_EQ(10.0 / c.rate, stream->length());
        // Reads of 7 frames do not divide the 10 evenly, so the last one comes back short with 3.
        EXPECT_EQ(shape.samples, readAll(*stream, 7 * c.bytesPerFrame)) << format.describe();
        stream->reset();
        EXPECT_EQ(shape.samples, readAll(*stream, 3 * c.bytesPerFrame)) << "again after reset";
    }
}

TEST(WAVSampleStream, SkipsUnknownChunksAndExtendedFormat)
{
    WavShape shape;
    shape.formatSize = 18;
    // The chunk declares 3 bytes but is followed by a pad byte, because RIFF chunks start on even
    // offsets. The explicit 12 is needed, as the text contains zero bytes that would end it early.
    shape.extraChunk = std::string("LIST\x03\x00\x00\x00"
                                  "abc\x00",
                                  12);
    shape.samples = quarn::test::sine16(440.0, 22050, 100);
    MemoryAsset asset(shape.bytes());
    auto stream = openWav(asset);
    EXPECT_EQ(shape.samples, readAll(*stream, 64));
}

TEST(WAVSampleStream, RefusesOtherContent)
{
    WavShape floatWav;
    floatWav.formatTag = 3;
    WavShape aiff;
    std::string aiffBytes = aiff.bytes();
    // Offset 8, after "RIFF" and the 4-byte size, holds the form type, so this is a RIFF file of
    // another kind.
    aiffBytes.replace(8, 4, "AIFF");
    const std::string notWav[] = {floatWav.bytes(), aiffBytes, "OggS", "", std::string(64, '\0')};
    for (const std::string& bytes : notWav) {
        MemoryAsset asset(bytes);
        quarn::core::RefPtr<WAVSampleStream> stream(new WAVSampleStream);
        SampleFormat format;
        EXPECT_FALSE(stream->readFormat(asset.get()->getStream(), format));
        try {
            stream->openAsset(asset.get());
            ADD_FAILURE() << "opened";
        } catch (const quarn::io::ContentException& error) {
            EXPECT_NE(std::string::npos, std::string(error.what()).find("Unrecognized sample stream!"));
        }
        EXPECT_EQ(nullptr, stream->getAsset()) << "no asset kept";
    }
}

TEST(WAVSampleStream, HostileFormatsAreContentErrors)
{
    auto shape = [](std::uint16_t channels, std::uint16_t bits, std::uint32_t rate) {
        WavShape s;
        s.channels = channels;
        s.bits = bits;
        s.sampleRate = rate;
        s.samples = std::string(64, 'x');
        return s;
    };
    WavShape shortFormat;
    shortFormat.formatSize = 14;
    WavShape overlong;
    overlong.samples = "abcd";
    // Claims almost 2 GB of samples where the file holds 4 bytes.
    overlong.dataSize = 0x7FFFFFF0u;
    const WavShape hostile[] = {shape(0, 16, 8000),
                               shape(9, 16, 8000),
                               shape(65535, 16, 8000),
                               shape(1, 24, 8000),
                               shape(2, 32, 44100),
                               shape(1, 0, 8000),
                               shape(1, 16, 0),
                               shape(1, 16, 192001),
                               shape(1, 8, 0xFFFFFFFFu),
                               shortFormat,
                               overlong};
    for (const WavShape& s : hostile) {
        MemoryAsset asset(s.bytes());
        quarn::core::RefPtr<WAVSampleStream> stream(new WAVSampleStream);
        EXPECT_THROW(stream->openAsset(asset.get()), quarn::io::IOException)
            << s.channels << " channels, " << s.bits << " bits, " << s.sampleRate << " Hz";
        EXPECT_EQ(nullptr, stream->getAsset());
    }
}

TEST(WAVSampleStream, OddDataSizesGiveWholeFramesOnly)
{
    WavShape shape;
    shape.channels = 2;
    shape.samples = "abcdefghij"; // two frames of four bytes and two bytes more
    MemoryAsset asset(shape.bytes());
    auto stream = openWav(asset);
    EXPECT_EQ("abcdefgh", readAll(*stream, 4));
    // The stream has just been read to its end, so the fill has to rewind it to get both frames.
    SampleBufferRefPtr buffer(new SampleBuffer(stream.get()));
    EXPECT_EQ(2, buffer->frameCount());
    EXPECT_DOUBLE_EQ(2.0 / 22050.0, stream->length());
}

TEST(WAVSampleStream, DataShorterThanOneFrameEndsAtOnce)
{
    WavShape shape;
    shape.channels = 8;
    // A frame of 8 channels at 16 bits is 16 bytes, and 3 bytes cannot fill one.
    shape.samples = "abc";
    MemoryAsset asset(shape.bytes());
    auto stream = openWav(asset);
    char out[64];
    EXPECT_EQ(0, stream->read(64, out));
    SampleBufferRefPtr buffer(new SampleBuffer);
    buffer->fillFrom(stream.get());
    EXPECT_EQ(0u, buffer->getSizeInBytes()) << "no frame, and the fill ends";
    EXPECT_DOUBLE_EQ(0.0, stream->length());
}

TEST(WAVSampleStream, TruncatedFilesEndWhereTheBytesEnd)
{
    WavShape shape;
    shape.samples = quarn::test::sine16(300.0, 22050, 50);
    std::string bytes = shape.bytes();
    bytes.resize(bytes.size() - 21);
    // The RIFF size still counts the missing bytes; the data chunk stays the
    // last chunk, so the walk reaches the end of the file first.
    MemoryAsset asset(bytes);
    auto stream = openWav(asset);
    // 50 samples are 100 bytes. Cutting 21 leaves 79, of which 78 make whole 2-byte frames, hence
    // 22 fewer than before the cut.
    EXPECT_EQ(shape.samples.substr(0, shape.samples.size() - 22), readAll(*stream, 64));
}

TEST(WAVSampleStream, MissingChunks)
{
    WavShape noData;
    noData.withData = false;
    MemoryAsset dataless(noData.bytes());
    auto stream = openWav(dataless);
    EXPECT_DOUBLE_EQ(0.0, stream->length());
    char out[8];
    EXPECT_EQ(0, stream->read(8, out));

    WavShape noFormat;
    noFormat.withFormat = false;
    noFormat.samples = "abcd";
    MemoryAsset formatless(noFormat.bytes());
    auto bare = openWav(formatless);
    EXPECT_FALSE(bare->format().isValid());
    // Without a format the length is unknown, -1, whereas a known format without data gives 0.
    EXPECT_DOUBLE_EQ(-1.0, bare->length());
    EXPECT_EQ(0, bare->read(8, out));
}

TEST(WAVSampleStream, RebindingClosesTheOldAsset)
{
    WavShape first;
    first.samples = quarn::test::sine16(100.0, 22050, 22050);
    WavShape second;
    second.samples = quarn::test::sine16(100.0, 22050, 100);
    MemoryAsset a(first.bytes(), "a.wav"), b(second.bytes(), "b.wav");
    auto stream = openWav(a);
    // 22050 frames at 22050 Hz last 1 s. This call also fills the cache, which the next openAsset
    // has to clear; otherwise the second file would still report 1 s.
    EXPECT_DOUBLE_EQ(1.0, stream->duration());
    stream->openAsset(b.get());
    EXPECT_EQ(0.0, stream->getCachedDuration());
    EXPECT_EQ("b.wav", stream->assetName());
    EXPECT_EQ(second.samples, readAll(*stream, 64));
}

} // namespace quarn::audio::test
