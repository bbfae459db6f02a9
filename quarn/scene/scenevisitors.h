#pragma once

#include <cstdint>
#include <set>

#include "quarn/objects/visitor.h"
#include "quarn/visuals/meshmodifier.h"

namespace quarn::graphics {
class Material;
}
namespace quarn::objects {
class SubMesh;
}

namespace quarn::scene {

// Applies a mesh modifier to every mesh of a scene.
class MeshModifierVisitor : public quarn::objects::Visitor
{
public:
    MeshModifierVisitor() = default;
    void visitNode(quarn::objects::Node* node, int code) override;
    void setModifier(quarn::visuals::MeshModifier* modifier);
    quarn::visuals::MeshModifier* getModifier() const { return m_modifier.get(); }

private:
    quarn::visuals::MeshModifierRefPtr m_modifier;
};

// The total volume of the visuals.
class VolumeCalculator : public quarn::objects::Visitor
{
public:
    void begin(quarn::objects::Node* root) override;
    void visitNode(quarn::objects::Node* node, int code) override;
    float volume = 0;
};

// The vertices and primitives of the visuals.
class GeometryCounter : public quarn::objects::Visitor
{
public:
    void begin(quarn::objects::Node* root) override;
    void visitNode(quarn::objects::Node* node, int code) override;
    int vertices = 0;
    int primitives = 0;
};

// Every distinct sub-mesh of the visuals.
class SubMeshEnumerator : public quarn::objects::Visitor
{
public:
    void begin(quarn::objects::Node* root) override;
    void visitNode(quarn::objects::Node* node, int code) override;
    std::set<quarn::objects::SubMesh*> subMeshes;
};

// Every distinct material of the visuals and their sub-meshes.
class MaterialEnumerator : public quarn::objects::Visitor
{
public:
    void begin(quarn::objects::Node* root) override;
    void visitNode(quarn::objects::Node* node, int code) override;
    std::set<quarn::graphics::Material*> materials;
};

} // namespace quarn::scene
