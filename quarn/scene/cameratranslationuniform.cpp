/*
 * Shader uniforms take the camera position from the job being drawn, either as stored or moved
 * into object space. getValue() casts its context to a RenderJob and calls the virtual compute(),
 * whose result lives in the uniform and is overwritten by the next call.
 */
#include "quarn/scene/cameratranslationuniform.h"

#include "quarn/render/renderjob.h"
#include "quarn/scene/uniforms/matrixvariant.h"

namespace quarn::scene {

using quarn::math::Vector;
using quarn::render::RenderJob;

namespace {

const Vector& jobCameraPosition(const RenderJob* job)
{
    static const Vector origin(0.0f, 0.0f, 0.0f, 1.0f);
    // Without a job or position the origin stands in, with w = 1 as for a point.
    return job && job->cameraPosition ? *job->cameraPosition : origin;
}

} // namespace

CameraTranslationUniform::CameraTranslationUniform(const std::string& name)
    : VectorUniform(Vector(0.0f, 0.0f, 0.0f, 1.0f), name)
{
    setFixed(false);
}

const void* CameraTranslationUniform::getValue(const void* context) const
{
    return compute(static_cast<const RenderJob*>(context));
}

const Vector* CameraTranslationUniform::compute(const RenderJob* job) const
{
    m_result = jobCameraPosition(job);
    return &m_result;
}

ObjectSpaceCameraTranslationUniform::ObjectSpaceCameraTranslationUniform(const std::string& name)
    : VectorUniform(Vector(0.0f, 0.0f, 0.0f, 1.0f), name)
{
    setFixed(false);
    setPerObject(true);
}

const void* ObjectSpaceCameraTranslationUniform::getValue(const void* context) const
{
    return compute(static_cast<const RenderJob*>(context));
}

const Vector* ObjectSpaceCameraTranslationUniform::compute(const RenderJob* job) const
{
    // With a model translated by (10, 0, 0), a camera at (15, 0, 0, 1) becomes (5, 0, 0, 1).
    m_result = uniforms::jobModelMatrix(job).inverse().multiply44(jobCameraPosition(job));
    return &m_result;
}

} // namespace quarn::scene
