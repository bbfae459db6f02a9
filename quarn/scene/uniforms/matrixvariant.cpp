/*
 * Derives inverse and transposed forms of a matrix and reads matrices from a render job, with the
 * identity standing in for an absent job or matrix.
 */
#include "quarn/scene/uniforms/matrixvariant.h"

#include "quarn/render/renderjob.h"
#include "quarn/render/renderrequest.h"

namespace quarn::scene::uniforms {

using quarn::math::Matrix;

Matrix applyVariant(const Matrix& source, MatrixVariant variant)
{
    switch (variant) {
    case VARIANT_INVERSE:
        return source.inverse();
    case VARIANT_TRANSPOSE:
        return source.transposed();
    case VARIANT_INVERSE_TRANSPOSE:
        return source.inverse().transposed();
    // The plain variant ends here too and yields an unchanged copy.
    default:
        return source;
    }
}

namespace {

// Returns a reference, so the job's matrix must outlive its use.
const Matrix& orIdentity(const Matrix* matrix)
{
    return matrix ? *matrix : Matrix::IDENTITY;
}

} // namespace

const Matrix& jobModelMatrix(const quarn::render::RenderJob* job)
{
    return orIdentity(job ? job->modelMatrix : nullptr);
}

const Matrix& jobViewMatrix(const quarn::render::RenderJob* job)
{
    return orIdentity(job ? job->viewMatrix : nullptr);
}

const Matrix& jobModelViewMatrix(const quarn::render::RenderJob* job)
{
    return orIdentity(job ? job->modelViewMatrix : nullptr);
}

const Matrix& jobModelViewProjectionMatrix(const quarn::render::RenderJob* job)
{
    return orIdentity(job ? job->modelViewProjectionMatrix : nullptr);
}

const Matrix& jobProjectionMatrix(const quarn::render::RenderJob* job)
{
    // The projection hangs on the job's request, so both pointers are checked before it is read.
    return orIdentity(job && job->request ? job->request->projectionMatrix : nullptr);
}

} // namespace quarn::scene::uniforms
