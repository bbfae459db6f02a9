#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/vector.h"
#include "quarn/threads/task.h"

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
// height and slope of the ground under every texel and optionally lit.
// Composing reports its progress per row and can be stopped.
class TerrainBaseTexture : public Texture, public quarn::threads::HeavyTask
{
public:
    enum Lighting : std::int32_t { LIGHT_NONE = -1, LIGHT_DIRECT = 0, LIGHT_SLOPE = 1, LIGHT_SHADOW = 2, LIGHT_GLOBAL = 3 };
    // A list, so that an element handed out stays where it is while others
    // are added or removed.
    using ComponentList = std::list<TerrainBaseTextureComponent>;

    TerrainBaseTexture() = default;
    TerrainBaseTexture(const TerrainBaseTexture& other) = default;

    void compose(const HeightMap* map);
    // A 16 x 16 green frame.
    void loadDefaultTexture();

    ComponentList& components() { return m_components; }
    const ComponentList& getComponents() const { return m_components; }
    // Appends a copy; answers the stored element.
    TerrainBaseTextureComponent& addComponent(const TerrainBaseTextureComponent& component);
    // Removes the element stored at that address; others are left alone.
    void removeComponent(const TerrainBaseTextureComponent* component);
    void clearComponents() { m_components.clear(); }

    Image* getImage() const { return m_image.get(); }
    // The grey lighting image of the last lit compose; null before one.
    Image* getLightMap() const { return m_lightMap.get(); }
    Lighting getLighting() const { return m_lighting; }
    void setLighting(Lighting lighting) { m_lighting = lighting; }
    // Kept for scripts; the light map is lit from a fixed point.
    const quarn::math::Vector& getLightPosition() const { return m_lightPosition; }
    void setLightPosition(const quarn::math::Vector& position);

private:
    bool created() const;
    // One more row done; false when the work should stop.
    bool rowDone();
    void composeTexels(const HeightMap& map, std::uint32_t width, std::uint32_t height);
    // False when stopped or when there is nothing to light with.
    bool buildLightMap(const HeightMap& map, std::uint32_t width, std::uint32_t height);
    void applyLightMap(std::uint32_t width, std::uint32_t height);
    void upload();

    quarn::core::RefPtr<Image> m_image{new Image};
    ComponentList m_components;
    quarn::core::RefPtr<Image> m_lightMap;
    Lighting m_lighting = LIGHT_NONE;
    quarn::math::Vector m_lightPosition{0.0f, 0.0f, 0.0f, 1.0f};
};

using TerrainBaseTextureRefPtr = quarn::core::RefPtr<TerrainBaseTexture>;

} // namespace quarn::graphics
