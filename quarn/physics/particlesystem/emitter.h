#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/random.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Visual;
}

namespace quarn::physics::particlesystem {

// The generator that seeds the clock-seeded emitters: each takes its state
// and advances it, so emitters made in the same second still differ. The
// start-up list sets it.
quarn::math::Random& emitterSeedSource();

// A source of particle start positions.
class Emitter : public quarn::core::RefCounted
{
public:
    ~Emitter() override = default;
    virtual void finalize() {}
    // Writes one start position.
    virtual void emit(quarn::math::Vector& out) = 0;
    virtual void setPosition(const quarn::math::Vector& position) { m_position = position; }
    virtual void setRotation(const quarn::math::Quaternion& rotation) { m_rotation = rotation; }

    const quarn::math::Vector& getPosition() const { return m_position; }
    const quarn::math::Vector& getOffset() const { return m_offset; }
    void setOffset(const quarn::math::Vector& offset) { m_offset = offset; }
    const quarn::math::Quaternion& getRotation() const { return m_rotation; }

protected:
    quarn::math::Vector m_position;
    quarn::math::Vector m_offset;
    quarn::math::Quaternion m_rotation;
};

using EmitterRefPtr = quarn::core::RefPtr<Emitter>;

// A point uniform in an axis box centred on the position, turned by the
// rotation (the offset is not added).
class BoxEmitter : public Emitter
{
public:
    BoxEmitter(float sizeX, float sizeY, float sizeZ);
    void emit(quarn::math::Vector& out) override;

private:
    float m_sizeX, m_sizeY, m_sizeZ;
    quarn::math::Random m_random;
};

// A point uniform in the ball of the radius around position plus offset.
class PointEmitter : public Emitter
{
public:
    PointEmitter();
    void emit(quarn::math::Vector& out) override;

    float getRadius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }
    quarn::math::Random& random() { return m_random; }

private:
    float m_radius = 0.0f;
    quarn::math::Random m_random;
};

// A jittered vertex of a visual; position, offset and rotation do not apply.
class VertexEmitter : public Emitter
{
public:
    VertexEmitter();
    explicit VertexEmitter(quarn::objects::Visual* visual);
    void emit(quarn::math::Vector& out) override;
    // Replaces the points by the visual's vertex positions; none without one.
    void emitVisual(quarn::objects::Visual* visual);

    const std::vector<quarn::math::Vector>& getPoints() const { return m_points; }
    quarn::math::Random& random() { return m_random; }

private:
    quarn::math::Random m_random;
    std::vector<quarn::math::Vector> m_points;
};

// Lets a randomly picked child emit, from the composite's position.
class CompositeEmitter : public Emitter
{
public:
    CompositeEmitter();
    void emit(quarn::math::Vector& out) override;
    void setPosition(const quarn::math::Vector& position) override;
    void setRotation(const quarn::math::Quaternion& rotation) override;

    void addEmitter(Emitter* emitter);
    // Logs a warning when the emitter is not a child.
    void removeEmitter(Emitter* emitter);
    const std::vector<EmitterRefPtr>& getEmitters() const { return m_emitters; }
    quarn::math::Random& random() { return m_random; }

private:
    quarn::math::Random m_random;
    std::vector<EmitterRefPtr> m_emitters;
};

// One more step of the generator; the low 32 bits modulo the count.
std::size_t pickIndex(quarn::math::Random& random, std::size_t count);

} // namespace quarn::physics::particlesystem
