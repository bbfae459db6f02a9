#pragma once

#include <string>

#include "quarn/graphics/uniforms.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/scene/uniforms/matrixvariant.h"

// The model family of scene uniforms: matrices of the object being drawn,
// from a bound node (and camera) or else from the render job. Every value is
// computed anew at each query; the context of a query is the render job.
namespace quarn::scene::uniforms {

// M: the bound node's absolute matrix, else the job's model matrix.
class ModelMatrixUniform : public quarn::graphics::uniforms::MatrixUniform
{
public:
    ModelMatrixUniform();
    explicit ModelMatrixUniform(quarn::objects::Node* node);
    ~ModelMatrixUniform() override;

    const void* getValue(const void* context) const override;
    // The value for the job: the source matrix with the variant applied.
    virtual const quarn::math::Matrix* compute(const quarn::render::RenderJob* job) const;

    quarn::objects::Node* getNode() const { return m_node.get(); }
    void setNode(quarn::objects::Node* node) { m_node = node; }

protected:
    ModelMatrixUniform(const std::string& name, MatrixVariant variant, quarn::objects::Node* node);
    // The matrix before the variant.
    virtual const quarn::math::Matrix& source(const quarn::render::RenderJob* job) const;
    const quarn::math::Matrix& model(const quarn::render::RenderJob* job) const;

    quarn::objects::NodeRefPtr m_node;
    MatrixVariant m_variant;
    mutable quarn::math::Matrix m_result;
};

class ModelInverseMatrixUniform : public ModelMatrixUniform
{
public:
    ModelInverseMatrixUniform() : ModelMatrixUniform("modelInverseMatrix", VARIANT_INVERSE, nullptr) {}
};

class ModelTransposeMatrixUniform : public ModelMatrixUniform
{
public:
    ModelTransposeMatrixUniform() : ModelMatrixUniform("modelTransposeMatrix", VARIANT_TRANSPOSE, nullptr) {}
};

class ModelInverseTransposeMatrixUniform : public ModelMatrixUniform
{
public:
    ModelInverseTransposeMatrixUniform()
        : ModelMatrixUniform("modelInverseTransposeMatrix", VARIANT_INVERSE_TRANSPOSE, nullptr)
    {
    }
};

// With node and camera bound: V × the node's matrix; else the job's
// model-view matrix.
class ModelViewMatrixUniform : public ModelMatrixUniform
{
public:
    ModelViewMatrixUniform();
    ModelViewMatrixUniform(quarn::objects::Node* node, quarn::objects::Camera* camera);
    ~ModelViewMatrixUniform() override;

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera) { m_camera = camera; }

protected:
    ModelViewMatrixUniform(const std::string& name, MatrixVariant variant);
    const quarn::math::Matrix& source(const quarn::render::RenderJob* job) const override;
    // V × M with a camera bound, else the job's model-view matrix.
    const quarn::math::Matrix& modelView(const quarn::render::RenderJob* job) const;

    quarn::objects::CameraRefPtr m_camera;
    mutable quarn::math::Matrix m_product;
};

class ModelViewInverseMatrixUniform : public ModelViewMatrixUniform
{
public:
    ModelViewInverseMatrixUniform() : ModelViewMatrixUniform("modelViewInverseMatrix", VARIANT_INVERSE) {}
};

class ModelViewTransposeMatrixUniform : public ModelViewMatrixUniform
{
public:
    ModelViewTransposeMatrixUniform() : ModelViewMatrixUniform("modelViewTransposeMatrix", VARIANT_TRANSPOSE) {}
};

class ModelViewInverseTransposeMatrixUniform : public ModelViewMatrixUniform
{
public:
    ModelViewInverseTransposeMatrixUniform()
        : ModelViewMatrixUniform("modelViewInverseTransposeMatrix", VARIANT_INVERSE_TRANSPOSE)
    {
    }
};

// With a camera bound: P × (V × M); else the job's model-view-projection.
class ModelViewProjectionMatrixUniform : public ModelViewMatrixUniform
{
public:
    ModelViewProjectionMatrixUniform();
    ModelViewProjectionMatrixUniform(quarn::objects::Node* node, quarn::objects::Camera* camera);

protected:
    ModelViewProjectionMatrixUniform(const std::string& name, MatrixVariant variant);
    const quarn::math::Matrix& source(const quarn::render::RenderJob* job) const override;
};

class ModelViewProjectionInverseMatrixUniform : public ModelViewProjectionMatrixUniform
{
public:
    ModelViewProjectionInverseMatrixUniform()
        : ModelViewProjectionMatrixUniform("modelViewProjectionInverseMatrix", VARIANT_INVERSE)
    {
    }
};

class ModelViewProjectionTransposeMatrixUniform : public ModelViewProjectionMatrixUniform
{
public:
    ModelViewProjectionTransposeMatrixUniform()
        : ModelViewProjectionMatrixUniform("modelViewProjectionTransposeMatrix", VARIANT_TRANSPOSE)
    {
    }
};

class ModelViewProjectionInverseTransposeMatrixUniform : public ModelViewProjectionMatrixUniform
{
public:
    ModelViewProjectionInverseTransposeMatrixUniform()
        : ModelViewProjectionMatrixUniform("modelViewProjectionInverseTransposeMatrix", VARIANT_INVERSE_TRANSPOSE)
    {
    }
};

// C × MV, C a projection given at construction; MV = V × M with a camera
// bound, else the job's model-view matrix.
class ModelViewConstantProjectionMatrixUniform : public ModelViewMatrixUniform
{
public:
    ModelViewConstantProjectionMatrixUniform();
    explicit ModelViewConstantProjectionMatrixUniform(const quarn::math::Matrix& projection);
    ModelViewConstantProjectionMatrixUniform(const quarn::math::Matrix& projection, const std::string& name);

    const quarn::math::Matrix& getProjection() const { return m_projection; }

protected:
    const quarn::math::Matrix& source(const quarn::render::RenderJob* job) const override;

private:
    quarn::math::Matrix m_projection;
};

} // namespace quarn::scene::uniforms
