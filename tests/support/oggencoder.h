/*
 * Encodes float samples to Ogg Vorbis with libvorbis and libogg, and makes sine waves to feed it.
 * Samples pass from the analysis buffer through blocks and packets into pages, which are appended
 * to the result. The three header packets go first, and a final empty write ends the stream.
 */
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace quarn::test {

// Encodes interleaved float samples (-1..1) as an Ogg Vorbis file in memory.
inline std::string encodeOgg(const std::vector<float>& samples, int channels, int rate, float quality = 0.4f)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
        std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number keeps it the same from one run to the next.
    ogg_stream_init(&stream, 1234);

    std::string out;
    auto flush = [&](bool force) {
        ogg_page page;
        // pageout yields a page only once enough data has gathered; flush also gives out a
        // part-filled one.
        while (force ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), page.header_len);
            out.append(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Forced, because Vorbis audio must begin on a fresh page after the headers.
    flush(true);

    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flush(false);
            }
        }
    };
    // Whole frames only: 5 samples in 2 channels give 2 frames, and the last sample is dropped.
    const int frames = int(samples.size()) / channels;
    for (int at = 0; at < frames; at += 1024) {
        // 2500 frames go in as 1024, 1024 and 452.
        const int count = std::min(1024, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int f = 0; f < count; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = samples[std::size_t(at + f) * channels + c];
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // The end of the stream.
    vorbis_analysis_wrote(&dsp, 0);
    // The write of 0 lets the encoder release its remaining blocks, and the forced flush puts out
    // the last page.
    drain();
    flush(true);
    ogg_stream_clear(&stream);
    // The block and the analysis state go before info, which they refer to.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Returns frames x channels interleaved samples, the same value in each channel of a frame.
// Frequency 1 at rate 4 gives about 0, 0.5, 0, -0.5.
inline std::vector<float> sineFloat(double frequency, int rate, int frames, int channels = 1,
                                    double amplitude = 0.5)
{
    std::vector<float> out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(float(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate)));
    return out;
}

} // namespace quarn::test
