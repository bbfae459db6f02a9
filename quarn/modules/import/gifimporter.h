#pragma once

#include <string>
#include <vector>

#include "quarn/animate/flipbookanimation.h"
#include "quarn/graphics/imageimporter.h"

namespace quarn::import {

// Reads GIF files into 8-bit palette images with the engine's own LZW
// decoder; animated GIFs also as a sequence of frames. Interlaced images are
// not supported.
class GIFImporter : public quarn::graphics::ImageImporter
{
public:
    // One picture of an animation and the time, in seconds, it appears at.
    struct Frame
    {
        double time = 0.0;
        quarn::graphics::ImageRefPtr image;
    };

    // Screens and images larger than MAX_PIXELS are refused; this bounds
    // all frames of an animation together, since a few bytes per image block
    // must not claim gigabytes.
    static constexpr std::uint64_t MAX_ANIMATION_PIXELS = std::uint64_t(1) << 28;

    const char* extension(unsigned) const override { return "gif"; }
    const char* formatName() const override { return "GIF"; }

    // False when the stream does not start with "GIF"; otherwise the first
    // image drawn into the target. ContentException "Unexpected file content"
    // or "Interlaced GIF images not supported!" for damaged or unsupported
    // data, FileReadException for a file cut short.
    bool importStream(std::istream& stream, quarn::graphics::Image& image) override;

    // Every image of the stream as a frame, each drawn over the one before;
    // frame k appears after the delays of the images before it (the delay of
    // an image is the one of the graphic control extension preceding it).
    // False when the stream is no GIF. ContentException "GIF animation too
    // large" beyond MAX_ANIMATION_PIXELS.
    static bool importAnimation(std::istream& stream, std::vector<Frame>& frames);
    // The same through the asset manager; FileNotFoundException when no asset
    // has that name.
    static bool importAnimationFromFile(const std::string& fileName, std::vector<Frame>& frames);

    // Fills a flip-book with the frames and one closing record, the last
    // image again at the end of its delay: a flip-book's last record only
    // marks its end, so without it the last image would never show.
    static bool importAnimation(std::istream& stream, quarn::animate::FlipBookAnimation& animation);
    static bool importAnimationFromFile(const std::string& fileName, quarn::animate::FlipBookAnimation& animation);
};

} // namespace quarn::import
