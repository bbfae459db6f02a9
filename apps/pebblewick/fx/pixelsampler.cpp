/*
 * Gathers textures from node trees, bakes them into one atlas and answers colour queries from a
 * packed copy of its bytes. buildAtlas walks the trees through collect and add, bakes, and then
 * indexes the atlas entries by source pixel buffer. sample uses that index to map a texture's own
 * coordinates into the atlas, and sampleNode first finds the texture to ask for. Until a bake
 * succeeds there are no entries, so sampling a texture yields grey.
 */
#include "apps/pebblewick/fx/pixelsampler.h"

#include <cstring>
#include <exception>

#include "quarn/core/logger.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

namespace {

// Into [0, 1]; NaN counts as 0.
float clampUnit(float value)
{
    // NaN fails every comparison, so the negated test catches it, where a plain value <= 0 would
    // let it through.
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

} // namespace

quarn::graphics::Texture* PixelSampler::textureOf(quarn::graphics::Material* material)
{
    quarn::graphics::Shader* shader = material ? material->shader() : nullptr;
    quarn::graphics::TextureState* state = shader ? shader->getTextureState() : nullptr;
    return state ? state->textureUnit(0).getTexture().get() : nullptr;
}

void PixelSampler::setSize(std::uint32_t width, std::uint32_t height)
{
    // Belongs before a bake: sample computes its index into m_pixels from these same two fields.
    m_width = width;
    m_height = height;
}

void PixelSampler::add(quarn::graphics::Material* material)
{
    if (quarn::graphics::Texture* texture = textureOf(material))
        m_atlas.addTexture(*texture);
}

// Depth first: a node's own material, then its sub-meshes, then its children.
void PixelSampler::collect(quarn::objects::Node& node)
{
    if (quarn::objects::Visual* visual = node.getVisual()) {
        add(visual->getMaterial());
        for (const auto& subMesh : visual->getSubMeshes())
            if (subMesh)
                add(subMesh->getMaterial());
    }
    for (const auto& child : node.getChildren())
        if (child)
            collect(*child);
}

void PixelSampler::buildAtlas(const std::vector<quarn::objects::Node*>& roots)
{
    for (quarn::objects::Node* root : roots)
        if (root)
            collect(*root);

    const quarn::graphics::PixelFormat& format = quarn::graphics::PixelFormat::RGB888;
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image());
    try {
        // A failed bake returns before the entries and pixels of an earlier one are replaced.
        if (!m_atlas.bake(m_width, m_height, format, image.get()))
            return;
    } catch (const std::exception& exception) {
        QUARN_LOG(LOG_ERROR) << "Pixel sampler: the atlas was not baked: " << exception.what() << std::endl;
        return;
    }
    m_entries.clear();
    // The remembered entry belongs to the previous index. If it stayed, a sample with the same
    // buffer would skip the lookup and use it.
    m_lastBuffer = nullptr;
    m_lastEntry = nullptr;
    // Entries without a placement are left out, so their textures sample as grey. If two entries
    // share a buffer, the first one stays.
    for (const auto& entry : m_atlas.getEntries())
        if (entry->placement && entry->sourceBuffer)
            m_entries.emplace(entry->sourceBuffer.get(), entry.get());
    // The copy and the index arithmetic count three bytes for each pixel, so the image must be in
    // this format before its layout is read.
    image->setPixelFormat(format);
    const quarn::graphics::PixelBufferFormat& layout = image->getFormat();
    // The image's real size replaces the requested one, and the next bake asks for it unless
    // setSize is called.
    m_width = layout.getWidth();
    m_height = layout.getHeight();
    m_flipped = layout.isFlipped();
    // Tightly packed rows, whatever padding the image keeps, so that the
    // index of a pixel is (row x width + column) x 3.
    const std::size_t rowBytes = std::size_t(m_width) * 3;
    m_pixels.assign(rowBytes * m_height, 0);
    const quarn::graphics::PixelBuffer::ReadLock lock(*image);
    for (std::uint32_t row = 0; row < m_height; ++row)
        std::memcpy(m_pixels.data() + row * rowBytes, lock.bytes() + std::size_t(row) * layout.getRowBytes(),
                    rowBytes);
}

void PixelSampler::sample(const quarn::graphics::Texture* texture, float u, float v,
                          quarn::graphics::Color& color) const
{
    if (!texture)
        return;
    // In an image that is not flipped, v runs against the row order: 0.25 becomes 0.75.
    if (!m_flipped)
        v = 1.0f - v;
    const quarn::graphics::PixelBuffer* buffer = texture->getPixelBuffer();
    // Repeated samples of one texture skip the map lookup. The cache is written even though the
    // method is const, so concurrent calls on one sampler need outside locking.
    if (buffer != m_lastBuffer || !buffer) {
        const auto found = m_entries.find(buffer);
        m_lastBuffer = buffer;
        m_lastEntry = found != m_entries.end() ? found->second : nullptr;
    }
    if (!m_lastEntry) {
        color = quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1.0f);
        return;
    }
    m_atlas.remapTextureCoordinate(u, v, *m_lastEntry);
    // Coordinates outside [0, 1] (negative ones too) must never index
    // before or past the bytes.
    u = clampUnit(u);
    v = clampUnit(v);
    // With a height of 2048, v = 0.5 gives row 1024, but v = 1 gives row 2048, one past the last,
    // which the range test below sends to the default colour.
    const std::size_t row = static_cast<std::size_t>(static_cast<float>(m_height) * v);
    const std::size_t column = static_cast<std::size_t>(static_cast<float>(m_width) * u);
    // With a width of 2048, row 1 and column 2 give (2048 + 2) x 3 = 6150, the pixel's red byte.
    const std::size_t index = (row * m_width + column) * 3;
    if (row < m_height && column < m_width && index + 2 < m_pixels.size()) {
        const std::uint8_t* pixel = m_pixels.data() + index;
        color = quarn::graphics::Color(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, 1.0f);
    } else {
        color = m_defaultColor;
    }
}

void PixelSampler::sampleNode(quarn::objects::Node* node, float u, float v, quarn::graphics::Color& color) const
{
    quarn::objects::Visual* visual = node ? node->getVisual() : nullptr;
    if (!visual)
        return;
    quarn::graphics::Texture* texture = textureOf(visual->getMaterial());
    // Runs only while no texture is found, so the visual's own material takes precedence and null
    // sub-meshes are passed over.
    for (auto it = visual->getSubMeshes().begin(); !texture && it != visual->getSubMeshes().end(); ++it)
        if (*it)
            texture = textureOf((*it)->getMaterial());
    if (texture)
        sample(texture, u, v, color);
}

} // namespace quarn::pebblewick
