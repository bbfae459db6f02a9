#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"
#include "quarn/scene/terrain/terraininfluence.h"
#include "quarn/scene/terrain/terrainpatch.h"
#include "quarn/scene/terrain/terrainquadtree.h"

namespace quarn::objects {

// A scene node that is a height map: a grid of heights centred on the node,
// cut into patches of 32 x 32 cells, each the visual of a child node.
class Terrain : public Node, public quarn::graphics::HeightMap
{
public:
    enum HeightAdjustment : std::int32_t { DISABLE_ADJUST = 0, GROUND_ADJUST = 1, PIVOT_ADJUST = 2 };
    static constexpr std::uint32_t PATCH_CELLS = 32;
    static constexpr int LOD_COUNT = 6;

    // The count's release is the one meant, not the height buffer's.
    using Node::release;

    Terrain();
    Terrain(const Terrain& other);
    ~Terrain() override;

    // A resolution of 0 becomes the size plus one. Resolutions must be 32k + 1
    // with k >= 1 and small enough that the heixel count fits.
    void resize(float sizeX, float sizeZ, unsigned width, unsigned height);
    void reset();
    virtual void setHeights(const float* heights);
    // Heights from a grey image: byte * scale / 256, the image's top row
    // at the far edge; an image of another size is rescaled.
    void importHeightMap(const std::string& filename, float scale);
    // Composes a base texture from the one image and lays it over the terrain.
    bool importBaseTexture(const std::string& filename);
    // The same from an image already loaded.
    void importHeightImage(const quarn::graphics::PixelBuffer& image, float scale);

    float getHeight(float x, float z) const;
    quarn::math::Vector getPoint(float x, float z) const;
    quarn::math::Vector getNormal(float x, float z) const;
    quarn::math::Vector clip(const quarn::math::Vector& point) const;
    float adjustHeight(float x, float z, const Node* node, HeightAdjustment mode) const;
    // Fractional heixel coordinates of a terrain-local point.
    void toGridCoordinates(float x, float z, float& column, float& row) const;

    // Null outside the grid of patches or the six levels.
    TerrainPatch* getPatch(int column, int row) const;
    quarn::graphics::IndexBuffer* lod(unsigned level) const;
    const std::vector<quarn::core::RefPtr<TerrainPatch>>& getPatches() const { return m_patches; }
    const TerrainQuadTree* getQuadTree() const { return m_quadTree.get(); }

    virtual void setInfluence(TerrainBrush& brush, int column, int row, float weight, bool flag);
    virtual void addInfluence(TerrainBrush& brush, int column, int row, float amount);
    float getInfluence(const TerrainBrush& brush, int column, int row) const;

    // The base texture is stretched over the whole terrain on texture unit 0
    // of every patch; the detail texture repeats on unit 1, once across a
    // patch at scale 1.
    virtual void setBaseTexture(quarn::graphics::Texture* texture);
    virtual void setDetailTexture(quarn::graphics::Texture* texture);
    quarn::graphics::Texture* getBaseTexture() const { return m_baseTexture.get(); }
    quarn::graphics::Texture* getDetailTexture() const { return m_detailTexture.get(); }
    float getDetailTextureScale() const { return m_detailTextureScale; }
    void setDetailTextureScale(float scale);
    float getLodScale() const { return m_lodScale; }
    void setLodScale(float scale) { m_lodScale = scale; }
    bool getGroundFog() const { return m_groundFog; }
    void setGroundFog(bool fog);
    float getGroundFogLevel() const { return m_groundFogLevel; }
    void setGroundFogLevel(float level);

    float cellX() const;
    float cellZ() const;
    int patchColumns() const;
    int patchRows() const;
    float patchSizeX() const { return cellX() * PATCH_CELLS; }
    float patchSizeZ() const { return cellZ() * PATCH_CELLS; }

    // Node overrides.
    float getBoundingSphere(quarn::math::Vector& center) override;
    void getBoundingBox(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    void traverseCull(Visitor& visitor, const quarn::math::Frustum& frustum) override;
    Node* clone() const override;

    // The height under a heixel; reads the map without a lock of the caller's.
    float heixel(int column, int row) const;

protected:
    void heightsChanged(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) override;

private:
    void createLodBuffers();
    void createPatches();
    void clearInfluences();
    void markPatches(std::uint32_t bits);
    // The brush's splat in every patch that draws the cell must be rebuilt;
    // with `create`, a patch makes one when it has none.
    void markSplatDirty(const TerrainBrush* brush, int column, int row, bool create = false);
    // Unit 1 of a patch and of its brush splats.
    void applyDetailTexture(TerrainPatch& patch);
    void applyDetailScale(TerrainPatch& patch);
    TerrainInfluence** cell(int column, int row);
    TerrainInfluence* const* cell(int column, int row) const;

    std::vector<quarn::core::RefPtr<TerrainPatch>> m_patches;
    std::vector<TerrainInfluence*> m_influences;
    std::array<quarn::graphics::IndexBufferRefPtr, LOD_COUNT> m_lodIndexBuffers;
    std::unique_ptr<TerrainQuadTree> m_quadTree;
    quarn::core::RefPtr<quarn::graphics::Texture> m_baseTexture;
    quarn::core::RefPtr<quarn::graphics::Texture> m_detailTexture;
    float m_detailTextureScale = 1.0f;
    float m_lodScale = 0.0f;
    bool m_groundFog = false;
    float m_groundFogLevel = 0.0f;
    // The world bounds, valid while the node's bounds bits are clear.
    quarn::math::Vector m_boxMin;
    quarn::math::Vector m_boxMax;
    quarn::math::Vector m_sphereCenter;
    float m_sphereRadius = 0.0f;
};

using TerrainRefPtr = quarn::core::RefPtr<Terrain>;

} // namespace quarn::objects
