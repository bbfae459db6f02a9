/*
 * Drains a source in chunks into one block of frames, then serves reads from that block through a
 * frame index. A format change goes through interleaved 32-bit values: the old bytes are decoded,
 * the rate and then the channel count are changed on those values, and the buffer is reshaped
 * before the result is encoded back. The byte buffer's element size is the frame size and its
 * count the number of frames, so both have to agree with the stored format. Replacing or
 * converting the frames also rewinds and drops the cached duration.
 */
#include "quarn/audio/samplebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"

namespace quarn::audio {

namespace {

// The size aimed at for one read; fillFrom rounds it down to whole frames.
constexpr std::int32_t CHUNK_BYTES = 4096;

std::int32_t toSample(float value)
{
    // Nearest, ties to even; values outside the 32-bit range saturate.
    const float rounded = std::nearbyint(value);
    // The largest 32-bit integer has no exact float and would round up to 2^31, so the upper test
    // uses 2^31 itself with >=. The lower limit is exact and still fits, hence the strict < below.
    if (rounded >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// Whether samples of the format can be addressed inside its frames.
bool isConvertible(const SampleFormat& format)
{
    // A frame may be wider than its samples but not narrower: 16-bit stereo needs at least 2 * 2 =
    // 4 bytes. This keeps the sample offsets in decodeSamples and encodeSamples inside their
    // frame.
    return (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.channels > 0 &&
           format.bytesPerFrame >= format.channels * (format.bitsPerSample / 8);
}

} // namespace

SampleBuffer::SampleBuffer(SampleStream* source)
{
    fillFrom(source);
}

void SampleBuffer::fillFrom(SampleStream* source)
{
    const SampleStream& stream = *source;
    QUARN_ASSERT(stream.format().isValid());
    const SampleFormat format = source->format();
    const std::int32_t frameBytes = format.bytesPerFrame;
    // At least one frame per read, so a frame wider than the chunk still
    // makes progress.
    const std::int32_t framesPerChunk = std::max(1, CHUNK_BYTES / frameBytes);
    // A multiple of the frame size, so no frame is split between two reads: 4-byte frames give
    // 1024 * 4 = 4096 bytes, 6-byte frames 682 * 6 = 4092.
    const std::int32_t chunkBytes = framesPerChunk * frameBytes;
    std::vector<unsigned char> chunk(static_cast<std::size_t>(chunkBytes));
    std::vector<unsigned char> frames;
    // The source may have been read partly before, so it is rewound first; the reset after the
    // loop leaves it at its start for its next reader.
    source->reset();
    for (;;) {
        const std::int32_t bytes = source->isOpen() ? source->read(chunkBytes, chunk.data()) : 0;
        // A negative result counts as no data, and the bytes of an incomplete last frame are
        // dropped by the division.
        const std::int32_t whole = std::clamp(bytes, 0, chunkBytes) / frameBytes;
        // Tested before the insert, because the byte buffer takes its element size and count as
        // 32-bit values.
        if (frames.size() + std::size_t(whole) * frameBytes > std::numeric_limits<std::uint32_t>::max())
            QUARN_THROW(quarn::core::Exception, "Sample stream too large to buffer");
        frames.insert(frames.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(whole) * frameBytes);
        // A read that falls short of a full chunk is taken as the end, so a source must fill the
        // request while it still has data.
        if (whole < framesPerChunk)
            break;
    }
    source->reset();
    const std::size_t count = frames.size() / std::size_t(frameBytes);
    if (count > 0)
        setData(frames.data(), static_cast<std::int32_t>(count), format);
}

// Copies the frames in, so the caller keeps its own memory. The block must hold frameCount *
// bytesPerFrame bytes; a negative count is treated as zero, and then the pointer is not read.
void SampleBuffer::setData(const void* frames, std::int32_t frameCount, const SampleFormat& format)
{
    QUARN_ASSERT(format.isValid());
    m_format = format;
    setElementSize(static_cast<std::uint32_t>(format.bytesPerFrame));
    setCount(static_cast<std::uint32_t>(std::max(frameCount, 0)));
    if (getSizeInBytes() > 0)
        std::memcpy(getData(), frames, getSizeInBytes());
    m_position = 0;
    m_duration = 0.0;
}

void SampleBuffer::dump(std::ostream& out) const
{
    SampleStream::dump(out);
    if (!m_format.isValid())
        return;
    // A cached 0.0 means not yet computed, so the length is worked out here. The cast is needed
    // because length() is not const; the result is printed without being cached.
    double seconds = m_duration;
    if (seconds == 0.0)
        seconds = const_cast<SampleBuffer*>(this)->length();
    out << "Duration: " << seconds << "s\n";
}

// Ignores the stream buffer, since the samples are already in memory. The request is rounded down
// to whole frames: 10 bytes with 4-byte frames yield 2 frames and return 8. A request smaller than
// one frame returns 0, just as the end does.
std::int32_t SampleBuffer::readImpl(std::streambuf*, std::int32_t count, void* destination)
{
    if (!destination || getSizeInBytes() == 0 || count <= 0 || m_format.bytesPerFrame <= 0)
        return 0;
    const std::int32_t frameBytes = static_cast<std::int32_t>(getElementSize());
    const std::int32_t left = frameCount() - m_position;
    const std::int32_t frames = std::min(count / frameBytes, std::max(left, 0));
    if (frames <= 0)
        return 0;
    std::memcpy(destination, getData() + std::size_t(m_position) * frameBytes,
                std::size_t(frames) * frameBytes);
    m_position += frames;
    return frames * frameBytes;
}

// Derived from the frame count, so 22050 frames at 44100 Hz give 0.5. An invalid format is tested
// first, which also keeps a zero rate out of the division.
double SampleBuffer::length()
{
    if (!m_format.isValid())
        return -1.0;
    if (getSizeInBytes() == 0)
        return 0.0;
    return double(frameCount()) / double(m_format.sampleRate);
}

// Returns getCount() * channels values, frame after frame, each sample moved to the top bits of 32
// so that both widths share one scale. A layout that isConvertible rejects yields zeros of the
// same shape, so callers can index the result either way.
std::vector<std::int32_t> SampleBuffer::decodeSamples() const
{
    const std::size_t frames = getCount();
    const std::size_t channels = std::size_t(m_format.channels);
    std::vector<std::int32_t> values(frames * channels, 0);
    if (!isConvertible(m_format))
        return values;
    const std::size_t sampleBytes = std::size_t(m_format.bitsPerSample / 8);
    const unsigned char* data = getData();
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t c = 0; c < channels; ++c) {
            const unsigned char* sample = data + f * getElementSize() + c * sampleBytes;
            std::uint32_t value;
            if (sampleBytes == 1) {
                value = std::uint32_t(sample[0]) << 24;
            } else {
                // Both byte orders are assembled by shifts, which makes the result independent of
                // the machine's own order.
                const std::uint32_t word = m_format.msbFirst ? (std::uint32_t(sample[0]) << 8) | sample[1]
                                                             : (std::uint32_t(sample[1]) << 8) | sample[0];
                value = word << 16;
            }
            // Unsigned samples have their midpoint at half range; flipping the top bit moves it to
            // zero. An 8-bit 0x80 becomes 0x80000000 and then 0, and 0xFF becomes 0x7F000000.
            if (!m_format.isSigned)
                value ^= 0x80000000u;
            values[f * channels + c] = static_cast<std::int32_t>(value);
        }
    }
    return values;
}

// The inverse of decodeSamples, keeping the top 8 or 16 bits and cutting off the rest. It takes
// the frame count and stride from the buffer, so the buffer must already be shaped for the target
// format, and values must hold getCount() * channels entries.
void SampleBuffer::encodeSamples(const std::vector<std::int32_t>& values, const SampleFormat& format)
{
    if (!isConvertible(format))
        return;
    const std::size_t frames = getCount();
    const std::size_t channels = std::size_t(format.channels);
    const std::size_t sampleBytes = std::size_t(format.bitsPerSample / 8);
    unsigned char* data = getData();
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t c = 0; c < channels; ++c) {
            const std::uint32_t value = static_cast<std::uint32_t>(values[f * channels + c]);
            unsigned char* sample = data + f * getElementSize() + c * sampleBytes;
            if (sampleBytes == 1) {
                std::uint8_t byte = std::uint8_t(value >> 24);
                // Subtracting half the range modulo 256 flips the top bit, so a signed 0 is stored
                // as 0x80 and 0x7F as 0xFF. The 16-bit case does the same with 0x8000.
                if (!format.isSigned)
                    byte = std::uint8_t(byte - 128);
                sample[0] = byte;
            } else {
                std::uint16_t word = std::uint16_t(value >> 16);
                if (!format.isSigned)
                    word = std::uint16_t(word - 0x8000);
                const unsigned char high = std::uint8_t(word >> 8), low = std::uint8_t(word & 0xFF);
                sample[0] = format.msbFirst ? high : low;
                sample[1] = format.msbFirst ? low : high;
            }
        }
    }
}

std::vector<std::int32_t> SampleBuffer::resample(const std::vector<std::int32_t>& values, std::size_t m)
{
    const std::size_t n = values.size();
    std::vector<std::int32_t> out(m, 0);
    if (n == m)
        return values;
    if (n == 0 || m == 0)
        return out;
    if (n > m) {
        const float step = float(m) / float(n);
        float accumulator = 0.0f;
        std::size_t index = 0;
        for (std::size_t i = 0; i < n && index < m; ++i) {
            accumulator += float(values[i]);
            const float t = float(i) * step - float(index);
            if (t >= 1.0f) {
                out[index] = toSample(accumulator / t * step);
                ++index;
                accumulator = 0.0f;
            }
        }
    } else {
        // Stretching interpolates linearly between neighbours. The step is below one, so k moves
        // on by at most one source value per output. Values 0 and 100 stretched to four use
        // positions 0, 0.5, 1 and 1.5 and give 0, 50, 100, 100.
        const float step = float(n) / float(m);
        std::size_t k = 0;
        for (std::size_t i = 0; i < m; ++i) {
            float t = float(i) * step - float(k);
            if (t >= 1.0f && k + 1 < n) {
                ++k;
                t -= 1.0f;
            }
            const float a = float(values[k]);
            // The last value has no right neighbour and is blended with itself, which holds it to
            // the end.
            const float b = k + 1 < n ? float(values[k + 1]) : a;
            out[i] = toSample((1.0f - t) * a + t * b);
        }
    }
    return out;
}

void SampleBuffer::setFormat(const SampleFormat& format)
{
    if (format.channels == m_format.channels && format.sampleRate == m_format.sampleRate &&
        format.bitsPerSample == m_format.bitsPerSample && format.isSigned == m_format.isSigned)
        return;
    if (getSizeInBytes() > 0 && m_format.isValid() && format.isValid()) {
        const bool mixDown = m_format.channels == 2 && format.channels == 1;
        const bool spread = m_format.channels == 1 && format.channels == 2;
        // Apart from an unchanged channel count, the two conversions between mono and stereo are
        // supported. The explicit throws in this method all come before the buffer is first
        // resized, so a refused conversion leaves the old frames in place.
        if (format.channels != m_format.channels && !mixDown && !spread)
            QUARN_THROW(quarn::core::Exception,
                        "Cannot convert " + m_format.describe() + " to " + format.describe());
        if (format.sampleRate < 0 || m_format.sampleRate < 0)
            QUARN_THROW(quarn::core::Exception, "Negative sample rate in " + format.describe());
        // The samples are copied out before any resizing, because the buffer is later overwritten
        // in place.
        std::vector<std::int32_t> values = decodeSamples();
        std::size_t frames = getCount();
        const std::size_t channels = std::size_t(m_format.channels);
        if (format.sampleRate != m_format.sampleRate) {
            // The new frame count is cut to a whole number: 1001 frames going from 44100 to 22050
            // Hz scale to 500.5 and become 500.
            const double scaled = double(format.sampleRate) / double(m_format.sampleRate) * double(frames);
            const std::size_t newFrames = static_cast<std::size_t>(scaled);
            if (double(newFrames) * std::max(format.bytesPerFrame, std::int32_t(1)) >
                double(std::numeric_limits<std::uint32_t>::max()))
                QUARN_THROW(quarn::core::Exception, "Converted sample buffer too large");
            // resample works on one channel, so each channel is pulled out into a lane, resampled
            // and woven back. The old channel count still applies here; mixing comes afterwards.
            std::vector<std::int32_t> resampled(newFrames * channels, 0);
            std::vector<std::int32_t> lane(frames);
            for (std::size_t c = 0; c < channels; ++c) {
                for (std::size_t f = 0; f < frames; ++f)
                    lane[f] = values[f * channels + c];
                const std::vector<std::int32_t> result = resample(lane, newFrames);
                for (std::size_t f = 0; f < newFrames; ++f)
                    resampled[f * channels + c] = result[f];
            }
            values.swap(resampled);
            frames = newFrames;
            setCount(static_cast<std::uint32_t>(frames));
        }
        if (mixDown) {
            std::vector<std::int32_t> mono(frames);
            // The sum is formed in 64 bits because two loud samples overflow 32: 0x7FFF0000 twice
            // is 4294836224 before halving.
            for (std::size_t f = 0; f < frames; ++f)
                mono[f] = static_cast<std::int32_t>((std::int64_t(values[2 * f]) + values[2 * f + 1]) / 2);
            values.swap(mono);
        } else if (spread) {
            std::vector<std::int32_t> stereo(frames * 2);
            // Both channels get the mono value unchanged, without lowering its level.
            for (std::size_t f = 0; f < frames; ++f)
                stereo[2 * f] = stereo[2 * f + 1] = values[f];
            values.swap(stereo);
        }
        // Shape first, then encode: encodeSamples addresses the buffer through its element size
        // and count.
        setElementSize(static_cast<std::uint32_t>(format.bytesPerFrame));
        setCount(static_cast<std::uint32_t>(frames));
        encodeSamples(values, format);
    } else if (format.bytesPerFrame != 0) {
        // Nothing is converted here, but the frame size is taken over unless it is zero.
        setElementSize(static_cast<std::uint32_t>(format.bytesPerFrame));
    }
    m_format = format;
    m_position = 0;
    m_duration = 0.0;
}

} // namespace quarn::audio
