#pragma once

#include "quarn/assets/resource.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

// Lets the resource manager hold one mesh, as the mesh importers answer it.
// The mesh lives in system memory: loading and unloading do nothing.
class MeshResource : public quarn::assets::Resource
{
public:
    explicit MeshResource(Visual* mesh = nullptr) : m_mesh(mesh) {}
    MeshResource(const MeshResource& other) = default;

    quarn::core::RefCounted* data() override { return m_mesh.get(); }
    std::uint32_t size() const override;
    virtual MeshResource* clone() const { return new MeshResource(*this); }

    Visual* getMesh() const { return m_mesh.get(); }
    void setMesh(Visual* mesh);

private:
    VisualRefPtr m_mesh;
};

using MeshResourceRefPtr = quarn::core::RefPtr<MeshResource>;

} // namespace quarn::objects
