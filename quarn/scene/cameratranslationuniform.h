#pragma once

#include <string>

#include "quarn/graphics/uniforms.h"

namespace quarn::render {
struct RenderJob;
}

namespace quarn::scene {

// The camera position of the job being drawn. It changes with the camera,
// so it is set again at every bind.
class CameraTranslationUniform : public quarn::graphics::uniforms::VectorUniform
{
public:
    CameraTranslationUniform() : CameraTranslationUniform(std::string()) {}
    explicit CameraTranslationUniform(const std::string& name);

    const void* getValue(const void* context) const override;
    virtual const quarn::math::Vector* compute(const quarn::render::RenderJob* job) const;

protected:
    mutable quarn::math::Vector m_result;
};

// The job's camera position in the drawn object's space: inv(model) ×
// camera position. It follows the object, so it is set for every object.
class ObjectSpaceCameraTranslationUniform : public quarn::graphics::uniforms::VectorUniform
{
public:
    ObjectSpaceCameraTranslationUniform() : ObjectSpaceCameraTranslationUniform(std::string()) {}
    explicit ObjectSpaceCameraTranslationUniform(const std::string& name);

    const void* getValue(const void* context) const override;
    virtual const quarn::math::Vector* compute(const quarn::render::RenderJob* job) const;

protected:
    mutable quarn::math::Vector m_result;
};

} // namespace quarn::scene
