#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::bullet {

// Bullet keeps a rotation as the inverse of the engine's orientation; the
// conversion is its own inverse, so one function serves both directions.
inline void invertRotation(float x, float y, float z, float w, float out[4])
{
    float n = x * x + y * y + z * z + w * w;
    if (n == 0.0f)
        n = 1.0f;
    out[0] = -x / n;
    out[1] = -y / n;
    out[2] = -z / n;
    out[3] = w / n;
}

inline btQuaternion toBullet(const quarn::math::Quaternion& q)
{
    float r[4];
    invertRotation(q.x, q.y, q.z, q.w, r);
    return btQuaternion(r[0], r[1], r[2], r[3]);
}

inline quarn::math::Quaternion fromBullet(const btQuaternion& q)
{
    float r[4];
    invertRotation(q.x(), q.y(), q.z(), q.w(), r);
    return quarn::math::Quaternion(r[0], r[1], r[2], r[3]);
}

inline btVector3 toBullet(const quarn::math::Vector& v)
{
    return btVector3(v.x, v.y, v.z);
}

// Points come back with w 1.
inline quarn::math::Vector fromBullet(const btVector3& v)
{
    return quarn::math::Vector(v.x(), v.y(), v.z(), 1.0f);
}

inline void copyTo(const btVector3& v, float out[3])
{
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

inline btTransform makeTransform(const quarn::math::Vector& position, const quarn::math::Quaternion& orientation)
{
    return btTransform(toBullet(orientation), toBullet(position));
}

} // namespace quarn::bullet
