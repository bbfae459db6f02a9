/*
 * Makes audio files in memory for tests: sine16 produces sample bytes, WavShape wraps samples in a
 * WAVE file and MemoryAsset offers any bytes as an open asset. Numbers are written byte by byte
 * through putLE, so the result does not depend on the machine's byte order.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/logcapture.h"
#include "quarn/assets/asset.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/core/logger.h"

namespace quarn::test {

// Appends the lowest bytes first and drops what does not fit: 0x1234 in 2 bytes becomes 34 12. At
// most 8 bytes, as a shift by 64 is undefined.
inline void putLE(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A RIFF WAVE file described field by field, so tests can break any field.
struct WavShape
{
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bits = 16;
    std::string samples;
    bool withFormat = true;
    bool withData = true;
    // Both written in the header and applied to the body: 16 fits the six fields exactly, less
    // cuts them off, more pads with zeros.
    std::uint32_t formatSize = 16;
    std::optional<std::uint32_t> dataSize; // as written in the chunk header
    std::string extraChunk;                // placed between "fmt " and "data"

    std::string bytes() const
    {
        std::string body = "WAVE";
        if (withFormat) {
            body += "fmt ";
            putLE(body, formatSize, 4);
            std::string format;
            putLE(format, formatTag, 2);
            putLE(format, channels, 2);
            putLE(format, sampleRate, 4);
            // Widened to 64 bits so that large test values do not overflow before the division.
            putLE(format, std::uint64_t(sampleRate) * channels * bits / 8, 4);
            putLE(format, channels * bits / 8, 2);
            putLE(format, bits, 2);
            format.resize(formatSize, '\0');
            body += format;
            // RIFF chunks start at even offsets; the pad byte is not counted in the chunk size.
            if (formatSize & 1)
                body.push_back('\0');
        }
        body += extraChunk;
        if (withData) {
            body += "data";
            // A dataSize that disagrees with the samples describes a truncated or oversized chunk.
            putLE(body, dataSize.value_or(static_cast<std::uint32_t>(samples.size())), 4);
            body += samples;
            if (samples.size() & 1)
                body.push_back('\0');
        }
        std::string file = "RIFF";
        // Counts from "WAVE" on, without the first 8 bytes: 36 for a default shape with no
        // samples.
        putLE(file, body.size(), 4);
        return file + body;
    }
};

// Signed 16-bit little-endian samples of a sine, interleaved over the channels.
inline std::string sine16(double frequency, int rate, int frames, double amplitude = 0.5, int channels = 1)
{
    std::string out;
    for (int i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        // Every channel gets the same value; an amplitude up to 1 stays within 16 bits.
        for (int c = 0; c < channels; ++c)
            putLE(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767.0))),
                  2);
    }
    return out;
}

// Bytes served as an open asset by a provider of their own.
class MemoryAsset
{
public:
    explicit MemoryAsset(std::string bytes, const std::string& name = "test.wav")
        : m_bytes(std::move(bytes)), m_provider(new quarn::assets::providers::VirtualAssetProvider)
    {
        // Uses the member, since the parameter has been moved from.
        m_provider->addBuffer(name, m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()));
        m_asset = m_provider->findAsset(name, true);
    }
    quarn::assets::Asset* get() const { return m_asset.get(); }
    quarn::assets::providers::VirtualAssetProvider* provider() const { return m_provider.get(); }

private:
    // Declared first and so destroyed last, after the provider and asset that were given a pointer
    // to it.
    std::string m_bytes;
    quarn::assets::providers::VirtualAssetProviderRefPtr m_provider;
    quarn::assets::AssetRefPtr m_asset;
};

} // namespace quarn::test
