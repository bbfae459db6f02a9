#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "quarn/assets/backgroundloads.h"
#include "quarn/core/refptr.h"

namespace quarn::assets {
class Asset;
class Resource;
class ResourceProvider;
}

namespace quarn::graphics {

class Image;
class Texture;

// Textures decoded ahead of their load: the source's bytes are read here,
// on the main thread, and decoded into an image on a worker thread, so
// that the texture's own load later only hands the pixels to the display.
// A texture whose decode is not there, or failed, loads as it always has.
// Main thread only.
class TextureDecodes
{
public:
    TextureDecodes();
    // Waits for the decode in progress; decodes no load took are dropped.
    ~TextureDecodes();
    TextureDecodes(const TextureDecodes&) = delete;
    TextureDecodes& operator=(const TextureDecodes&) = delete;

    // Begins decoding the source of a texture that was never loaded, once;
    // the worker takes it up as soon as it is free. Other resources are
    // left alone.
    void begin(quarn::assets::Resource& resource);
    // Whether loading the resource now would wait for its decode.
    bool isDecoding(const quarn::assets::Resource& resource) const;
    // Begins the decodes of the next `ahead` resources the provider's load
    // step would make available, in its order, and answers whether its next
    // step can go ahead without waiting for one; `waiting` is told how many
    // resources are not loaded.
    bool beginLoadSteps(const quarn::assets::ResourceProvider& provider, unsigned ahead, unsigned& waiting);

    // For the texture's load from the asset: the image decoded ahead,
    // waiting for it if need be; null when there is none or it failed.
    static quarn::core::RefPtr<Image> take(const Texture& texture, const quarn::assets::Asset& asset);

private:
    class Decode;

    // Read buffers whose decode is over, kept for the next reads: the page
    // faults of fresh memory cost a large file's read on the main thread
    // several times the read itself.
    static constexpr std::size_t MAX_SPARE_BYTES = 4;
    std::string spareBytes(std::uint64_t size);
    void keepSpare(std::string bytes);

    quarn::assets::BackgroundLoads m_loads;
    // The decodes begun here, by texture.
    std::unordered_map<const quarn::assets::Resource*, std::shared_ptr<Decode>> m_begun;
    std::vector<std::string> m_spareBytes;
};

} // namespace quarn::graphics
