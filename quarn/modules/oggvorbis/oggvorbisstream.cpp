/*
 * Connects vorbisfile to a std::streambuf through C callbacks and hands out the decoded samples.
 * readFormat opens the decoder on the streambuf it is given, reset on the stream of the attached
 * asset; readImpl then pulls from whichever was opened last, and close returns to the zeroed
 * state. vorbisfile keeps the bare streambuf pointer, so the streambuf must outlive the open
 * decoder.
 */
#include "quarn/modules/oggvorbis/oggvorbisstream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <streambuf>

#include "quarn/audio/samplestreamexception.h"
#include "quarn/core/logger.h"
#include "quarn/threads/lock.h"
#include "quarn/threads/mutex.h"

namespace quarn::oggvorbis {

// The all-zero state is the closed one: ready_state is then below OPENED and ov_clear finds
// nothing to free, so clear() may run repeatedly. Outside the deleter, callers hold the mutex
// first.
struct Decoder
{
    OggVorbis_File file;
    quarn::threads::Mutex mutex;

    Decoder() { std::memset(&file, 0, sizeof file); }
    void clear()
    {
        ov_clear(&file);
        std::memset(&file, 0, sizeof file);
    }
};

namespace {

using quarn::audio::SampleStreamException;

Decoder* cloneDecoder(const Decoder*)
{
    // The decoder state belongs to one stream; a copy starts closed.
    return new Decoder;
}

void deleteDecoder(Decoder* decoder)
{
    if (!decoder)
        return;
    decoder->clear();
    delete decoder;
}

std::streambuf* bufferOf(void* source)
{
    return static_cast<std::streambuf*>(source);
}

// Counts items as fread does, not bytes: 22 bytes got for items of 4 give 5. An exhausted source
// gives 0, which vorbisfile takes as the end of the data.
size_t readCallback(void* destination, size_t size, size_t count, void* source)
{
    if (size == 0 || count == 0)
        return 0;
    const std::streamsize got =
        bufferOf(source)->sgetn(static_cast<char*>(destination), std::streamsize(size * count));
    return got > 0 ? size_t(got) / size : 0;
}

// vorbisfile wants 0 or -1, whereas pubseekoff returns the new position. A -1 to its first trial
// seek makes vorbisfile treat the source as unseekable.
int seekCallback(void* source, ogg_int64_t offset, int whence)
{
    const std::ios::seekdir direction = whence == SEEK_CUR   ? std::ios::cur
                                        : whence == SEEK_END ? std::ios::end
                                                             : std::ios::beg;
    const std::streampos position =
        bufferOf(source)->pubseekoff(std::streamoff(offset), direction, std::ios::in);
    return position == std::streampos(std::streamoff(-1)) ? -1 : 0;
}

int closeCallback(void*)
{
    // The asset owns the stream.
    return 0;
}

long tellCallback(void* source)
{
    return long(std::streamoff(bufferOf(source)->pubseekoff(0, std::ios::cur, std::ios::in)));
}

const ov_callbacks CALLBACKS = {&readCallback, &seekCallback, &closeCallback, &tellCallback};

} // namespace

const char* vorbisErrorText(std::int32_t code)
{
    switch (code) {
    case OV_FALSE:
        return "Not true, or no data available";
    case OV_HOLE:
        return "Vorbisfile encountered missing or corrupt data in the bitstream. Recovery is normally "
               "automatic "
               "and this return code is for informational purposes only.";
    case OV_EREAD:
        return "Read error while fetching compressed data for decode";
    case OV_EFAULT:
        return "Internal inconsistency in decode state. Continuing is likely not possible.";
    case OV_EIMPL:
        return "Feature not implemented";
    case OV_EINVAL:
        return "Either an invalid argument, or incompletely initialized argument passed to libvorbisfile "
               "call";
    case OV_ENOTVORBIS:
        return "The given file/data was not recognized as Ogg Vorbis data.";
    case OV_EBADHEADER:
        return "The file/data is apparently an Ogg Vorbis stream, but contains a corrupted or undecipherable "
               "header.";
    case OV_EVERSION:
        return "The bitstream format revision of the given stream is not supported.";
    case OV_EBADLINK:
        return "The given link exists in the Vorbis data stream, but is not decipherable due to garbage or "
               "corruption.";
    case OV_ENOSEEK:
        return "The given stream is not seekable";
    default:
        return "Unknown Ogg error.";
    }
}

// The header knows Decoder by name only, so copying and deleting go through functions defined
// where the type is complete.
OggVorbisStream::OggVorbisStream() : m_decoder(new Decoder, &cloneDecoder, &deleteDecoder) {}

OggVorbisStream::~OggVorbisStream() = default;

bool OggVorbisStream::readFormat(std::streambuf* source, quarn::audio::SampleFormat& format)
{
    quarn::threads::Lock lock(m_decoder->mutex);
    m_decoder->clear();
    if (!source)
        return false;
    // Data that is not Ogg Vorbis is an ordinary answer for a caller probing formats, hence false;
    // once this test passes, trouble is thrown instead.
    if (ov_test_callbacks(source, &m_decoder->file, nullptr, 0, CALLBACKS) < 0) {
        m_decoder->clear();
        return false;
    }
    // ov_test_callbacks reads just the headers and leaves the file PARTOPEN; ov_test_open finishes
    // the opening and accepts no other state.
    const int result = m_decoder->file.ready_state == PARTOPEN ? ov_test_open(&m_decoder->file) : OV_EINVAL;
    if (result < 0) {
        m_decoder->clear();
        throw SampleStreamException(std::string("ov_test_open failed: ") + vorbisErrorText(result), *this,
                                    QUARN_FILE, __LINE__, "quarn::oggvorbis::OggVorbisStream::readFormat");
    }
    const vorbis_info* info = ov_info(&m_decoder->file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        m_decoder->clear();
        throw SampleStreamException("Ogg Vorbis stream without channels", *this, QUARN_FILE, __LINE__,
                                    "quarn::oggvorbis::OggVorbisStream::readFormat");
    }
    format.channels = info->channels;
    format.sampleRate = static_cast<std::int32_t>(info->rate);
    // These fields describe what readImpl asks of ov_read with the arguments 0, 2, 1:
    // little-endian, two bytes, signed. Change both together.
    format.bitsPerSample = 16;
    format.isSigned = true;
    // The 4 vanishes in the integer division: stereo gives (32 + 4) / 8 = 4 bytes, mono (16 + 4) /
    // 8 = 2.
    format.bytesPerFrame = (format.channels * 16 + 4) / 8;
    format.msbFirst = false;
    return true;
}

// Rewinds by opening the file afresh from byte 0, so decoding starts again at the first sample.
// Without an asset nothing changes and the decoder keeps its position.
void OggVorbisStream::reset()
{
    if (!m_asset)
        return;
    m_asset->open(std::ios::in | std::ios::binary);
    std::streambuf* source = m_asset->getStream();
    if (!source)
        return;
    quarn::threads::Lock lock(m_decoder->mutex);
    m_decoder->clear();
    source->pubseekpos(0, std::ios::in);
    int code = ov_test_callbacks(source, &m_decoder->file, nullptr, 0, CALLBACKS);
    if (code == 0)
        code = ov_test_open(&m_decoder->file);
    if (code < 0) {
        m_decoder->clear();
        throw SampleStreamException(std::string("ov_open failed: ") + vorbisErrorText(code), *this,
                                    QUARN_FILE, __LINE__, "quarn::oggvorbis::OggVorbisStream::reset");
    }
}

std::int32_t OggVorbisStream::readImpl(std::streambuf*, std::int32_t count, void* destination)
{
    if (count <= 0 || !destination)
        return 0;
    quarn::threads::Lock lock(m_decoder->mutex);
    if (m_decoder->file.ready_state < OPENED)
        return 0;
    char* bytes = static_cast<char*>(destination);
    std::int32_t total = 0;
    for (;;) {
        // vorbisfile refuses a request smaller than one frame: only whole
        // frames are asked for, so any read size works and what is left of
        // it below a frame stays unfilled, as with the other sample streams.
        const vorbis_info* info = ov_info(&m_decoder->file, -1);
        // With 4099 bytes asked for in stereo, frameBytes is 4 and wanted 4096; once those are in,
        // the remaining 3 give 0 and the loop ends. The channel count is asked for on each turn
        // because a chained file may change it from link to link.
        const std::int32_t frameBytes = 2 * std::max(info ? info->channels : 1, 1);
        const std::int32_t wanted = (count - total) - (count - total) % frameBytes;
        if (wanted <= 0)
            break;
        int section = 0;
        const long n = ov_read(&m_decoder->file, bytes + total, wanted, 0, 2, 1, &section);
        if (n > 0) {
            total += static_cast<std::int32_t>(n);
        } else if (n == 0) {
            break;
        } else if (n == OV_HOLE) {
            QUARN_LOG(LOG_WARNING) << "In " << assetName() << ": " << vorbisErrorText(OV_HOLE) << std::endl;
            break;
        } else {
            throw SampleStreamException(std::string("ov_read failed: ") + vorbisErrorText(std::int32_t(n)),
                                        *this, QUARN_FILE, __LINE__,
                                        "quarn::oggvorbis::OggVorbisStream::readImpl");
        }
    }
    return total;
}

// Reads return 0 from here on, until reset or readFormat opens the decoder again. The asset is
// left as it is.
void OggVorbisStream::close()
{
    quarn::threads::Lock lock(m_decoder->mutex);
    m_decoder->clear();
}

// Seconds over all links of the file. For an unopened or unseekable file vorbisfile answers with
// the negative OV_EINVAL, which is passed on unchanged.
double OggVorbisStream::length()
{
    quarn::threads::Lock lock(m_decoder->mutex);
    return ov_time_total(&m_decoder->file, -1);
}

} // namespace quarn::oggvorbis
