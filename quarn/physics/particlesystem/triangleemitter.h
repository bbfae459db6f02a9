#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/physics/particlesystem/emitter.h"

namespace quarn::physics::particlesystem {

// Weighs and samples the triangles of a triangle emitter; games supply
// their own for other distributions.
class DefaultTriangleEmitterImpl : public quarn::core::RefCounted
{
public:
    using Points = std::vector<quarn::math::Vector>;

    ~DefaultTriangleEmitterImpl() override = default;
    virtual void finalize() {}
    // Twice the triangle's area.
    virtual float triangleWeight(const Points& vertices, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2);
    // A uniform point of the triangle.
    virtual quarn::math::Vector samplePoint(const Points& vertices, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2);

    // The state shared by every default sampler; it starts at 0.
    static quarn::math::Random& random();
};

using DefaultTriangleEmitterImplRefPtr = quarn::core::RefPtr<DefaultTriangleEmitterImpl>;

// Points on a visual's surface, triangles picked in proportion to their area.
class TriangleEmitter : public Emitter
{
public:
    struct Triangle
    {
        std::uint32_t i0, i1, i2;
        // Weight of this triangle and all before it.
        float areaSum;
    };

    explicit TriangleEmitter(quarn::objects::Visual* visual, DefaultTriangleEmitterImpl* sampler = nullptr);
    void emit(quarn::math::Vector& out) override;

    const std::vector<Triangle>& getTriangles() const { return m_triangles; }
    const DefaultTriangleEmitterImpl::Points& getVertices() const { return m_vertices; }
    quarn::math::Random& random() { return m_random; }

private:
    quarn::math::Random m_random;
    std::vector<Triangle> m_triangles;
    // The visual's vertex positions when the emitter was made.
    DefaultTriangleEmitterImpl::Points m_vertices;
    DefaultTriangleEmitterImplRefPtr m_sampler;
};

} // namespace quarn::physics::particlesystem
