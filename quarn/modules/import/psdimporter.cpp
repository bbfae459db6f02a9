/*
 * Turns the merged picture of a Photoshop file into interleaved pixels. importStream reads the
 * big-endian header, skips three length-prefixed sections and loads one plane per channel, either
 * directly or through unpackBits. The planes are then woven together and copied into the caller's
 * image as the last step, so a refusal on the way leaves that image alone. The stream is read
 * strictly forwards, so the order of the reads is the file layout.
 */
#include "quarn/modules/import/psdimporter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quarn/io/binaryio.h"
#include "quarn/io/remainingbytes.h"

namespace quarn::import {

namespace {

std::uint16_t readBig16(std::istream& stream)
{
    const std::uint16_t value = quarn::io::readValue<std::uint16_t>(stream);
    return std::uint16_t((value >> 8) | (value << 8));
}

std::uint32_t readBig32(std::istream& stream)
{
    // The high half needs its own statement: inside one expression the two reads could run in
    // either order and swap the halves.
    const std::uint32_t high = readBig16(stream);
    return (high << 16) | readBig16(stream);
}

// Fills the vector to the size it already has, so the caller sizes it first; an empty vector
// counts as success.
bool readAll(std::istream& stream, std::vector<std::uint8_t>& bytes)
{
    stream.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return std::size_t(stream.gcount()) == bytes.size();
}

} // namespace

std::size_t PSDImporter::unpackBits(const std::uint8_t* input, std::size_t inputSize, std::uint8_t* plane,
                                    std::size_t planeSize)
{
    std::size_t in = 0;
    std::size_t out = 0;
    while (in < inputSize && out < planeSize) {
        const std::uint8_t header = input[in++];
        // A header below 128 announces header + 1 literal bytes: 2 is followed by three bytes to
        // copy.
        if (header < 128) {
            const std::size_t count = std::min({std::size_t(header) + 1, planeSize - out, inputSize - in});
            // The copy is cut to what both buffers hold, but the input position moves by the full
            // run. It may pass the end of the input, which simply ends the loop.
            std::memcpy(plane + out, input + in, count);
            in += std::size_t(header) + 1;
            out += count;
        } else if (header > 128) {
            if (in >= inputSize)
                break;
            // A header above 128 repeats the next byte 257 - header times, so 254 writes it three
            // times. The value 128 itself matches neither branch and is skipped.
            const std::size_t count = std::min(std::size_t(257 - header), planeSize - out);
            std::memset(plane + out, input[in++], count);
            out += count;
        }
    }
    return out;
}

bool PSDImporter::importStream(std::istream& stream, quarn::graphics::Image& image)
{
    char signature[4];
    stream.read(signature, 4);
    if (stream.gcount() != 4 || std::memcmp(signature, "8BPS", 4) != 0)
        return false;
    const std::uint16_t version = readBig16(stream);
    for (int i = 0; i < 3; ++i)
        readBig16(stream);  // reserved
    const std::uint16_t channels = readBig16(stream);
    const std::uint32_t height = readBig32(stream);
    const std::uint32_t width = readBig32(stream);
    const std::uint16_t depth = readBig16(stream);
    const std::uint16_t mode = readBig16(stream);
    if (version != 1 || depth != 8 || mode != 3 || (channels != 3 && channels != 4))
        return false;
    // Widened before multiplying: 70000 x 70000 pixels is 4.9 billion, too much for 32 bits.
    const std::uint64_t planeSize = std::uint64_t(width) * height;
    if (planeSize == 0 || planeSize * channels > quarn::graphics::PixelBufferFormat::MAX_BYTE_SIZE)
        return false;

    // Colour-mode data, image resources, layers and masks.
    for (int section = 0; section < 3; ++section)
        stream.ignore(std::streamsize(readBig32(stream)));
    // A section length beyond the end of the file makes ignore stop there, and this read is then
    // the one that fails.
    const std::uint16_t compression = readBig16(stream);
    if (compression > 1)
        return false;

    // Sizes are checked against the bytes really there before the planes
    // are allocated.
    std::vector<std::uint8_t> planes;
    if (compression == 0) {
        if (planeSize * channels > quarn::io::remainingBytes(stream))
            return false;
        planes.resize(planeSize * channels);
        if (!readAll(stream, planes))
            return false;
    } else {
        // The packed lengths of all rows of all channels come before any packed data, so they are
        // summed per channel first.
        std::vector<std::uint64_t> channelBytes(channels, 0);
        std::uint64_t total = 0;
        for (unsigned c = 0; c < channels; ++c) {
            for (std::uint32_t row = 0; row < height; ++row)
                channelBytes[c] += readBig16(stream);
            // A run of two bytes unpacks to at most 128: fewer bytes cannot fill the plane.
            if (planeSize > 64 * channelBytes[c])
                return false;
            total += channelBytes[c];
        }
        if (total > quarn::io::remainingBytes(stream))
            return false;
        planes.resize(planeSize * channels);
        for (unsigned c = 0; c < channels; ++c) {
            std::vector<std::uint8_t> packed(channelBytes[c]);
            if (!readAll(stream, packed))
                return false;
            // A channel is unpacked as one continuous run of bytes; row limits play no part, only
            // the total must fill the plane.
            if (unpackBits(packed.data(), packed.size(), planes.data() + c * planeSize, planeSize) < planeSize)
                return false;
        }
    }

    // Planes become pixels here: with three channels, green (c = 1) of pixel 2 goes from
    // planes[planeSize + 2] to pixels[7].
    std::vector<std::uint8_t> pixels(planes.size());
    for (unsigned c = 0; c < channels; ++c)
        for (std::uint64_t k = 0; k < planeSize; ++k)
            pixels[k * channels + c] = planes[c * planeSize + k];
    const quarn::graphics::PixelFormat& format =
        channels == 3 ? quarn::graphics::PixelFormat::RGB888 : quarn::graphics::PixelFormat::RGBA8888;
    // The wrapper is built on the local pixel block, which has to stay alive until copyFrom is
    // done.
    const quarn::graphics::ImageRefPtr wrapper(new quarn::graphics::Image(pixels.data(), width, height, format));
    image.copyFrom(*wrapper, image.getFlags());
    return true;
}

} // namespace quarn::import
