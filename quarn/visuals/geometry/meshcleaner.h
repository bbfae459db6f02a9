#pragma once

#include <cstdint>

#include "quarn/visuals/meshmodifier.h"

namespace quarn::visuals::geometry {

// Drops unusable triangles from imported meshes: those that repeat or
// overrun an index, are smaller than the minimum area or have an interior
// angle above the maximum. Index buffers that lose a triangle become
// triangle lists of the survivors; vertices are never touched.
class MeshCleaner : public MeshModifier
{
public:
    MeshCleaner(double minimumArea, double maximumAngle) : m_minimumArea(minimumArea), m_maximumAngle(maximumAngle) {}

    // Throws "No valid faces in index buffer!" for an index buffer that
    // keeps no triangle; the buffers cleaned before it stay cleaned.
    void apply(quarn::objects::Visual& visual) override;

    // Triangles removed by the last apply.
    std::int32_t getRemovedFaces() const { return m_removedFaces; }

private:
    double m_minimumArea;
    double m_maximumAngle;
    std::int32_t m_removedFaces = 0;
};

} // namespace quarn::visuals::geometry
