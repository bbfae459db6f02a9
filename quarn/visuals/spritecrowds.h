#pragma once

#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/visuals/crowd.h"

namespace quarn::visuals {

// Draws its instance visual at every instance position, turned to face the
// camera; the node's translation applies, its rotation and scale do not.
class BillboardCrowd : public InstanceCrowd
{
public:
    BillboardCrowd() = default;
    BillboardCrowd(const BillboardCrowd& other) = default;

    void updateMesh() override;
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    Visual* clone() const override { return new BillboardCrowd(*this); }

    const quarn::math::Matrix& getBillboardMatrix() const { return m_billboardMatrix; }

private:
    quarn::math::Matrix m_billboardMatrix = quarn::math::Matrix::IDENTITY;
};

// Textured hardware point sprites, one per instance, blended additively.
class PointSpriteCrowd : public Crowd
{
public:
    PointSpriteCrowd();
    PointSpriteCrowd(const PointSpriteCrowd& other) = default;

    void updateMesh() override {}
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    Visual* clone() const override { return new PointSpriteCrowd(*this); }

    const quarn::graphics::VertexFormat& getVertexFormat() const { return m_vertexFormat; }
    // Existing instances are converted attribute by attribute.
    void setVertexFormat(const quarn::graphics::VertexFormat& format);
    // 0 once the shader's fill state is gone.
    float getPointSize() const;
    void setPointSize(float size);
    void setDistanceAttenuation(float minimum, float maximum, const quarn::math::Vector& coefficients);

private:
    quarn::graphics::VertexFormat m_vertexFormat;
};

} // namespace quarn::visuals
