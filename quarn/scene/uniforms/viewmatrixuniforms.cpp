/*
 * Computes the view, projection and view-projection matrices for a render job. The untyped context
 * reaches compute, which asks the virtual source for the base matrix and then applies the variant,
 * so a derived class need only choose its source and its variant.
 */
#include "quarn/scene/uniforms/viewmatrixuniforms.h"

namespace quarn::scene::uniforms {

using quarn::math::Matrix;
using quarn::render::RenderJob;

ViewMatrixUniform::ViewMatrixUniform() : ViewMatrixUniform(nullptr) {}

ViewMatrixUniform::ViewMatrixUniform(quarn::objects::Camera* camera)
    : ViewMatrixUniform("viewMatrix", VARIANT_PLAIN, camera)
{
}

ViewMatrixUniform::ViewMatrixUniform(const std::string& name, MatrixVariant variant, quarn::objects::Camera* camera)
    : MatrixUniform(Matrix::IDENTITY, name), m_camera(camera), m_variant(variant)
{
    // The other constructors of the family all end here, so this marks every one of its uniforms.
    setPerObject(true);
}

ViewMatrixUniform::~ViewMatrixUniform() = default;

const void* ViewMatrixUniform::getValue(const void* context) const
{
    return compute(static_cast<const RenderJob*>(context));
}

const Matrix* ViewMatrixUniform::compute(const RenderJob* job) const
{
    const Matrix& matrix = source(job);
    if (m_variant == VARIANT_PLAIN)
        return &matrix;
    m_result = applyVariant(matrix, m_variant);
    return &m_result;
}

const Matrix& ViewMatrixUniform::source(const RenderJob* job) const
{
    return view(job);
}

const Matrix& ViewMatrixUniform::view(const RenderJob* job) const
{
    return m_camera ? m_camera->viewMatrix() : jobViewMatrix(job);
}

const Matrix& ViewMatrixUniform::projection(const RenderJob* job) const
{
    return m_camera ? m_camera->projectionMatrix() : jobProjectionMatrix(job);
}

const Matrix& ProjectionMatrixUniform::source(const RenderJob* job) const
{
    return projection(job);
}

const Matrix& ViewProjectionMatrixUniform::source(const RenderJob* job) const
{
    // The product is kept in a member because the reference returned must outlive this call.
    m_product = projection(job).multiply(view(job));
    return m_product;
}

} // namespace quarn::scene::uniforms
