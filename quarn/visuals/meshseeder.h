#pragma once

#include <cstdint>

#include "quarn/core/refptr.h"
#include "quarn/math/matrix.h"
#include "quarn/math/random.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Terrain;
}

namespace quarn::visuals {

// Produces placement matrices for instances of a mesh, one call at a time:
// while (index < count) seed(index, matrix).
class MeshSeeder
{
public:
    virtual ~MeshSeeder() = default;
    // Writes the next placement and advances index once the last copy of
    // the current position is out.
    virtual void seed(unsigned& index, quarn::math::Matrix& out) = 0;

    unsigned getCount() const { return m_count; }
    void setCount(unsigned count) { m_count = count; }

    // The generator new seeders take their start state from; the start-up
    // seeds it, so that a fixed seed gives repeatable placement.
    static quarn::math::Random& seedSource();

private:
    unsigned m_count = 0;
};

// Scatters instances over a terrain, on the ground plus an offset, each with
// a random turn about the vertical axis; every position may repeat with
// evenly spaced turns so that crossed cards stand together.
class TerrainMeshSeeder : public MeshSeeder
{
public:
    TerrainMeshSeeder();
    ~TerrainMeshSeeder() override;

    void seed(unsigned& index, quarn::math::Matrix& out) override;

    quarn::objects::Terrain* getTerrain() const;
    void setTerrain(quarn::objects::Terrain* terrain);
    float getOffset() const { return m_offset; }
    void setOffset(float offset) { m_offset = offset; }
    unsigned getIntersectionCount() const { return m_intersectionCount; }
    void setIntersectionCount(unsigned count) { m_intersectionCount = count; }
    quarn::math::Random& random() { return m_random; }

private:
    quarn::core::RefPtr<quarn::objects::Terrain> m_terrain;
    quarn::math::Vector m_position{0.0f, 0.0f, 0.0f, 1.0f};
    float m_angle = 0.0f;
    quarn::math::Random m_random;
    float m_offset = 0.0f;
    unsigned m_intersectionCount = 0;
    unsigned m_remaining = 0;
};

} // namespace quarn::visuals
