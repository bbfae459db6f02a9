/*
 * Copies an image into a rectangle of a pixel buffer in memory, or draws it as a textured quad
 * through a render target. The memory path copies the whole source, clips the rectangle to image
 * and target, then overwrites it row by row. The display path goes from blitOnDisplay, which
 * stores its target and builds the quad once, to filterOnDisplayImpl, which reads those members.
 * Both paths share the image, position and size, where a zero width or height stands for the
 * image's own.
 */
#include "quarn/graphics/filters/blitfilter.h"

#include <algorithm>
#include <cstring>

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/pixelformatexception.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/matrix.h"

namespace quarn::graphics::filters {

// Both refusals come before the first write, so a throw leaves the target as it was. A null image
// is accepted and yields a plain copy of the source.
void BlitFilter::filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format)
{
    if (format.getDimension() != PixelBufferFormat::DIMENSION_2D)
        QUARN_THROW(quarn::core::Exception, "Non 2-dimensional images not supported!");
    const std::uint32_t step = format.getBytesPerPixel();
    // Rows are copied byte for byte: an image of another pixel size would be
    // read or written past its end.
    if (m_image && m_image->getPixelFormat().getBytesPerPixel() != step)
        QUARN_THROW(UnsupportedPixelFormatException, m_image->getPixelFormat());
    std::memcpy(target, source, format.getByteSize());
    // An origin outside the target has to leave here: the sizes are unsigned, so the subtractions
    // of m_x and m_y below would wrap to huge values.
    if (!m_image || m_x >= format.getWidth() || m_y >= format.getHeight())
        return;
    const PixelBufferFormat& imageFormat = m_image->getFormat();
    // The smallest of requested size, image size and room left wins. A 32 wide image with no
    // requested width, placed at x 20 in a target 40 wide, copies min(32, 32, 20) = 20 pixels per
    // row.
    const std::uint32_t width = std::min({m_width ? m_width : imageFormat.getWidth(), imageFormat.getWidth(),
                                          format.getWidth() - m_x});
    const std::uint32_t height = std::min({m_height ? m_height : imageFormat.getHeight(), imageFormat.getHeight(),
                                           format.getHeight() - m_y});
    const PixelBuffer::ReadLock lock(*m_image);
    const std::uint8_t* in = lock.bytes();
    for (std::uint32_t row = 0; row < height; ++row, in += imageFormat.getRowBytes()) {
        // Widening to size_t before multiplying keeps the offset from overflowing 32 bits in large
        // buffers.
        std::uint8_t* out = target + std::size_t(m_y + row) * format.getRowBytes() + std::size_t(m_x) * step;
        const std::size_t bytes = std::size_t(width) * step;
        // A negative key matches no byte, so the row can be copied in one go.
        if (m_keyByte < 0) {
            std::memcpy(out, in, bytes);
            continue;
        }
        // The key is tested per byte, not per pixel: with key 0, the bytes 10, 0, 30 replace the
        // first and third target bytes and keep the second.
        for (std::size_t i = 0; i < bytes; ++i)
            if (in[i] != std::uint8_t(m_keyByte))
                out[i] = in[i];
    }
}

// The target and pixels stay referenced after the call, until the next one replaces them. The
// target must be stored before filterOnDisplayImpl runs, which draws nothing without it.
void BlitFilter::blitOnDisplay(RenderTarget& target, PixelBuffer* pixels)
{
    m_renderTarget = &target;
    m_pixelData = pixels;
    if (!m_quad)
        createQuad();
    filterOnDisplayImpl();
}

void BlitFilter::createQuad()
{
    // x, y, z, then u, v.
    static const float CORNERS[4][5] = {
        {-1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {1.0f, 1.0f, 0.0f, 1.0f, 1.0f},
        {-1.0f, -1.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, -1.0f, 0.0f, 1.0f, 0.0f},
    };
    m_quad = Display::instance().createVertexBuffer(Display::Usage::USAGE_STATIC_DRAW);
    m_quad->setFormat(VertexFormat::fromString("position(3f) texcoord0(2f)"));
    m_quad->setPrimitiveType(VertexBuffer::TRIANGLE_STRIP);
    // Four corners of five floats make 80 bytes; the buffer needs that size before it is locked
    // and filled.
    m_quad->setSizeInBytes(sizeof CORNERS);
    const DisplayBufferLock lock(*m_quad, quarn::core::BufferBase::LOCK_WRITE);
    std::memcpy(lock.data(), CORNERS, sizeof CORNERS);
}

void BlitFilter::filterOnDisplayImpl()
{
    if (!m_image || !m_renderTarget)
        return;
    Display& display = Display::instance();
    // Whatever was in effect goes back to the defaults first: blending, alpha
    // tests or a shader program left on would change the pixels.
    display.renderStateCache().getDefaultStates().apply(0, nullptr);

    TextureRefPtr texture(new Texture(display));
    texture->copyFrom(*m_image, PixelBuffer::FLAG_NO_MIPMAPS);
    // The texels land on the pixels unchanged: nearest, no mipmaps, replacing
    // the colour.
    const TextureStateRefPtr textures(display.createTextureState());
    textures->setTexture(0, texture);
    textures->setMode(0, TextureUnit::MODE_REPLACE);
    textures->setFilter(0, TextureUnit::FILTER_NEAREST);
    textures->setMipMapping(0, TextureUnit::MIPMAP_NONE);
    textures->setWrap(0, TextureUnit::WRAP_CLAMP_TO_EDGE);
    textures->apply();
    const quarn::core::RefPtr<CullState> cull(display.createCullState());
    cull->setMode(CullState::CULL_NONE);
    cull->apply();
    // With depth testing off, nothing already in the depth buffer can hide the quad, and with
    // writing off it leaves no depth behind.
    const quarn::core::RefPtr<DepthBufferState> depth(display.createDepthBufferState());
    depth->setEnabled(false);
    depth->setWritable(false);
    depth->apply();
    const quarn::core::RefPtr<LightState> light(display.createLightState());
    light->setEnabled(false);
    light->apply();

    // Unlike the memory path, this one does not clip: a size larger than the image stretches it.
    const std::uint32_t width = m_width ? m_width : m_image->getWidth();
    const std::uint32_t height = m_height ? m_height : m_image->getHeight();
    const Viewport previous = display.getViewport();
    display.beginScene();
    display.setViewport(
        Viewport(std::int32_t(m_x), std::int32_t(m_y), std::int32_t(width), std::int32_t(height)));
    // The quad spans the viewport exactly.
    display.pushMatrix(Display::MATRIX_PROJECTION);
    display.loadMatrix(Display::MATRIX_PROJECTION, quarn::math::Matrix::IDENTITY);
    display.pushMatrix(Display::MATRIX_MODELVIEW);
    display.loadMatrix(Display::MATRIX_MODELVIEW, quarn::math::Matrix::IDENTITY);
    m_renderTarget->bind();
    if (!m_quad->isCompiled())
        m_quad->compile(nullptr);
    m_quad->bind(0);
    m_quad->draw(nullptr, 0, std::int32_t(m_quad->getVertexCount()));
    m_quad->unbind();
    m_renderTarget->unbind();
    // The matrices are popped in the reverse order of the pushes, each push having its own pop.
    display.popMatrix(Display::MATRIX_MODELVIEW);
    display.popMatrix(Display::MATRIX_PROJECTION);
    display.setViewport(previous);
    display.endScene();
    // The states above went to the device behind the cache's back.
    display.renderStateCache().invalidate();
}

} // namespace quarn::graphics::filters
