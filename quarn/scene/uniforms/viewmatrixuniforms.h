/*
 * Provides the camera's view, projection and view-projection matrices as shader uniforms, each
 * plain, inverted, transposed or both. Two choices make up a class: the override of source picks
 * the base matrix, and the variant given to the protected constructor picks what is done to it.
 * Both share one compute, so a new base matrix needs only a new source.
 */
#pragma once

#include <string>

#include "quarn/graphics/uniforms.h"
#include "quarn/objects/camera.h"
#include "quarn/scene/uniforms/matrixvariant.h"

// The view family of scene uniforms: the camera's matrices, from a bound
// camera or else from the render job and its request.
namespace quarn::scene::uniforms {

// V: the bound camera's view matrix, else the job's view matrix.
class ViewMatrixUniform : public quarn::graphics::uniforms::MatrixUniform
{
public:
    ViewMatrixUniform();
    explicit ViewMatrixUniform(quarn::objects::Camera* camera);
    ~ViewMatrixUniform() override;

    // The context must point to a RenderJob, as it is cast without a check.
    const void* getValue(const void* context) const override;
    // The value for the job: the source matrix with the variant applied.
    virtual const quarn::math::Matrix* compute(const quarn::render::RenderJob* job) const;

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    // A change shows at the next compute, since no matrix is cached between calls. Null goes back
    // to the job's matrices.
    void setCamera(quarn::objects::Camera* camera) { m_camera = camera; }

protected:
    ViewMatrixUniform(const std::string& name, MatrixVariant variant, quarn::objects::Camera* camera);
    // Returns the matrix before the variant. The reference must stay valid after the call, because
    // for the plain variant compute returns its address.
    virtual const quarn::math::Matrix& source(const quarn::render::RenderJob* job) const;
    // Like projection below, this prefers the bound camera to the job, so a product never mixes
    // one camera's view with another's projection.
    const quarn::math::Matrix& view(const quarn::render::RenderJob* job) const;
    const quarn::math::Matrix& projection(const quarn::render::RenderJob* job) const;

    quarn::objects::CameraRefPtr m_camera;
    MatrixVariant m_variant;
    // Scratch for the variants other than plain, overwritten by every such compute; mutable
    // because compute is const.
    mutable quarn::math::Matrix m_result;
};

// Takes eye space back to world space.
class ViewInverseMatrixUniform : public ViewMatrixUniform
{
public:
    ViewInverseMatrixUniform() : ViewInverseMatrixUniform(nullptr) {}
    explicit ViewInverseMatrixUniform(quarn::objects::Camera* camera)
        : ViewMatrixUniform("viewInverseMatrix", VARIANT_INVERSE, camera)
    {
    }
};

// Has no constructor with a camera; setCamera can still bind one later.
class ViewTransposeMatrixUniform : public ViewMatrixUniform
{
public:
    ViewTransposeMatrixUniform() : ViewMatrixUniform("viewTransposeMatrix", VARIANT_TRANSPOSE, nullptr) {}
};

// The matrix that carries normals from world space to eye space.
class ViewInverseTransposeMatrixUniform : public ViewMatrixUniform
{
public:
    ViewInverseTransposeMatrixUniform()
        : ViewMatrixUniform("viewInverseTransposeMatrix", VARIANT_INVERSE_TRANSPOSE, nullptr)
    {
    }
};

// P: the bound camera's projection, else the projection of the job's request.
class ProjectionMatrixUniform : public ViewMatrixUniform
{
public:
    ProjectionMatrixUniform() : ProjectionMatrixUniform(nullptr) {}
    explicit ProjectionMatrixUniform(quarn::objects::Camera* camera)
        : ProjectionMatrixUniform("projectionMatrix", VARIANT_PLAIN, camera)
    {
    }

protected:
    ProjectionMatrixUniform(const std::string& name, MatrixVariant variant, quarn::objects::Camera* camera)
        : ViewMatrixUniform(name, variant, camera)
    {
    }
    // Replaces only the base matrix; the variant is still applied by the inherited compute.
    const quarn::math::Matrix& source(const quarn::render::RenderJob* job) const override;
};

// Takes clip space back to eye space, up to the division by w.
class ProjectionInverseMatrixUniform : public ProjectionMatrixUniform
{
public:
    ProjectionInverseMatrixUniform() : ProjectionMatrixUniform("projectionInverseMatrix", VARIANT_INVERSE, nullptr) {}
};

class ProjectionTransposeMatrixUniform : public ProjectionMatrixUniform
{
public:
    ProjectionTransposeMatrixUniform()
        : ProjectionMatrixUniform("projectionTransposeMatrix", VARIANT_TRANSPOSE, nullptr)
    {
    }
};

class ProjectionInverseTransposeMatrixUniform : public ProjectionMatrixUniform
{
public:
    ProjectionInverseTransposeMatrixUniform()
        : ProjectionMatrixUniform("projectionInverseTransposeMatrix", VARIANT_INVERSE_TRANSPOSE, nullptr)
    {
    }
};

// P × V.
class ViewProjectionMatrixUniform : public ViewMatrixUniform
{
public:
    ViewProjectionMatrixUniform() : ViewProjectionMatrixUniform(nullptr) {}
    explicit ViewProjectionMatrixUniform(quarn::objects::Camera* camera)
        : ViewProjectionMatrixUniform("viewProjectionMatrix", VARIANT_PLAIN, camera)
    {
    }

protected:
    ViewProjectionMatrixUniform(const std::string& name, MatrixVariant variant, quarn::objects::Camera* camera)
        : ViewMatrixUniform(name, variant, camera)
    {
    }
    const quarn::math::Matrix& source(const quarn::render::RenderJob* job) const override;

private:
    // Separate from m_result, since compute still reads the product by reference while it forms
    // the variant.
    mutable quarn::math::Matrix m_product;
};

// The product is inverted as a whole, which equals inv(V) × inv(P) and takes clip space back to
// world space.
class ViewProjectionInverseMatrixUniform : public ViewProjectionMatrixUniform
{
public:
    ViewProjectionInverseMatrixUniform()
        : ViewProjectionMatrixUniform("viewProjectionInverseMatrix", VARIANT_INVERSE, nullptr)
    {
    }
};

class ViewProjectionTransposeMatrixUniform : public ViewProjectionMatrixUniform
{
public:
    ViewProjectionTransposeMatrixUniform()
        : ViewProjectionMatrixUniform("viewProjectionTransposeMatrix", VARIANT_TRANSPOSE, nullptr)
    {
    }
};

class ViewProjectionInverseTransposeMatrixUniform : public ViewProjectionMatrixUniform
{
public:
    ViewProjectionInverseTransposeMatrixUniform()
        : ViewProjectionMatrixUniform("viewProjectionInverseTransposeMatrix", VARIANT_INVERSE_TRANSPOSE, nullptr)
    {
    }
};

} // namespace quarn::scene::uniforms
