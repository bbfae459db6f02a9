#pragma once

#include "quarn/graphics/vertexformat.h"
#include "quarn/math/vector.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/visuals/crowd.h"

namespace quarn::visuals {

// Expands every instance (position, colour, size and rotation in texture
// set 0) into a screen-facing quad; the quads live in a mesh of their own
// whose buffers grow but never shrink.
class QuadSpriteCrowd : public Crowd
{
public:
    static constexpr std::uint32_t INSTANCE_FLAGS = 0x10D;

    QuadSpriteCrowd();
    QuadSpriteCrowd(const QuadSpriteCrowd& other);

    void updateMesh() override;
    void updateVertices() override {}
    void updateCrowd() override;
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    const quarn::scene::IntersectionList& intersect(const quarn::math::Ray& ray,
        quarn::objects::Node* node) override;
    float boundingSphereRadius() override;
    quarn::math::Vector boundingSphereCenter() override;
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    Visual* clone() const override { return new QuadSpriteCrowd(*this); }

    quarn::objects::Mesh* getQuadMesh() const { return m_quadMesh.get(); }
    float getMargin() const { return m_margin; }
    void setMargin(float margin) { m_margin = margin; }
    bool isFlipped() const { return m_flipped; }
    const quarn::math::Vector& getMinimum() const { return m_minimum; }
    const quarn::math::Vector& getCenter() const { return m_center; }
    const quarn::math::Vector& getMaximum() const { return m_maximum; }

private:
    // The instances drawn: the first index buffer's draw count, all for a
    // negative count, never more than the buffer holds.
    std::uint32_t liveCount();
    void expand(std::uint32_t count);
    void writeIndices(std::uint32_t count);

    quarn::graphics::VertexFormat m_instanceFormat;
    quarn::graphics::VertexFormat m_quadFormat;
    quarn::core::RefPtr<quarn::objects::Mesh> m_quadMesh;
    quarn::objects::SubMeshRefPtr m_quadSubMesh;
    quarn::math::Vector m_minimum{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_center{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_maximum{0.0f, 0.0f, 0.0f, 1.0f};
    float m_margin = 0.0f;
    bool m_flipped = false;
};

using QuadSpriteCrowdRefPtr = quarn::core::RefPtr<QuadSpriteCrowd>;

} // namespace quarn::visuals
