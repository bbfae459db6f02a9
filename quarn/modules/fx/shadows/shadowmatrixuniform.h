#pragma once

#include "quarn/graphics/uniforms.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/light.h"

namespace quarn::render {
struct RenderJob;
}

namespace quarn::fx {

// "shadowMatrix": the shadow matrix of its light for the view matrix of the
// drawn job, recomputed for every job.
class ShadowMatrixUniform : public quarn::graphics::uniforms::MatrixUniform
{
public:
    ShadowMatrixUniform() : ShadowMatrixUniform(nullptr) {}
    explicit ShadowMatrixUniform(quarn::objects::Light* light);
    ~ShadowMatrixUniform() override;

    const void* getValue(const void* context) const override;
    const quarn::math::Matrix& value(const quarn::render::RenderJob* job) const;

    quarn::objects::Light* getLight() const { return m_light.get(); }

private:
    quarn::objects::LightRefPtr m_light;
    mutable quarn::math::Matrix m_value;
};

} // namespace quarn::fx
