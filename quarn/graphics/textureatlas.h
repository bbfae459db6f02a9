#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/pixelbufferformat.h"
#include "quarn/graphics/texture.h"

namespace quarn::graphics {

class VertexBuffer;

// Packs many textures into one, so that meshes that used different textures
// draw with one: textures are added, the atlas is baked at a size and pixel
// format, and texture coordinates are then remapped from each source
// texture into its rectangle of the atlas. Textures that do not fit are
// halved, the largest first, until all fit.
class TextureAtlas
{
public:
    // A rectangle of the packing tree, ends exclusive; a split node has two
    // children.
    struct Node
    {
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::unique_ptr<Node> first;
        std::unique_ptr<Node> second;

        std::int32_t width() const { return x1 - x0; }
        std::int32_t height() const { return y1 - y0; }
        // A new leaf of w by h taken from the tree, or null when none fits.
        std::unique_ptr<Node> insert(std::int32_t w, std::int32_t h);
    };

    struct Entry
    {
        PixelBufferRefPtr sourceBuffer;
        std::string name;
        std::unique_ptr<Node> placement;
        std::int32_t resizeCount = 0;
        // Its size is the size the entry is packed with.
        PixelBufferFormat packFormat;
    };

    TextureAtlas() = default;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // A texture already added (by its pixel buffer) is not added again.
    void addTexture(const Texture& texture);
    void clear();

    // A new texture of width by height in the pixel format holding every
    // added texture, its pixels also copied into destination when given.
    // An open display draws the textures into a texture render target; with
    // none they are copied in memory, to the same pixels.
    // Null, with a warning, when nothing was added; GraphicsException when
    // the textures do not fit even at one pixel each.
    TextureRefPtr bake(std::uint32_t width, std::uint32_t height, const PixelFormat& format,
                       PixelBuffer* destination = nullptr);

    // Texture coordinate set 0 of every vertex, from the texture into its
    // rectangle; nothing for a texture that was not added or not packed.
    void remapTextureCoordinates(VertexBuffer& vertices, const Texture& texture) const;
    void remapTextureCoordinate(float& u, float& v, const Texture& texture) const;
    // The same for an entry already found; nothing when it was not packed.
    void remapTextureCoordinate(float& u, float& v, const Entry& entry) const;

    const std::vector<std::unique_ptr<Entry>>& getEntries() const { return m_entries; }
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }

    // Wider first, then taller, then fewer halvings, then by name.
    static bool packsBefore(const Entry* a, const Entry* b);

private:
    const Entry* findEntry(const Texture& texture) const;
    void remap(const Entry& entry, float& u, float& v) const;
    static bool pack(const std::vector<Entry*>& entries, std::uint32_t width, std::uint32_t height);
    static PixelBufferFormat composeFormat(std::uint32_t width, std::uint32_t height);
    static ImageRefPtr placedPicture(const Entry& entry);
    // The atlas's pixels drawn by the processor.
    static ImageRefPtr composeInMemory(const std::vector<Entry*>& order, std::uint32_t width,
                                       std::uint32_t height);
    // The same drawn by the display into a texture render target and read
    // back; null when no display is open or it cannot render into such a
    // texture.
    static ImageRefPtr composeOnDisplay(const std::vector<Entry*>& order, std::uint32_t width,
                                        std::uint32_t height);
    static void draw(const Entry& entry, PixelBuffer& atlas);

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

} // namespace quarn::graphics
