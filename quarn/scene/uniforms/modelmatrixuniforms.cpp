/*
 * Computes model, model-view and projected matrices at the moment they are queried. A query enters
 * through getValue, compute asks the virtual source for the base matrix, and the variant is
 * applied last, so subclasses replace only the source. Bound nodes and cameras take precedence
 * over the job as each source allows. Results live in mutable members reused by successive
 * queries, so a returned pointer is no lasting snapshot.
 */
#include "quarn/scene/uniforms/modelmatrixuniforms.h"

namespace quarn::scene::uniforms {

using quarn::math::Matrix;
using quarn::render::RenderJob;

// ---- ModelMatrixUniform ----

ModelMatrixUniform::ModelMatrixUniform() : ModelMatrixUniform("modelMatrix", VARIANT_PLAIN, nullptr) {}

ModelMatrixUniform::ModelMatrixUniform(quarn::objects::Node* node)
    : ModelMatrixUniform("modelMatrix", VARIANT_PLAIN, node)
{
}

ModelMatrixUniform::ModelMatrixUniform(const std::string& name, MatrixVariant variant, quarn::objects::Node* node)
    : MatrixUniform(Matrix::IDENTITY, name), m_node(node), m_variant(variant)
{
    setPerObject(true);
}

ModelMatrixUniform::~ModelMatrixUniform() = default;

// The context must be a render job or null, as the cast is unchecked.
const void* ModelMatrixUniform::getValue(const void* context) const
{
    return compute(static_cast<const RenderJob*>(context));
}

const Matrix* ModelMatrixUniform::compute(const RenderJob* job) const
{
    const Matrix& matrix = source(job);
    // The plain variant returns the source's own address, which may belong to the node, the job or
    // the cached product, so it should not be kept.
    if (m_variant == VARIANT_PLAIN)
        return &matrix;
    m_result = applyVariant(matrix, m_variant);
    return &m_result;
}

const Matrix& ModelMatrixUniform::source(const RenderJob* job) const
{
    return model(job);
}

const Matrix& ModelMatrixUniform::model(const RenderJob* job) const
{
    return m_node ? m_node->matrixAbsolute() : jobModelMatrix(job);
}

// ---- ModelViewMatrixUniform ----

ModelViewMatrixUniform::ModelViewMatrixUniform() : ModelViewMatrixUniform("modelViewMatrix", VARIANT_PLAIN) {}

ModelViewMatrixUniform::ModelViewMatrixUniform(quarn::objects::Node* node, quarn::objects::Camera* camera)
    : ModelViewMatrixUniform("modelViewMatrix", VARIANT_PLAIN)
{
    // Assigned here because the delegated constructor starts with no node.
    m_node = node;
    m_camera = camera;
}

ModelViewMatrixUniform::ModelViewMatrixUniform(const std::string& name, MatrixVariant variant)
    : ModelMatrixUniform(name, variant, nullptr)
{
}

ModelViewMatrixUniform::~ModelViewMatrixUniform() = default;

// Both must be bound: with a camera alone the job's model-view matrix is used, unlike in
// modelView, which pairs the camera with the job's model matrix.
const Matrix& ModelViewMatrixUniform::source(const RenderJob* job) const
{
    if (m_camera && m_node) {
        m_product = m_camera->viewMatrix() * m_node->matrixAbsolute();
        return m_product;
    }
    return jobModelViewMatrix(job);
}

const Matrix& ModelViewMatrixUniform::modelView(const RenderJob* job) const
{
    if (m_camera) {
        m_product = m_camera->viewMatrix() * model(job);
        return m_product;
    }
    return jobModelViewMatrix(job);
}

// ---- ModelViewProjectionMatrixUniform ----

ModelViewProjectionMatrixUniform::ModelViewProjectionMatrixUniform()
    : ModelViewProjectionMatrixUniform("modelViewProjectionMatrix", VARIANT_PLAIN)
{
}

ModelViewProjectionMatrixUniform::ModelViewProjectionMatrixUniform(quarn::objects::Node* node,
                                                                   quarn::objects::Camera* camera)
    : ModelViewProjectionMatrixUniform("modelViewProjectionMatrix", VARIANT_PLAIN)
{
    m_node = node;
    m_camera = camera;
}

ModelViewProjectionMatrixUniform::ModelViewProjectionMatrixUniform(const std::string& name, MatrixVariant variant)
    : ModelViewMatrixUniform(name, variant)
{
}

const Matrix& ModelViewProjectionMatrixUniform::source(const RenderJob* job) const
{
    // A bound node has no effect without a camera, since the job's matrix is taken whole.
    if (!m_camera)
        return jobModelViewProjectionMatrix(job);
    // V × M lands in the cache first, then the projection is put before it.
    const Matrix& modelViewMatrix = modelView(job);
    // The operand refers to m_product itself; the product is worked out before the assignment
    // replaces it.
    m_product = m_camera->projectionMatrix().multiply(modelViewMatrix);
    return m_product;
}

// ---- ModelViewConstantProjectionMatrixUniform ----

ModelViewConstantProjectionMatrixUniform::ModelViewConstantProjectionMatrixUniform()
    : ModelViewConstantProjectionMatrixUniform(Matrix::IDENTITY)
{
}

ModelViewConstantProjectionMatrixUniform::ModelViewConstantProjectionMatrixUniform(const Matrix& projection)
    : ModelViewConstantProjectionMatrixUniform(projection, "modelViewConstantProjectionMatrix")
{
}

ModelViewConstantProjectionMatrixUniform::ModelViewConstantProjectionMatrixUniform(const Matrix& projection,
                                                                                   const std::string& name)
    : ModelViewMatrixUniform(name, VARIANT_PLAIN), m_projection(projection)
{
}

const Matrix& ModelViewConstantProjectionMatrixUniform::source(const RenderJob* job) const
{
    // A copy, so the operand stays intact while m_product is written. The constant projection
    // applies with or without a camera; the default identity leaves the model-view matrix
    // unchanged.
    const Matrix modelViewMatrix = modelView(job);
    m_product = m_projection.multiply(modelViewMatrix);
    return m_product;
}

} // namespace quarn::scene::uniforms
