#pragma once

#include "quarn/graphics/uniform.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::materials {

// "time" of one laser ring: x its running time (4 per second), y its phase
// (cycling 0 to 8), z its fade envelope, w the ring's index. Ring n shows
// from x = 2n on; all have faded out at x = 8.
class LaserDonutTimeUniform : public quarn::graphics::Uniform
{
public:
    explicit LaserDonutTimeUniform(int donutIndex);

    void update(double time, double step) override;
    // Back to (0, 0, 0, index), as at every laser start.
    void restart();

    const quarn::math::Vector& get() const { return m_vector; }
    void set(const quarn::math::Vector& value) { m_vector = value; }
    float getDonutIndex() const { return m_donutIndex; }

private:
    quarn::math::Vector m_vector;
    float m_donutIndex;
};

using LaserDonutTimeUniformRefPtr = quarn::core::RefPtr<LaserDonutTimeUniform>;

} // namespace quarn::pebblewick::materials
