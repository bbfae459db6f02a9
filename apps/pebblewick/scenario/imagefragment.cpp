#include "apps/pebblewick/scenario/imagefragment.h"

#include "apps/pebblewick/scenario/bubblematerial.h"
#include "apps/pebblewick/scenario/bubbletextrow.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/grid.h"

namespace quarn::pebblewick {

ImageFragment::ImageFragment(const std::string& key, BubbleTextRow* row)
    : m_height(row->getScale() * static_cast<float>(BubbleTextRow::fontSize(row->currentSize())))
{
    build(bubbleTexture(key));
}

ImageFragment::ImageFragment(quarn::graphics::Texture* texture, float height) : m_height(height)
{
    build(texture);
}

ImageFragment::~ImageFragment() = default;

void ImageFragment::build(quarn::graphics::Texture* texture)
{
    // A missing picture, or one of no height whose aspect means nothing,
    // takes no width; the row stays as high all the same.
    if (!texture || texture->getHeight() == 0)
        return;
    m_width = m_height / static_cast<float>(texture->getHeight()) * static_cast<float>(texture->getWidth());
    quarn::core::RefPtr<quarn::objects::Grid> grid(new quarn::objects::Grid(m_width, m_height, 2, 2));
    grid->setPositionTransform(quarn::math::Matrix::translationMatrix(m_width / 2.0f, -m_height / 2.0f, 0.0f));
    grid->setMaterial(bubbleShader(texture).get());
    setVisual(grid.get());
}

} // namespace quarn::pebblewick
