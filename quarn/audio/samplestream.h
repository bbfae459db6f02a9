#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "quarn/assets/asset.h"
#include "quarn/audio/sampleformat.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::audio {

// A source of uncompressed PCM bound to an asset: it reports its format and
// length and hands out the sample bytes in order from its start. Decoders
// derive from it and are found by trying each registered one on the data.
class SampleStream : public quarn::core::RefCounted
{
public:
    SampleStream() = default;
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    // True when bound to an asset whose stream is open.
    virtual bool isOpen() const;
    // Recognises the data at the buffer's position and fills the format;
    // false when the data is not of this kind.
    virtual bool readFormat(std::streambuf* source, SampleFormat& format) = 0;
    // Back to the first sample.
    virtual void reset() = 0;
    virtual void dump(std::ostream& out) const;
    // Copies up to count bytes of samples; 0 at the end.
    virtual std::int32_t readImpl(std::streambuf* source, std::int32_t count, void* destination) = 0;
    // Forgets the per-data state.
    virtual void close() = 0;
    // Seconds; negative when the stream cannot tell.
    virtual double length() = 0;
    virtual void setFormat(const SampleFormat& format);

    // Binds the stream to the asset, reads its format and rewinds; throws
    // ContentException "Unrecognized sample stream!" for data it does not
    // know, leaving the stream without asset.
    void openAsset(quarn::assets::Asset* asset);
    // readImpl on the asset's stream buffer (null without asset).
    std::int32_t read(std::int32_t count, void* destination);

    std::string assetName() const;
    quarn::assets::Asset* getAsset() const { return m_asset.get(); }
    std::streambuf* assetStream() const;
    const SampleFormat& format() const { return m_format; }

    // The length, computed on first use and cached; 0.0 means not yet known.
    double duration();
    double getCachedDuration() const { return m_duration; }

protected:
    // Streams end through their reference count.
    ~SampleStream() override = default;

    SampleFormat m_format;
    quarn::assets::AssetRefPtr m_asset;
    double m_duration = 0.0;
};

using SampleStreamRefPtr = quarn::core::RefPtr<SampleStream>;

} // namespace quarn::audio
