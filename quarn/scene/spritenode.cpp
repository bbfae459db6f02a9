/*
 * Keeps a textured grid at its image's pixel size relative to the display. loadImage feeds
 * setTexture, which builds the visual and calls resized to work out the scale; calculateMatrix
 * then puts that scale into the node's matrix. The traversals pass a fixed code in place of a
 * frustum or ray test.
 */
#include "quarn/scene/spritenode.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/spritematerial.h"
#include "quarn/objects/grid.h"

namespace quarn::scene {

using quarn::graphics::Display;

namespace {

constexpr int CODE_OUTSIDE = 0;
constexpr int CODE_INSIDE = 1;

} // namespace

SpriteNode::SpriteNode() = default;

SpriteNode::SpriteNode(const std::string& fileName) { loadImage(fileName); }

SpriteNode::SpriteNode(const SpriteNode& other)
    : Node(other), DisplayListener(other), m_texture(other.m_texture), m_scaleX(other.m_scaleX),
      m_scaleY(other.m_scaleY)
{
}

SpriteNode::~SpriteNode()
{
    // A sprite may outlive the display, so instance() is called only while one exists.
    if (Display::displayCreated())
        Display::instance().removeListener(this);
}

void SpriteNode::traverse(quarn::objects::Visitor& visitor, int) { Node::traverse(visitor, CODE_INSIDE); }

void SpriteNode::traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum&)
{
    Node::traverse(visitor, CODE_INSIDE);
}

void SpriteNode::traverseIntersectImpl(quarn::objects::Visitor& visitor, const quarn::math::Ray&)
{
    Node::traverse(visitor, CODE_OUTSIDE);
}

void SpriteNode::calculateMatrix(quarn::math::Matrix& matrix)
{
    Node::calculateMatrix(matrix);
    // Scaling the first two columns is the product with diag(sx, sy, 1, 1).
    for (int row = 0; row < 4; ++row) {
        // Elements are stored column by column: 0 to 3 are the first column, 4 to 7 the second.
        // The last two columns stay unscaled.
        matrix.elements[row] *= m_scaleX;
        matrix.elements[4 + row] *= m_scaleY;
    }
}

void SpriteNode::loadImage(const std::string& fileName)
{
    quarn::graphics::TextureRefPtr texture = quarn::graphics::Texture::loadFromFileWithFlags(fileName, 0);
    setTexture(texture.get());
}

void SpriteNode::setTexture(quarn::graphics::Texture* texture)
{
    if (texture) {
        quarn::core::RefPtr<quarn::objects::Grid> grid = new quarn::objects::Grid;
        quarn::graphics::SpriteMaterialRefPtr material = new quarn::graphics::SpriteMaterial;
        material->setTexture(texture);
        grid->setMaterial(material.get());
        setVisual(grid.get());
    }
    m_texture = texture;
    const Display& display = Display::instance();
    // resized reads m_texture, so the texture must be assigned first; after a null texture the
    // scale goes back to 1.
    resized(display.width(), display.height());
}

void SpriteNode::resized(std::uint32_t width, std::uint32_t height)
{
    const quarn::graphics::PixelBuffer* pixels = m_texture ? m_texture->getPixelBuffer() : nullptr;
    // An image 256 pixels wide on a display 1024 wide gets a scale of 0.25. Without pixels, or
    // with a display side of 0, both scales become 1 and nothing is divided by zero.
    if (pixels && pixels->created() && width != 0 && height != 0) {
        m_scaleX = float(m_texture->getPixelBuffer()->getWidth()) / float(width);
        m_scaleY = float(m_texture->getPixelBuffer()->getHeight()) / float(height);
    } else {
        m_scaleX = 1.0f;
        m_scaleY = 1.0f;
    }
    m_dirtyFlags |= DIRTY_LOCAL;
    markDescendantsDirty(DIRTY_WORLD);
    markAncestorsDirty(DIRTY_BOUNDS);
}

} // namespace quarn::scene
