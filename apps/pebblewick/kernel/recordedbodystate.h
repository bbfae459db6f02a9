#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::kernel {

// Where one physics body was in a recorded frame. Scripts and record files
// know it as "quarn::pebblewick::kernel::BodyState"; the C++ name differs
// from the world's motion snapshot of the same namespace. Counted, so that
// a record file cannot hand one state to two frames.
struct RecordedBodyState : public quarn::core::RefCounted
{
    std::int32_t id = 0;
    quarn::math::Vector position;
    quarn::math::Quaternion rotation;
    quarn::math::Vector linearVelocity;
    quarn::math::Vector angularVelocity;

    std::int32_t getId() const { return id; }
    void setId(std::int32_t value) { id = value; }
    const quarn::math::Vector& getPosition() const { return position; }
    void setPosition(const quarn::math::Vector& value) { position = value; }
    const quarn::math::Quaternion& getRotation() const { return rotation; }
    void setRotation(const quarn::math::Quaternion& value) { rotation = value; }
    const quarn::math::Vector& getLinearVelocity() const { return linearVelocity; }
    void setLinearVelocity(const quarn::math::Vector& value) { linearVelocity = value; }
    const quarn::math::Vector& getAngularVelocity() const { return angularVelocity; }
    void setAngularVelocity(const quarn::math::Vector& value) { angularVelocity = value; }
};

using RecordedBodyStateRefPtr = quarn::core::RefPtr<RecordedBodyState>;

} // namespace quarn::pebblewick::kernel
