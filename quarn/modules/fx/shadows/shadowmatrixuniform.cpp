#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"

#include "quarn/core/assert.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"
#include "quarn/scene/uniforms/matrixvariant.h"

namespace quarn::fx {

ShadowMatrixUniform::ShadowMatrixUniform(quarn::objects::Light* light)
    : MatrixUniform(quarn::math::Matrix::IDENTITY, "shadowMatrix"), m_light(light)
{
    setPerObject(true);
}

ShadowMatrixUniform::~ShadowMatrixUniform() = default;

const void* ShadowMatrixUniform::getValue(const void* context) const
{
    return &value(static_cast<const quarn::render::RenderJob*>(context));
}

const quarn::math::Matrix& ShadowMatrixUniform::value(const quarn::render::RenderJob* job) const
{
    QUARN_ASSERT(m_light);
    // Without a light there is nothing to compute, also with handlers that
    // go on after reporting: the last value stays.
    if (!m_light)
        return m_value;
    m_value = ShadowMapRenderPass::calculateShadowMatrix(m_light.get(),
                                                         quarn::scene::uniforms::jobViewMatrix(job));
    return m_value;
}

} // namespace quarn::fx
