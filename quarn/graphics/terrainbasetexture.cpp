#include "quarn/graphics/terrainbasetexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/filters/combinefilter.h"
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

// Where the light map is lit from.
const quarn::math::Vector LIGHT(100.0f, 100.0f, 100.0f);
constexpr float AMBIENT = 0.2f;

// The ground under a world position, in the map's heixel coordinates as the
// terrain samples its heights.
struct Ground
{
    float height;
    quarn::math::Vector normal;
};

class GroundSampler
{
public:
    explicit GroundSampler(const HeightMap& map)
        : m_map(map), m_sizeX(map.getExtentX()), m_sizeZ(map.getExtentY()),
          m_cellX(map.getWidth() > 1 ? m_sizeX / float(map.getWidth() - 1) : 1.0f),
          m_cellZ(map.getHeight() > 1 ? m_sizeZ / float(map.getHeight() - 1) : 1.0f)
    {
    }

    float height(float wx, float wz) const { return m_map.getInterpolatedHeight(column(wx), row(wz)); }
    Ground at(float wx, float wz) const
    {
        return {m_map.getInterpolatedHeight(column(wx), row(wz)), m_map.getNormal(column(wx), row(wz))};
    }
    bool inside(float wx, float wz) const { return std::abs(wx) <= m_sizeX / 2 && std::abs(wz) <= m_sizeZ / 2; }
    float sizeX() const { return m_sizeX; }
    float sizeZ() const { return m_sizeZ; }
    // The world point a texel stands for. The image's top row lies along the
    // terrain's far edge (greatest z), where the patches draw it, as a height
    // image's top row does: rows count down from there.
    float texelX(std::uint32_t x, std::uint32_t width) const { return (float(x) / float(width) - 0.5f) * m_sizeX; }
    float texelZ(std::uint32_t y, std::uint32_t height) const
    {
        return (0.5f - float(y + 1) / float(height)) * m_sizeZ;
    }

private:
    float column(float wx) const { return (wx + m_sizeX / 2) / m_cellX; }
    float row(float wz) const { return (wz + m_sizeZ / 2) / m_cellZ; }

    const HeightMap& m_map;
    float m_sizeX, m_sizeZ, m_cellX, m_cellZ;
};

// Light falling on the ground: the cosine towards the light plus ambient.
float directLight(const Ground& ground, float wx, float wz)
{
    const quarn::math::Vector d(LIGHT.x - wx, LIGHT.y - ground.height, LIGHT.z - wz);
    const float length = d.length();
    if (length <= 0.0f)
        return 1.0f;
    const quarn::math::Vector& n = ground.normal;
    const float v = n.x * d.x / length + n.y * d.y / length + n.z * d.z / length + AMBIENT;
    return std::clamp(v, AMBIENT, 1.0f);
}

// Whether the terrain rises above the straight line from the ground point to
// the light, walked in steps of one unit of horizontal distance.
bool inShadow(const GroundSampler& ground, float wx, float h, float wz)
{
    const float dx = LIGHT.x - wx, dz = LIGHT.z - wz;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance <= 0.0f)
        return false;
    for (float step = 1.0f; step <= distance; step += 1.0f) {
        const float px = wx + dx * step / distance, pz = wz + dz * step / distance;
        if (!ground.inside(px, pz))
            return false;
        if (ground.height(px, pz) > h + (LIGHT.y - h) * step / distance)
            return true;
    }
    return false;
}

// Brighter where the ground falls away towards the light.
float slopeLight(const GroundSampler& ground, float wx, float h, float wz)
{
    const float dx = LIGHT.x - wx, dz = LIGHT.z - wz;
    const float distance = std::sqrt(dx * dx + dz * dz);
    const float further = distance > 0.0f ? ground.height(wx + dx / distance, wz + dz / distance) : h;
    return std::clamp(1.0f - (further - h), AMBIENT, 1.0f);
}

void writeGrey(std::uint8_t* out, float v)
{
    const auto grey = std::uint8_t(std::lround(v * 255.0f));
    out[0] = out[1] = out[2] = grey;
    out[3] = 255;
}

} // namespace

bool TerrainBaseTextureComponent::operator==(const TerrainBaseTextureComponent& o) const
{
    return filename == o.filename && scale == o.scale && std::equal(unused, unused + 3, o.unused) &&
           minHeight == o.minHeight && maxHeight == o.maxHeight && minSlope == o.minSlope &&
           maxSlope == o.maxSlope && heightFade == o.heightFade && slopeFade == o.slopeFade &&
           useSlope == o.useSlope && shift == o.shift && shiftAngle == o.shiftAngle;
}

TerrainBaseTextureComponent& TerrainBaseTexture::addComponent(const TerrainBaseTextureComponent& component)
{
    return m_components.emplace_back(component);
}

void TerrainBaseTexture::removeComponent(const TerrainBaseTextureComponent* component)
{
    m_components.remove_if([component](const TerrainBaseTextureComponent& stored) { return &stored == component; });
}

void TerrainBaseTexture::setLightPosition(const quarn::math::Vector& position)
{
    if (position.x != m_lightPosition.x || position.y != m_lightPosition.y || position.z != m_lightPosition.z)
        m_lightPosition = position;
}

bool TerrainBaseTexture::created() const
{
    const PixelBuffer* storage = getPixelBuffer();
    return storage && storage->created();
}

bool TerrainBaseTexture::rowDone()
{
    setProgressDone(getProgressDone() + 1);
    return getProgressDone() <= getProgressTotal() && progress();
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
    if (!created()) {
        QUARN_ASSERT(created());
        return;
    }
    setProgressTotal(0);
    setProgressDone(0);
    if (m_lighting != LIGHT_NONE)
        setProgressTotal(getPixelBuffer()->getHeight());
    if (m_components.empty()) {
        loadDefaultTexture();
        return;
    }
    std::vector<const TerrainBaseTextureComponent*> layers;
    for (const TerrainBaseTextureComponent& component : m_components)
        if (usable(component))
            layers.push_back(&component);
    const std::uint32_t width = getPixelBuffer()->getWidth(), height = getPixelBuffer()->getHeight();
    if (m_components.size() == 1 && layers.size() == 1 && layers[0]->scale == 1.0f) {
        // A single image laid once over the terrain is taken as it is.
        m_image = new Image;
        m_image->copyFrom(*layers[0]->image);
        m_image->scale(width, height);
        upload();
        return;
    }
    m_image = new Image(width, height, PixelFormat::RGBA8888);
    if (map) {
        setProgressTotal(getProgressTotal() + height);
        composeTexels(*map, width, height);
        if (m_lighting != LIGHT_NONE && buildLightMap(*map, width, height))
            applyLightMap(width, height);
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
    const GroundSampler ground(map);
    PixelBuffer::WriteLock lock(*m_image, quarn::core::BufferBase::LOCK_WRITE);
    // Rows a stop leaves unwritten are empty, not whatever the memory held.
    std::fill_n(lock.bytes(), std::size_t(width) * height * 4, std::uint8_t(0));
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const float u = float(x) / float(width), v = float(y) / float(height);
            const Ground g = ground.at(ground.texelX(x, width), ground.texelZ(y, height));
            float sum[3] = {0, 0, 0}, total = 0.0f;
            for (const TerrainBaseTextureComponent* layer : layers) {
                const float w = weightOf(*layer, g.height, g.normal);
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
        // A stop keeps the rows written so far.
        if (!rowDone())
            return;
    }
}

bool TerrainBaseTexture::buildLightMap(const HeightMap& map, std::uint32_t width, std::uint32_t height)
{
    const bool fits = m_lightMap && m_lightMap->getWidth() == width && m_lightMap->getHeight() == height;
    // A global light map is made elsewhere and only applied here.
    if (m_lighting == LIGHT_GLOBAL)
        return fits;
    if (!fits)
        m_lightMap = new Image(width, height, PixelFormat::RGBA8888);
    const GroundSampler ground(map);
    const bool counted = m_lighting == LIGHT_DIRECT || m_lighting == LIGHT_SHADOW;
    // Held here, so that dropping an unfinished map cannot end it under the lock.
    const ImageRefPtr lightMap = m_lightMap;
    PixelBuffer::WriteLock lock(*lightMap, quarn::core::BufferBase::LOCK_WRITE);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const float wx = ground.texelX(x, width), wz = ground.texelZ(y, height);
            const Ground g = ground.at(wx, wz);
            float v = AMBIENT;
            if (m_lighting == LIGHT_SLOPE)
                v = slopeLight(ground, wx, g.height, wz);
            else if (m_lighting == LIGHT_DIRECT || !inShadow(ground, wx, g.height, wz))
                v = directLight(g, wx, wz);
            writeGrey(lock.bytes() + 4 * (std::size_t(y) * width + x), v);
        }
        // Stopped before the last row, the map is incomplete and not used.
        if (counted && !rowDone() && y + 1 < height) {
            m_lightMap = nullptr;
            return false;
        }
    }
    return true;
}

void TerrainBaseTexture::applyLightMap(std::uint32_t width, std::uint32_t height)
{
    quarn::core::RefPtr<filters::CombineFilter> filter(
        new filters::CombineFilter(m_image, m_lightMap, filters::CombineFilter::OPERATION_MULTIPLY));
    ImageRefPtr lit(new Image(width, height, PixelFormat::RGBA8888));
    filter->apply(*lit);
    m_image->copyFrom(*lit);
}

void TerrainBaseTexture::upload()
{
    // Loading the storage gives the texture a new serial and makes the
    // display bind its textures again.
    copyFrom(*m_image, getPixelBuffer()->getFlags());
}

} // namespace quarn::graphics
