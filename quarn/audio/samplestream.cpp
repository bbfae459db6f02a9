/*
 * Binds a stream to an asset and forwards reads to the derived decoder with the asset's current
 * stream buffer. Opening has to come first: it lets the decoder fill the format and then rewinds
 * it, ready for reading.
 */
#include "quarn/audio/samplestream.h"

#include "quarn/io/binaryioexception.h"

namespace quarn::audio {

bool SampleStream::isOpen() const
{
    return m_asset && m_asset->isOpen();
}

void SampleStream::dump(std::ostream& out) const
{
    out << m_format.describe() << '\n';
}

void SampleStream::setFormat(const SampleFormat& format)
{
    m_format = format;
}

void SampleStream::openAsset(quarn::assets::Asset* asset)
{
    if (!asset)
        return;
    if (isOpen()) {
        close();
        m_asset = nullptr;
        m_duration = 0.0;
    }
    asset->open(std::ios::in | std::ios::binary);
    // Set before the format is read and the stream rewound, since a decoder's reset may need the
    // asset.
    m_asset = asset;
    try {
        if (!readFormat(asset->getStream(), m_format))
            throw quarn::io::ContentException("Unrecognized sample stream!", QUARN_SOURCE_POSITION);
    } catch (...) {
        m_asset = nullptr;
        throw;
    }
    reset();
}

std::int32_t SampleStream::read(std::int32_t count, void* destination)
{
    return readImpl(assetStream(), count, destination);
}

std::string SampleStream::assetName() const
{
    return m_asset ? m_asset->getDescription().getName() : std::string();
}

std::streambuf* SampleStream::assetStream() const
{
    return m_asset ? m_asset->getStream() : nullptr;
}

double SampleStream::duration()
{
    // A length of 0.0 is asked for again on each call, while a negative answer is cached.
    if (m_duration == 0.0)
        m_duration = length();
    return m_duration;
}

} // namespace quarn::audio
