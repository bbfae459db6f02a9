#pragma once

#include <string>

#include "quarn/graphics/uniforms.h"
#include "quarn/objects/node.h"

namespace quarn::render {
struct RenderJob;
}

namespace quarn::scene::uniforms {

// The bound node's world position (w = 1). The node moves, so the value is
// set again at every bind. Without a node the query fails its assertion.
class NodeTranslationUniform : public quarn::graphics::uniforms::VectorUniform
{
public:
    NodeTranslationUniform() : NodeTranslationUniform(nullptr, std::string()) {}
    NodeTranslationUniform(quarn::objects::Node* node, const std::string& name);
    ~NodeTranslationUniform() override;

    const void* getValue(const void* context) const override;
    virtual const quarn::math::Vector* compute(const quarn::render::RenderJob* job) const;

    quarn::objects::Node* node() const { return m_node.get(); }
    void setNode(quarn::objects::Node* node) { m_node = node; }

protected:
    // The node's world position; asserts that there is a node.
    quarn::math::Vector nodePosition() const;

    quarn::objects::NodeRefPtr m_node;
    mutable quarn::math::Vector m_result;
};

// The bound node's position in the space of the object being drawn:
// inv(model) × node position, set for every object.
class ObjectSpaceTranslationUniform : public NodeTranslationUniform
{
public:
    ObjectSpaceTranslationUniform() : ObjectSpaceTranslationUniform(nullptr, std::string()) {}
    ObjectSpaceTranslationUniform(quarn::objects::Node* node, const std::string& name);

    const quarn::math::Vector* compute(const quarn::render::RenderJob* job) const override;
};

// A world-space point, its value, in the space of the object being drawn.
class ConstantObjectSpaceTranslationUniform : public quarn::graphics::uniforms::VectorUniform
{
public:
    ConstantObjectSpaceTranslationUniform();
    ConstantObjectSpaceTranslationUniform(const quarn::math::Vector& translation, const std::string& name);

    const void* getValue(const void* context) const override;
    virtual const quarn::math::Vector* compute(const quarn::render::RenderJob* job) const;

private:
    mutable quarn::math::Vector m_result;
};

} // namespace quarn::scene::uniforms
