/*
 * Supplies positions as uniform vectors: a node's world position, that position in the space of
 * the object being drawn, or a constant point taken into that space. A query passes the render job
 * to compute, which refreshes a member and returns its address, so the next query overwrites the
 * value.
 */
#include "quarn/scene/uniforms/nodetranslationuniform.h"

#include "quarn/core/assert.h"
#include "quarn/render/renderjob.h"
#include "quarn/scene/uniforms/matrixvariant.h"

namespace quarn::scene::uniforms {

using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::render::RenderJob;

NodeTranslationUniform::NodeTranslationUniform(quarn::objects::Node* node, const std::string& name)
    : VectorUniform(Vector(0.0f, 0.0f, 0.0f, 1.0f), name), m_node(node)
{
    setFixed(false);
}

NodeTranslationUniform::~NodeTranslationUniform() = default;

const void* NodeTranslationUniform::getValue(const void* context) const
{
    return compute(static_cast<const RenderJob*>(context));
}

Vector NodeTranslationUniform::nodePosition() const
{
    const Matrix& world = m_node->matrixAbsolute();
    // The translation sits in the fourth column; w is 1 so that a later matrix moves the point as
    // well as turning it.
    return Vector(world(0, 3), world(1, 3), world(2, 3), 1.0f);
}

const Vector* NodeTranslationUniform::compute(const RenderJob*) const
{
    QUARN_ASSERT(node());
    // Callers get null, not a zero vector, when no node is bound.
    if (!node())
        return nullptr;
    m_result = nodePosition();
    return &m_result;
}

ObjectSpaceTranslationUniform::ObjectSpaceTranslationUniform(quarn::objects::Node* node, const std::string& name)
    : NodeTranslationUniform(node, name)
{
    setPerObject(true);
}

const Vector* ObjectSpaceTranslationUniform::compute(const RenderJob* job) const
{
    QUARN_ASSERT(node());
    if (!node())
        return nullptr;
    // With the model shifted by 10 along x and the node at x = 12, the result is x = 2.
    m_result = jobModelMatrix(job).inverse().multiply44(nodePosition());
    return &m_result;
}

ConstantObjectSpaceTranslationUniform::ConstantObjectSpaceTranslationUniform()
    : ConstantObjectSpaceTranslationUniform(Vector(0.0f, 0.0f, 0.0f, 1.0f), std::string())
{
}

ConstantObjectSpaceTranslationUniform::ConstantObjectSpaceTranslationUniform(const Vector& translation,
                                                                             const std::string& name)
    : VectorUniform(translation, name)
{
    setPerObject(true);
}

const void* ConstantObjectSpaceTranslationUniform::getValue(const void* context) const
{
    return compute(static_cast<const RenderJob*>(context));
}

const Vector* ConstantObjectSpaceTranslationUniform::compute(const RenderJob* job) const
{
    // The stored translation is only read, so repeated queries do not accumulate.
    m_result = jobModelMatrix(job).inverse().multiply44(get());
    return &m_result;
}

} // namespace quarn::scene::uniforms
