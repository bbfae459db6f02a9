/*
 * Reads WAV samples straight from the asset's stream buffer without loading the file. Parsing
 * notes the format and the place and size of the sample data, reset seeks there and sets the byte
 * budget, and each read uses up part of that budget. Reads continue from the buffer's current
 * position, so a reset has to come between parsing and the first read.
 */
#include "quarn/audio/wavsamplestream.h"

#include <algorithm>
#include <istream>

#include "quarn/io/binaryio.h"
#include "quarn/io/iffparser.h"

namespace quarn::audio {

namespace {

using quarn::io::IFFParser;
using quarn::io::readValue;

// The fields read by readFormatChunk take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes; a longer chunk is
// accepted.
constexpr std::uint32_t FMT_CHUNK_SIZE = 16;

// Collects the format and where the samples lie while the chunks go by.
class WAVParser : public IFFParser
{
public:
    SampleFormat format;
    std::streamoff dataStart = 0;
    std::uint64_t dataSize = 0;

protected:
    bool handleChunk(std::istream& stream, std::uint32_t id, std::uint32_t size, std::uint32_t parentId,
                     bool&) override
    {
        if (parentId == 0)
            return id == tag("WAVE");
        if (id == tag("fmt "))
            return readFormatChunk(stream, size);
        if (id == tag("data")) {
            // The samples are not read here, and nothing depends on the format chunk having come
            // first.
            dataSize = size;
            dataStart = stream.tellg();
        }
        return true;
    }

private:
    bool readFormatChunk(std::istream& stream, std::uint32_t size)
    {
        // Taken before the fields are read, so that both errors below report where the chunk's
        // content starts.
        const std::int32_t offset = static_cast<std::int32_t>(static_cast<std::streamoff>(stream.tellg()));
        if (size < FMT_CHUNK_SIZE)
            throw quarn::io::ContentException("WAV format chunk too short", offset, QUARN_SOURCE_POSITION);
        const std::uint16_t formatTag = readValue<std::uint16_t>(stream);
        const std::uint16_t channels = readValue<std::uint16_t>(stream);
        const std::uint32_t sampleRate = readValue<std::uint32_t>(stream);
        // This field and the next are read just to reach the bit depth; the frame size is computed
        // below instead.
        readValue<std::uint32_t>(stream); // average bytes per second
        readValue<std::uint16_t>(stream); // block align
        const std::uint16_t bits = readValue<std::uint16_t>(stream);
        // Another encoding is answered with false, while PCM outside the supported ranges throws.
        if (formatTag != 1)
            return false;
        if (channels < 1 || channels > WAVSampleStream::MAX_CHANNELS || (bits != 8 && bits != 16) ||
            sampleRate < 1 || sampleRate > std::uint32_t(WAVSampleStream::MAX_SAMPLE_RATE))
            throw quarn::io::ContentException("Unsupported WAV format: " + std::to_string(sampleRate) +
                                                  "Hz, " + std::to_string(bits) + "bit, " +
                                                  std::to_string(channels) + " channels",
                                              offset, QUARN_SOURCE_POSITION);
        format.channels = channels;
        format.sampleRate = static_cast<std::int32_t>(sampleRate);
        format.bitsPerSample = bits;
        // WAV stores 8-bit samples unsigned and 16-bit samples signed.
        format.isSigned = bits > 8;
        // With 8 or 16 bits the added 4 vanishes in the division: 16-bit stereo gives 36 / 8 = 4,
        // three 8-bit channels 28 / 8 = 3.
        format.bytesPerFrame = (bits * channels + 4) / 8;
        format.msbFirst = false;
        return true;
    }
};

// Whether the buffer starts with a whole IFF header; shorter data is no WAV.
bool hasHeader(std::streambuf* source)
{
    const std::streampos start = source->pubseekoff(0, std::ios::cur, std::ios::in);
    char header[12];
    const std::streamsize got = source->sgetn(header, sizeof header);
    // The position is put back so that the parser sees the header again.
    source->pubseekpos(start, std::ios::in);
    return got == std::streamsize(sizeof header);
}

} // namespace

bool WAVSampleStream::readFormat(std::streambuf* source, SampleFormat& format)
{
    if (!source || !hasHeader(source))
        return false;
    std::istream input(source);
    WAVParser parser;
    if (!parser.parse(input))
        return false;
    // The results are taken over after a successful parse, so a failed one leaves the earlier
    // values alone.
    format = parser.format;
    m_dataStart = parser.dataStart;
    m_dataSize = parser.dataSize;
    // Nothing can be read until reset() has moved to the samples and set the budget.
    m_remaining = 0;
    return true;
}

std::uint64_t WAVSampleStream::wholeFrameBytes() const
{
    if (m_format.bytesPerFrame <= 0)
        return 0;
    const std::uint64_t frameBytes = std::uint64_t(m_format.bytesPerFrame);
    // Rounds down to whole frames: 10 bytes with 4-byte frames give 8. The test above keeps a zero
    // frame size out of the division.
    return m_dataSize / frameBytes * frameBytes;
}

void WAVSampleStream::reset()
{
    if (!m_asset)
        return;
    m_asset->open(std::ios::in | std::ios::binary);
    std::streambuf* stream = m_asset->getStream();
    if (!stream)
        return;
    stream->pubseekpos(m_dataStart, std::ios::in);
    m_remaining = wholeFrameBytes();
}

std::int32_t WAVSampleStream::readImpl(std::streambuf* source, std::int32_t count, void* destination)
{
    if (!source || !destination || count <= 0 || m_format.bytesPerFrame <= 0)
        return 0;
    const std::uint64_t frameBytes = std::uint64_t(m_format.bytesPerFrame);
    std::uint64_t wanted = std::min<std::uint64_t>(m_remaining, std::uint64_t(count));
    // A count of 10 with 4-byte frames asks for 8 bytes, so the stream stays on a frame boundary.
    wanted -= wanted % frameBytes;
    if (wanted == 0)
        return 0;
    const std::streamsize got = source->sgetn(static_cast<char*>(destination), std::streamsize(wanted));
    const std::uint64_t read = got > 0 ? std::uint64_t(got) : 0;
    // A file cut short ends the samples where it ends.
    m_remaining = read < wanted ? 0 : m_remaining - read;
    // If just 6 of 8 wanted bytes arrive, the result is 4 and the cut frame is not reported.
    return static_cast<std::int32_t>(read - read % frameBytes);
}

void WAVSampleStream::close()
{
    m_dataStart = 0;
    m_dataSize = 0;
    m_remaining = 0;
}

double WAVSampleStream::length()
{
    if (!m_format.isValid() || m_format.sampleRate <= 0)
        return -1.0;
    // Based on the size the data chunk declares, not on what the file really holds. The integer
    // division drops a partial frame: 176400 bytes in 4-byte frames at 44100 Hz give 1.0.
    return double(m_dataSize / std::uint64_t(m_format.bytesPerFrame)) / double(m_format.sampleRate);
}

} // namespace quarn::audio
