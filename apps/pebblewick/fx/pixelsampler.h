#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/textureatlas.h"

namespace quarn::graphics {
class Material;
}
namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

class WorldModel;

// The colour of a texture of the level at texture coordinates (u, v), read
// from one atlas of the level's textures baked once after loading and kept
// as a byte copy, so that a sample is one array read.
class PixelSampler : public quarn::core::RefCounted
{
public:
    static constexpr std::uint32_t DEFAULT_SIZE = 2048;

    PixelSampler() = default;

    // Bakes the textures of every entity's node tree, in the world's entity
    // order. Defined with the world's classes (model/), which sit above.
    void buildAtlas(const WorldModel& world);
    // Bakes the textures of the node trees, in order.
    void buildAtlas(const std::vector<quarn::objects::Node*>& roots);

    // The colour of the node's texture (its visual's material, else the
    // first sub-mesh material with one); untouched when it has none.
    void sampleNode(quarn::objects::Node* node, float u, float v, quarn::graphics::Color& color) const;
    // Untouched for no texture; mid grey for a texture not in the atlas;
    // the default colour for coordinates outside the baked image.
    void sample(const quarn::graphics::Texture* texture, float u, float v, quarn::graphics::Color& color) const;

    // The texture bound to unit 0 of the material's shader, or null.
    static quarn::graphics::Texture* textureOf(quarn::graphics::Material* material);

    const quarn::graphics::TextureAtlas& getAtlas() const { return m_atlas; }
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }
    // The size the next bake asks for.
    void setSize(std::uint32_t width, std::uint32_t height);
    bool isFlipped() const { return m_flipped; }
    const quarn::graphics::Color& getDefaultColor() const { return m_defaultColor; }
    void setDefaultColor(const quarn::graphics::Color& color) { m_defaultColor = color; }

private:
    void collect(quarn::objects::Node& node);
    void add(quarn::graphics::Material* material);

    quarn::graphics::TextureAtlas m_atlas;
    // The packed entries by source pixel buffer, and the last one found:
    // effects sample the same stone's texture many times in a row.
    std::unordered_map<const quarn::graphics::PixelBuffer*, const quarn::graphics::TextureAtlas::Entry*> m_entries;
    mutable const quarn::graphics::PixelBuffer* m_lastBuffer = nullptr;
    mutable const quarn::graphics::TextureAtlas::Entry* m_lastEntry = nullptr;
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_width = DEFAULT_SIZE;
    std::uint32_t m_height = DEFAULT_SIZE;
    bool m_flipped = false;
    quarn::graphics::Color m_defaultColor{0.5f, 0.5f, 0.5f, 1.0f};
};

using PixelSamplerRefPtr = quarn::core::RefPtr<PixelSampler>;

} // namespace quarn::pebblewick
