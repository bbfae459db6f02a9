#pragma once

#include <istream>

#include "quarn/scene/sceneimporter.h"

class CalModel;

namespace quarn::objects {
class Mesh;
}

namespace quarn::cal3d {

// Reads a Cal3D model configuration: the skeleton, animations, meshes and
// materials it names come through the asset manager; the node gets one mesh
// of shared vertices, one sub-mesh per Cal3D sub-mesh, skinned every frame
// by an animation controller. Chosen by extension only.
class Cal3DImporter : public quarn::scene::SceneImporter
{
public:
    bool detectsContent() const override { return false; }
    const char* extension(unsigned index) const override;
    const char* formatName() const override { return "Cal3D"; }
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

    // Fills the visual from the model: shaders from the materials, indices
    // offset into one vertex buffer of the skinned vertices.
    static void buildMesh(CalModel& model, quarn::objects::Mesh& mesh, bool normalize, bool hardware);
};

} // namespace quarn::cal3d
