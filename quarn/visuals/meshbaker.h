#pragma once

#include <memory>

namespace quarn::graphics {
class VertexFormat;
}

namespace quarn::math {
struct Matrix;
}

namespace quarn::objects {
class Mesh;
class Node;
class Visual;
} // namespace quarn::objects

namespace quarn::visuals {

// Merges the geometry of many visuals, each placed by its world matrix, into
// one mesh with few sub-meshes: vertices are transformed into world space and
// concatenated, indices are joined per output sub-mesh and shifted. Collect
// with addScene or addVisual, then bake once or several times.
class MeshBaker
{
public:
    struct Impl;

    MeshBaker();
    MeshBaker(const MeshBaker&) = delete;
    MeshBaker& operator=(const MeshBaker&) = delete;
    ~MeshBaker();

    // The node's visual and those of its descendants, depth first.
    void addScene(quarn::objects::Node& node);
    // One entry per sub-mesh of the visual.
    void addVisual(const quarn::math::Matrix& world, quarn::objects::Visual& visual);

    // Sub-meshes: one per material in the order the materials first appear
    // (one in all with ignoreMaterials), or one per collected sub-mesh with
    // keepSubMeshes.
    void bake(quarn::objects::Mesh& mesh, bool ignoreMaterials, bool keepSubMeshes);

    // Remaps every textured entry's first texture-coordinate set into its
    // texture's rectangle of the atlas, then bakes one sub-mesh without
    // material. Throws when the atlas lacks a texture; entries remapped
    // before stay remapped. Defined in meshbakeratlas.h for any atlas with
    // findEntry(texture) and remapTextureCoordinates(buffer, texture).
    template <class Atlas> void bakeWithTextureAtlas(quarn::objects::Mesh& mesh, Atlas& atlas);

    // Replaces the merged format of the baked mesh when complete; an empty
    // format (the default) keeps the union of the sources' formats.
    void setTargetFormat(const quarn::graphics::VertexFormat& format);

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace quarn::visuals
