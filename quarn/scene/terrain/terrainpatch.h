#pragma once

#include <vector>

#include "quarn/math/vector.h"
#include "quarn/objects/grid.h"
#include "quarn/scene/intersection.h"
#include "quarn/scene/terrain/terraininfluence.h"

namespace quarn::objects {

class Terrain;

// The visual of one 32 x 32-cell square of a terrain: a 33 x 33 grid whose
// heights, normals and fog come from the terrain, drawn with one of the
// terrain's strip index buffers chosen by distance.
class TerrainPatch : public Grid
{
public:
    static constexpr std::uint32_t POINTS = 33;
    // Change bits: vertex contents and bounds.
    static constexpr std::uint32_t FLAG_CONTENTS = 0x2 | 0x4;
    static constexpr std::uint32_t FLAG_HEIGHTS = 0x4;
    static constexpr std::uint32_t FLAG_BOUNDS = 0x8;

    TerrainPatch(Terrain* terrain, float x, float z);
    TerrainPatch(const TerrainPatch& other) = default;

    void updateMesh() override;
    void updateVertices() override;
    float boundingSphereRadius() override;
    quarn::math::Vector boundingSphereCenter() override;
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    const std::vector<quarn::scene::Intersection>& intersect(const quarn::math::Ray& ray, Node* node) override;
    Visual* clone() const override { return new TerrainPatch(*this); }

    // The level for a squared eye distance under the terrain's LOD scale.
    static int chooseLod(float distanceSquared, float lodScale);
    // The surface normal of a heixel from its eight neighbours; (0, 1, 0) on
    // the border of the map.
    static quarn::math::Vector heixelNormal(const Terrain& terrain, int column, int row);

    // Patches of a copied terrain belong to the copy.
    void setTerrain(Terrain* terrain) { m_terrain = terrain; }
    Terrain* getTerrain() const { return m_terrain; }
    int getLod() const { return m_lod; }
    int getColumn0() const { return m_column0; }
    int getRow0() const { return m_row0; }
    const quarn::math::Vector& getPosition() const { return m_position; }

private:
    void updateBounds();
    void fillVertices();
    void testCell(const quarn::math::Ray& ray, int column, int row, Node* node);

    std::vector<quarn::scene::Intersection> m_hits;
    Terrain* m_terrain;
    quarn::math::Vector m_position;
    int m_column0 = 0;
    int m_row0 = 0;
    quarn::math::Vector m_extentMin;
    quarn::math::Vector m_extentMax;
    quarn::math::Vector m_sphereCenter;
    float m_sphereRadius = 0.0f;
    int m_lod = 0;
};

using TerrainPatchRefPtr = quarn::core::RefPtr<TerrainPatch>;

} // namespace quarn::objects
