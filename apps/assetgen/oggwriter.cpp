/*
 * Encodes mono float samples to an Ogg Vorbis file with libvorbis and libogg, and computes short
 * test-tone-like samples from plain arithmetic. In the writer, samples pass through the analysis
 * buffer into blocks, blocks into packets, and packets into pages that go to disk. Encoder holds
 * the library state for one file, and its parts must be set up in dependency order. The synthesis
 * keeps no state between calls.
 */
#include "apps/assetgen/oggwriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace quarn::assetgen {

namespace {

struct Encoder
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;

    Encoder() { vorbis_info_init(&info); }
    // Clears in reverse order of set-up: the block and analysis state refer to info, so info has
    // to go last.
    ~Encoder()
    {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// A page lies in two separate buffers, and the header must precede the body. Failed writes are
// left to the caller's ferror check.
void writePage(std::FILE* file, const ogg_page& page)
{
    std::fwrite(page.header, 1, std::size_t(page.header_len), file);
    std::fwrite(page.body, 1, std::size_t(page.body_len), file);
}

} // namespace

void writeOggVorbis(const std::string& path, const std::vector<float>& samples, int rate)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, rate, 0.1f) != 0)
        throw std::runtime_error("vorbis encoder refused the format for " + path);
    vorbis_comment_init(&e.comment);
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    // A fixed serial number keeps the output the same from run to run.
    ogg_stream_init(&e.stream, 1);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &headerComment, &headerCode);
    // Vorbis decoders expect these three packets first and in this order.
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &headerComment);
    ogg_stream_packetin(&e.stream, &headerCode);
    ogg_page page;
    // Flushing forces out a part-filled page, so that audio data starts on a fresh one.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        writePage(file.get(), page);

    const std::size_t chunk = 1024;
    for (std::size_t offset = 0; offset <= samples.size(); offset += chunk) {
        const std::size_t count = offset < samples.size() ? std::min(chunk, samples.size() - offset) : 0;
        if (count > 0) {
            // The buffer has one array per channel; mono uses just the first.
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(count));
            std::memcpy(buffer[0], samples.data() + offset, count * sizeof(float));
        }
        vorbis_analysis_wrote(&e.dsp, int(count));
        // Blocks overlap and vary in size, so one chunk may yield none or several.
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
                ogg_stream_packetin(&e.stream, &packet);
                // Hands out full pages only; the remainder waits for the flush after the loop.
                while (ogg_stream_pageout(&e.stream, &page) != 0)
                    writePage(file.get(), page);
            }
        }
        if (count == 0)
            break;
    }
    while (ogg_stream_flush(&e.stream, &page) != 0)
        writePage(file.get(), page);
    if (std::ferror(file.get()))
        throw std::runtime_error("cannot write " + path);
}

std::vector<float> synthesize(double seconds, double frequency, double noise, unsigned seed, int rate)
{
    const std::size_t count = std::size_t(seconds * rate);
    std::vector<float> samples(count);
    // Unsigned arithmetic wraps, so a given seed repeats the same noise.
    unsigned state = seed * 2654435761u + 1u;
    const double pi = 3.14159265358979323846;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits and maps them to [-1, 1): 12582912 / 16777216 = 0.75 becomes
        // 0.5.
        const double random = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        const double t = double(i) / rate;
        // Rises from silence over the first 5 ms to avoid a click, and decays to about 5 % (e^-3)
        // at the end.
        const double envelope = std::exp(-3.0 * t / seconds) * std::min(1.0, t * 200.0);
        const double tone = std::sin(2.0 * pi * frequency * t);
        // With noise between 0 and 1 the mix stays within ±0.4.
        samples[i] = float(0.4 * envelope * ((1.0 - noise) * tone + noise * random));
    }
    return samples;
}

} // namespace quarn::assetgen
