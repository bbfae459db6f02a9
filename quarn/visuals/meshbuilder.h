#pragma once

#include <cstdint>

#include "quarn/core/cloneptr.h"
#include "quarn/core/identifier.h"
#include "quarn/visuals/meshmodifier.h"

namespace quarn::graphics {
class Material;
}

namespace quarn::visuals {

// Turns indexed polygon data, as importers read it, into a visual's vertex
// buffer and sub-meshes. Declare one value array per vertex attribute (the
// positions first), then add polygons corner by corner, each corner naming
// one value per attribute; polygons are grouped into sub-meshes by their key
// (the material), in the order the keys first appear. apply validates and
// triangulates the polygons and writes one vertex per triangle corner; the
// mesh normalizer merges the identical ones afterwards.
class MeshBuilder : public MeshModifier
{
public:
    // Normal generation flags.
    enum NormalGeneration : std::uint32_t {
        // Smooth normals for corners that are not hard.
        NORMALS_SMOOTH = 1,
        // The triangle's face normal at hard corners.
        NORMALS_FACE_AT_HARD = 2
    };

    struct Impl;

    MeshBuilder();
    MeshBuilder(const MeshBuilder& other);
    ~MeshBuilder() override;

    // The values are not copied: they must stay alive until apply returns.
    // A colour attribute becomes four bytes; the others keep their count of
    // floats.
    void addVertexAttribute(const float* values, std::uint32_t count, quarn::core::Identifier identifier,
                            std::uint32_t components, std::uint32_t stride);
    // Starts a polygon of the key; fewer than three corners fail an
    // assertion.
    void addPolygon(std::uint32_t vertexCount, quarn::graphics::Material* key);
    // Adds a corner to the current polygon; ignored before the first one.
    // With fewer indices than attributes, the indices go in order to the
    // attributes that have values and the others get 0.
    void addVertex(bool hard, const std::uint32_t* indices, std::uint32_t count);

    void apply(quarn::objects::Visual& visual) override;
    // Throws one exception listing every malformed polygon; true otherwise.
    bool validateMesh() const;

    std::uint32_t getNormalGeneration() const;
    void setNormalGeneration(std::uint32_t flags);
    double getMinimumFaceArea() const;
    void setMinimumFaceArea(double area);

    // Interior angle at the first position times the triangle's area.
    static float cornerWeight(const float* corner, const float* first, const float* second);

private:
    quarn::core::ClonePtr<Impl> m_impl;
};

using MeshBuilderRefPtr = quarn::core::RefPtr<MeshBuilder>;

} // namespace quarn::visuals
