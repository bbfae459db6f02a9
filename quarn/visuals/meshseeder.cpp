/*
 * Hands out one placement per call and keeps the current position between calls. When no copies
 * are left, seed draws a new position, then gives m_intersectionCount + 1 copies of it and
 * advances index with the last. Each terrain seeder copies its generator state from the shared
 * source when it is made.
 */
#include "quarn/visuals/meshseeder.h"

#include <cmath>
#include <numbers>

#include "quarn/scene/terrain/terrain.h"

namespace quarn::visuals {

using quarn::math::Matrix;

quarn::math::Random& MeshSeeder::seedSource()
{
    static quarn::math::Random source;
    return source;
}

TerrainMeshSeeder::TerrainMeshSeeder() : m_random(seedSource().getState())
{
    // Seeders made one after another draw different sequences.
    seedSource().next();
}

TerrainMeshSeeder::~TerrainMeshSeeder() = default;

quarn::objects::Terrain* TerrainMeshSeeder::getTerrain() const { return m_terrain.get(); }

void TerrainMeshSeeder::setTerrain(quarn::objects::Terrain* terrain) { m_terrain = terrain; }

void TerrainMeshSeeder::seed(unsigned& index, Matrix& out)
{
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    if (m_remaining == 0) {
        m_remaining = m_intersectionCount + 1;
        // Without a terrain the position is (0, m_offset, 0) and the first turn is 0.
        const float sizeX = m_terrain ? m_terrain->getExtentX() : 0.0f;
        const float sizeZ = m_terrain ? m_terrain->getExtentY() : 0.0f;
        const float u = float(m_random.next());
        const float v = float(m_random.next());
        const float x = u * sizeX - sizeX / 2;
        const float z = v * sizeZ - sizeZ / 2;
        const float ground = m_terrain ? m_terrain->getHeight(x, z) : 0.0f;
        m_position = quarn::math::Vector(x, m_offset + ground, z, 1.0f);
        m_angle = m_terrain ? float(m_random.next()) * twoPi : 0.0f;
    }
    const float a = std::fmod(m_angle, twoPi);
    out = Matrix::translationMatrix(m_position) * Matrix::rotationMatrixY(a);
    --m_remaining;
    // An intersection count of 2 gives three copies, a third of a turn apart.
    m_angle += twoPi / float(m_intersectionCount + 1);
    if (m_remaining == 0)
        ++index;
}

} // namespace quarn::visuals
