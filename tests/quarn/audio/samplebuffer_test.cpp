/*
 * Checks sample formats and the buffer that holds decoded audio in memory. Buffers are built from
 * raw bytes plus a format, or filled from another stream, and then read, described or converted in
 * place by setFormat. Conversions cover sample width, sign, channel count and rate, and their
 * results are compared as bytes or as 16-bit samples. The 16-bit comparisons read the bytes in the
 * machine's own order, so their expected values assume a little-endian one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "quarn/audio/samplebuffer.h"
#include "quarn/core/assert.h"
#include "quarn/core/exception.h"

namespace quarn::audio::test {

namespace {

SampleFormat makeFormat(int channels, int rate, int bits, bool isSigned, bool msbFirst = false)
{
    SampleFormat format;
    format.channels = channels;
    format.sampleRate = rate;
    format.bitsPerSample = bits;
    format.isSigned = isSigned;
    // Whole bytes per frame: 16-bit stereo gives (32 + 4) / 8 = 4 and 8-bit mono (8 + 4) / 8 = 1.
    format.bytesPerFrame = (bits * channels + 4) / 8;
    format.msbFirst = msbFirst;
    return format;
}

SampleBufferRefPtr makeBuffer(const std::vector<unsigned char>& bytes, const SampleFormat& format)
{
    SampleBufferRefPtr buffer(new SampleBuffer);
    // setData takes frames, not bytes: 8 bytes of 16-bit stereo are 2 frames. The division drops
    // an incomplete last frame.
    buffer->setData(bytes.data(), static_cast<std::int32_t>(bytes.size() / format.bytesPerFrame), format);
    return buffer;
}

std::vector<std::int16_t> samples16(const SampleBuffer& buffer)
{
    std::vector<std::int16_t> values(buffer.getSizeInBytes() / 2);
    // Copied rather than cast, because the byte data promises no alignment for 16-bit access.
    std::memcpy(values.data(), buffer.getData(), values.size() * 2);
    return values;
}

} // namespace

TEST(SampleFormat, DescribesRateBitsAndChannels)
{
    EXPECT_EQ("22050Hz, 8bit, mono", makeFormat(1, 22050, 8, false).describe());
    EXPECT_EQ("44100Hz, 16bit, stereo", makeFormat(2, 44100, 16, true).describe());
    EXPECT_EQ("48000Hz, 16bit, 6 channels", makeFormat(6, 48000, 16, true).describe());
    EXPECT_FALSE(SampleFormat().isValid());
    EXPECT_EQ(2, makeFormat(2, 8000, 8, false).bytesPerFrame);
}

TEST(SampleBuffer, ReadsWholeFramesAndRewinds)
{
    SampleFormat format = makeFormat(1, 8000, 8, false);
    // Overrides the computed size of 1, so the 12 bytes make 4 frames and a request for 10 bytes
    // has room for 3 of them, 9 bytes.
    format.bytesPerFrame = 3;
    SampleBufferRefPtr buffer = makeBuffer(std::vector<unsigned char>(12, 7), format);
    char out[16];
    EXPECT_EQ(9, buffer->readImpl(nullptr, 10, out));
    EXPECT_EQ(3, buffer->readImpl(nullptr, 10, out)) << "one frame left";
    EXPECT_EQ(0, buffer->readImpl(nullptr, 10, out));
    buffer->reset();
    EXPECT_EQ(0, buffer->readImpl(nullptr, 2, out)) << "less than a frame";
    EXPECT_EQ(0, buffer->readImpl(nullptr, 10, nullptr));
    // Length counts the 4 frames held, whatever the read position: 4 / 8000 = 0.0005 s.
    EXPECT_DOUBLE_EQ(4.0 / 8000.0, buffer->length());
    std::ostringstream dump;
    buffer->dump(dump);
    EXPECT_EQ("8000Hz, 8bit, mono\nDuration: 0.0005s\n", dump.str());
}

TEST(SampleBuffer, FillsFromAnotherStreamIndependently)
{
    const SampleFormat format = makeFormat(2, 11025, 16, true);
    // 12000 bytes need three chunks of at most 4096, so a fill that stopped after the first or
    // lost its place would show in the comparison.
    std::vector<unsigned char> bytes(4 * 3000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    SampleBufferRefPtr source = makeBuffer(bytes, format);
    SampleBufferRefPtr copy(new SampleBuffer(source.get()));
    ASSERT_EQ(bytes.size(), copy->getSizeInBytes()) << "more than one 4096-byte chunk";
    EXPECT_EQ(0, std::memcmp(bytes.data(), copy->getData(), bytes.size()));
    EXPECT_EQ(format, copy->format());
    // Converting the source afterwards must not reach the copy, which holds its own bytes.
    source->setFormat(makeFormat(1, 11025, 8, false));
    EXPECT_EQ(bytes.size(), copy->getSizeInBytes());
}

TEST(SampleBuffer, StreamsWithoutAValidFormatFailTheirAssertions)
{
    // The handler map is shared by the whole process. It is saved here and put back at the end, so
    // later tests keep their handlers.
    const quarn::core::Assert::HandlerMap saved = quarn::core::Assert::getHandlerMap();
    quarn::core::Assert::setDefaultHandlers();
    struct Case
    {
        const char* expression;
        void (*act)(SampleBuffer&);
    } cases[] = {{"Expression: stream.format().isValid()",
                  [](SampleBuffer& buffer) {
                      SampleBufferRefPtr unformatted(new SampleBuffer);
                      buffer.fillFrom(unformatted.get());
                  }},
                 {"Expression: format.isValid()",
                  [](SampleBuffer& buffer) { buffer.setData(nullptr, 0, SampleFormat()); }}};
    for (const Case& c : cases) {
        SampleBufferRefPtr buffer(new SampleBuffer);
        try {
            c.act(*buffer);
            ADD_FAILURE() << c.expression << ": no assertion";
        } catch (const quarn::core::Exception& error) {
            const std::string text = error.getMessage();
            EXPECT_NE(text.find(c.expression), std::string::npos) << text;
            EXPECT_NE(text.find("samplebuffer("), std::string::npos) << text;
        }
    }
    quarn::core::Assert::getHandlerMap() = saved;
}

TEST(SampleBuffer, FramesWiderThanTheChunkStillFill)
{
    // One frame is more than the 4096 bytes read at a time: the fill reads a
    // frame at a time and ends with the data.
    class WideFrames : public SampleBuffer
    {
    public:
        std::int32_t readImpl(std::streambuf*, std::int32_t count, void* destination) override
        {
            // A request below 5000 bytes gets that many bytes but takes no frame off m_left, since
            // for example 4096 / 5000 is 0. Such reads would never come to an end, so the fill has
            // to ask for a whole frame.
            const std::int32_t bytes = m_left > 0 ? std::min(count, 5000) : 0;
            if (bytes > 0)
                std::memset(destination, 1, std::size_t(bytes));
            m_left -= bytes / 5000;
            return bytes;
        }
        bool isOpen() const override { return true; }
        void reset() override {}
        int m_left = 3;
    };
    SampleFormat wide = makeFormat(1, 8000, 8, false);
    wide.bytesPerFrame = 5000;
    quarn::core::RefPtr<WideFrames> source(new WideFrames);
    // The qualified call runs the base class version, which skips any conversion of held samples
    // that SampleBuffer does in its own setFormat.
    source->SampleStream::setFormat(wide);
    SampleBufferRefPtr buffer(new SampleBuffer(source.get()));
    EXPECT_EQ(3, buffer->frameCount());
}

TEST(SampleBuffer, ConvertsSampleWidthAndSign)
{
    struct Case
    {
        SampleFormat from;
        std::vector<unsigned char> in;
        SampleFormat to;
        std::vector<unsigned char> out;
    };
    // Unsigned 8-bit samples centre on 0x80, so 0x80 becomes 0, 0xFF becomes 0x7F00 and 0x00
    // becomes 0x8000. Narrowing keeps the high byte: 0x1234 gives 0x12, or 0x92 with the sign bit
    // flipped for unsigned output, and 0xABCD gives 0x2B. In the third row the high byte comes
    // first, and 0x1234 turns into 0x9234, stored low byte first.
    const Case cases[] = {
        {makeFormat(1, 8000, 8, false),
         {0x80, 0xFF, 0x00},
         makeFormat(1, 8000, 16, true),
         {0x00, 0x00, 0x00, 0x7F, 0x00, 0x80}},
        {makeFormat(1, 8000, 16, true),
         {0x34, 0x12, 0xCD, 0xAB},
         makeFormat(1, 8000, 8, false),
         {0x92, 0x2B}},
        {makeFormat(1, 8000, 16, true, true), {0x12, 0x34}, makeFormat(1, 8000, 16, false), {0x34, 0x92}},
        {makeFormat(1, 8000, 16, true), {0x34, 0x12}, makeFormat(1, 8000, 8, true), {0x12}},
    };
    for (const Case& c : cases) {
        SampleBufferRefPtr buffer = makeBuffer(c.in, c.from);
        buffer->setFormat(c.to);
        EXPECT_EQ(c.to, buffer->format());
        EXPECT_EQ(c.out,
                  std::vector<unsigned char>(buffer->getData(), buffer->getData() + buffer->getSizeInBytes()))
            << c.from.describe() << " to " << c.to.describe();
    }
}

TEST(SampleBuffer, ByteOrderAloneChangesNothing)
{
    const SampleFormat format = makeFormat(1, 8000, 16, true);
    SampleBufferRefPtr buffer = makeBuffer({0x01, 0x02}, format);
    buffer->setFormat(makeFormat(1, 8000, 16, true, true));
    EXPECT_EQ(format, buffer->format()) << "not even the stored format";
    EXPECT_EQ(0x01, buffer->getData()[0]);
}

TEST(SampleBuffer, MixesStereoDownAndSpreadsMonoUp)
{
    // Two stereo frames: 0x1000 and 0x2000 average to 0x1800, then come -1 and 0.
    SampleBufferRefPtr stereo =
        makeBuffer({0x00, 0x10, 0x00, 0x20, 0xFF, 0xFF, 0x00, 0x00}, makeFormat(2, 8000, 16, true));
    stereo->setFormat(makeFormat(1, 8000, 16, true));
    // (-65536 + 0) / 2 in 32 bits is -32768, whose top 16 bits read -1.
    EXPECT_EQ((std::vector<std::int16_t>{0x1800, -1}), samples16(*stereo));

    SampleBufferRefPtr mono = makeBuffer({0x34, 0x12}, makeFormat(1, 8000, 16, true));
    mono->setFormat(makeFormat(2, 8000, 16, true));
    EXPECT_EQ((std::vector<std::int16_t>{0x1234, 0x1234}), samples16(*mono));

    SampleBufferRefPtr six = makeBuffer(std::vector<unsigned char>(24), makeFormat(6, 8000, 16, true));
    EXPECT_THROW(six->setFormat(makeFormat(2, 8000, 16, true)), quarn::core::Exception);
    EXPECT_EQ(6, six->format().channels) << "a refused conversion leaves the buffer alone";
}

TEST(SampleBuffer, ResamplesBetweenRates)
{
    // Four samples become eight, so each output moves half an input: between 0 and 0x1000 lies
    // 0x0800. The last output has no right-hand neighbour and repeats 0x3000.
    SampleBufferRefPtr buffer =
        makeBuffer({0x00, 0x00, 0x00, 0x10, 0x00, 0x20, 0x00, 0x30}, makeFormat(1, 22050, 16, true));
    buffer->setFormat(makeFormat(1, 44100, 16, true));
    ASSERT_EQ(8, buffer->frameCount());
    EXPECT_EQ((std::vector<std::int16_t>{0, 0x0800, 0x1000, 0x1800, 0x2000, 0x2800, 0x3000, 0x3000}),
              samples16(*buffer));
    buffer->setFormat(makeFormat(1, 22050, 16, true));
    EXPECT_EQ(4, buffer->frameCount());
    EXPECT_DOUBLE_EQ(4.0 / 22050.0, buffer->length());
}

TEST(SampleBuffer, DownsamplerAveragesWhatItCollected)
{
    // Step 0.5: the first output collects inputs 0..2, the second 3..4, the
    // third 5..6; input 7 is dropped and output 3 is never reached.
    const std::vector<std::int32_t> in = {100, 200, 300, 400, 500, 600, 700, 800};
    EXPECT_EQ((std::vector<std::int32_t>{300, 450, 650, 0}), SampleBuffer::resample(in, 4));
    EXPECT_EQ(in, SampleBuffer::resample(in, 8));
    // Going up, the step is 2 / 4 = 0.5: positions 0, 0.5, 1 and 1.5 give 100, 150, 200, and 200
    // again past the last input.
    EXPECT_EQ((std::vector<std::int32_t>{100, 150, 200, 200}), SampleBuffer::resample({100, 200}, 4));
}

} // namespace quarn::audio::test
