#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>

#include "quarn/graphics/shader.h"
#include "quarn/scene/sceneimporter.h"

struct Lib3dsFile;
struct Lib3dsMaterial;
struct Lib3dsNode;
struct Lib3dsTextureMap;

namespace quarn::objects {
class Node;
}

namespace quarn::lib3ds {

// Reads 3D Studio scenes through lib3ds: one scene node per keyframer node,
// meshes with a sub-mesh per material, cameras, lights and keyframers for
// the node tracks. 3DS is Z-up; every position becomes (x, z, -y).
class Lib3dsImporter : public quarn::scene::SceneImporter
{
public:
    Lib3dsImporter() = default;
    ~Lib3dsImporter() override;

    const char* extension(unsigned) const override { return "3ds"; }
    const char* formatName() const override { return "3DS"; }

    // False when the stream is no 3DS file or one whose chunks lib3ds could
    // not read safely (lengths, counts, face indices), with a warning.
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

private:
    using NodeMap = std::map<std::uint16_t, quarn::objects::Node*>;

    void createNodes(Lib3dsFile& file, Lib3dsNode* first, quarn::objects::Node& parent, NodeMap& nodes);
    quarn::core::RefPtr<quarn::objects::Node> createNode(Lib3dsFile& file, Lib3dsNode& node);
    quarn::core::RefPtr<quarn::objects::Node> createMeshNode(Lib3dsFile& file, Lib3dsNode& node);
    quarn::graphics::Shader* shaderOf(Lib3dsMaterial& material);
    void attachKeyframers(Lib3dsFile& file, Lib3dsNode* first, const NodeMap& nodes);
    static std::size_t countNodes(const Lib3dsNode* first);
    // One step more, reported, while the total is not reached.
    void advanceProgress();

    std::map<const Lib3dsMaterial*, quarn::graphics::ShaderRefPtr> m_materialCache;
};

} // namespace quarn::lib3ds
