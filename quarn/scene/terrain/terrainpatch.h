#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "quarn/graphics/heixeliteratorrectangle.h"
#include "quarn/math/vector.h"
#include "quarn/objects/grid.h"
#include "quarn/scene/intersection.h"
#include "quarn/scene/terrain/terraininfluence.h"
#include "quarn/scene/terrain/terrainsplat.h"

namespace quarn::objects {

class Terrain;

// The visual of one 32 x 32-cell square of a terrain: a 33 x 33 grid whose
// heights, normals and fog come from the terrain, drawn with one of the
// terrain's strip index buffers chosen by distance, and a splat per brush
// painted over it.
class TerrainPatch : public Grid
{
public:
    static constexpr std::uint32_t POINTS = 33;
    // Change bits: vertex contents and bounds.
    static constexpr std::uint32_t FLAG_CONTENTS = 0x2 | 0x4;
    static constexpr std::uint32_t FLAG_HEIGHTS = 0x4;
    static constexpr std::uint32_t FLAG_BOUNDS = 0x8;
    // Position, normal and two texture-coordinate sets: set 0 in world units
    // across the patch, set 1 from 0 to 1 across it. 0x20 adds the fog.
    static constexpr std::uint32_t FORMAT = 0x203;
    static constexpr std::uint32_t FORMAT_FOG = 0x223;

    TerrainPatch(Terrain* terrain, float x, float z);
    // The copy owns copies of the splats.
    TerrainPatch(const TerrainPatch& other);
    ~TerrainPatch() override;

    void updateMesh() override;
    void updateVertices() override;
    float boundingSphereRadius() override;
    quarn::math::Vector boundingSphereCenter() override;
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    // Hits over the heixel cells the ray crosses, in the frame of the ray
    // handed over (the terrain's).
    const quarn::scene::IntersectionList& intersect(const quarn::math::Ray& ray, Node* node) override;
    Visual* clone() const override { return new TerrainPatch(*this); }
    void dump(std::ostream& out) const override;

    // The level for a squared eye distance under the terrain's LOD scale.
    static int chooseLod(float distanceSquared, float lodScale);
    // The surface normal of a heixel from its eight neighbours; (0, 1, 0) on
    // the border of the map.
    static quarn::math::Vector heixelNormal(const Terrain& terrain, int column, int row);

    // Splats: the brush's splat is rebuilt before the next draw.
    void markSplatDirty(const TerrainBrush* brush);
    // The brush's splat, made (dirty) when the patch has none yet.
    TerrainSplat* addSplat(const TerrainBrush* brush);
    const std::vector<TerrainSplat*>& splats() const { return m_splats; }
    // The splat's alpha from the terrain's influences of its brush around
    // the patch's cells, two texels a cell.
    void rebuildSplat(TerrainSplat& splat);

    // Patches of a copied terrain belong to the copy and read its heights.
    void setTerrain(Terrain* terrain);
    Terrain* getTerrain() const { return m_terrain; }
    int getLod() const { return m_lod; }
    int getColumn0() const { return m_column0; }
    int getRow0() const { return m_row0; }
    const quarn::math::Vector& getPosition() const { return m_position; }

private:
    // The rectangle of the patch's heixels, released at once: the start
    // pointer stays valid for reading the terrain's heights.
    void takeHeixels();
    void updateBounds();
    void fillVertices();
    void buildSplatShader(TerrainSplat& splat);
    // Records a hit at the ray parameter t, p in the ray's frame.
    void addHit(float t, const quarn::math::Vector& p, const quarn::math::Vector& normal);
    // Tests the two triangles of the heixel cell (i, k) of the patch.
    void testCell(const quarn::math::Ray& ray, int i, int k);
    // The hit's texture coordinates: the patch's set 0 at the point through
    // unit 0's matrix, wrapped into 0..1.
    void textureCoordinates(const quarn::math::Vector& p, float& u, float& v);

    Terrain* m_terrain;
    quarn::math::Vector m_position;
    int m_column0 = 0;
    int m_row0 = 0;
    std::unique_ptr<quarn::graphics::HeixelIteratorRectangle> m_heixels;
    // Null when the patch's heixels do not all lie on the terrain.
    const float* m_firstHeixel = nullptr;
    // Floats from the end of one patch row to the start of the next.
    int m_rowSkip = 0;
    quarn::math::Vector m_extentMin;
    quarn::math::Vector m_extentMax;
    quarn::math::Vector m_sphereCenter;
    float m_sphereRadius = 0.0f;
    int m_lod = 0;
    std::vector<TerrainSplat*> m_splats;
};

using TerrainPatchRefPtr = quarn::core::RefPtr<TerrainPatch>;

} // namespace quarn::objects
