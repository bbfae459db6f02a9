#include "quarn/graphics/terrainbasetexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "quarn/core/logger.h"
#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics {

namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2;

// The green of the default frame's top-left corner; the rest mirrors it.
constexpr std::uint8_t CORNER[4][4] = {{183, 162, 144, 138}, {162, 98, 59, 49}, {144, 59, 11, 0}, {138, 49, 0, 0}};

std::uint8_t frameGreen(int x, int y)
{
    const int mx = std::min(x, 15 - x), my = std::min(y, 15 - y);
    if (mx < 4 && my < 4)
        return CORNER[my][mx];
    const int ring = std::min(mx, my);
    return ring == 0 ? 138 : ring == 1 ? 47 : 0;
}

// A layer whose image cannot be sampled, or that would repeat infinitely
// often, gives no colour but NaN coordinates and reads outside the image.
bool usable(const TerrainBaseTextureComponent& component)
{
    const Image* image = component.image.get();
    if (image && image->getWidth() >= 2 && image->getHeight() >= 2 && component.scale > 0.0f)
        return true;
    QUARN_LOG(LOG_WARNING) << "Skipping terrain base texture component \"" << component.filename
                           << "\": its image is smaller than 2 x 2 pixels or its scale is not positive" << std::endl;
    return false;
}

// The weight of a layer at height h and normal n; 0 when it does not apply.
float weightOf(const TerrainBaseTextureComponent& c, float h, const quarn::math::Vector& n)
{
    float lo = c.minHeight, hi = c.maxHeight;
    const float horizontal = n.x * n.x + n.z * n.z;
    if (horizontal > 0.00001f) {
        const float s = c.shift * (std::cos(c.shiftAngle) * n.x + std::sin(c.shiftAngle) * n.z) / std::sqrt(horizontal);
        lo += s;
        hi += s;
    }
    if (h < lo - c.heightFade || h > hi + c.heightFade)
        return 0.0f;
    float w = h > hi ? 1.0f - (h - hi) / c.heightFade : h < lo ? 1.0f - (lo - h) / c.heightFade : 1.0f;
    if (c.useSlope) {
        const float f = std::cos(HALF_PI - c.slopeFade);
        const float a = std::min(std::cos(c.minSlope), std::cos(c.maxSlope));
        const float b = std::max(std::cos(c.minSlope), std::cos(c.maxSlope));
        if (n.y < a - f || n.y > b + f)
            return 0.0f;
        if (n.y > b)
            w *= 1.0f - (n.y - b) / f;
        else if (n.y < a)
            w *= 1.0f - (a - n.y) / f;
    }
    return w;
}

} // namespace

bool TerrainBaseTextureComponent::operator==(const TerrainBaseTextureComponent& o) const
{
    return filename == o.filename && scale == o.scale && std::equal(unused, unused + 3, o.unused) &&
           minHeight == o.minHeight && maxHeight == o.maxHeight && minSlope == o.minSlope &&
           maxSlope == o.maxSlope && heightFade == o.heightFade && slopeFade == o.slopeFade &&
           useSlope == o.useSlope && shift == o.shift && shiftAngle == o.shiftAngle;
}

void TerrainBaseTexture::setLightPosition(const quarn::math::Vector& position)
{
    if (position.x != m_lightPosition.x || position.y != m_lightPosition.y || position.z != m_lightPosition.z)
        m_lightPosition = position;
}

bool TerrainBaseTexture::progress()
{
    const float fraction = m_total ? std::clamp(float(m_done) / float(m_total), 0.0f, 1.0f) : 1.0f;
    return m_listener ? m_listener(fraction) : fraction < 1.0f;
}

void TerrainBaseTexture::loadDefaultTexture()
{
    m_image = new Image(16, 16, PixelFormat::RGBA8888);
    {
        PixelBuffer::WriteLock lock(*m_image, quarn::core::BufferBase::LOCK_WRITE);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = lock.bytes() + 4 * (y * 16 + x);
                p[0] = 0;
                p[1] = frameGreen(x, y);
                p[2] = 0;
                p[3] = 255;
            }
    }
    copyFrom(*m_image, 0);
}

void TerrainBaseTexture::compose(const HeightMap* map)
{
    PixelBuffer* storage = getPixelBuffer();
    if (!storage || !storage->created()) {
        QUARN_LOG(LOG_ERROR) << "created()" << std::endl;
        return;
    }
    m_total = 0;
    m_done = 0;
    std::vector<const TerrainBaseTextureComponent*> layers;
    for (const TerrainBaseTextureComponent& component : m_components)
        if (usable(component))
            layers.push_back(&component);
    if (m_components.empty()) {
        loadDefaultTexture();
        return;
    }
    const std::uint32_t width = storage->getWidth(), height = storage->getHeight();
    if (m_components.size() == 1 && layers.size() == 1 && layers[0]->scale == 1.0f) {
        m_image = new Image;
        m_image->copyFrom(*layers[0]->image);
        m_image->scale(width, height);
    } else {
        m_image = new Image(width, height, PixelFormat::RGBA8888);
        if (map) {
            m_total += height;
            composeTexels(*map, width, height);
        }
    }
    upload();
}

void TerrainBaseTexture::composeTexels(const HeightMap& map, std::uint32_t width, std::uint32_t height)
{
    std::vector<const TerrainBaseTextureComponent*> layers;
    for (const TerrainBaseTextureComponent& component : m_components)
        if (component.image && component.image->getWidth() >= 2 && component.image->getHeight() >= 2 &&
            component.scale > 0.0f)
            layers.push_back(&component);
    const float sizeX = map.getExtentX(), sizeZ = map.getExtentY();
    const float cellX = map.getWidth() > 1 ? sizeX / float(map.getWidth() - 1) : 1.0f;
    const float cellZ = map.getHeight() > 1 ? sizeZ / float(map.getHeight() - 1) : 1.0f;
    PixelBuffer::WriteLock lock(*m_image, quarn::core::BufferBase::LOCK_WRITE);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const float u = float(x) / float(width), v = float(y) / float(height);
            const float column = (u * sizeX) / cellX, row = (v * sizeZ) / cellZ;
            const float h = map.getInterpolatedHeight(column, row);
            const quarn::math::Vector n = map.getNormal(column, row);
            float sum[3] = {0, 0, 0}, total = 0.0f;
            for (const TerrainBaseTextureComponent* layer : layers) {
                const float w = weightOf(*layer, h, n);
                if (w <= 0.0f)
                    continue;
                const float iw = float(layer->image->getWidth()), ih = float(layer->image->getHeight());
                const PixelBuffer::Pixel p = layer->image->sampleBilinear(
                    std::fmod(u * iw / layer->scale, iw - 1), std::fmod(v * ih / layer->scale, ih - 1));
                for (int c = 0; c < 3; ++c)
                    sum[c] += w * float(p[c]) / 255.0f;
                total += w;
            }
            std::uint8_t* out = lock.bytes() + 4 * (std::size_t(y) * width + x);
            for (int c = 0; c < 3; ++c)
                out[c] = total > 0.0f ? std::uint8_t(std::lround(std::clamp(sum[c] / total, 0.0f, 1.0f) * 255)) : 0;
            out[3] = total > 0.0f ? 255 : 0;
        }
        ++m_done;
        if (m_done > m_total || !progress())
            return;
    }
}

void TerrainBaseTexture::upload()
{
    copyFrom(*m_image, getPixelBuffer()->getFlags());
}

} // namespace quarn::graphics
