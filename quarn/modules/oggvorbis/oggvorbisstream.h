#pragma once

#include <cstdint>

#include "quarn/audio/samplestream.h"
#include "quarn/core/cloneptr.h"

namespace quarn::oggvorbis {

struct Decoder;

// Decodes Ogg Vorbis through vorbisfile into interleaved 16-bit signed
// little-endian PCM. Every decoder call holds the stream's own mutex, so the
// audio thread may read while the main thread asks for the length.
class OggVorbisStream : public quarn::audio::SampleStream
{
public:
    OggVorbisStream();

    bool readFormat(std::streambuf* source, quarn::audio::SampleFormat& format) override;
    void reset() override;
    std::int32_t readImpl(std::streambuf* source, std::int32_t count, void* destination) override;
    void close() override;
    double length() override;

protected:
    ~OggVorbisStream() override;

private:
    quarn::core::ClonePtr<Decoder> m_decoder;
};

// The text of a vorbisfile result code.
const char* vorbisErrorText(std::int32_t code);

} // namespace quarn::oggvorbis
