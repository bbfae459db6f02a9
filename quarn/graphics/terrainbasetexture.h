#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {

class HeightMap;

// One layer of a terrain's base texture: an image laid over the ground
// within a height band (and optionally a slope band), faded at the edges.
struct TerrainBaseTextureComponent
{
    std::string filename;
    quarn::core::RefPtr<Image> image{new Image};
    // The fraction of the texture one repetition of the image covers.
    float scale = 1.0f;
    float unused[3] = {0.0f, 0.0f, 0.0f};
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float minSlope = 0.0f;
    float maxSlope = 6.2831855f;
    float heightFade = 1.0f;
    float slopeFade = 0.15f;
    bool useSlope = false;
    float shift = 0.0f;
    float shiftAngle = 0.0f;

    // The images are not compared.
    bool operator==(const TerrainBaseTextureComponent& other) const;
    const std::string& getFilename() const { return filename; }
    void setFilename(const std::string& name) { filename = name; }
};

// A texture stretched over a whole terrain, composed from its layers by the
// height and slope of the ground under every texel. Composing reports its
// progress per row and can be stopped.
class TerrainBaseTexture : public Texture
{
public:
    enum Lighting : std::int32_t { LIGHT_NONE = -1, LIGHT_DIRECT = 0, LIGHT_SLOPE = 1, LIGHT_SHADOW = 2, LIGHT_GLOBAL = 3 };
    // Told the fraction done; answers whether to go on.
    using ProgressListener = std::function<bool(float)>;

    TerrainBaseTexture() = default;
    TerrainBaseTexture(const TerrainBaseTexture& other) = default;

    void compose(const HeightMap* map);
    // A 16 x 16 green frame.
    void loadDefaultTexture();

    std::vector<TerrainBaseTextureComponent>& components() { return m_components; }
    const std::vector<TerrainBaseTextureComponent>& getComponents() const { return m_components; }
    Image* getImage() const { return m_image.get(); }
    Lighting getLighting() const { return m_lighting; }
    void setLighting(Lighting lighting) { m_lighting = lighting; }
    const quarn::math::Vector& getLightPosition() const { return m_lightPosition; }
    void setLightPosition(const quarn::math::Vector& position);
    void setProgressListener(ProgressListener listener) { m_listener = std::move(listener); }

private:
    bool progress();
    void composeTexels(const HeightMap& map, std::uint32_t width, std::uint32_t height);
    void upload();

    quarn::core::RefPtr<Image> m_image{new Image};
    std::vector<TerrainBaseTextureComponent> m_components;
    quarn::core::RefPtr<Image> m_lightMap;
    Lighting m_lighting = LIGHT_NONE;
    quarn::math::Vector m_lightPosition{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t m_total = 0;
    std::uint32_t m_done = 0;
    ProgressListener m_listener;
};

using TerrainBaseTextureRefPtr = quarn::core::RefPtr<TerrainBaseTexture>;

} // namespace quarn::graphics
