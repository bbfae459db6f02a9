#pragma once

#include "quarn/math/vector.h"

namespace quarn::math {

// Tangent frame of a triangle from its edges edge1 = p1 − p0, edge2 = p2 − p0
// and its texture coordinates. Both return false, with the outputs set to the
// unit axes, when the texture coordinates are (nearly) collinear.
bool calculateTangentFrame(const Vector& edge1, const Vector& edge2, float s0, float t0, float s1, float t1,
                           float s2, float t2, Vector& tangent, Vector& bitangent, Vector& normal);

// The same for a given vertex normal: the tangent is made orthogonal to it.
bool calculateTangentFrameWithNormal(const Vector& edge1, const Vector& edge2, float s0, float t0, float s1,
                                     float t1, float s2, float t2, const Vector& normal, Vector& tangent,
                                     Vector& bitangent);

} // namespace quarn::math
