/*
 * Packs the pixel buffers of several textures into one atlas texture and maps texture coordinates
 * into it. addTexture collects entries; bake sorts and packs them, halving the largest until all
 * fit, then composes them on the display or, where that is not possible, in memory. The remap
 * methods afterwards use each entry's placement together with m_width and m_height, so they change
 * nothing before a bake has succeeded. Entries are recognised by their pixel buffer, not by
 * texture object or name.
 */
#include "quarn/graphics/textureatlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/filters/blitfilter.h"
#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"

namespace quarn::graphics {

// Places a w x h rectangle in the node's x0, y0 corner and splits the rest in two: first is the
// room beside it at the same height, second the full-width strip after it. For 16 x 8 in a 64 x 64
// node the placement is (0, 0)-(16, 8), first is (16, 0)-(64, 8) and second (0, 8)-(64, 64). Null
// when no leaf is large enough.
std::unique_ptr<TextureAtlas::Node> TextureAtlas::Node::insert(std::int32_t w, std::int32_t h)
{
    // The chain of second children is walked in a loop, not by recursion.
    for (Node* node = this; node;) {
        if (node->first) {
            if (std::unique_ptr<Node> placed = node->first->insert(w, h))
                return placed;
            node = node->second.get();
            continue;
        }
        if (node->width() < w || node->height() < h)
            return nullptr;
        node->first = std::make_unique<Node>(Node{node->x0 + w, node->y0, node->x1, node->y0 + h, nullptr, nullptr});
        node->second = std::make_unique<Node>(Node{node->x0, node->y0 + h, node->x1, node->y1, nullptr, nullptr});
        // The answer is a separate node owned by the caller, not part of the tree, so it outlives
        // the root in pack.
        return std::make_unique<Node>(Node{node->x0, node->y0, node->x0 + w, node->y0 + h, nullptr, nullptr});
    }
    return nullptr;
}

void TextureAtlas::addTexture(const Texture& texture)
{
    PixelBuffer* buffer = texture.getPixelBuffer();
    if (!buffer)
        return;
    // Textures sharing one buffer, for instance after Texture::assign, get a single entry, and
    // findEntry finds it for each of them.
    for (const auto& entry : m_entries)
        if (entry->sourceBuffer.get() == buffer)
            return;
    auto entry = std::make_unique<Entry>();
    entry->sourceBuffer = buffer;
    const quarn::assets::Asset* source = texture.getSourceAsset();
    entry->name = source ? source->getDescription().getName() : std::string();
    // The size to pack at; bake halves it while the source buffer keeps its own size.
    entry->packFormat = buffer->getFormat();
    m_entries.push_back(std::move(entry));
}

void TextureAtlas::clear() { m_entries.clear(); }

// Largest first by width, then by height. At equal size the entry halved fewer times comes first,
// and since bake halves the front one, the loss is spread: an original of 64 x 64 goes before one
// already halved to 64 x 64. The name settles what is left.
bool TextureAtlas::packsBefore(const Entry* a, const Entry* b)
{
    const PixelBufferFormat& fa = a->packFormat;
    const PixelBufferFormat& fb = b->packFormat;
    if (fa.getWidth() != fb.getWidth())
        return fa.getWidth() > fb.getWidth();
    if (fa.getHeight() != fb.getHeight())
        return fa.getHeight() > fb.getHeight();
    if (a->resizeCount != b->resizeCount)
        return a->resizeCount < b->resizeCount;
    return a->name < b->name;
}

// Each attempt starts from an empty tree. On false, the entries before the failing one already
// hold placements from this attempt, so placements form a complete layout only after true.
bool TextureAtlas::pack(const std::vector<Entry*>& entries, std::uint32_t width, std::uint32_t height)
{
    Node root{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), nullptr, nullptr};
    for (Entry* entry : entries) {
        entry->placement = root.insert(static_cast<std::int32_t>(entry->packFormat.getWidth()),
                                       static_cast<std::int32_t>(entry->packFormat.getHeight()));
        if (!entry->placement)
            return false;
    }
    return true;
}

TextureRefPtr TextureAtlas::bake(std::uint32_t width, std::uint32_t height, const PixelFormat& format,
                                 PixelBuffer* destination)
{
    if (m_entries.empty()) {
        QUARN_LOG(LOG_WARNING) << "No textures to bake!" << std::endl;
        return nullptr;
    }
    PixelBufferRefPtr target = destination ? PixelBufferRefPtr(destination) : PixelBufferRefPtr(new Image());
    const PixelBufferFormat atlasFormat(width, height, format);
    QUARN_LOG(LOG_INFO) << "Building " << atlasFormat.toString() << " texture atlas from " << m_entries.size()
                        << " textures" << std::endl;

    std::vector<Entry*> order;
    for (const auto& entry : m_entries) {
        entry->resizeCount = 0;
        order.push_back(entry.get());
    }
    std::stable_sort(order.begin(), order.end(), packsBefore);
    // Each failed attempt halves the front entry and packs again from scratch. With two 64 x 64
    // textures in a 64 x 64 atlas, the first failure halves one to 32 x 32, the second halves the
    // other, still too large to share the room, and the third attempt places them at x = 0 and x =
    // 32.
    while (!pack(order, width, height)) {
        Entry& largest = *order.front();
        // Halving stops at one pixel: the largest being that small means
        // every entry is, and no halving can make them fit.
        if (largest.packFormat.getWidth() <= 1 && largest.packFormat.getHeight() <= 1)
            QUARN_THROW(GraphicsException, "Texture atlas of " + std::to_string(width) + "x" +
                                               std::to_string(height) + " cannot hold " +
                                               std::to_string(order.size()) + " textures");
        const PixelBufferFormat smaller = largest.packFormat.nextLevel();
        QUARN_LOG(LOG_TRACE) << "Resizing " << largest.name << " to " << smaller.toString() << std::endl;
        largest.packFormat = smaller;
        ++largest.resizeCount;
        // The halved entry may no longer be the largest, and the next pass expects the largest at
        // the front.
        std::stable_sort(order.begin(), order.end(), packsBefore);
    }

    ImageRefPtr atlas = composeOnDisplay(order, width, height);
    if (!atlas)
        atlas = composeInMemory(order, width, height);
    atlas->setPixelFormat(format);
    target->copyFrom(*atlas, 0);

    TextureRefPtr texture(new Texture());
    texture->copyFrom(*target, 0);
    // remap divides by these, and its callers take zero to mean that nothing has been baked.
    m_width = texture->getWidth();
    m_height = texture->getHeight();
    return texture;
}

// Composed in RGBA with its rows bottom-up, as textures keep theirs and
// texture coordinates address them: a placement's y counts rows from the
// bottom, and a picture written to a file keeps its way up.
PixelBufferFormat TextureAtlas::composeFormat(std::uint32_t width, std::uint32_t height)
{
    return PixelBufferFormat(width, height, PixelFormat::RGBA8888, 0, 0, true);
}

// Both ways of composing draw the same picture: the source in RGBA at the
// size of its place, scaled down here when it was halved, so that the
// display only ever copies texels one to one.
ImageRefPtr TextureAtlas::placedPicture(const Entry& entry)
{
    // Needs a placement, so this may be called only after pack has succeeded.
    const Node& place = *entry.placement;
    ImageRefPtr source(new Image());
    // Works on a copy, because the conversion and scaling below must not alter the entry's source
    // buffer.
    source->copyFrom(*entry.sourceBuffer);
    source->setPixelFormat(PixelFormat::RGBA8888);
    if (source->getWidth() != static_cast<std::uint32_t>(place.width()) ||
        source->getHeight() != static_cast<std::uint32_t>(place.height()))
        source->scale(static_cast<std::uint32_t>(place.width()), static_cast<std::uint32_t>(place.height()));
    return source;
}

ImageRefPtr TextureAtlas::composeInMemory(const std::vector<Entry*>& order, std::uint32_t width,
                                          std::uint32_t height)
{
    ImageRefPtr atlas(new Image());
    atlas->create(composeFormat(width, height), 0);
    // The room no texture takes stays transparent black: a fresh image holds
    // whatever its memory held, and the atlas is written to files.
    {
        // The enclosing block ends this lock before draw locks the atlas again.
        const PixelBuffer::WriteLock clear(*atlas, quarn::core::BufferBase::LOCK_WRITE);
        std::memset(clear.bytes(), 0, atlas->getFormat().getByteSize());
    }
    for (const Entry* entry : order)
        draw(*entry, *atlas);
    return atlas;
}

ImageRefPtr TextureAtlas::composeOnDisplay(const std::vector<Entry*>& order, std::uint32_t width,
                                           std::uint32_t height)
{
    // The null returns here and below come before any texture is drawn, so bake can fall back to
    // composing in memory.
    if (!Display::isDisplayOpen())
        return nullptr;
    const TextureRenderTargetRefPtr target(TextureRenderTarget::createTextureRenderTarget());
    if (!target)
        return nullptr;
    const DynamicTextureRefPtr canvas(new DynamicTexture(PixelFormat::RGBA8888));
    canvas->create(composeFormat(width, height), Texture::FLAG_CLAMP_LINEAR);
    if (!target->addTextureIfSupported(canvas.get()))
        return nullptr;
    target->bind();
    target->clear(Display::CLEAR_FRAME_BUFFER, Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    target->unbind();
    for (const Entry* entry : order) {
        const Node& place = *entry->placement;
        const quarn::core::RefPtr<filters::BlitFilter> blit(new filters::BlitFilter(
            placedPicture(*entry), static_cast<std::uint32_t>(place.x0), static_cast<std::uint32_t>(place.y0),
            static_cast<std::uint32_t>(place.width()), static_cast<std::uint32_t>(place.height())));
        blit->blitOnDisplay(*target, canvas->getPixelBuffer());
    }
    ImageRefPtr atlas(new Image());
    atlas->create(composeFormat(width, height), 0);
    // Read back while the canvas is still attached; detached first, the target would have no
    // picture to read.
    target->readPixels(*atlas);
    target->removeAllTextures();
    return atlas;
}

void TextureAtlas::draw(const Entry& entry, PixelBuffer& atlas)
{
    const Node& place = *entry.placement;
    const ImageRefPtr source = placedPicture(entry);
    const PixelBuffer::ReadLock in(*source);
    // Locked for reading too, because only this placement's rows are replaced and pictures drawn
    // earlier must survive.
    const PixelBuffer::WriteLock out(atlas, quarn::core::BufferBase::LOCK_READ_WRITE);
    // placedPicture answers RGBA8888 at the placement's size, so a row is exactly four bytes per
    // pixel of its width.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(place.width()) * 4;
    // A source kept the other way up is turned as it is copied.
    const bool turn = source->getFormat().isFlipped() != atlas.getFormat().isFlipped();
    for (std::int32_t row = 0; row < place.height(); ++row) {
        // At a height of 4, a turned copy reads rows 3, 2, 1, 0.
        const std::int32_t from = turn ? place.height() - 1 - row : row;
        std::memcpy(out.bytes() + std::size_t(place.y0 + row) * atlas.getFormat().getRowBytes() +
                        std::size_t(place.x0) * 4,
                    in.bytes() + std::size_t(from) * source->getFormat().getRowBytes(), rowBytes);
    }
}

const TextureAtlas::Entry* TextureAtlas::findEntry(const Texture& texture) const
{
    for (const auto& entry : m_entries)
        if (entry->sourceBuffer.get() == texture.getPixelBuffer())
            return entry.get();
    return nullptr;
}

void TextureAtlas::remap(const Entry& entry, float& u, float& v) const
{
    const Node& place = *entry.placement;
    // Taken modulo slightly more than 1, so that exactly 1 stays at the far edge instead of
    // falling to 0; 1.5 becomes about 0.5.
    u = std::fmod(u, 1.00001f);
    v = std::fmod(v, 1.00001f);
    // Scaled to the placement's share of the atlas, then shifted to its origin: with x0 = 32 and
    // width 32 in an atlas 64 wide, u = 0.5 becomes 0.5 * 0.5 + 0.5 = 0.75.
    u = u * (static_cast<float>(place.width()) / static_cast<float>(m_width)) +
        static_cast<float>(place.x0) / static_cast<float>(m_width);
    v = v * (static_cast<float>(place.height()) / static_cast<float>(m_height)) +
        static_cast<float>(place.y0) / static_cast<float>(m_height);
}

void TextureAtlas::remapTextureCoordinate(float& u, float& v, const Texture& texture) const
{
    const Entry* entry = findEntry(texture);
    // An entry never packed has no rectangle to map into.
    if (entry && entry->placement && m_width && m_height)
        remap(*entry, u, v);
}

void TextureAtlas::remapTextureCoordinate(float& u, float& v, const Entry& entry) const
{
    // No search is made here, so the entry must belong to this atlas: its placement is measured
    // against m_width and m_height.
    if (entry.placement && m_width && m_height)
        remap(entry, u, v);
}

void TextureAtlas::remapTextureCoordinates(VertexBuffer& vertices, const Texture& texture) const
{
    // Coordinate set 0 is rewritten in place, so a second call on the same vertices would map
    // already mapped coordinates again.
    const Entry* entry = findEntry(texture);
    if (!entry || !entry->placement || !m_width || !m_height)
        return;
    const VertexFormat& format = vertices.getFormat();
    const VertexAttribute* coordinates = format.findAttribute(VertexFormat::textureCoordinateAttribute(0));
    // The pair is read and written as two floats: a set of another shape
    // would be misread, and one of a single float at the end of a vertex
    // would reach past it.
    if (format.getTextureCoordinateCount() == 0 || !coordinates || vertices.getVertexCount() == 0 ||
        coordinates->getType() != VertexAttribute::TYPE_FLOAT || coordinates->getSize() < 2)
        return;
    const std::uint32_t stride = format.getStride();
    DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
    for (std::uint32_t i = 0; i < vertices.getVertexCount(); ++i) {
        std::uint8_t* at = lock.data() + std::size_t(i) * stride + coordinates->getOffset();
        float uv[2];
        // Copied through a local array, since the bytes at this offset need not be aligned for a
        // float.
        std::memcpy(uv, at, sizeof uv);
        remap(*entry, uv[0], uv[1]);
        std::memcpy(at, uv, sizeof uv);
    }
}

} // namespace quarn::graphics
